// The settings of the ini file, the font table and the shared word list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/limits.h"

enum class Language : uint8_t { German = 0, English = 1 };
enum class SourceFormat : uint8_t { Soft, Hard, Star4 };

using WordSlots = std::array<std::string, kMaxWords>;

/// The values of the ini file, read-only once the file has been read.
struct Settings {
  ::Language Language = Language::English;
  bool PascalForm = false;
  ::SourceFormat SourceFormat = SourceFormat::Soft;
  bool StarFormat = false;
  unsigned char IndentSpace = ' ';
  std::string ListChars;        // lower-cased, at most 20
  unsigned char IndexChar = 0;  // lower-cased; 0 means no index markers
  bool LinkPerParagraph = false;
  std::string ToggleChars;  // as written, exactly 7 in a valid file
  WordSlots EndingList;     // lower-cased word endings
  std::string SubLinkCaption;
  std::string NextLinkCaption;
  int16_t SubtableStartId = 0;
  std::string HelpTableFileName;  // at most 100
  std::string PanelIdFileName;    // at most 100
  std::string LetterChars;        // lower-cased, at most 80
};

/// Attributes of one font letter ("@" is the default font, "A" to "z" can be defined).
struct FontEntry {
  std::string FontAttributes;    // each attribute preceded by a blank; empty: not defined
  std::string ColourAttributes;  // each attribute preceded by a blank
  bool OmitLinks = false;
};

constexpr unsigned char kFirstFontLetter = '@';
constexpr unsigned char kLastFontLetter = 'z';

struct ConfigState {
  ::Settings Settings;
  /// One entry per character "@" (64) to "z" (122), indexed by the character minus 64.
  std::array<FontEntry, kLastFontLetter - kFirstFontLetter + 1> FontTable;
  /// The font letter marked linestandard, 0 when none.
  unsigned char LineStandardFont = 0;
  /// The words of the last `SplitWords`.
  WordSlots WordList;
};
