// Index entries: marked expressions, keyword and name commands and heading
// titles become IPF index tags that share one identifier per term.
#pragma once

#include <string_view>

struct ConversionRun;

/// Writes the index tags for `PendingWord`, then empties it and ends the index marker. With
/// `escapeTerms` (the index markers of running text) the terms are written with the IPF escapes;
/// otherwise (the texts of dot commands) as they stand. They are looked up unescaped. With
/// `waitForRunEnd` the tags wait for `ReleaseWaitingIndexTags`; tags written before them go
/// first.
void WriteIndexEntry(ConversionRun& run, bool nameForm, bool mayCreate, bool escapeTerms = false,
                     bool waitForRunEnd = false);
/// Writes the index tags that wait for the end of the word run (as WriteIndexTag writes them).
void ReleaseWaitingIndexTags(ConversionRun& run);
/// Writes one index tag line, or holds it back while a list, a line block, a centred block, a
/// text-graphics block or a footnote is open (the IPF compiler takes index tags at panel level).
void WriteIndexTag(ConversionRun& run, std::string_view line);
/// Writes the held-back index tags when none of those blocks is open any more; with `force`
/// (before a heading tag and the end of the document) in any case.
void ReleaseIndexTags(ConversionRun& run, bool force = false);
