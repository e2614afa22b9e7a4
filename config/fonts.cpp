// Font definition lines: a font line appends to its letter's entry; the missing attributes are
// completed with defaults. The tags that switch fonts are written by ipf/font_switches.cpp.
#include "config/fonts.h"

#include <cmath>
#include <string>

#include "config/ini_line.h"
#include "diagnostics/messages.h"
#include "state/run.h"

namespace {

// Compared with the lower-cased word, so these names must stay in lower case.
constexpr std::string_view kColourNames[] = {"default", "blue", "cyan",   "green",
                                             "neutral", "red",  "yellow", "black"};

// Keeps the field within its limit by dropping the end of the joined text, even in the middle of
// an attribute.
void AppendCut(std::string& field, std::string_view text, size_t limit) {
  field.append(text);
  if (field.size() > limit) field.resize(limit);
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// The font letter stands in front of the "=", with one blank passed over on either side.
unsigned char FontLetterOf(const IniLine& line) {
  // In "font A = Helv" the value starts at 9: q goes from 8 (blank) to 7 ("="), then 6 (blank),
  // then 5, the "A". Running off the front of the line gives 0, which DefineFont rejects.
  long q = static_cast<long>(line.ValueStart) - 1;
  if (q >= 0 && line.Line[q] == ' ') --q;  // the blank behind the "="
  --q;                                     // the "=" itself
  if (q >= 0 && line.Line[q] == ' ') --q;  // the blank in front of it
  return q >= 0 ? static_cast<unsigned char>(line.Line[q]) : 0;
}

}  // namespace

// The pointer leads into the run's own table, so what a caller changes there stays.
FontEntry* FontEntryOf(ConversionRun& run, unsigned char letter) {
  if (letter < kFirstFontLetter || letter > kLastFontLetter) return nullptr;
  return &run.Config.FontTable[letter - kFirstFontLetter];
}

void InitFontTable(ConversionRun& run) {
  // An entry with empty font attributes counts as undefined in CheckFontDefined, so emptying the
  // table undefines each letter except the one filled in below.
  for (FontEntry& e : run.Config.FontTable) e = FontEntry{};
  FontEntry& def = run.Config.FontTable[0];
  def.FontAttributes = " facename=default size=0x0";
  def.ColourAttributes = " fc=default bc=default";
  // 0 means that no line has named a letter with "linestandard" yet.
  run.Config.LineStandardFont = 0;
}

// Each word of the value is sorted by its form into a colour, a keyword, a number or a face name.
// Attributes are appended, so a second line for the same letter adds to what the first one left,
// defaults included.
void DefineFont(ConversionRun& run, IniLine& line) {
  unsigned char letter = FontLetterOf(line);
  // The lower bound is "A", not the table's first letter, so an ini line cannot change the default
  // entry.
  if (letter < 'A' || letter > kLastFontLetter) {
    ReportIniLineError(run, line, Msg::OnlyCharsForFont);
    return;
  }
  FontEntry& entry = *FontEntryOf(run, letter);
  SplitWords(run, std::string_view(line.Line).substr(line.ValueStart, kMaxValueText));
  for (const std::string& word : run.Config.WordList) {
    // SplitWords fills the slots from the front, so the first empty one ends the list.
    if (word.empty()) break;
    std::string lower = LowerCased(word);
    unsigned char first = static_cast<unsigned char>(word[0]);
    bool colour = false;
    for (std::string_view name : kColourNames) colour = colour || lower == name;
    if (colour) {
      // The case of the first letter as written chooses the side: "red" gives " fc=red", "Red"
      // gives " bc=red".
      bool foreground = first >= 'a' && first <= 'z';
      AppendCut(entry.ColourAttributes, (foreground ? " fc=" : " bc=") + lower,
                kColourAttributesLimit);
    } else if (lower == "omitlinks") {
      entry.OmitLinks = true;
    } else if (lower == "linestandard") {
      run.Config.LineStandardFont = letter;
    } else if (!IsAsciiLetter(first)) {
      int16_t n;
      if (!ReadInt16(word, n)) {
        // Below 200 the number is a height, and the width is 0.6 of it, rounded: "12" gives "
        // size=12x7". From 200 on it is a code page: "850" gives " codepage=850".
        ReportIniLineError(run, line, Msg::NumberExpected);
      } else if (n < 200) {
        long width = std::lround(n * 0.6);
        AppendCut(entry.FontAttributes, " size=" + word + "x" + std::to_string(width),
                  kFontAttributesLimit);
      } else {
        AppendCut(entry.FontAttributes, " codepage=" + word, kFontAttributesLimit);
      }
    } else {
      std::string face = word;
      // A blank would split the name into two words, so an underscore stands for it: "tms_rmn"
      // becomes "'Tms rmn'". Only the first underscore is replaced.
      if (face[0] >= 'a' && face[0] <= 'z') face[0] = static_cast<char>(face[0] - 'a' + 'A');
      size_t underscore = face.find('_');
      if (underscore != std::string::npos) {
        face[underscore] = ' ';
        face = "'" + face + "'";
        if (face.size() > kMaxFaceName) face.resize(kMaxFaceName);
      }
      AppendCut(entry.FontAttributes, " facename=" + face, kFontAttributesLimit);
    }
  }
  // Defaults come last, when the words have had their chance: a line with only "red" ends as "
  // fc=red bc=default" with size 0x0 and the default face.
  if (!Contains(entry.ColourAttributes, "fc="))
    AppendCut(entry.ColourAttributes, " fc=default", kColourAttributesLimit);
  if (!Contains(entry.ColourAttributes, "bc="))
    AppendCut(entry.ColourAttributes, " bc=default", kColourAttributesLimit);
  if (!Contains(entry.FontAttributes, "size="))
    AppendCut(entry.FontAttributes, " size=0x0", kFontAttributesLimit);
  if (!Contains(entry.FontAttributes, "facename="))
    AppendCut(entry.FontAttributes, " facename=default", kFontAttributesLimit);
}

void CheckFontDefined(ConversionRun& run, unsigned char letter) {
  const FontEntry* entry = FontEntryOf(run, letter);
  // DefineFont leaves at least a size and a face name in the entry, so empty attributes mean that
  // no line defined the letter.
  if (!entry || entry->FontAttributes.empty()) {
    std::string name(1, static_cast<char>(letter));
    ReportSourceError(run, Msg::FontNotDefined, Error, {name});
  }
}
