// Heading display properties. The link pass and the conversion pass both read
// .DP lines into the same table; when a panel's title has ended, the options
// of its level decide whether the title becomes an index entry and whether it
// is repeated, in its own font, as the first line of the panel text.
#include "dotcmd/heading_display.h"

#include <array>

#include "config/fonts.h"
#include "driver/messages.h"
#include "driver/run.h"
#include "links/index_entries.h"
#include "output/char_output.h"

void ClearHeadingDisplay(ConversionRun& run) { run.DotCmd.HeadingDisplay.fill({}); }

void ParseDisplayCommand(ConversionRun& run) {
  const std::string& line = run.Source.DotLine;
  const unsigned char active = run.Links.ActiveIndexChar;
  const unsigned char ini = run.Config.Settings.IndexChar;
  HeadingDisplayRecord r;
  std::array<bool, 7> marked{};
  bool anyMarked = false;
  bool minus = false;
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
  if (minus)
    r = {};
  else
    r.RepeatTitle = true;
  for (int level = 1; level <= 6; ++level)
    if (!anyMarked || marked[level]) run.DotCmd.HeadingDisplay[level] = r;
}

void RepeatHeadingTitle(ConversionRun& run) {
  ConvertState& v = run.Convert;
  OutputState& o = run.Output;
  const uint8_t level = run.Headings.CurrentLevel;
  const HeadingDisplayRecord r =
      level <= 6 ? run.DotCmd.HeadingDisplay[level] : HeadingDisplayRecord{};
  std::string& title = v.HeadingText;

  // The collected title ends with the first character of the text line that ended it. A title
  // closed by a heading line that followed it directly has no such character and keeps its own.
  if (!title.empty() && !v.TitleClosedByHeading) title.pop_back();
  if (!title.empty() && title.back() == ' ') title.pop_back();

  if (r.TitleIndex && !title.empty()) {
    run.Links.PendingWord = title;
    run.Links.PhraseMarker = true;
    WriteIndexEntry(run, false, true, true);
  }
  if (r.SwapAtComma) ReverseAtComma(title);
  if (r.RepeatTitle) {
    LineEnd(run);
    WriteIpf(run, ".br");
    WriteFontSwitch(run, r.TitleFont != 0 ? r.TitleFont : o.NormalFont);
    WriteIpfEscaped(run, title);
    if (!title.empty()) o.DocumentHasText = true;
    LineEnd(run);
    if (r.TitleFont != 0) WriteFontSwitch(run, o.NormalFont);
    WriteIpf(run, ".br");
    LineEnd(run);
  }
  v.HeadingLength = 0;
  title.clear();
}

void ReverseAtComma(std::string& s) {
  size_t comma = s.find(',');
  if (comma == std::string::npos) return;
  size_t rest = comma + 1;
  if (rest < s.size() && s[rest] == ' ') ++rest;
  s = s.substr(rest) + ' ' + s.substr(0, comma);
}
