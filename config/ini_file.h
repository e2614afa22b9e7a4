// The ini file: "function = value" lines that configure one run, read once
// before the source; every faulty line is reported before the run stops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ini_line.h"

struct ConversionRun;

/// Reads the ini file named by the driver (UTF-8 text as code page 850); stops the run after the
/// last line when a line was faulty or the file is incomplete.
void ReadIniFile(ConversionRun& run);
/// Reads ini lines that are already in memory (the first line is skipped as in a file); `notes`
/// tells how their text was read.
void ReadIniLines(ConversionRun& run, const std::vector<std::string>& lines,
                  const TextReading* notes = nullptr);
