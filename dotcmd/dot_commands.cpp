// The dot command interpreter. Rows are tested in table order and the first
// match is carried out; the tests on the first character of the line and the
// conditional commands follow the table.
#include "dotcmd/dot_commands.h"

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "blocks/blocks.h"
#include "blocks/lists.h"
#include "config/fonts.h"
#include "config/ini_line.h"
#include "diagnostics/messages.h"
#include "headings/panel_header.h"
#include "headings/window_layout.h"
#include "helpres/help_table.h"
#include "helpres/panel_ids.h"
#include "ipf/font_switches.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_symbols.h"
#include "ipf/ipf_writer.h"
#include "links/index_entries.h"
#include "output/text_graphics.h"
#include "source/conditions.h"
#include "source/display_command.h"
#include "state/pass_state.h"
#include "state/run.h"

namespace {

// The second character decides because the first cannot: ON and OFF both begin with O, AN and AUS
// both with A.
enum class ArgTest {
  Any,        // whatever follows the name
  SwitchOn,   // second argument character N (ON, AN)
  SwitchOff,  // second argument character F or U (OFF, AUS)
  NotStar,    // only outside star4 sources
};

using DotHandler = void (*)(ConversionRun&);

// One name may fill two rows with opposite tests. When no test fits, as for "OC" without an
// argument, the search runs past the table and the line is treated like an unlisted name.
struct DotCommandRow {
  std::string_view English;
  std::string_view German;  // the same command under its other name; may be empty
  ArgTest Test;
  DotHandler Handler;
};

// The view points into `DotLine` itself, so it shows later changes to those two characters and
// must not outlive the string's buffer. A shorter line gives a shorter name.
std::string_view Name(const ConversionRun& run) {
  return std::string_view(run.Source.DotLine).substr(0, 2);
}

// Lists still open when a block starts would close inside it; they end first.
void CloseListsBeforeBlock(ConversionRun& run) {
  if (run.Convert.ListDepth > 0) {
    // Closing only writes the end tags and lowers the depth. The reset also forgets the star4
    // level characters, which `ItemLevel` would otherwise find again and use to reopen an old
    // level.
    CloseAllLists(run);
    ResetListState(run);
  }
}

// A text that a dot command writes as it stands is IPF: an "&" that starts no symbol the IPF
// compiler knows ("&name.") and a ":" directly before a letter (a tag) make it complain.
void CheckTextAsItStands(ConversionRun& run, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    bool bad = false;
    if (c == '&') {
      size_t j = i + 1;
      while (j < text.size() && (IsAsciiLetter(static_cast<unsigned char>(text[j])) ||
                                 IsDigit(static_cast<unsigned char>(text[j]))))
        ++j;
      bad = j == i + 1 || j == text.size() || text[j] != '.' ||
            !IsIpfSymbol(text.substr(i + 1, j - i - 1));
    } else if (c == ':') {
      bad = i + 1 < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[i + 1]));
    }
    if (bad) {
      ReportSourceError(run, Msg::SymbolInDotText, Error);
      return;
    }
  }
}

void OpenCentredBlock(ConversionRun& run) {
  ConvertState& v = run.Convert;
  if (v.InHeading) {
    v.CenterPending = true;
    return;
  }
  // A centred block is open already: IPF takes no block inside another.
  if (v.CenteredBlock) return;
  CloseListsBeforeBlock(run);
  if (v.LineBlockOpen) {
    EnterFootnoteDepth(run, v.LineBlockDepth);
    WriteIpf(run, "\r\n:elines.");
    LeaveFootnoteDepth(run, v.LineBlockDepth);
  }
  v.LineBlockOpen = false;
  WriteIpf(run, "\r\n:lines align=center.");
  v.CenteredBlock = true;
  v.CentredBlockDepth = FootnoteDepth(run);
  run.Source.LineBreakCount = 1;
}

void MarginOn(ConversionRun& run) { run.Convert.AutoMargin = true; }
void MarginOff(ConversionRun& run) { run.Convert.AutoMargin = false; }
void DisplayOptions(ConversionRun& run) { ParseDisplayCommand(run); }

