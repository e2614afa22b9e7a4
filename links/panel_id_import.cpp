// The import of another document's panel IDs. Both forms of the panel ID
// include file are read: C lines "#define name number" and Pascal lines
// "name = number;", also when they were written by hand.
#include "links/panel_id_import.h"

#include <vector>

#include "base/chars.h"
#include "diagnostics/messages.h"
#include "state/run.h"

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The decimal number at the end of the line, kept in 16 bits; 0 when the line ends otherwise.
uint16_t TrailingNumber(std::string_view line) {
  size_t start = line.size();
  while (start > 0 && IsDigit(static_cast<unsigned char>(line[start - 1]))) --start;
  uint16_t n = 0;
  for (size_t i = start; i < line.size(); ++i)
    n = static_cast<uint16_t>(n * 10 + DigitValue(static_cast<unsigned char>(line[i])));
  return n;
}

}  // namespace

void ImportPanelIds(ConversionRun& run, const std::string& name) {
  HelpResState& h = run.HelpRes;
  h.PanelIdList.clear();
  std::vector<unsigned char> data;
  std::string error;
  // A document's own panel ID file follows its lower-cased source name, while the .EX argument
  // spells the document as the author wrote it: where the file system tells the spellings apart,
  // the lower-cased name is tried second.
  bool read = ReadWholeFile(name, data, error);
  bool missing = !read && FileMissing(name);
  if (missing) {
    std::string lower = LowerCased(name);
    read = lower != name && ReadWholeFile(lower, data, error);
    if (!read && lower != name && !FileMissing(lower)) ReadFailure(run, lower, error);
  } else if (!read) {
    ReadFailure(run, name, error);  // there, but it cannot be read
  }
  if (!read) {
    ReportSourceError(run, Msg::FileNotFound, Error, {name});
    FatalStop(run);
  }
  for (std::string& line : SplitTextLines(data)) {
    if (line.size() > kMaxLineText) line.resize(kMaxLineText);
    bool defineForm = line.starts_with("#define");
    if (!defineForm && line.find('=') == std::string::npos) continue;
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    PanelIdEntry entry;
    entry.Number = TrailingNumber(line);
    std::string_view text(line);
    if (defineForm) {
      // The name starts behind "#define" and one separator.
      text = text.size() > 8 ? text.substr(8) : std::string_view();
      size_t end = text.find_first_of(" \t");
      if (end == std::string_view::npos) {
        ReportSourceError(run, Msg::ErrorReading, Error, {name});
        continue;
      }
      entry.Name = text.substr(0, end);
    } else {
      size_t start = 0;
      while (start < text.size() && IsBlankOrTab(text[start])) ++start;
      size_t end = text.find_first_of(" \t=", start);
      entry.Name = text.substr(start, end == std::string_view::npos ? end : end - start);
    }
    h.PanelIdList.push_back(std::move(entry));
  }
}

const PanelIdEntry* FindPanelId(const HelpResState& helpRes, std::string_view name) {
  for (const PanelIdEntry& e : helpRes.PanelIdList)
    if (e.Name == name) return &e;
  return nullptr;
}
