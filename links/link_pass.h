// The link indexing pass: the second pass collects every link target of the
// document (keyword commands, index markers, heading titles, external
// sections) into the keyword dictionary with the number of its panel.
#pragma once

struct ConversionRun;

/// Fills the `KeywordDictionary`; one "." on the console per heading line.
void LinkPass(ConversionRun& run);
