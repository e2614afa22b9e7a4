// The link indexing pass. It reads only what defines link targets: heading
// lines (counted exactly as the heading pass counts them, so that panel n is
// heading n in every pass), .DP, .EX, .ID, .ST/.IC/.IZ, the keyword and name
// commands, the conditional commands and the index markers of running text.
#include "links/link_pass.h"

#include <string>

#include "base/file_names.h"
#include "diagnostics/messages.h"
#include "links/keyword_dictionary.h"
#include "links/panel_id_import.h"
#include "source/conditions.h"
#include "source/display_command.h"
#include "source/source_buffer.h"
#include "state/pass_state.h"
#include "state/run.h"

namespace {

// One keyword being read from the source: its words go into the dictionary as they end.
struct Collection {
  bool LineMode = false;       // the rest of the line; otherwise an index marker
  bool NameForm = false;       // the last word is also added on its own, index-only
  bool CommaReversal = false;  // the word before the comma is moved behind the others
  bool ColonForm = false;      // the marker was written with ":" and ends at ":" or ";"
  std::string Word;
  bool FirstWord = true;
  bool CommaSeen = false;
  bool FirstPart = true;
  std::string SavedWord;
  int32_t NewestEntry = NoEntry;
  uint8_t NewestBucket = 0;
  int32_t Line = 0;  // where the keyword begins, the line the link report names
};

// The reader moves on one character unless the source is used up.
bool Advance(ConversionRun& run) {
  if (AtEndOfSource(run)) return false;
  NextChar(run);
  return true;
}

void SkipToLineEnd(ConversionRun& run) {
  // The characters in front of the line end in one step where the reader can take them so.
  if (run.Convert.PlainTextAtOnce && run.Source.CurrentChar != CR) SkipLineText(run, NoChar);
  while (!AtEndOfSource(run) && run.Source.CurrentChar != CR) NextChar(run);
}

bool IsLineStartDot(const SourceState& s) { return s.CurrentChar == '.' && s.PreviousChar == CR; }

bool KeywordEnds(ConversionRun& run, Collection& k) {
  const SourceState& s = run.Source;
  unsigned char c = s.CurrentChar;
  if (k.LineMode) return c == CR;
  // A dot command line ends every index marker, so that no heading or conditional command is
  // taken into the expression.
  if (IsLineStartDot(s)) {
    if (k.ColonForm) k.NameForm = false;
    return true;
  }
  if (k.ColonForm) {
    k.NameForm = c == ';';
    return c == ':' || c == ';';
  }
  return !run.Driver.WordChars[c] && !k.Word.empty();
}

void AddKeywordWord(ConversionRun& run, Collection& k, bool final) {
  KeywordDictionary& dict = run.Links.KeywordDictionary;
  if (k.FirstWord) {
    AddKeyword(run, k.Word, false);
    dict.Entries.back().Line = k.Line;
    k.FirstWord = false;
    k.NewestBucket = dict.LastBucket;
    k.NewestEntry = dict.Tails[dict.LastBucket];
  } else {
    AddFollowingWord(dict, k.Word);
    if (k.NameForm && final) AddKeyword(run, k.Word, true);  // the surname alone, for the index
  }
  k.Word.clear();
}

// A longer phrase moves in front of a shorter one with a matching first word, because the link
// stage tries the entries of a chain in order. One exchange per keyword: with the first entry of
// the chain (from its head up to the new one) whose key matches either way and that has fewer
// following words.
void PromoteLongerPhrase(ConversionRun& run, const Collection& k) {
  KeywordDictionary& dict = run.Links.KeywordDictionary;
  int32_t e = FindShorterPhrase(dict, run.Config.Settings.EndingList, k.NewestEntry);
  if (e != NoEntry) SwapEntryData(dict, e, k.NewestEntry);
}

// Reads one keyword from the current character on and adds it to the dictionary. Returns false
// when the source ended inside it (its last character is then part of it), true when a
// character ended it.
bool CollectKeyword(ConversionRun& run, Collection& k) {
  SourceState& s = run.Source;
  k.Line = s.LineNumber;
  bool ended = true;
  while (!KeywordEnds(run, k)) {
    unsigned char c = s.CurrentChar;
    if (run.Driver.WordChars[c] || (k.LineMode && c != ' ')) {
      if (c == ',' && k.CommaReversal)
        k.CommaSeen = true;
      else
        k.Word.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      if (k.CommaSeen && k.FirstPart) {
        // The word directly before the comma waits until the words after it are added.
        k.SavedWord = std::move(k.Word);
        k.FirstPart = false;
        k.Word.clear();
      } else {
        AddKeywordWord(run, k, false);
      }
    }
    if (!Advance(run)) {
      ended = false;
      break;
    }
  }
  unsigned char last = ended ? s.PreviousChar : s.CurrentChar;
  if (k.LineMode && k.NameForm && last == ' ')
    ReportSourceError(run, Msg::ItTrailingSpace, Error);
  else if (k.LineMode && run.Links.ExternalMode && last == ' ')
    ReportSourceError(run, Msg::InTrailingSpace, Error);
  AddKeywordWord(run, k, true);
  if (k.CommaSeen && !k.FirstPart) {
    k.Word = std::move(k.SavedWord);
    AddKeywordWord(run, k, true);
  }
  PromoteLongerPhrase(run, k);
  return ended;
}

void CollectLineKeyword(ConversionRun& run, bool nameForm, bool commaReversal) {
  Collection k;
  k.LineMode = true;
  k.NameForm = nameForm;
  k.CommaReversal = commaReversal;
  CollectKeyword(run, k);
}

// The first two characters after a line-start "." make a heading line (in an included section)
// or a conditional command. Looks ahead without moving the reader.
bool IsCountedDotLine(ConversionRun& run) {
  SourceState& s = run.Source;
  SaveReaderPosition(run);
  bool counted = false;
  if (Advance(run) && s.CurrentChar != CR) {
    unsigned char first = s.CurrentChar;
    if (first >= '1' && first <= '6') {
      counted = s.SectionIncluded;
    } else if (Advance(run)) {
      char command[2] = {static_cast<char>(UpperAscii(first)),
                         static_cast<char>(UpperAscii(s.CurrentChar))};
      const uint16_t code = CommandCode(std::string_view(command, 2));
      counted = code == CommandCode("IF") || code == CommandCode("EL") || code == CommandCode("EN");
    }
  }
  RestoreReaderPosition(run);
  return counted;
}

// A heading line: counted, and its title line read for a title keyword. Returns true when the
// line below is itself a heading line or a conditional command, which is then examined as such.
bool HeadingLine(ConversionRun& run, unsigned char digit) {
  LinkState& l = run.Links;
  ++l.LinkPassPanel;
  uint8_t level = DigitValue(digit);
  ConsoleText(run, ".");
  SkipToLineEnd(run);
  if (!Advance(run)) return false;
  if (IsLineStartDot(run.Source) && IsCountedDotLine(run)) return true;
  // Any other line, another dot command included, is the title line.
  const HeadingDisplayRecord& display = run.DotCmd.HeadingDisplay[level];
  if (display.TitleKeyword) CollectLineKeyword(run, false, display.SwapAtComma);
  SkipToLineEnd(run);
  return false;
}

void ExternalSection(ConversionRun& run) {
  LinkState& l = run.Links;
  ReadDotLine(run);
  std::string text = run.Source.DotLine;
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  if (text.empty()) {
    l.ExternalMode = false;
    return;
  }
  bool program = IsProgramName(text);
  bool document = false;
  for (std::string_view ext : {".hlp", ".inf", ".HLP", ".INF"})
    if (text.find(ext) != std::string::npos) document = true;
  if (!document && !program) {
    ReportSourceError(run, Msg::WrongUsageEx, Error);
    return;
  }
  KeywordDictionary& dict = l.KeywordDictionary;
  l.ExternalMode = true;
  l.ExternalTarget = static_cast<int32_t>(dict.ExternalTargets.size());
  dict.ExternalTargets.push_back(text);
  if (program) return;
  const std::string& pattern = run.Config.Settings.PanelIdFileName;
  if (!pattern.starts_with("*.")) {
    ReportSourceError(run, Msg::WildcardNeeded, Error);
    FatalStop(run);
  }
  ImportPanelIds(run, ChangeExtension(text, std::string_view(pattern).substr(2)));
}

void PanelIdentifier(ConversionRun& run) {
  LinkState& l = run.Links;
  if (!l.ExternalMode) {
    // Panel IDs of this document: every heading tag gets a global identifier.
    if (!run.Headings.GlobalIds && run.Config.Settings.PanelIdFileName.starts_with("*."))
      run.Headings.GlobalIds = true;
    return;
  }
  ReadDotLine(run);
  std::string name = run.Source.DotLine;
  if (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (!name.empty() && name.back() == ' ') name.pop_back();
  const PanelIdEntry* found = FindPanelId(run.HelpRes, name);
  if (!found)
    ReportSourceError(run, Msg::PanelIdNotFound, Error, {name});
  else
    l.ExternalPanelNumber = found->Number;
}

// .ST, .IC and .IZ: the character behind the command (one blank may stand between). Without
// one the index character is 0: no index markers.
void IndexCharacter(ConversionRun& run) {
  SourceState& s = run.Source;
  unsigned char c = Advance(run) ? s.CurrentChar : 0;
  if (c == ' ') c = Advance(run) ? s.CurrentChar : 0;
  run.Links.ActiveIndexChar = c == CR ? 0 : c;
}

void KeywordCommand(ConversionRun& run, bool nameForm) {
  if (!Advance(run)) return;
  if (run.Source.CurrentChar == ' ' && !Advance(run)) return;
  CollectLineKeyword(run, nameForm, false);
}

// A line beginning with ".". Returns true when the reader stands on a character that still has
// to be examined (the line-start "." of a line below a heading line).
bool DotCommandLine(ConversionRun& run) {
  SourceState& s = run.Source;
  // The command letters are read up to the line end at most: a lone "." takes nothing of the
  // next line.
  if (!Advance(run) || s.CurrentChar == CR) return false;
  unsigned char first = s.CurrentChar;
  if (first >= '1' && first <= '6' && s.SectionIncluded) return HeadingLine(run, first);
  if (!Advance(run) || AtEndOfSource(run)) return false;
  char letters[2] = {static_cast<char>(UpperAscii(first)),
                     static_cast<char>(UpperAscii(s.CurrentChar))};
  std::string_view command(letters, 2);
  switch (CommandCode(command)) {
    case CommandCode("DP"):
      ReadDotLine(run);
      s.DotLine.insert(0, "DP");  // as the conversion pass holds the line
      ParseDisplayCommand(run);
      break;
    case CommandCode("EX"):
      ExternalSection(run);
      break;
    case CommandCode("ID"):
      PanelIdentifier(run);
      break;
    case CommandCode("ST"):
    case CommandCode("IC"):
    case CommandCode("IZ"):
      IndexCharacter(run);
      break;
    case CommandCode("SW"):
    case CommandCode("IN"):
      KeywordCommand(run, false);
      break;
    case CommandCode("SV"):
    case CommandCode("IT"):
    case CommandCode("IV"):
      KeywordCommand(run, true);
      break;
    default:
      ConditionalCommand(run, command, true);
  }
  SkipToLineEnd(run);
  return false;
}

// An index marker: one word, or with ":" a phrase up to ":" or ";". Returns true when the
// character that ended it begins a dot line or another marker.
bool IndexMarker(ConversionRun& run) {
  SourceState& s = run.Source;
  if (!Advance(run)) return false;
  Collection k;
  if (s.CurrentChar == ':') {
    k.ColonForm = true;
    if (!Advance(run)) return false;
  }
  if (!CollectKeyword(run, k)) return false;
  return IsLineStartDot(s) || (!k.ColonForm && s.CurrentChar == run.Links.ActiveIndexChar);
}

}  // namespace

void LinkPass(ConversionRun& run) {
  SourceState& s = run.Source;
  LinkState& l = run.Links;
  SetLinkPassState(run);
  RewindSource(run);
  bool again = false;  // the current character has not been examined yet
  while (again || !AtEndOfSource(run)) {
    if (!again) NextChar(run);
    again = false;
    if (IsLineStartDot(s)) {
      again = DotCommandLine(run);
    } else if (l.ActiveIndexChar != 0 && s.CurrentChar == l.ActiveIndexChar && s.SectionIncluded) {
      again = IndexMarker(run);
    }
    // Inside a line only an index character begins something, and at its start also a ".";
    // the text up to the next index character or to the line end, and the lines without either,
    // are passed over in one step.
    if (again || !run.Convert.PlainTextAtOnce) continue;
    int stop = l.ActiveIndexChar != 0 ? l.ActiveIndexChar : NoChar;
    if (s.CurrentChar == CR) SkipWholeLines(run, stop);
    if (s.CurrentChar != CR || PeekChar(run) != '.') SkipLineText(run, stop);
  }
  if (l.ExternalMode) {
    ReportSourceError(run, Msg::ExMissing, Error);
    l.ExternalMode = false;
  }
}
