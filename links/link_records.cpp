#include "links/link_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "links/keyword_dictionary.h"
#include "state/run.h"

namespace {

// The loose match of `entry` whose text `r.LooseText` holds, added when it is new.
uint32_t LooseMatchOf(LinkReportData& r, int32_t entry) {
  const auto at = static_cast<size_t>(entry);
  if (r.LooseByEntry.size() <= at) r.LooseByEntry.resize(at + 1);
  std::vector<uint32_t>& known = r.LooseByEntry[at];
  for (uint32_t m : known)
    if (r.LooseMatches[m].Text == r.LooseText) return m;
  const auto m = static_cast<uint32_t>(r.LooseMatches.size());
  known.push_back(m);
  r.LooseMatches.push_back({entry, r.LooseText, {}});
  return m;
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

// The link to `entry` around `words` as `Links` holds it: the entry, or the loose match.
int32_t LinkOf(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words) {
  if (WordsWrittenAsKey(run, entry, words)) return entry;
  return ~static_cast<int32_t>(LooseMatchOf(run.Links.Report, entry));
}

// Leaves a link for the end: its text goes behind the texts left before.
void AddUncheckedLink(ConversionRun& run, int32_t entry, LinkReportData::TextForm form,
                      size_t length) {
  LinkReportData& r = run.Links.Report;
  r.UncheckedLinks.push_back({entry, static_cast<uint32_t>(length), form});
  RecordLinkOf(run, LinkReportData::kUncheckedLink);
}

// The words of an unchecked link's text into `r.Words`.
const std::vector<std::string_view>& UncheckedWords(ConversionRun& run, std::string_view text,
                                                    LinkReportData::TextForm form) {
  std::vector<std::string_view>& words = run.Links.Report.Words;
  switch (form) {
    case LinkReportData::TextForm::Word:
      words.assign(1, text);
      break;
    case LinkReportData::TextForm::Phrase:
      SplitLinkWords(run, text, words);
      break;
    case LinkReportData::TextForm::Words:
      words.clear();
      while (text.size() >= 4) {
        uint32_t n;
        std::memcpy(&n, text.data(), 4);
        words.push_back(text.substr(4, n));
        text.remove_prefix(std::min(text.size(), size_t{4} + n));
      }
      break;
  }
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

void AddLinkSlowly(ConversionRun& run, int32_t link) {
  LinkReportData& r = run.Links.Report;
  if (r.LinkAt == r.LinkEnd) {
    r.LinkBlocks.emplace_back(new int32_t[LinkReportData::kLinkBlock]);
    r.LinkAt = r.LinkBlocks.back().get();
    r.LinkEnd = r.LinkAt + LinkReportData::kLinkBlock;
  }
  const HeadingState& h = run.Headings;
  if (h.CurrentPanelEntry != r.PartPanelEntry) {
    r.PartPanelEntry = h.CurrentPanelEntry;
    const uint16_t number =
        h.CurrentPanelEntry == NoEntry
            ? 0
            : h.HeadingTable.Entries[static_cast<size_t>(h.CurrentPanelEntry)].Number;
    r.Parts.push_back({number, r.LinkCount()});
  }
  *r.LinkAt++ = link;
}

void RecordUncheckedPanelLink(ConversionRun& run, int32_t entry, std::string_view text,
                              bool words) {
  run.Links.Report.UncheckedTexts.append(text);
  AddUncheckedLink(run, entry,
                   words ? LinkReportData::TextForm::Phrase : LinkReportData::TextForm::Word,
                   text.size());
}

void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words,
                bool writtenAsKey) {
  if (writtenAsKey) {
    RecordLinkOf(run, entry);
    return;
  }
  // Each word behind its length, so that the words come back as they were, whatever they hold.
  std::string& texts = run.Links.Report.UncheckedTexts;
  const size_t start = texts.size();
  for (std::string_view w : words) {
    const auto n = static_cast<uint32_t>(w.size());
    texts.append(reinterpret_cast<const char*>(&n), 4);
    texts.append(w);
  }
  AddUncheckedLink(run, entry, LinkReportData::TextForm::Words, texts.size() - start);
}

void CheckRecordedLinks(ConversionRun& run) {
  LinkReportData& r = run.Links.Report;
  // The unchecked links grouped by entry and text (a hash table of the groups, which are few):
  // each group's words are held against the keyword's once, and every link of it takes what that
  // gave.
  struct Group {
    LinkReportData::Unchecked Link;
    size_t TextAt;  // in `r.UncheckedTexts`
    uint64_t Hash;
    int32_t Result;  // as `LinkBlocks` holds it
  };
  std::vector<Group> groups;
  std::vector<int32_t> slots(1024, -1);
  const std::string& texts = r.UncheckedTexts;
  auto home = [&slots](uint64_t hash) { return hash & (slots.size() - 1); };
  size_t next = 0;    // the next unchecked link
  size_t textAt = 0;  // and where its text begins
  auto check = [&](int32_t& link) {
    const LinkReportData::Unchecked& u = r.UncheckedLinks[next++];
    const std::string_view text(texts.data() + textAt, u.Length);
    const uint64_t hash =
        BytesHash(text) ^ (static_cast<uint64_t>(u.Entry) * 0xD6E8FEB86659FD93ull);
    if (groups.size() * 2 >= slots.size()) {
      slots.assign(slots.size() * 2, -1);
      for (size_t g = 0; g < groups.size(); ++g) {
        size_t i = home(groups[g].Hash);
        while (slots[i] >= 0) i = (i + 1) & (slots.size() - 1);
        slots[i] = static_cast<int32_t>(g);
      }
    }
    for (size_t i = home(hash);; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i] < 0) {
        slots[i] = static_cast<int32_t>(groups.size());
        groups.push_back(
            {u, textAt, hash, LinkOf(run, u.Entry, UncheckedWords(run, text, u.Form))});
        link = groups.back().Result;
        break;
      }
      const Group& g = groups[static_cast<size_t>(slots[i])];
      if (g.Hash == hash && g.Link.Entry == u.Entry && g.Link.Form == u.Form &&
          g.Link.Length == u.Length &&
          std::memcmp(texts.data() + g.TextAt, text.data(), u.Length) == 0) {
        link = g.Result;
        break;
      }
    }
    textAt += u.Length;
  };
  // Each link counted for its entry on the way; the entry of a loose match is known once its
  // group has been checked.
  std::vector<size_t>& counts = r.EntryLinkCounts;
  counts.assign(run.Links.KeywordDictionary.Entries.size(), 0);
  const size_t count = r.LinkCount();
  for (size_t b = 0; b < r.LinkBlocks.size(); ++b) {
    int32_t* block = r.LinkBlocks[b].get();
    const size_t n = std::min(LinkReportData::kLinkBlock, count - b * LinkReportData::kLinkBlock);
    for (size_t k = 0; k < n; ++k) {
      int32_t& link = block[k];
      if (link == LinkReportData::kUncheckedLink) [[unlikely]]
        check(link);
      const int32_t entry = link >= 0 ? link : r.LooseMatches[static_cast<size_t>(~link)].Entry;
      if (static_cast<size_t>(entry) >= counts.size()) counts.resize(entry + size_t{1}, 0);
      ++counts[static_cast<size_t>(entry)];
    }
  }
  r.UncheckedLinks = {};
  r.UncheckedTexts = {};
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
