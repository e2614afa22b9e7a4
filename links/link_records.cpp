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

// The link to `entry` around `words` as `Links` holds it: the entry, or the loose match.
int32_t LinkOf(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words) {
  if (WordsWrittenAsKey(run, entry, words)) return entry;
  return ~static_cast<int32_t>(LooseMatchOf(run.Links.Report, entry));
}

// Leaves a link for the end: its text goes behind the texts left before.
void AddUncheckedLink(ConversionRun& run, int32_t entry, LinkReportData::TextForm form,
                      size_t length) {
  RecordLinkOf(run, LinkReportData::kUncheckedLink);
  run.Links.Report.UncheckedLinks.push_back({entry, static_cast<uint32_t>(length), form});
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

// No group in this slot of the table of CheckRecordedLinks (no link is held so).
constexpr int32_t kEmptySlot = LinkReportData::kUncheckedLink;

// Runs `job(i)` for each i below `count`, in parallel where threads can be had.
template <class Job>
void InParallel(size_t count, Job& job) {
  RunInParallel(
      count, [](void* context, size_t i) { (*static_cast<Job*>(context))(i); }, &job);
}

}  // namespace

void AddLinkSlowly(ConversionRun& run, int32_t link) {
  LinkReportData& r = run.Links.Report;
  if (r.LinkAt == r.LinkEnd) {
    r.LinkBlocks.emplace_back(new int32_t[LinkReportData::kLinkBlock]);
    r.BlockUnchecked.push_back(r.UncheckedLinks.size());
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
  r.UncheckedResults.assign(1, 0);
  // The unchecked links grouped by entry, form and text, in a hash table of the groups (which
  // are few): each group's words are held against the keyword's once, and every link of it takes
  // what that gave. The groups are told apart by a 64-bit hash of the three alone, so that a
  // link is one look into the table: two texts of one entry that share it are not to be met.
  struct Slot {
    uint64_t Hash;
    int32_t Result = kEmptySlot;  // as `LinkBlocks` holds a link
  };
  std::vector<Slot> slots(1024);
  size_t groups = 0;
  const std::string& texts = r.UncheckedTexts;
  std::vector<int32_t>& results = r.UncheckedResults;
  results.assign(r.UncheckedLinks.size() + 1, 0);  // one spare, for ForEachRecordedLink
  size_t textAt = 0;
  for (size_t n = 0; n < r.UncheckedLinks.size(); ++n) {
    const LinkReportData::Unchecked& u = r.UncheckedLinks[n];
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
    results[n] = slots[i].Result;
  }
  r.UncheckedLinks = {};
  r.UncheckedTexts = {};
}

// A counting sort, in parallel: each thread counts the links of its share of the blocks for each
// entry and loose match; the places of each share follow from the counts, behind those of the
// shares before it; and each thread places its links there.
SortedLinks SortRecordedLinks(const LinkReportData& r, size_t entries, size_t threads) {
  SortedLinks sorted;
  const std::vector<LinkReportData::LooseMatch>& loose = r.LooseMatches;
  // Each link counts for its entry and, when its words matched loosely, for its loose match;
  // the others count for a spare one (`none`), so that the links are taken without a branch.
  const size_t none = loose.size();
  std::vector<int32_t> looseEntry;  // the entry of each loose match
  for (const LinkReportData::LooseMatch& m : loose) looseEntry.push_back(m.Entry);
  looseEntry.push_back(0);
  const int32_t* entryOf = looseEntry.data();
  auto place = [none, entryOf](int32_t link, size_t& entry, size_t& match) {
    const bool matched = link < 0;
    match = matched ? static_cast<size_t>(~link) : none;
    const auto looseEntryOf = static_cast<size_t>(entryOf[match]);
    entry = matched ? looseEntryOf : static_cast<size_t>(link);
  };
  struct Share {
    size_t FirstBlock = 0;
    size_t EndBlock = 0;
    std::vector<size_t> Counts;       // by entry, then the place of the next link
    std::vector<size_t> LooseCounts;  // by loose match and the spare, likewise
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
    share.LooseCounts.assign(none + 1, 0);
    size_t* counts = share.Counts.data();
    size_t* looseCounts = share.LooseCounts.data();
    ForEachRecordedLinkIn(r, share.FirstBlock, share.EndBlock, [&](uint16_t, int32_t link) {
      size_t entry, match;
      place(link, entry, match);
      ++counts[entry];
      ++looseCounts[match];
    });
  };
  RunInParallel(shares.size(), count);
  // The start of each item's links, and the counts of each share turned into the places of its
  // links, behind those of the shares before it.
  auto toPlaces = [&shares](std::vector<size_t> Share::*counts, size_t items,
                            std::vector<size_t>& starts) {
    starts.assign(items + 1, 0);
    for (size_t i = 0; i < items; ++i) {
      size_t at = starts[i];
      for (Share& share : shares) {
        const size_t n = (share.*counts)[i];
        (share.*counts)[i] = at;
        at += n;
      }
      starts[i + 1] = at;
    }
  };
  toPlaces(&Share::Counts, entries, sorted.EntryStart);
  toPlaces(&Share::LooseCounts, none, sorted.LooseStart);
  // The spare's links are not placed: each share writes them to a place of its own.
  for (size_t t = 0; t < shares.size(); ++t)
    shares[t].LooseCounts[none] = sorted.LooseStart[none] + t;
  sorted.Panels.resize(r.LinkCount());
  sorted.LoosePanels.resize(sorted.LooseStart[none] + shares.size());
  auto placeLinks = [&](size_t t) {
    Share& share = shares[t];
    size_t* next = share.Counts.data();
    size_t* nextLoose = share.LooseCounts.data();
    uint16_t* out = sorted.Panels.data();
    uint16_t* looseOut = sorted.LoosePanels.data();
    ForEachRecordedLinkIn(r, share.FirstBlock, share.EndBlock, [&](uint16_t panel, int32_t link) {
      size_t entry, match;
      place(link, entry, match);
      out[next[entry]++] = panel;
      looseOut[nextLoose[match]] = panel;
      nextLoose[match] += match != none ? 1 : 0;
    });
  };
  RunInParallel(shares.size(), placeLinks);
  // Panel numbers follow the text, so this holds but where a book numbers its panels otherwise.
  auto sortPanels = [](PanelList& panels, size_t from, size_t to) {
    auto first = panels.begin() + static_cast<std::ptrdiff_t>(from);
    auto last = panels.begin() + static_cast<std::ptrdiff_t>(to);
    if (!std::is_sorted(first, last)) std::sort(first, last);
  };
  for (size_t e = 0; e + 1 < sorted.EntryStart.size(); ++e)
    sortPanels(sorted.Panels, sorted.EntryStart[e], sorted.EntryStart[e + 1]);
  for (size_t m = 0; m < none; ++m)
    sortPanels(sorted.LoosePanels, sorted.LooseStart[m], sorted.LooseStart[m + 1]);
  sorted.LoosePanels.resize(sorted.LooseStart[none]);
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
