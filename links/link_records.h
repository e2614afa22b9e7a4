// The links of the conversion pass as the link report tells them: recorded only when the report
// is asked for (`LinkReportData::Wanted`), each with the panel it stands in, and the words that
// matched their keyword only through an ending or a final vowel.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct ConversionRun;

/// Records a link to `entry` written in the current panel around `words`: the word of a keyword,
/// or the words of a phrase as the text holds them.
void RecordLink(ConversionRun& run, int32_t entry, const std::vector<std::string_view>& words);
/// The words of a phrase link's text (the characters between them passed over), into `words`.
void SplitLinkWords(const ConversionRun& run, std::string_view text,
                    std::vector<std::string_view>& words);
