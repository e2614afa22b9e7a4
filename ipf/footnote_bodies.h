// Where the IPF writer writes: the panel text, or the body of an open footnote. The IPF compiler
// takes a footnote only at panel level, so the bodies are written into strings of their own
// while the panel text goes on, and at the end of the panel all of them, in the order they
// began.
#pragma once

#include <cstddef>

struct ConversionRun;

/// Begins the body of a new footnote, inside the one open now if there is one; the writer
/// writes into it.
void OpenFootnoteBody(ConversionRun& run);
/// Ends the body of the innermost open footnote; the writer writes into the footnote around it,
/// or into the panel text, and then true comes back.
bool CloseFootnoteBody(ConversionRun& run);
/// Points the IPF writer at the text at footnote depth `depth` (0: the panel text, n: the body of
/// the n-th open footnote) until `LeaveFootnoteDepth`: the end tag of a block goes where its
/// start tag stands.
void EnterFootnoteDepth(ConversionRun& run, std::size_t depth);
void LeaveFootnoteDepth(ConversionRun& run, std::size_t depth);
/// The depth of the text being written now.
std::size_t FootnoteDepth(const ConversionRun& run);
/// Writes the bodies of the panel's footnotes, in the order they began, and forgets them.
void WriteFootnoteBodies(ConversionRun& run);
