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
