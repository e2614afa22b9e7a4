// Conditional sections: .IF name, .EL and .EN switch whether the text being
// read is converted, the same way in all three passes.
#pragma once

#include <cstdint>
#include <string_view>

struct ConversionRun;

/// The two letters of a command name as one number, for a switch over names; 0 for a name of
/// another length.
constexpr uint16_t CommandCode(std::string_view name) {
  return name.size() == 2 ? static_cast<uint16_t>(static_cast<unsigned char>(name[0]) << 8 |
                                                  static_cast<unsigned char>(name[1]))
                          : 0;
}

/// Carries out "IF", "EL" or "EN" (already upper-cased) and returns true; false for any other
/// command. With `readRest` the rest of the line is read here (first two passes); otherwise
/// `DotLine` holds the whole line after the "." (conversion pass).
bool ConditionalCommand(ConversionRun& run, std::string_view command, bool readRest);
/// Whether the name was given as a "#" definition; reported in the first pass.
bool IsDefined(ConversionRun& run, std::string_view name);
