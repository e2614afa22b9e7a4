// The heading indexing pass: the first pass finds every heading line and
// builds the numbered tree of panels that the later passes walk.
#pragma once

struct ConversionRun;

/// Builds the `HeadingTable` from the whole source; one "." on the console per heading.
void HeadingPass(ConversionRun& run);
