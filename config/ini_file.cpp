// The ini file reader. A line is classified by the first key word found
// anywhere in it, value included, in the fixed order of the key table.
#include "config/ini_file.h"

#include <array>

#include "config/fonts.h"
#include "diagnostics/messages.h"
#include "source/source_text.h"
#include "state/run.h"

namespace {

// The values also index the counters in ReadIniLines, so Count must stay last.
enum class IniKey {
  Language,
  SourceFormat,
  ListChars,
  IndexChar,
  MoreLinks,
  Font,
  Toggle,
  Ending,
  LinkToSub,
  LinkToNext,
  Subtable,
  TableFile,
  IdFile,
  Letter,
  Count
};

// The key word must be in lower case, since it is searched in the lower-cased line.
struct IniKeyRow {
  IniKey Key;
  std::string_view KeyWord;
};

// In the order of the search: the first key word found decides.
constexpr IniKeyRow kIniKeys[] = {
    {IniKey::Language, "language"},     {IniKey::SourceFormat, "source for"},
    {IniKey::ListChars, "list chars"},  {IniKey::IndexChar, "index char"},
    {IniKey::MoreLinks, "more links"},  {IniKey::Font, "font"},
    {IniKey::Toggle, "toggle"},         {IniKey::Ending, "ending"},
    {IniKey::LinkToSub, "link to sub"}, {IniKey::LinkToNext, "link to next"},
    {IniKey::Subtable, "subtable"},     {IniKey::TableFile, "table file"},
    {IniKey::IdFile, "id file"},        {IniKey::Letter, "letter"},
};

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Longer text is shortened without a report.
std::string Cut(std::string_view s, size_t limit) { return std::string(s.substr(0, limit)); }

// The notes of the file's reading, in the language the file names, once.
void ShowIniNotes(ConversionRun& run, IniLine& cur) {
  if (cur.Notes) {
    // Its reports name the ini file where they go to an editor.
    std::string source = std::move(run.Driver.ReportFileName);
    run.Driver.ReportFileName = run.Driver.IniOpenName;
    ShowReadingNotes(run, *cur.Notes);
    // Later reports must carry the earlier file name again.
    run.Driver.ReportFileName = std::move(source);
  }
  // Cleared so that the second call, at the end of ReadIniLines, shows nothing twice.
  cur.Notes = nullptr;
}

// Carries out one recognised line; `lower` is the whole line lower-cased.
void ApplyKey(ConversionRun& run, IniKey key, IniLine& cur, std::string_view lower) {
  Settings& set = run.Config.Settings;
  // When only blanks follow the "=", ValueStart can equal the line's length, and the value is then
  // empty.
  std::string value = Cut(std::string_view(cur.Line).substr(cur.ValueStart), kMaxValueText);
  std::string lowerValue = LowerCased(value);
  switch (key) {
    case IniKey::Language:
      if (Contains(lower, "engl"))
        set.Language = Language::English;
      else if (Contains(lower, "germ"))
        set.Language = Language::German;
      else
        ReportIniLineError(run, cur, Msg::UnknownLanguage);
      set.PascalForm = Contains(lower, "pascal");
      // These messages wait for the language line, so that they appear in the language it sets.
      ShowMessage(run, Msg::ReadingIni);
      ShowIniNotes(run, cur);
      break;
    case IniKey::SourceFormat:
      if (Contains(lower, "star4"))
        set.SourceFormat = SourceFormat::Star4;
      else if (Contains(lower, "hard"))
        set.SourceFormat = SourceFormat::Hard;
      else if (Contains(lower, "soft"))
        set.SourceFormat = SourceFormat::Soft;
      else
        ReportIniLineError(run, cur, Msg::UnknownSourceFormat);
      // StarFormat and IndentSpace follow from the source format; the list code reads them, so all
      // three must change together.
      set.StarFormat = set.SourceFormat == SourceFormat::Star4;
      set.IndentSpace = set.StarFormat ? ProtectedBlank : ' ';
      break;
    case IniKey::ListChars:
      // The order matters: in soft and hard sources a character's place is its list level. With
      // "-*", "-" opens level 1 and "*" level 2.
      set.ListChars = Cut(lowerValue, 20);
      break;
    case IniKey::IndexChar:
      // An empty value gives 0: no index markers.
      set.IndexChar = lowerValue.empty() ? 0 : static_cast<unsigned char>(lowerValue[0]);
      if (IsAsciiLetter(set.IndexChar) || IsDigit(set.IndexChar))
        ReportIniLineError(run, cur, Msg::NoLettersForSpecial);
      break;
    case IniKey::MoreLinks:
      // When set, ParagraphBreak and StartListItem call ForgetLinked as a new paragraph or
      // first-level item begins.
      set.LinkPerParagraph = Contains(lower, "para");
      break;
    case IniKey::Font:
      // Gets the whole line, because the font letter stands in front of the "=".
      DefineFont(run, cur);
      break;
    case IniKey::Toggle:
      set.ToggleChars = Cut(value, 20);
      // The cut at 20 still leaves an overlong value longer than 7, so it is reported too.
      if (set.ToggleChars.size() != 7) ReportIniLineError(run, cur, Msg::WrongNumberOfChars);
      break;
    case IniKey::Ending:
      SplitWords(run, lowerValue);
      // Copied, because the next font line overwrites the shared word list.
      set.EndingList = run.Config.WordList;
      break;
    case IniKey::LinkToSub:
      set.SubLinkCaption = value;
      break;
    case IniKey::LinkToNext:
      set.NextLinkCaption = value;
      break;
    case IniKey::Subtable:
      // Takes decimal or "$" hexadecimal; on failure the setting keeps its earlier value.
      if (!ReadInt16(Cut(value, 30), set.SubtableStartId))
        ReportIniLineError(run, cur, Msg::WrongSubtableId);
      break;
    case IniKey::TableFile:
      set.HelpTableFileName = Cut(value, 100);
      break;
    case IniKey::IdFile:
      set.PanelIdFileName = Cut(value, 100);
      break;
    case IniKey::Letter:
      set.LetterChars = Cut(lowerValue, 80);
      break;
    case IniKey::Count:
      break;
  }
}

}  // namespace

