#include "links/link_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/platform.h"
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

// What a link to `entry` around `words` is: the entry, or ~M for its loose match M.
int32_t LinkOf(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words) {
  if (WordsWrittenAsKey(run, entry, words)) return entry;
  return ~static_cast<int32_t>(LooseMatchOf(run.Links.Report, entry));
}

// Leaves a link for the end: its text goes behind the texts left before.
[[gnu::always_inline]] inline void AddUncheckedLink(ConversionRun& run, int32_t entry,
                                                    LinkReportData::TextForm form, size_t length) {
  RecordLinkOf(run, entry);
  LinkReportData& r = run.Links.Report;
  r.UncheckedLinks.push_back({entry, static_cast<uint32_t>(length), form, r.Parts.back().Panel});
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
    case LinkReportData::TextForm::Repeat:  // held through the link it repeats
      words.clear();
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

// The hash of every byte of a text and its length, eight bytes at a time: the last eight are
// read where they end (behind the blocks before, or over them), a shorter text in two pieces
// of four or in three bytes, so that no byte is copied one at a time.
[[gnu::always_inline]] inline uint64_t BytesHash(std::string_view text) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t h = n * kMix;
  auto mix = [&h](uint64_t block) {
    h = (h ^ block) * kMix;
    h ^= h >> 29;
  };
  if (n >= 8) {
    uint64_t block;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&block, p + i, 8);
      mix(block);
    }
    std::memcpy(&block, p + n - 8, 8);
    mix(block);
  } else if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    mix(first | static_cast<uint64_t>(last) << 32);
  } else if (n > 0) {
    mix(static_cast<unsigned char>(p[0]) |
        static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
        static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  }
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

// No group in this slot of the table of CheckRecordedLinks (no link is held so).
constexpr int32_t kEmptySlot = INT32_MIN;

}  // namespace

void AppendRecordedLink(LinkReportData& r, int32_t link, bool newPart, uint16_t panel) {
  const auto entry = static_cast<uint32_t>(link);
  const bool wide = entry >= LinkReportData::kWideEntry;
  if (r.LinkEnd - r.LinkAt < (wide ? 3 : 1)) {
    if (!r.LinkBlocks.empty()) {
      const auto used = static_cast<size_t>(r.LinkAt - r.LinkBlocks.back().get());
      r.BlockEnds.push_back(used);
      r.SkippedSlots += LinkReportData::kLinkBlock - used;
    }
    r.LinkBlocks.emplace_back(new uint16_t[LinkReportData::kLinkBlock]);
    r.LinkAt = r.LinkBlocks.back().get();
    r.LinkEnd = r.LinkAt + LinkReportData::kLinkBlock;
  }
  if (newPart) r.Parts.push_back({panel, r.SlotCount()});
  if (!wide) {
    *r.LinkAt++ = static_cast<uint16_t>(entry);
    return;
  }
  *r.LinkAt++ = LinkReportData::kWideEntry;
  *r.LinkAt++ = static_cast<uint16_t>(entry & 0xFFFF);
  *r.LinkAt++ = static_cast<uint16_t>(entry >> 16);
  ++r.WideLinks;
}

void AddLinkSlowly(ConversionRun& run, int32_t link) {
  LinkReportData& r = run.Links.Report;
  const HeadingState& h = run.Headings;
  const bool newPart = h.CurrentPanelEntry != r.PartPanelEntry;
  uint16_t panel = 0;
  if (newPart) {
    r.PartPanelEntry = h.CurrentPanelEntry;
    if (h.CurrentPanelEntry != NoEntry)
      panel = h.HeadingTable.Entries[static_cast<size_t>(h.CurrentPanelEntry)].Number;
  }
  AppendRecordedLink(r, link, newPart, panel);
}

void RecordUncheckedPanelLink(ConversionRun& run, int32_t entry, std::string_view text,
                              bool words) {
  LinkReportData& r = run.Links.Report;
  const LinkReportData::TextForm form =
      words ? LinkReportData::TextForm::Phrase : LinkReportData::TextForm::Word;
  // The same text as the entry's last one (told by the 64-bit hash of its bytes and form, never
  // 0) is a repeat of it.
  const uint64_t hash = (BytesHash(text) ^ (words ? 0x94D049BB133111EBull : 0)) | 1;
  const auto at = static_cast<size_t>(entry);
  if (at >= r.LastTextHashes.size())
    r.LastTextHashes.resize(std::max(at + 1, run.Links.KeywordDictionary.Entries.size()), 0);
  if (r.LastTextHashes[at] == hash) {
    AddUncheckedLink(run, entry, LinkReportData::TextForm::Repeat, 0);
    return;
  }
  r.LastTextHashes[at] = hash;
  r.UncheckedTexts.append(text);
  AddUncheckedLink(run, entry, form, text.size());
}

