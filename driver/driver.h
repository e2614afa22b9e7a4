// The program driver: the command line, the file checks, the order of the
// phases and the starting state of the passes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/platform.h"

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

/// Completes a generated file; it is put in place with the others at the normal end of the run.
/// A failed write ends the run abnormally.
void KeepFinishedOutput(ConversionRun& run, OutputFile& file);
/// Puts every finished file of the run in place, right after each other; a failure ends the run
/// abnormally.
void PlaceFinishedOutputs(ConversionRun& run);

/// The name with its extension replaced: up to and including the first "." of the last path
/// component, then the extension; a name without "." there gets "." and the extension.
std::string ChangeExtension(std::string_view name, std::string_view extension);

/// Characters of words: A-Z, a-z, 0-9 and the ini file's extra letters.
void BuildWordChars(ConversionRun& run);

/// The three passes over the loaded source, from the starting state of the first pass to the
/// closing lines of the IPF file, which is created here unless it is already open.
void RunPasses(ConversionRun& run);

/// The starting state of the passes, set before the first pass.
void SetFirstPassState(ConversionRun& run);
/// The starting state of the conversion pass, set after the opening lines of the IPF file.
void SetConversionPassState(ConversionRun& run);
