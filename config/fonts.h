// Fonts and colours as data: the font definition lines of the ini file fill the font table,
// whose entries the font switches of running text write (ipf/font_switches.h).
#pragma once

struct ConversionRun;
struct IniLine;
struct FontEntry;

/// The font table's entry of a letter, none for a character that is no font letter.
FontEntry* FontEntryOf(ConversionRun& run, unsigned char letter);
/// The font table in its starting state: only the default font "@" is defined.
void InitFontTable(ConversionRun& run);
/// Reads a font definition line of the ini file.
void DefineFont(ConversionRun& run, IniLine& line);
/// Reports a font letter that the ini file does not define.
void CheckFontDefined(ConversionRun& run, unsigned char letter);
