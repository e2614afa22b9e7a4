// The tags that switch fonts and colours in running text, from the font table.
#pragma once

struct ConversionRun;

/// Writes the :font and :color tags of a letter on lines of their own in flowing text.
void WriteFontSwitch(ConversionRun& run, unsigned char letter);
/// Writes only the :color tag of a letter, when it has colour attributes.
void WriteFontColour(ConversionRun& run, unsigned char letter);
