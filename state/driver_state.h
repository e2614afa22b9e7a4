// State of the driver and the diagnostics: file names, command-line switches,
// the word-character table and the console.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"
#include "state/limits.h"

/// How the source and the ini file are read: guessed from their bytes, or as the command line says
/// (--encoding).
enum class TextEncoding : uint8_t { Guess, Cp850, Utf8 };

/// The link report asked for on the command line: none, the text form (--report=links, /r) or the
/// table of tab-separated columns (--report=links-tsv), both written to BOOK.LNK.
enum class LinkReportForm : uint8_t { None, Text, Table };

/// How a run ended; the exit code of the program.
enum ExitCode : int { ExitNormal = 0, ExitErrorStop = 1, ExitAbnormal = 2 };

struct DriverState {
  std::string SourceFileName;  // as the source was found; all output names come from it
  std::string SourceOpenName;  // the name the source is read under
  std::string IniFileName;     // as the ini file was found (given or derived)
  std::string IniOpenName;     // the name the ini file is read under
  std::string IpfFileName;
  std::array<std::string, kMaxDefinitions> DefinitionNames;
  int DefinitionCount = 0;
  bool QuietMode = false;
  TextEncoding Encoding = TextEncoding::Guess;
  /// --strict: a run that reported an error or a warning about the source ends with exit 1.
  bool Strict = false;
  /// A report of kind 0 or 2 was made (printed or not).
  bool ProblemReported = false;
  /// --messages=gnu: source reports go to standard error as "FILE:LINE: error: text".
  bool GnuMessages = false;
  /// The file that those reports name: the source, as it was found.
  std::string ReportFileName;
  LinkReportForm LinkReport = LinkReportForm::None;
  std::string LinkReportFileName;  // BOOK.LNK, beside the IPF file
  /// --wait or /w: an error stop waits for a key, as the classic program did.
  bool WaitAtErrorStop = false;
  /// The command line's run refuses a source that is no text file (the fuzz runner does not).
  bool RefuseBinarySource = false;
  /// The generated files that are complete: they are put in place together at the normal end of
  /// the run, and removed, leaving every older file as it was, at any other end.
  std::vector<OutputFile> FinishedOutputs;
  bool NormalEnd = false;
  /// Set before the stop of an abnormal end (a file that cannot be read, created or written).
  bool AbnormalEnd = false;
  int32_t LastReportedLine = -100;
  /// Characters that can be part of a word: letters, digits and the ini file's extra letters.
  std::array<bool, 256> WordChars{};
  ::Console Console;
};
