// The place of index tags in the IPF file: the IPF compiler takes them at panel level only, so
// a tag met inside a list, a block or a footnote is held back until that has ended, and the
// tags of a word run wait for its end.
#pragma once

#include <string>
#include <string_view>

struct ConversionRun;

/// Writes one index tag line, or holds it back while a list, a line block, a centred block, a
/// text-graphics block or a footnote is open (the IPF compiler takes index tags at panel level).
void WriteIndexTag(ConversionRun& run, std::string_view line);
/// Writes the held-back index tags when none of those blocks is open any more; with `force`
/// (before a heading tag and the end of the document) in any case.
void ReleaseIndexTags(ConversionRun& run, bool force = false);
/// Writes the index tags that wait for the end of the word run (as WriteIndexTag writes them).
void ReleaseWaitingIndexTags(ConversionRun& run);
/// Holds an index tag line until `ReleaseWaitingIndexTags`.
void WaitForRunEnd(ConversionRun& run, std::string line);
/// Whether an index tag line written now goes straight into the file (WriteIndexTag would write
/// it at once): the text stands at panel level and no tag is held back.
bool IndexTagGoesStraightIn(const ConversionRun& run);
