/*
 * Turns one .DP line into a single property record, gathered character by character in any order,
 * and copies it over the table entries of the heading levels the line names.
 */
#include "source/display_command.h"

#include <array>

#include "base/chars.h"
#include "diagnostics/messages.h"
#include "state/run.h"

void ParseDisplayCommand(ConversionRun& run) {
  const std::string& line = run.Source.DotLine;
  const unsigned char active = run.Links.ActiveIndexChar;
  const unsigned char ini = run.Config.Settings.IndexChar;
  HeadingDisplayRecord r;
  std::array<bool, 7> marked{};
  bool anyMarked = false;
  bool minus = false;
  // The scan starts behind the two command letters, so DotLine must still hold them.
  for (size_t i = 2; i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    if (c >= '1' && c <= '6') {
      marked[DigitValue(c)] = true;
      anyMarked = true;
    } else if (c == '#' || (c != 0 && (c == active || c == ini))) {
      // The first mark makes the title a keyword, a second one an index entry as well.
      if (!r.TitleKeyword)
        r.TitleKeyword = true;
      else
        r.TitleIndex = true;
    } else if (c == ',') {
      r.SwapAtComma = true;
    } else if (c >= 'A' && c <= 'z') {
      r.TitleFont = c;
    } else if (c == '-') {
      minus = true;
    } else if (c != ' ') {
      ReportSourceError(run, Msg::WrongCharDP, Error);
    }
  }
  // A "-" anywhere on the line discards the marks, comma and font gathered, leaving the record's
  // defaults.
  if (minus)
    r = {};
  else
    r.RepeatTitle = true;
  // Without digits all six levels are set; "DP 13#" replaces levels 1 and 3 and leaves the others
  // as earlier lines set them.
  for (int level = 1; level <= 6; ++level)
    if (!anyMarked || marked[level]) run.DotCmd.HeadingDisplay[level] = r;
}
