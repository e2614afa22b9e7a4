// One fuzz input run as a whole conversion in a private scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "driver/driver.h"

/// The marker line that separates the ini part of an input from its source part.
inline constexpr char kIniSourceSeparator[] = "\n=====\n";

/// Runs all three passes and every output file on one input and returns the exit code, or -1
/// when the input is refused (it names paths outside the scratch folder). The first byte chooses
/// the source format (its low two bits: hard, soft, star4, or as the ini says), "/q" (bit 2), a
/// "#demo" definition (bit 3), the link report (bit 4; bit 5 its table form) and
/// "--messages=gnu" (bit 6); the rest is the ini part, the separator line and the source
/// part, or only a source part converted with a complete built-in ini. The conversion runs in the
/// scratch folder; the working directory is the caller's again when it returns.
int ConvertFuzzInput(const uint8_t* data, size_t size, std::string* console = nullptr);

/// What one run of an input left behind: the exit code as ConvertFuzzInput gives it, the console
/// text, and every file in the scratch folder when the run had ended (the ini and source parts
/// among them), by name.
struct FuzzInputOutcome {
  int Code = -1;
  std::string Console;
  std::map<std::string, std::string> Files;
};

/// Runs one input as ConvertFuzzInput does, converting as `options` says, and keeps what it left.
FuzzInputOutcome RunFuzzInput(const uint8_t* data, size_t size, RunOptions options = {});

/// Creates the scratch folder (once per process; removed when the process ends normally) and
/// makes it the working directory.
void EnterFuzzScratchFolder();