// Reads at most two digits: "LM 12" gives 12, "LM 5" gives 5, and no digit gives 1.
// `StartPlainLine` adds its own margin to this base: after "LM 5", four columns of indentation set
// `CurrentMargin` to 3 and write 3 + 1 + 5 = 9.
void LeftMargin(ConversionRun& run) {
  unsigned char a = DotArgChar(run, 1);
  unsigned char b = DotArgChar(run, 2);
  uint8_t margin = 1;
  if (IsDigit(a)) margin = IsDigit(b) ? DigitValue(a) * 10 + DigitValue(b) : DigitValue(a);
  run.Convert.MarginBase = margin;
  WriteIpf(run, "\r\n:lm margin=");
  WriteIpfNumber(run, margin);
  WriteIpf(run, ".");
}

void TextGraphics(ConversionRun& run) {
  unsigned char corner = DotArgChar(run, 1);
  if (corner == 0) {
    if (run.Output.TextGraphicsMode)
      EndTextGraphics(run);
    else
      ReportSourceError(run, Msg::TextGraphicsEndWithoutStart, Error);
    return;
  }
  CloseListsBeforeBlock(run);
  // The graphic interrupts a line block or centred block: IPF takes no graphic inside one.
  ConvertState& v = run.Convert;
  OutputState& o = run.Output;
  if (v.CenteredBlock && !o.TextGraphicsMode) {
    EnterFootnoteDepth(run, v.CentredBlockDepth);
    WriteIpf(run, ":elines.");
    LeaveFootnoteDepth(run, v.CentredBlockDepth);
    v.CenteredBlock = false;
    o.CentredAroundGraphics = true;
  } else if (v.LineBlockOpen && !o.TextGraphicsMode) {
    EnterFootnoteDepth(run, v.LineBlockDepth);
    WriteIpf(run, ":elines.");
    LeaveFootnoteDepth(run, v.LineBlockDepth);
    v.LineBlockOpen = false;
    o.LineBlockAroundGraphics = true;
  }
  StartTextGraphics(run, corner, DotArgChar(run, 2), DotArgChar(run, 3));
}

void Footnotes(ConversionRun& run) {
  OutputState& o = run.Output;
  unsigned char second = DotArgChar(run, 2);
  // Both characters are needed. With fewer than two the footnotes go off, and the stored
  // characters keep their old values.
  if (second == 0) {
    o.FootnotesEnabled = false;
    return;
  }
  o.FootnotesEnabled = true;
  o.FootnoteBeginChar = DotArgChar(run, 1);
  o.FootnoteEndChar = second;
}

void FootnoteText(ConversionRun& run) {
  run.Output.FootnoteLinkText = DotArgumentText(run);
  CheckTextAsItStands(run, run.Output.FootnoteLinkText);
}

// The document's title and its control area belong to its head, before the first panel.
void CheckBeforeFirstHeading(ConversionRun& run) {
  if (run.Headings.PanelCounter != 0) ReportSourceError(run, Msg::CommandBeforeFirstHeading, Error);
}

void Title(ConversionRun& run) {
  CheckBeforeFirstHeading(run);
  std::string title = DotArgumentText(run);
  if (title.size() > kMaxDocumentTitle) ReportSourceError(run, Msg::TitleTooLong, Error);
  CheckTextAsItStands(run, title);
  WriteIpf(run, ":title.");
  WriteIpf(run, title);
  LineEnd(run);
}

void ControlArea(ConversionRun& run) {
  CheckBeforeFirstHeading(run);
  // The head defines it once: a second definition there would use its identifier again.
  if (run.Headings.PanelCounter == 0) {
    if (run.DotCmd.ControlAreaWritten) return;
    run.DotCmd.ControlAreaWritten = true;
  }
  WriteIpf(run,
           ":ctrldef.\r\n"
           ":ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' "
           "coverpage.\r\n"
           ":ectrldef.\r\n");
}

