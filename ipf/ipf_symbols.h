// The symbols of the IPF language: "&" name "." stands for one character.
#pragma once

#include <string_view>

/// Whether `name` (without "&" and ".") is a symbol the IPF compiler knows; case counts.
bool IsIpfSymbol(std::string_view name);
