// The starting state of each pass, in one place: what the heading pass, the link pass and the
// conversion pass find when they begin. Data only, as are the resets that a pass also makes
// within itself (the lists closed, the heading display options, the entries linked).
#pragma once

struct ConversionRun;
struct LinkState;

/// Before the heading pass, the first: the state of the whole run and the empty heading table.
void SetHeadingPassState(ConversionRun& run);
/// Before the link pass: an empty keyword dictionary and no heading display options.
void SetLinkPassState(ConversionRun& run);
/// Before the conversion pass, after the opening lines of the IPF file.
void SetConversionPassState(ConversionRun& run);

/// No list open, and the list tables empty.
void ResetListState(ConversionRun& run);
/// Clears the heading display options of all six levels.
void ClearHeadingDisplay(ConversionRun& run);
/// The entries already linked in the current panel or paragraph are forgotten.
void ForgetLinked(LinkState& links);
