// The conversion pass: walks the source character by character and sends each
// one to a dot command line, a heading title or running text, deciding at every
// line start whether the paragraph goes on, breaks (".br") or ends (":p.").
#pragma once

struct ConversionRun;

/// Runs the third pass to the end of the source and writes the closing lines of the document.
void ConversionLoop(ConversionRun& run);
