// The links of the conversion pass as the link report tells them: recorded only when the report
// is asked for (`LinkReportData::Wanted`), each with the panel it stands in, and the words that
// matched their keyword only through an ending or a final vowel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "state/run.h"

/// Appends a link to the blocks (beginning a block where it does not fit), first a part of panel
/// `panel` with `newPart`.
void AppendRecordedLink(LinkReportData& r, int32_t link, bool newPart, uint16_t panel);
/// Records a link of the current panel, as `LinkReportData::LinkBlocks` holds it, where the quick
/// way of RecordLinkOf does not serve: a new part or a new block.
[[gnu::noinline]] void AddLinkSlowly(ConversionRun& run, int32_t link);
/// Records a link to a panel whose lookup did not tell that its words are its keyword's as
/// written: its text is left for the end.
[[gnu::noinline]] void RecordUncheckedPanelLink(ConversionRun& run, int32_t entry,
                                                std::string_view text, bool words);

/// Records a link of the current panel, as `LinkReportData::LinkBlocks` holds it: one store while
/// the panel and the block go on.
inline void RecordLinkOf(ConversionRun& run, int32_t link) {
  LinkReportData& r = run.Links.Report;
  if (r.LinkAt != r.LinkEnd && run.Headings.CurrentPanelEntry == r.PartPanelEntry &&
      static_cast<uint32_t>(link) < LinkReportData::kWideEntry) [[likely]]
    *r.LinkAt++ = static_cast<uint16_t>(link);
  else
    AddLinkSlowly(run, link);
}
/// Records a link to a panel of this document that the link stage writes in one go: to the stop
/// of `stop` around `text`, a word, or with `words` a phrase.
inline void RecordPanelLink(ConversionRun& run, const LinkWordLookup& stop, std::string_view text,
                            bool words) {
  if (stop.StopWrittenAsKey())
    RecordLinkOf(run, stop.Stop);
  else
    RecordUncheckedPanelLink(run, stop.Stop, text, words);
}
/// Records a link to `entry` written in the current panel around `words`: the word of a keyword,
/// or the words of a phrase as the text holds them. With `writtenAsKey` the word's lookup has
/// told that they are the keyword's as written.
void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words,
                bool writtenAsKey = false);
/// Holds the links whose words were left for the end against their keywords' (each text of an
/// entry once), before the report is made: the loose matches among them count their panels.
void CheckRecordedLinks(ConversionRun& run);
/// Calls `visit(panel, link)` for each recorded link of the blocks from `firstBlock` up to
/// `endBlock` (of `LinkReportData::LinkBlocks`) in the order they were written, `link` as the
/// blocks hold it (its entry).
template <class Visit>
void ForEachRecordedLinkIn(const LinkReportData& r, size_t firstBlock, size_t endBlock,
                           Visit&& visit) {
  constexpr size_t kBlock = LinkReportData::kLinkBlock;
  const size_t blocks = r.LinkBlocks.size();
  const size_t slots = r.SlotCount();
  for (size_t b = firstBlock; b < std::min(endBlock, blocks); ++b) {
    const uint16_t* block = r.LinkBlocks[b].get();
    const size_t start = b * kBlock;
    const size_t used = b + 1 < blocks ? r.BlockEnds[b] : slots - start;
    // The part that holds the block's first slot.
    auto part = static_cast<size_t>(
        std::upper_bound(r.Parts.begin(), r.Parts.end(), start,
                         [](size_t at, const LinkReportData::Part& p) { return at < p.Start; }) -
        r.Parts.begin() - 1);
    for (size_t k = 0; k < used; ++part) {
      const size_t partEnd =
          std::min(used, (part + 1 < r.Parts.size() ? r.Parts[part + 1].Start : slots) - start);
      const uint16_t panel = r.Parts[part].Panel;
      while (k < partEnd) {
        if (block[k] != LinkReportData::kWideEntry) [[likely]] {
          visit(panel, static_cast<int32_t>(block[k]));
          ++k;
        } else {
          visit(panel,
                static_cast<int32_t>(block[k + 1] | static_cast<uint32_t>(block[k + 2]) << 16));
          k += 3;
        }
      }
    }
  }
}
/// ForEachRecordedLinkIn for every recorded link.
template <class Visit>
void ForEachRecordedLink(const LinkReportData& r, Visit&& visit) {
  ForEachRecordedLinkIn(r, 0, r.LinkBlocks.size(), visit);
}
/// Panel numbers, made without being set first (every one is written before it is read).
using PanelList = std::vector<uint16_t, UninitializedAllocator<uint16_t>>;
/// The recorded links sorted by entry: the panels of the links of entry E, in the order of the
/// text, are those of `Panels` from `EntryStart[E]` up to `EntryStart[E + 1]`, in the order of
/// their numbers.
struct SortedLinks {
  std::vector<size_t> EntryStart;
  PanelList Panels;
  std::vector<uint8_t> Distinct;  // by entry: 1 where no panel comes twice
};
/// Sorts the recorded links of a dictionary of `entries` entries, on up to `threads` threads.
SortedLinks SortRecordedLinks(const LinkReportData& r, size_t entries, size_t threads);
/// The words of a phrase link's text (the characters between them passed over), into `words`.
void SplitLinkWords(const ConversionRun& run, std::string_view text,
                    std::vector<std::string_view>& words);
