// The links of the conversion pass as the link report tells them: recorded only when the report
// is asked for (`LinkReportData::Wanted`), each with the panel it stands in, and the words that
// matched their keyword only through an ending or a final vowel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/run.h"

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
  if (r.LinkAt != r.LinkEnd && run.Headings.CurrentPanelEntry == r.PartPanelEntry) [[likely]]
    *r.LinkAt++ = link;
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
/// entry once) and counts the links of each entry (`LinkReportData::EntryLinkCounts`), before
/// the report is made.
void CheckRecordedLinks(ConversionRun& run);
/// Calls `visit(panel, link)` for each recorded link in the order they were written, `link` as
/// `LinkReportData::LinkBlocks` holds it.
template <class Visit>
void ForEachRecordedLink(const LinkReportData& r, Visit&& visit) {
  const size_t count = r.LinkCount();
  for (size_t part = 0; part < r.Parts.size(); ++part) {
    const size_t end = part + 1 < r.Parts.size() ? r.Parts[part + 1].Start : count;
    const uint16_t panel = r.Parts[part].Panel;
    for (size_t i = r.Parts[part].Start; i < end;) {
      const int32_t* block = r.LinkBlocks[i / LinkReportData::kLinkBlock].get();
      const size_t from = i % LinkReportData::kLinkBlock;
      const size_t to = std::min(LinkReportData::kLinkBlock, from + (end - i));
      for (size_t k = from; k < to; ++k) visit(panel, block[k]);
      i += to - from;
    }
  }
}
/// The words of a phrase link's text (the characters between them passed over), into `words`.
void SplitLinkWords(const ConversionRun& run, std::string_view text,
                    std::vector<std::string_view>& words);
