// Fonts and colours: the font definition lines of the ini file fill the font
// table, and font letters switch the :font and :color tags of running text.
#pragma once

struct ConversionRun;
struct IniLine;

/// The font table in its starting state: only the default font "@" is defined.
void InitFontTable(ConversionRun& run);
/// Reads a font definition line of the ini file.
void DefineFont(ConversionRun& run, IniLine& line);
/// Writes the :font and :color tags of a letter on lines of their own in flowing text.
void WriteFontSwitch(ConversionRun& run, unsigned char letter);
/// Writes only the :color tag of a letter, when it has colour attributes.
void WriteFontColour(ConversionRun& run, unsigned char letter);
/// Reports a font letter that the ini file does not define.
void CheckFontDefined(ConversionRun& run, unsigned char letter);