void IndexCharacter(ConversionRun& run) { run.Links.ActiveIndexChar = DotArgChar(run, 1); }
// A row of its own keeps this command from being reported as unknown, though it has no effect.
void Accepted(ConversionRun&) {}

void IndexCommand(ConversionRun& run, bool nameForm) {
  // The index commands of an excluded section make no entry.
  if (!run.Source.SectionIncluded) return;
  run.Links.PendingWord = DotArgumentText(run);
  if (!run.Links.ExternalMode) CheckTextAsItStands(run, run.Links.PendingWord);
  run.Links.PhraseMarker = true;
  WriteIndexEntry(run, nameForm, false);
}
void KeywordIndex(ConversionRun& run) { IndexCommand(run, false); }
void NameIndex(ConversionRun& run) { IndexCommand(run, true); }

void HelpItem(ConversionRun& run) { RecordHelpItem(run, DotArgumentText(run)); }
void PanelId(ConversionRun& run) { WritePanelId(run, DotArgumentText(run)); }

void LeaveLineBlock(ConversionRun& run) {
  CloseLineBlock(run);
  run.Convert.FlowingText = true;
  ReleaseIndexTags(run);
}

void EnterLineBlock(ConversionRun& run) {
  ConvertState& v = run.Convert;
  // Inside a heading title the block starts with the panel text, inside a centred block where
  // that ends: IPF takes no block inside another.
  if (v.FlowingText && !v.InHeading && !v.CenteredBlock) {
    CloseListsBeforeBlock(run);
    WriteIpf(run, ":lines.");
    v.LineBlockOpen = true;
    v.LineBlockDepth = FootnoteDepth(run);
  }
  v.FlowingText = false;
}

// Affects only lists opened from now on. `OpenList` stores the kind per level, so a list already
// open still gets its matching end tag.
void Unordered(ConversionRun& run) { run.Convert.ListKind = UnorderedList; }
void Ordered(ConversionRun& run) { run.Convert.ListKind = OrderedList; }

// .SF and .SA: a font letter, or nothing for the default font. Returns false for anything else.
bool FontArgument(ConversionRun& run, unsigned char& font) {
  // '@' stands for the default font and lies just below 'A', so it cannot be given as a letter:
  // "SF @" is reported as an error. On failure `font` keeps its value.
  if (run.Source.DotLine.size() == 2) {
    font = '@';
    return true;
  }
  unsigned char letter = DotArgChar(run, 1);
  if (letter >= 'A' && letter <= 'z') {
    font = letter;
    CheckFontDefined(run, letter);
    return true;
  }
  ReportSourceError(run, Msg::DotCommandErroneous, Error);
  return false;
}

void RunningFont(ConversionRun& run) {
  // The argument is stored straight into `NormalFont`, and the switch is written only if it was
  // accepted. The alternate font is merely stored.
  if (FontArgument(run, run.Output.NormalFont)) WriteFontSwitch(run, run.Output.NormalFont);
}

void AlternateFontCommand(ConversionRun& run) { FontArgument(run, run.Output.AlternateFont); }

std::string WithBitmapExtension(std::string name) {
  if (name.find('.') == std::string::npos) name += ".BMP";
  return name;
}

void CentredBitmap(ConversionRun& run) {
  ParagraphBreak(run);
  std::string name = WithBitmapExtension(DotArgumentText(run));
  WriteIpf(run, "\r\n:artwork align=center name='");
  WriteIpf(run, name);
  WriteIpf(run, "'.\r\n");
}

