// Conditional sections: .IF name, .EL and .EN switch whether the text being
// read is converted, the same way in all three passes.
#pragma once

#include <string_view>

struct ConversionRun;

/// Carries out "IF", "EL" or "EN" (already upper-cased) and returns true; false for any other
/// command. With `readRest` the rest of the line is read here (first two passes); otherwise
/// `DotLine` holds the whole line after the "." (conversion pass).
bool ConditionalCommand(ConversionRun& run, std::string_view command, bool readRest);
/// Whether the name was given as a "#" definition; reported in the first pass.
bool IsDefined(ConversionRun& run, std::string_view name);
