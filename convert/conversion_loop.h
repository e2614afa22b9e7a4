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
