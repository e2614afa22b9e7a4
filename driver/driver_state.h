// State of the driver and the diagnostics: file names, command-line switches,
// the word-character table and the console.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "driver/platform.h"

constexpr int kMaxDefinitions = 10;
constexpr size_t kMaxDefinitionLength = 30;

/// How a run ended; the exit code of the program.
enum ExitCode : int { ExitNormal = 0, ExitErrorStop = 1, ExitAbnormal = 2 };

struct DriverState {
  std::string SourceFileName;  // lower-cased; all output names come from it
  std::string SourceOpenName;  // the name the source is read under
  std::string IniFileName;     // lower-cased (or derived)
  std::string IniOpenName;     // the name the ini file is read under
  std::string IpfFileName;
  std::array<std::string, kMaxDefinitions> DefinitionNames;
  int DefinitionCount = 0;
  bool QuietMode = false;
  bool NormalEnd = false;
  /// Set before the stop of an abnormal end (a file that cannot be read, created or written).
  bool AbnormalEnd = false;
  int32_t LastReportedLine = -100;
  /// Characters that can be part of a word: letters, digits and the ini file's extra letters.
  std::array<bool, 256> WordChars{};
  ::Console Console;
};
