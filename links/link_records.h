// The links of the conversion pass as the link report tells them: recorded only when the report
// is asked for (`LinkReportData::Wanted`), each with the panel it stands in, and the words that
// matched their keyword only through an ending or a final vowel.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct ConversionRun;
struct LinkWordLookup;

/// Records a link to a panel of this document that the link stage writes in one go: to the stop
/// of `stop` around `text`, a word, or with `words` a phrase.
[[gnu::noinline]] void RecordPanelLink(ConversionRun& run, const LinkWordLookup& stop,
                                       std::string_view text, bool words);
/// Records a link to `entry` written in the current panel around `words`: the word of a keyword,
/// or the words of a phrase as the text holds them.
void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words);
/// Holds the links whose words were left for the end against their keywords', before the report
/// is made: each text of an entry once.
void CheckRecordedLinks(ConversionRun& run);
/// The words of a phrase link's text (the characters between them passed over), into `words`.
void SplitLinkWords(const ConversionRun& run, std::string_view text,
                    std::vector<std::string_view>& words);