void InlineArtwork(ConversionRun& run) {
  OutputState& o = run.Output;
  const std::string& line = run.Source.DotLine;
  unsigned char c = DotArgChar(run, 1);
  if (c == 0) return;
  bool blank = line.size() >= 3 && line[2] == ' ';
  if (line.size() <= (blank ? 4u : 3u)) {
    o.ArtworkIndex[c] = 0;  // c is an ordinary character again
    return;
  }
  std::string name = line.substr(blank ? 4 : 3, kMaxValueText);
  if (!name.empty() && name[0] == ' ') name.erase(0, 1);
  name = WithBitmapExtension(name);
  if (run.Driver.WordChars[c] || o.ArtworkCount == kMaxArtwork)
    ReportSourceError(run, Msg::ErrorDotBT, Error);
  if (o.ArtworkCount == kMaxArtwork) return;  // the artwork index is 8-bit
  ++o.ArtworkCount;
  o.ArtworkIndex[c] = o.ArtworkCount;
  o.ArtworkNames[o.ArtworkCount] = name.substr(0, kMaxArtworkName);
}

void WindowLayout(ConversionRun& run) {
  // The words must be split first, because `WindowLayoutCommand` is given nothing but the run.
  SplitWords(run, DotArgumentText(run));
  WindowLayoutCommand(run);
}

// Only the length counts: "EX" alone, or with one character behind it, switches the mode off, and
// anything longer switches it on.
void ExternalSection(ConversionRun& run) { run.Links.ExternalMode = run.Source.DotLine.size() > 3; }

constexpr DotCommandRow kDotCommands[] = {
    {"OC", "", ArgTest::SwitchOn, OpenCentredBlock},
    {"OC", "", ArgTest::SwitchOff, CloseCentredBlock},
    {"AM", "", ArgTest::SwitchOn, MarginOn},
    {"AM", "", ArgTest::SwitchOff, MarginOff},
    {"DP", "", ArgTest::Any, DisplayOptions},
    {"LM", "", ArgTest::NotStar, LeftMargin},
    {"LI", "", ArgTest::Any, TextGraphics},
    {"FU", "", ArgTest::Any, Footnotes},
    {"FT", "", ArgTest::Any, FootnoteText},
    {"TI", "", ArgTest::Any, Title},
    {"<>", "><", ArgTest::Any, ControlArea},
    {"ST", "IC", ArgTest::Any, IndexCharacter},
    {"IZ", "", ArgTest::Any, IndexCharacter},
    {"AC", "", ArgTest::Any, Accepted},
    {"SW", "IN", ArgTest::Any, KeywordIndex},
    {"SV", "IT", ArgTest::Any, NameIndex},
    {"IV", "", ArgTest::Any, NameIndex},
    {"RC", "", ArgTest::Any, HelpItem},
    {"ID", "", ArgTest::Any, PanelId},
    {"BE", "", ArgTest::Any, LeaveLineBlock},
    {"FM", "", ArgTest::SwitchOn, LeaveLineBlock},
    {"BA", "", ArgTest::Any, EnterLineBlock},
    {"FM", "", ArgTest::SwitchOff, EnterLineBlock},
    {"UL", "", ArgTest::Any, Unordered},
    {"OL", "SL", ArgTest::Any, Ordered},
    {"SF", "SN", ArgTest::Any, RunningFont},
    {"SA", "AF", ArgTest::Any, AlternateFontCommand},
    {"BM", "", ArgTest::Any, CentredBitmap},
    {"BT", "", ArgTest::Any, InlineArtwork},
    {"WA", "FA", ArgTest::Any, WindowLayout},
    {"EX", "", ArgTest::Any, ExternalSection},
};

// For each first letter, the rows whose English or German name begins with it, as bits in table
// order: a dot line is compared with those rows only.
static_assert(std::size(kDotCommands) <= 32);
// Bit k stands for row k. 'O' gets rows 0 and 1 (OC) and 24 (OL), hence 0x01000003. A row with two
// names is entered under both first letters.
constexpr std::array<uint32_t, 256> MakeRowsByFirstLetter() {
  std::array<uint32_t, 256> t{};
  for (size_t k = 0; k < std::size(kDotCommands); ++k)
    for (std::string_view name : {kDotCommands[k].English, kDotCommands[k].German})
      if (!name.empty()) t[static_cast<unsigned char>(name[0])] |= uint32_t{1} << k;
  return t;
}
constexpr std::array<uint32_t, 256> kRowsByFirstLetter = MakeRowsByFirstLetter();

