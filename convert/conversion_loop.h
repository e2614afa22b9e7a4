// The conversion pass: walks the source character by character and sends each
// one to a dot command line, a heading title or running text, deciding at every
// line start whether the paragraph goes on, breaks (".br") or ends (":p.").
#pragma once

struct ConversionRun;

/// Runs the third pass to the end of the source and writes the closing lines of the document.
void ConversionLoop(ConversionRun& run);
/// A line end in the IPF file where it does not change the displayed text (flowing text outside
/// centred blocks); elsewhere nothing.
void EndIpfLine(ConversionRun& run);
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
