#include "links/link_records.h"

#include <string>

#include "state/run.h"

namespace {

// Whether a word of the text is the keyword's word as the dictionary holds it, but for the case
// of the first letter: anything else matched through an ending or a final vowel.
bool WrittenAsKey(std::string_view key, std::string_view written) {
  return key.size() == written.size() && !key.empty() &&
         static_cast<unsigned char>(key[0]) ==
             LowerCaseMap[static_cast<unsigned char>(written[0])] &&
         key.substr(1) == written.substr(1);
}

uint16_t CurrentPanelNumber(const ConversionRun& run) {
  const HeadingState& h = run.Headings;
  if (h.CurrentPanelEntry == NoEntry) return 0;
  return h.HeadingTable.Entries[static_cast<size_t>(h.CurrentPanelEntry)].Number;
}

}  // namespace

void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words) {
  LinkReportData& r = run.Links.Report;
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const uint16_t panel = CurrentPanelNumber(run);
  r.Links.push_back({entry, panel});
  // The words against the keyword's: the first, then the following words of a phrase.
  const KeywordEntry& e = dict.Entries[static_cast<size_t>(entry)];
  bool exact = !words.empty() && WrittenAsKey(e.Key, words[0]);
  size_t n = 1;
  for (int32_t w = e.FollowingWords; exact && w != NoEntry; w = dict.Words[w].Next, ++n)
    exact = n < words.size() && WrittenAsKey(dict.Words[w].Text, words[n]);
  if (exact && n == words.size()) return;
  std::string text;
  for (std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  std::string key = std::to_string(entry);
  key += '\0';
  key += text;
  auto [at, added] = r.LooseIndex.try_emplace(std::move(key), r.LooseMatches.size());
  if (added) r.LooseMatches.push_back({entry, std::move(text), {}});
  std::vector<LinkReportData::PanelCount>& panels = r.LooseMatches[at->second].Panels;
  if (!panels.empty() && panels.back().Panel == panel)
    ++panels.back().Count;
  else
    panels.push_back({panel, 1});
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
