#include "links/link_records.h"

#include <cstring>
#include <string>

#include "links/keyword_dictionary.h"
#include "state/run.h"

namespace {

// Counts a link in `panel` behind the panels counted before it.
void Count(std::vector<LinkReportData::PanelCount>& panels, uint16_t panel, uint32_t count = 1) {
  if (!panels.empty() && panels.back().Panel == panel)
    panels.back().Count += count;
  else
    panels.push_back({panel, count});
}

// A word or phrase that matched its keyword loosely (`r.LooseText`), with the panel it stands in.
void RecordLooseMatch(LinkReportData& r, int32_t entry, uint16_t panel, uint32_t count = 1) {
  const auto at = static_cast<size_t>(entry);
  if (r.LooseByEntry.size() <= at) r.LooseByEntry.resize(at + 1);
  std::vector<uint32_t>& known = r.LooseByEntry[at];
  for (uint32_t m : known) {
    if (r.LooseMatches[m].Text == r.LooseText) {
      Count(r.LooseMatches[m].Panels, panel, count);
      return;
    }
  }
  known.push_back(static_cast<uint32_t>(r.LooseMatches.size()));
  r.LooseMatches.push_back({entry, r.LooseText, {{panel, count}}});
}

// The number of the current panel; a new part of the links begins where it has changed.
inline uint16_t CurrentPart(ConversionRun& run) {
  LinkReportData& r = run.Links.Report;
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

// Whether the words of a link are its keyword's as written (but for the case of their first
// letters); otherwise `r.LooseText` holds them, one blank apart.
bool WordsWrittenAsKey(ConversionRun& run, int32_t entry,
                       const std::vector<std::string_view>& words) {
  LinkReportData& r = run.Links.Report;
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const KeywordEntry& e = dict.Entries[static_cast<size_t>(entry)];
  bool exact = !words.empty() && KeyWrittenAs(e.Key, words[0]);
  size_t n = 1;
  for (int32_t w = e.FollowingWords; exact && w != NoEntry; w = dict.Words[w].Next, ++n)
    exact = n < words.size() && KeyWrittenAs(dict.Words[w].Text, words[n]);
  if (exact && n == words.size()) return true;
  r.LooseText.clear();
  for (size_t i = 0; i < words.size(); ++i) {
    if (i != 0) r.LooseText += ' ';
    r.LooseText += words[i];
  }
  return false;
}

// The words of a link's text into `r.Words`: the word itself, or the words of a phrase.
const std::vector<std::string_view>& LinkWords(ConversionRun& run, std::string_view text,
                                               bool phrase) {
  std::vector<std::string_view>& words = run.Links.Report.Words;
  if (phrase)
    SplitLinkWords(run, text, words);
  else
    words.assign(1, text);
  return words;
}

// The hash of every byte of a text, eight at a time.
uint64_t BytesHash(std::string_view text) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  uint64_t h = text.size() * kMix;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t block;
    std::memcpy(&block, text.data() + i, 8);
    h = (h ^ block) * kMix;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  h = (h ^ tail) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

}  // namespace

void RecordPanelLink(ConversionRun& run, const LinkWordLookup& stop, std::string_view text,
                     bool words) {
  LinkReportData& r = run.Links.Report;
  const uint16_t panel = CurrentPart(run);
  r.Links.push_back(stop.Stop);
  if (stop.StopWrittenAsKey()) return;
  // The text stands in the source (the one-go writer takes it from there): it is held against
  // the keyword's words at the end.
  const FileBytes& data = run.Source.SourceBuffer.Data;
  const auto* bytes = reinterpret_cast<const char*>(data.data());
  if (text.data() >= bytes && text.data() + text.size() <= bytes + data.size() &&
      text.size() < (size_t{1} << 31)) {
    if (r.UncheckedLinks.empty() ||
        r.UncheckedLinks.back().size() == LinkReportData::kUncheckedBlock) {
      r.UncheckedLinks.emplace_back();
      r.UncheckedLinks.back().reserve(LinkReportData::kUncheckedBlock);
    }
    r.UncheckedLinks.back().push_back({BytesHash(text), static_cast<uint64_t>(text.data() - bytes),
                                       stop.Stop, static_cast<uint32_t>(text.size()),
                                       words ? 1u : 0u, panel});
    return;
  }
  if (!WordsWrittenAsKey(run, stop.Stop, LinkWords(run, text, words)))
    RecordLooseMatch(r, stop.Stop, panel);
}

void CheckRecordedLinks(ConversionRun& run) {
  LinkReportData& r = run.Links.Report;
  std::vector<std::vector<LinkReportData::Unchecked>>& blocks = r.UncheckedLinks;
  if (blocks.empty()) return;
  // The links grouped by entry and text (a hash table of the groups, which are few), each group
  // with its panels in the order of the text. Texts of one entry and length are told apart by
  // the 64-bit hash of their bytes alone: reading each text again would cost a look into the
  // source for every link, and two texts that share entry, length and hash are not to be met.
  struct Group {
    const LinkReportData::Unchecked* First;
    std::vector<LinkReportData::PanelCount> Panels;
  };
  std::vector<Group> groups;
  std::vector<int32_t> slots(1024, -1);
  auto home = [&slots](const LinkReportData::Unchecked& link) {
    return (link.Hash ^ static_cast<uint64_t>(link.Entry) * 0xD6E8FEB86659FD93ull) &
           (slots.size() - 1);
  };
  for (const std::vector<LinkReportData::Unchecked>& block : blocks) {
    for (const LinkReportData::Unchecked& link : block) {
      if (groups.size() * 2 >= slots.size()) {
        slots.assign(slots.size() * 2, -1);
        for (size_t g = 0; g < groups.size(); ++g) {
          size_t i = home(*groups[g].First);
          while (slots[i] >= 0) i = (i + 1) & (slots.size() - 1);
          slots[i] = static_cast<int32_t>(g);
        }
      }
      size_t i = home(link);
      for (;; i = (i + 1) & (slots.size() - 1)) {
        if (slots[i] < 0) {
          slots[i] = static_cast<int32_t>(groups.size());
          groups.push_back({&link, {{link.Panel, 1}}});
          break;
        }
        Group& g = groups[static_cast<size_t>(slots[i])];
        if (g.First->Hash == link.Hash && g.First->Entry == link.Entry &&
            g.First->Length == link.Length && g.First->Phrase == link.Phrase) {
          if (g.Panels.back().Panel == link.Panel)
            ++g.Panels.back().Count;
          else
            g.Panels.push_back({link.Panel, 1});
          break;
        }
      }
    }
  }
  const auto* bytes = reinterpret_cast<const char*>(run.Source.SourceBuffer.Data.data());
  for (const Group& g : groups) {
    const std::string_view text(bytes + g.First->Offset, g.First->Length);
    if (WordsWrittenAsKey(run, g.First->Entry, LinkWords(run, text, g.First->Phrase))) continue;
    for (const LinkReportData::PanelCount& p : g.Panels)
      RecordLooseMatch(r, g.First->Entry, p.Panel, p.Count);
  }
  blocks.clear();
  blocks.shrink_to_fit();
}

void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words) {
  LinkReportData& r = run.Links.Report;
  const uint16_t panel = CurrentPart(run);
  r.Links.push_back(entry);
  if (!WordsWrittenAsKey(run, entry, words)) RecordLooseMatch(r, entry, panel);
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
