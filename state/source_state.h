// State of the source buffer, the one character reader shared by all passes,
// and the conditional sections.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"

/// The whole source file in memory, read once and walked by every pass.
struct SourceBuffer {
  FileBytes Data;
  size_t ReadPosition = 0;  // the next byte to be read; may pass the end (reads there give 0)
};

/// One saved copy of the reader (`SaveReaderPosition`); a second save overwrites the first.
struct SavedReader {
  size_t ReadPosition = 0;
  unsigned char CurrentChar = 0;
  unsigned char PreviousChar = 0;
  unsigned char SecondPreviousChar = 0;
  uint8_t LineBreakCount = 0;
  int32_t LineNumber = 0;
};

/// A run of whole lines that the heading pass passed over in one step (SkipWholeLines), kept so
/// that the link pass, which passes over the same lines, need not read them again: from `Start`
/// (the read position after a line end) up to `End`, `Lines` lines, after which the reader's
/// previous characters are `Previous` and `SecondPrevious`. The lines add `Breaks` to the break
/// count (modulo 256) unless an empty line meets a count of 255 (in the soft format an empty
/// line brings it to at least 2): `EmptyAt` holds, as bits, what the lines before each empty
/// line had added by then.
struct SkippedRun {
  size_t Start = 0;
  size_t End = 0;
  uint32_t Lines = 0;
  unsigned char Previous = 0;
  unsigned char SecondPrevious = 0;
  uint8_t Breaks = 0;
  std::array<uint64_t, 4> EmptyAt{};
};

/// The runs of the heading pass, in the order of the text, and how far the link pass has used
/// them.
struct SkippedRuns {
  enum class Use : uint8_t { None, Record, Replay };
  Use Mode = Use::None;
  std::vector<SkippedRun> Runs;
  size_t Next = 0;  // while replaying: the first run not behind the read position
};

struct SourceState {
  ::SourceBuffer SourceBuffer;
  ::SkippedRuns SkippedRuns;
  unsigned char CurrentChar = 0;
  unsigned char PreviousChar = 0;
  unsigned char SecondPreviousChar = 0;
  /// Line breaks that count for paragraphs; wraps modulo 256 in the first two passes.
  uint8_t LineBreakCount = 0;
  /// In the conversion pass additions stop at 255 instead of wrapping, so that a long excluded
  /// section or many empty lines never fake a heading marker or join paragraphs.
  bool SaturateBreaks = false;
  int32_t LineNumber = 0;
  SavedReader Saved;
  /// The text of a dot command line after its ".", at most 255 characters.
  std::string DotLine;

  // Conditional sections.
  bool SectionIncluded = true;
  /// On only while the heading indexing pass runs: the definition messages are printed then.
  bool FirstPassActive = false;
};
