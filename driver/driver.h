// The program driver: the command line, the file checks, the three passes in their order, and
// the files of the run put in place at its normal end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

struct ConversionRun;

/// Runs one whole conversion with the given arguments (without the program name) and returns
/// the exit code: 0 normal end, 1 error stop, 2 abnormal end after a file failure. The command
/// line's run (`commandLine`) refuses a source that is no text file; the fuzz runner's does not.
int RunConversion(const std::vector<std::string>& args, Console console, bool commandLine = false);

/// Characters of words: A-Z, a-z, 0-9 and the ini file's extra letters.
void BuildWordChars(ConversionRun& run);

/// The three passes over the loaded source, from the starting state of the first pass to the
/// closing lines of the IPF file, which is created here unless it is already open.
void RunPasses(ConversionRun& run);
