// The program driver: the command line, the file checks, the three passes in their order, and
// the files of the run put in place at its normal end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

struct ConversionRun;

/// How a run converts where the command line offers no choice; the program always takes the
/// defaults.
struct RunOptions {
  /// Off, plain running text takes the road of one character at a time through the output chain,
  /// which the tests compare with the road of a stretch at a time.
  bool PlainTextAtOnce = true;
};

/// Runs one whole conversion with the given arguments (without the program name) and returns
/// the exit code: 0 normal end, 1 error stop, 2 abnormal end after a file failure. The command
/// line's run (`commandLine`) refuses a source that is no text file; the fuzz runner's does not.
int RunConversion(const std::vector<std::string>& args, Console console, bool commandLine = false,
                  RunOptions options = {});

/// Characters of words: A-Z, a-z, 0-9 and the ini file's extra letters.
void BuildWordChars(ConversionRun& run);

/// The three passes over the loaded source, from the starting state of the first pass to the
/// closing lines of the IPF file, which is created here unless it is already open.
void RunPasses(ConversionRun& run);
