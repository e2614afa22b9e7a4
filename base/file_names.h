// File names as the run derives them from the names it is given.
#pragma once

#include <string>
#include <string_view>

/// The name with its extension replaced: up to and including the first "." of the last path
/// component, then the extension; a name without "." there gets "." and the extension.
std::string ChangeExtension(std::string_view name, std::string_view extension);
/// Whether two names are the same file, or names that a case-blind file system takes for the same
/// one.
bool SameFileName(const std::string& a, const std::string& b);