void ReadIniLines(ConversionRun& run, const std::vector<std::string>& lines,
                  const TextReading* notes) {
  IniLine cur;
  cur.Notes = notes;
  // How often each key was recognised: a complete file names each of the thirteen exactly once.
  std::array<int, static_cast<size_t>(IniKey::Count)> seen{};
  for (size_t i = 1; i < lines.size(); ++i) {
    cur.Line = Cut(lines[i], kMaxLineText);
    // Empty lines and comment lines starting with "/" are passed over without a report.
    if (cur.Line.empty() || cur.Line[0] == '/' || cur.Line[0] == CtrlZ) continue;
    std::string lower = LowerCased(cur.Line);
    size_t eq = lower.find('=');
    // At least one character must follow the "=", though a blank is enough: "toggle=" fails here,
    // while "toggle= " goes on with an empty value.
    if (eq == std::string::npos || eq + 1 == lower.size()) {
      ReportIniLineError(run, cur, Msg::IniCorrectInput);
      continue;
    }
    cur.ValueStart = eq + 1;
    // Passes over at most three blanks; a fourth belongs to the value. In "link to sub =  More"
    // the "=" is at 12 and ValueStart moves from 13 to 15.
    for (int k = 0; k < 3 && cur.ValueStart < cur.Line.size() && cur.Line[cur.ValueStart] == ' ';
         ++k)
      ++cur.ValueStart;
    const IniKeyRow* row = nullptr;
    // Table order decides, not the place in the line: "link to next = More in this subtable" also
    // holds "subtable", but the "link to next" row comes first.
    for (const IniKeyRow& r : kIniKeys) {
      if (Contains(lower, r.KeyWord)) {
        row = &r;
        break;
      }
    }
    if (row == nullptr) {
      ReportIniLineError(run, cur, Msg::UnknownFunction);
      continue;
    }
    // Font lines are not counted, as there may be one for each letter or none. Other keys count
    // even if their value turns out faulty.
    if (row->Key != IniKey::Font) ++seen[static_cast<size_t>(row->Key)];
    ApplyKey(run, row->Key, cur, lower);
  }
  // Shows the notes here if no language line has done so.
  ShowIniNotes(run, cur);
  for (size_t k = 0; k < seen.size(); ++k) {
    // A repeated key stops the run just as a missing one does.
    if (static_cast<IniKey>(k) != IniKey::Font && seen[k] != 1) {
      ShowMessage(run, Msg::IniIncomplete);
      FatalStop(run);
    }
  }
  // One IniLine serves the whole loop, so its Error flag remembers a fault in any line until here.
  if (cur.Error) FatalStop(run);
}

void ReadIniFile(ConversionRun& run) {
  std::vector<unsigned char> data;
  std::string error;
  if (!ReadWholeFile(run.Driver.IniOpenName, data, error))
    ReadFailure(run, run.Driver.IniOpenName, error);
  TextReading reading = ReadText(data, {run.Driver.Encoding, false, LineCounting::IniLines});
  // Bytes handed back by ReadText replace the raw ones; without them the data stays as read.
  if (reading.Bytes) data.assign(reading.Bytes.get(), reading.Bytes.get() + reading.Size);
  // The notes are passed as a pointer, so the reading must live until this call returns.
  ReadIniLines(run, SplitTextLines(data), &reading);
}
