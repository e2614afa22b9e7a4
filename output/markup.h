// The markup stage of the output chain: highlighted phrases switched by the
// toggle characters, footnotes, and inline artwork characters.
#pragma once

struct ConversionRun;

/// Second stage: takes one character from PutChar and hands it to PutLinkChar.
void PutMarkupChar(ConversionRun& run, unsigned char ch);
/// Ends the innermost open footnote: its end tag closes the body, and the text goes on in the
/// footnote around it or in the panel.
void CloseFootnote(ConversionRun& run);
/// Ends every footnote still open (at a heading and at the end of the document), each with its
/// report.
void CloseOpenFootnotes(ConversionRun& run);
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
