// The markup stage of the output chain: highlighted phrases switched by the
// toggle characters, footnotes, and inline artwork characters.
#pragma once

struct ConversionRun;

/// Second stage: takes one character from PutChar and hands it to PutLinkChar.
void PutMarkupChar(ConversionRun& run, unsigned char ch);
/// Closes the open highlighted phrase and opens the one the toggles call for.
void WriteHighlight(ConversionRun& run);
/// Writes the bitmap of an inline artwork character.
void WriteInlineArtwork(ConversionRun& run, unsigned char c);