void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words,
                bool writtenAsKey) {
  if (writtenAsKey) {
    RecordLinkOf(run, entry);
    return;
  }
  // A word alone is left as a link to a panel leaves it (its text once while it repeats); the
  // words of a phrase each behind its length, so that they come back as they were, whatever
  // they hold.
  if (words.size() == 1) {
    RecordUncheckedPanelLink(run, entry, words[0], false);
    return;
  }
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
  // The unchecked links grouped by entry, form and text, in a hash table of the groups (which
  // are few): each group's words are held against the keyword's once, and every link of it takes
  // what that gave. The groups are told apart by a 64-bit hash of the three alone, so that a
  // link is one look into the table: two texts of one entry that share it are not to be met.
  struct Slot {
    uint64_t Hash;
    int32_t Result = kEmptySlot;  // as LinkOf gives it
  };
  std::vector<Slot> slots(1024);
  size_t groups = 0;
  const std::string& texts = r.UncheckedTexts;
  size_t textAt = 0;
  // Of each entry, what its last Word or Phrase link gave, for the repeats of its text.
  std::vector<int32_t> lastResults(r.LastTextHashes.size(), kEmptySlot);
  auto countPanel = [&r](int32_t result, uint16_t panel) {
    // A loose match counts the link's panel, behind the panels counted before.
    if (result >= 0 || result == kEmptySlot) return;
    std::vector<LinkReportData::PanelCount>& panels =
        r.LooseMatches[static_cast<size_t>(~result)].Panels;
    if (!panels.empty() && panels.back().Panel == panel)
      ++panels.back().Count;
    else
      panels.push_back({panel, 1});
  };
  for (size_t n = 0; n < r.UncheckedLinks.size(); ++n) {
    const LinkReportData::Unchecked& u = r.UncheckedLinks[n];
    if (u.Form == LinkReportData::TextForm::Repeat) {
      countPanel(lastResults[static_cast<size_t>(u.Entry)], u.Panel);
      continue;
    }
    const std::string_view text(texts.data() + textAt, u.Length);
    textAt += u.Length;
    const uint64_t hash = BytesHash(text) ^
                          (static_cast<uint64_t>(u.Entry) * 0xD6E8FEB86659FD93ull) ^
                          (static_cast<uint64_t>(u.Form) * 0x94D049BB133111EBull);
    if (groups * 2 >= slots.size()) {
      std::vector<Slot> old(slots.size() * 2);
      old.swap(slots);
      for (const Slot& s : old) {
        if (s.Result == kEmptySlot) continue;
        size_t i = s.Hash & (slots.size() - 1);
        while (slots[i].Result != kEmptySlot) i = (i + 1) & (slots.size() - 1);
        slots[i] = s;
      }
    }
    size_t i = hash & (slots.size() - 1);
    while (slots[i].Result != kEmptySlot && slots[i].Hash != hash) i = (i + 1) & (slots.size() - 1);
    if (slots[i].Result == kEmptySlot) {
      slots[i] = {hash, LinkOf(run, u.Entry, UncheckedWords(run, text, u.Form))};
      ++groups;
    }
    if (u.Form != LinkReportData::TextForm::Words)
      lastResults[static_cast<size_t>(u.Entry)] = slots[i].Result;
    countPanel(slots[i].Result, u.Panel);
  }
  r.UncheckedLinks = {};
  r.UncheckedTexts = {};
  r.LastTextHashes = {};
}

// A counting sort, in parallel: each thread counts the links of its share of the blocks for each
// entry; the places of each share follow from the counts, behind those of the shares before it;
// and each thread places its links there.
SortedLinks SortRecordedLinks(const LinkReportData& r, size_t entries, size_t threads) {
  SortedLinks sorted;
  struct Share {
    size_t FirstBlock = 0;
    size_t EndBlock = 0;
    std::vector<size_t> Counts;  // by entry, then the place of the next link
  };
  const size_t blocks = r.LinkBlocks.size();
  std::vector<Share> shares(std::max<size_t>(1, std::min(threads, blocks)));
  for (size_t t = 0; t < shares.size(); ++t) {
    shares[t].FirstBlock = blocks * t / shares.size();
    shares[t].EndBlock = blocks * (t + 1) / shares.size();
  }
  auto count = [&](size_t t) {
    Share& share = shares[t];
    share.Counts.assign(entries, 0);
    size_t* counts = share.Counts.data();
    ForEachRecordedLinkIn(r, share.FirstBlock, share.EndBlock,
                          [counts](uint16_t, int32_t entry) { ++counts[entry]; });
  };
  RunInParallel(shares.size(), count);
  // The start of each entry's links, and the counts of each share turned into the places of its
  // links, behind those of the shares before it.
  sorted.EntryStart.assign(entries + 1, 0);
  for (size_t e = 0; e < entries; ++e) {
    size_t at = sorted.EntryStart[e];
    for (Share& share : shares) {
      const size_t n = share.Counts[e];
      share.Counts[e] = at;
      at += n;
    }
    sorted.EntryStart[e + 1] = at;
  }
  sorted.Panels.resize(r.LinkCount());
  auto placeLinks = [&](size_t t) {
    Share& share = shares[t];
    size_t* next = share.Counts.data();
    uint16_t* out = sorted.Panels.data();
    ForEachRecordedLinkIn(
        r, share.FirstBlock, share.EndBlock,
        [next, out](uint16_t panel, int32_t entry) { out[next[entry]++] = panel; });
  };
  RunInParallel(shares.size(), placeLinks);
  // Panel numbers follow the text, so they come in order but where a book numbers its panels
  // otherwise; and whether an entry has a panel twice is told here, for the report. The entries
  // are taken in shares on the same threads.
  sorted.Distinct.assign(entries, 1);
  auto order = [&](size_t t) {
    for (size_t e = entries * t / shares.size(); e < entries * (t + 1) / shares.size(); ++e) {
      const size_t n = sorted.EntryStart[e + 1] - sorted.EntryStart[e];
      if (n < 2) continue;  // (an entry without links may have no panels to point at)
      uint16_t* first = sorted.Panels.data() + sorted.EntryStart[e];
      uint16_t* last = first + n;
      uint8_t unordered = 0, repeated = 0;
      for (size_t i = 0; i + 1 < n; ++i) {
        unordered |= first[i] > first[i + 1] ? 1 : 0;
        repeated |= first[i] == first[i + 1] ? 1 : 0;
      }
      if (unordered != 0) {
        std::sort(first, last);
        repeated = std::adjacent_find(first, last) != last ? 1 : 0;
      }
      sorted.Distinct[e] = repeated != 0 ? 0 : 1;
    }
  };
  RunInParallel(shares.size(), order);
  return sorted;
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
