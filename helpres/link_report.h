// The link report, BOOK.LNK: what the automatic links did, for the author to check, in the form
// the command line asked for (text, or a table of tab-separated columns).
#pragma once

struct ConversionRun;

/// Writes the report from the links the conversion pass recorded, keeps it with the other files
/// of the run, and gives its console summary (and, with --messages=gnu, a note for each keyword
/// that never became a link, at its line).
void WriteLinkReport(ConversionRun& run);
