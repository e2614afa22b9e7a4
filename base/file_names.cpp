/*
 * Replaces extensions by text alone, and compares names as text before asking the file system.
 */
#include "base/file_names.h"

#include "base/chars.h"
#include "base/platform.h"

std::string ChangeExtension(std::string_view name, std::string_view extension) {
  size_t component = name.find_last_of("/\\");
  // Dots in folder names don't count: "a.b/c.d.e" with "x" gives "a.b/c.x".
  size_t start = component == std::string_view::npos ? 0 : component + 1;
  size_t dot = name.find('.', start);
  std::string result(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
  result += '.';
  result += extension;
  return result;
}

bool SameFileName(const std::string& a, const std::string& b) {
  return (a.size() == b.size() && LowerCased(a) == LowerCased(b)) || SameFile(a, b);
}
