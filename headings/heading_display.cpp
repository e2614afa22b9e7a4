// Heading display properties at work: when a panel's title has ended, the options of its level
// (read from .DP lines by source/display_command.cpp) decide whether the title becomes an index
// entry and whether it is repeated, in its own font, as the first line of the panel text.
#include "headings/heading_display.h"

#include <array>

#include "ipf/escaping.h"
#include "ipf/font_switches.h"
#include "ipf/ipf_writer.h"
#include "links/index_entries.h"
#include "state/run.h"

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
