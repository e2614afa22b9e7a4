// State of the dot command interpreter: the per-level heading display options.
#pragma once

#include <array>
#include <cstdint>

/// What happens to the title of a heading of one level besides its heading tag.
struct HeadingDisplayRecord {
  unsigned char TitleFont = 0;  // 0: the running-text font
  bool RepeatTitle = false;
  bool TitleKeyword = false;
  bool TitleIndex = false;
  bool SwapAtComma = false;
};

struct DotCmdState {
  /// Levels 1 to 6 (index 0 unused).
  std::array<HeadingDisplayRecord, 7> HeadingDisplay{};
  /// The control area (.<>) has been written: the document holds one.
  bool ControlAreaWritten = false;
};
