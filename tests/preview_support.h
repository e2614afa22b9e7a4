// Helpers shared by the tests of the preview.
#pragma once

#include <string>
#include <vector>

#include "preview/preview_book.h"

namespace testing_support {

/// The warnings as lines "LINE: TEXT", each with its line end.
inline std::string Warnings(const std::vector<PreviewWarning>& warnings) {
  std::string out;
  for (const PreviewWarning& w : warnings) out += std::to_string(w.Line) + ": " + w.Text + "\n";
  return out;
}
inline std::string Warnings(const PreviewBook& book) { return Warnings(book.Warnings); }

}  // namespace testing_support
