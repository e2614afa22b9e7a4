#include "links/link_records.h"

#include <cstring>
#include <string>

#include "links/keyword_dictionary.h"
#include "state/run.h"

namespace {

// Counts a link in `panel` behind the panels counted before it.
void Count(std::vector<LinkReportData::PanelCount>& panels, uint16_t panel) {
  if (!panels.empty() && panels.back().Panel == panel)
    ++panels.back().Count;
  else
    panels.push_back({panel, 1});
}

// A word or phrase that matched its keyword loosely (`r.LooseText`), with the panel it stands in.
void RecordLooseMatch(LinkReportData& r, int32_t entry, uint16_t panel) {
  const auto at = static_cast<size_t>(entry);
  if (r.LooseByEntry.size() <= at) r.LooseByEntry.resize(at + 1);
  std::vector<uint32_t>& known = r.LooseByEntry[at];
  for (uint32_t m : known) {
    if (r.LooseMatches[m].Text == r.LooseText) {
      Count(r.LooseMatches[m].Panels, panel);
      return;
    }
  }
  known.push_back(static_cast<uint32_t>(r.LooseMatches.size()));
  r.LooseMatches.push_back({entry, r.LooseText, {{panel, 1}}});
}

// The number of the current panel; a new part of the links begins where it has changed.
inline uint16_t CurrentPart(ConversionRun& run) {
  LinkReportData& r = run.Links.Report;
  // Room for a link in about every twentieth byte of the source, once: what the links of a
  // book with many keywords need, without moving them as they grow.
  if (r.Links.capacity() == 0) r.Links.reserve(run.Source.SourceBuffer.Data.size() / 20 + 16);
  const HeadingState& h = run.Headings;
  if (h.CurrentPanelEntry != r.PartPanelEntry) {
    r.PartPanelEntry = h.CurrentPanelEntry;
    const uint16_t number =
        h.CurrentPanelEntry == NoEntry
            ? 0
            : h.HeadingTable.Entries[static_cast<size_t>(h.CurrentPanelEntry)].Number;
    r.Parts.push_back({number, r.Links.size()});
  }
  return r.Parts.back().Panel;
}

}  // namespace

void RecordPanelLink(ConversionRun& run, const LinkWordLookup& stop, std::string_view text,
                     bool words) {
  LinkReportData& r = run.Links.Report;
  if (stop.StopWrittenAsKey()) {
    CurrentPart(run);
    r.Links.push_back(stop.Stop);
  } else if (words) {
    SplitLinkWords(run, text, r.Words);
    RecordLink(run, stop.Stop, r.Words);
  } else {
    // A word that its lookup found through an ending or a final vowel.
    const uint16_t panel = CurrentPart(run);
    r.Links.push_back(stop.Stop);
    r.LooseText.assign(text);
    RecordLooseMatch(r, stop.Stop, panel);
  }
}

void RecordWordLink(ConversionRun& run, int32_t entry, std::string_view word) {
  LinkReportData& r = run.Links.Report;
  const uint16_t panel = CurrentPart(run);
  r.Links.push_back(entry);
  const KeywordEntry& e = run.Links.KeywordDictionary.Entries[static_cast<size_t>(entry)];
  if (e.FollowingWords == NoEntry && KeyWrittenAs(e.Key, word)) return;
  r.LooseText.assign(word);
  RecordLooseMatch(r, entry, panel);
}

void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words) {
  LinkReportData& r = run.Links.Report;
  const uint16_t panel = CurrentPart(run);
  r.Links.push_back(entry);
  // The words against the keyword's: the first, then the following words of a phrase.
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const KeywordEntry& e = dict.Entries[static_cast<size_t>(entry)];
  bool exact = !words.empty() && KeyWrittenAs(e.Key, words[0]);
  size_t n = 1;
  for (int32_t w = e.FollowingWords; exact && w != NoEntry; w = dict.Words[w].Next, ++n)
    exact = n < words.size() && KeyWrittenAs(dict.Words[w].Text, words[n]);
  if (exact && n == words.size()) return;
  r.LooseText.clear();
  for (size_t i = 0; i < words.size(); ++i) {
    if (i != 0) r.LooseText += ' ';
    r.LooseText += words[i];
  }
  RecordLooseMatch(r, entry, panel);
}

void SplitLinkWords(const ConversionRun& run, std::string_view text,
                    std::vector<std::string_view>& words) {
  words.clear();
  const std::array<bool, 256>& letters = run.Driver.WordChars;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !letters[static_cast<unsigned char>(text[i])]) ++i;
    size_t start = i;
    while (i < text.size() && letters[static_cast<unsigned char>(text[i])]) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
}
