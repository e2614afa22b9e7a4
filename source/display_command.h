// Heading display properties (.DP): per heading level, whether the title is repeated in the
// panel text and in which font, and whether it becomes a keyword or an index entry, optionally
// reversed at its comma. The link pass and the conversion pass both read .DP lines into the same
// table.
#pragma once

struct ConversionRun;

/// Reads the .DP line in `DotLine` into the table.
void ParseDisplayCommand(ConversionRun& run);
