// The markup stage of the output chain: highlighted phrases switched by the
// toggle characters, footnotes, and inline artwork characters.
#pragma once

#include <cstddef>

struct ConversionRun;

/// Second stage: takes one character from PutChar and hands it to PutLinkChar.
void PutMarkupChar(ConversionRun& run, unsigned char ch);
/// Points the IPF writer at the text at footnote depth `depth` (0: the panel text, n: the body of
/// the n-th open footnote) until `LeaveFootnoteDepth`: the end tag of a block goes where its
/// start tag stands.
void EnterFootnoteDepth(ConversionRun& run, std::size_t depth);
void LeaveFootnoteDepth(ConversionRun& run, std::size_t depth);
/// The depth of the text being written now.
std::size_t FootnoteDepth(const ConversionRun& run);
/// Ends the innermost open footnote: its end tag closes the body, and the text goes on in the
/// footnote around it or in the panel.
void CloseFootnote(ConversionRun& run);
/// Ends every footnote still open (at a heading and at the end of the document), each with its
/// report.
void CloseOpenFootnotes(ConversionRun& run);
/// Writes the bodies of the panel's footnotes, in the order they began, and forgets them.
void WriteFootnoteBodies(ConversionRun& run);
/// Closes the open highlighted phrase, if any; the toggles stay as they are.
void CloseHighlightPhrase(ConversionRun& run);
/// At the end of a heading title line: its phrase is closed there (the IPF compiler takes no
/// tag of a title line, so a phrase left open would close in the panel text, where none is
/// open), a pending change is dropped, and the toggles are switched off.
void EndTitleHighlight(ConversionRun& run);
/// Closes the open highlighted phrase and opens the one the toggles call for.
void WriteHighlight(ConversionRun& run);
/// Writes the bitmap of an inline artwork character.
void WriteInlineArtwork(ConversionRun& run, unsigned char c);
