// The dot command interpreter of the conversion pass: two-letter commands
// change the conversion state, write their tags or go to the owner that
// carries them out.
#pragma once

#include <string>

struct ConversionRun;

/// Interprets `DotLine`.
void ExecuteDotCommand(ConversionRun& run);
/// Argument character n (1 to 3) of `DotLine`, 0 when there is none.
unsigned char DotArgChar(const ConversionRun& run, int n);
/// The argument text of `DotLine`: from its third character (fourth after a blank), at most 199.
std::string DotArgumentText(const ConversionRun& run);
/// The names the interpreter knows, for the documentation check.
const char* const* DotCommandNames();
