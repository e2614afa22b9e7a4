// Heading display properties (.DP): per heading level, whether the title is
// repeated in the panel text and in which font, and whether it becomes a
// keyword or an index entry, optionally reversed at its comma.
#pragma once

#include <string>

struct ConversionRun;

/// Clears the options of all six levels.
void ClearHeadingDisplay(ConversionRun& run);
/// Reads the .DP line in `DotLine` into the table.
void ParseDisplayCommand(ConversionRun& run);
/// Applies the options of the current level to the collected title, then empties it.
void RepeatHeadingTitle(ConversionRun& run);
/// "Smith, John" becomes "John Smith".
void ReverseAtComma(std::string& s);
