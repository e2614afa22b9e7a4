// State of the source buffer, the one character reader shared by all passes,
// and the conditional sections.
#pragma once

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

struct SourceState {
  ::SourceBuffer SourceBuffer;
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
