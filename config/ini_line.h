// One line of the ini file as its readers see it, and the pieces its readers share: the
// report of a faulty line, the split into words, 16-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagnostics/messages.h"

struct ConversionRun;
struct TextReading;

/// The ini line being read: the line as read and where its value starts.
struct IniLine {
  std::string Line;
  size_t ValueStart = 0;
  bool Error = false;  // the error flag of the whole file
  /// How the file's text was read: its notes are shown once, after "Reading ini file" (or at
  /// the end of a file without that line).
  const TextReading* Notes = nullptr;
};

/// Reports the current line as faulty with the message, and sets the error flag.
void ReportIniLineError(ConversionRun& run, IniLine& line, Msg message);
/// Splits the text at blanks into the `WordList`: at most 30 words of at most 50 characters.
void SplitWords(ConversionRun& run, std::string_view text);
/// Reads a 16-bit integer: decimal -32768 to 32767, or "$" and up to four hexadecimal digits
/// taken as the 16-bit pattern; blanks around it are ignored.
bool ReadInt16(std::string_view text, int16_t& value);
