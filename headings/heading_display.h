// Heading display properties (.DP) applied to a panel's title: per heading level, whether the
// title is repeated in the panel text and in which font, and whether it becomes an index entry,
// optionally reversed at its comma.
#pragma once

#include <string>

struct ConversionRun;

/// Applies the options of the current level to the collected title, then empties it.
void RepeatHeadingTitle(ConversionRun& run);
/// "Smith, John" becomes "John Smith".
void ReverseAtComma(std::string& s);
