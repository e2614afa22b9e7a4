// Paragraphs and the blocks of running text: the break or paragraph between two lines, the
// centred block (.OC) and the plain line block, and what closes them at a heading and at the
// end of the document.
#pragma once

struct ConversionRun;

/// The separation between the previous text and the current line, from `LineStartBreaks`.
void ParagraphBreak(ConversionRun& run);
/// Ends the centred block (.OC OFF): its end tag, and the plain line block again where the text
/// stands in one.
void CloseCentredBlock(ConversionRun& run);
/// At a heading and at the end of the document: the centred block, the text-graphics block and
/// the footnotes still open are closed there, each with its report. True when a centred block
/// was closed (its end tag ends no line).
bool CloseOpenBlocks(ConversionRun& run);
/// Ends the plain line block where its ":lines." stands open in the IPF file.
void CloseLineBlock(ConversionRun& run);