bool ArgumentFits(const ConversionRun& run, ArgTest test) {
  // `ExecuteDotCommand` upper-cases only the name, so the argument is folded here and "oc on"
  // works too. A missing character fits neither switch.
  unsigned char second = UpperAscii(DotArgChar(run, 2));
  switch (test) {
    case ArgTest::Any:
      return true;
    case ArgTest::SwitchOn:
      return second == 'N';
    case ArgTest::SwitchOff:
      return second == 'F' || second == 'U';
    case ArgTest::NotStar:
      return !run.Config.Settings.StarFormat;
  }
  return false;
}

// Every name the interpreter knows, English and German, for the reference documentation.
constexpr const char* kCommandNames[] = {
    "OC", "AM", "DP", "LM", "LI", "FU", "FT", "TI", "<>", "><", "ST", "IC",   "IZ", "AC",
    "SW", "IN", "SV", "IT", "IV", "RC", "ID", "BE", "FM", "BA", "UL", "OL",   "SL", "SF",
    "SN", "SA", "AF", "BM", "BT", "WA", "FA", "EX", "IF", "EL", "EN", nullptr};

}  // namespace

// The list ends with a null pointer. It is kept by hand, so a new row in `kDotCommands` needs its
// names added here as well; IF, EL and EN are not in that table.
const char* const* DotCommandNames() { return kCommandNames; }

unsigned char DotArgChar(const ConversionRun& run, int n) {
  const std::string& line = run.Source.DotLine;
  if (line.size() < 3) return 0;
  // One blank after the name is skipped. In "LM 12" argument 1 is position 4, in "LM12" position
  // 3, and both give '1'. Positions past the end give 0.
  size_t position = static_cast<size_t>(n) + (line[2] == ' ' ? 3 : 2);  // counted from 1
  return position <= line.size() ? static_cast<unsigned char>(line[position - 1]) : 0;
}

std::string DotArgumentText(const ConversionRun& run) {
  const std::string& line = run.Source.DotLine;
  size_t from = (line.size() >= 3 && line[2] == ' ') ? 3 : 2;
  return from < line.size() ? line.substr(from, kMaxValueText) : std::string();
}

void ExecuteDotCommand(ConversionRun& run) {
  std::string& line = run.Source.DotLine;
  // Upper-casing is for recognising the name; a verbatim IPF line is written as it stands.
  char asWritten[2] = {};
  for (size_t i = 0; i < 2 && i < line.size(); ++i) {
    asWritten[i] = line[i];
    line[i] = static_cast<char>(UpperAscii(static_cast<unsigned char>(line[i])));
  }
  std::string_view name = Name(run);
  auto same = [&](std::string_view known) { return known == name; };
  // Only the rows whose names begin with the line's first letter are compared, in table order.
  uint32_t rows = name.empty() ? 0 : kRowsByFirstLetter[static_cast<unsigned char>(name[0])];
  for (; rows != 0; rows &= rows - 1) {
    const DotCommandRow& row = kDotCommands[std::countr_zero(rows)];
    if ((same(row.English) || same(row.German)) && ArgumentFits(run, row.Test)) {
      row.Handler(run);
      return;
    }
  }
  unsigned char first = static_cast<unsigned char>(line[0]);
  if (first == ':' || name == ".:") {
    EndIpfLine(run);
    for (size_t i = 0; i < 2 && i < line.size(); ++i) line[i] = asWritten[i];
    WriteIpf(run, line);
    EndIpfLine(run);
    // What the author writes in IPF may hold words of the text.
    if (run.Headings.PanelCounter != 0) run.Output.DocumentHasText = true;
  } else if (first == '.') {
    // A comment line.
  } else if (first >= '1' && first <= '6') {
    if (run.Source.SectionIncluded) PanelHeader(run, DigitValue(first));
  } else if (!ConditionalCommand(run, name, false)) {
    ReportSourceError(run, Msg::UnknownDotCommand, Note, {std::string(name)});
  }
}
