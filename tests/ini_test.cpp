// The ini file: key classification, values, the completeness rule, the report
// of faulty lines, UTF-8 files, the word splitter, 16-bit numbers and font definitions.
#include <gtest/gtest.h>

#include "config/fonts.h"
#include "config/ini_file.h"
#include "config/ini_line.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

using namespace testing_support;

namespace {

// A complete ini file; the first line is never read.
std::vector<std::string> CompleteIni() {
  // Positions in this list count from 0 and stand as bare numbers in the case tables: 4 is "index
  // char", 9 is "link to next". A line added anywhere but at the end shifts them. Element i is
  // line i + 1 of a file written from the list.
  return {"Quorlix settings",
          "language = english",
          "source format = hard",
          "list chars = -*",
          "index char = ^",
          "more links = panel",
          "toggle = @~|{}[]",
          "ending = s es",
          "link to sub = Subtopics:",
          "link to next = Next:",
          "Help Subtable Start ID = 100",
          "helptable filename = *.RC",
          "Panel ID filename = *.PAN",
          "letter = \x84\x94\x81"};
}

// Reads the lines in the constructor, so a test only looks at the result. Code is -1 if the
// reading came to its end, otherwise the exit code of the stop.
struct IniRun {
  RunFixture Fixture;
  int Code = -1;
  explicit IniRun(const std::vector<std::string>& lines) {
    Fixture.Run = std::make_unique<ConversionRun>();
    // The new run has to be told where its console goes. The pointer leads into this same object,
    // so an IniRun has to stay where it was constructed.
    Fixture.Run->Driver.Console.Capture = &Fixture.Console;
    // Stands before the reading because font lines write into this table.
    InitFontTable(*Fixture);
    Code = Fixture.StopCode([&] { ReadIniLines(*Fixture, lines); });
  }
  const Settings& S() { return Fixture.Run->Config.Settings; }
};

// The base case of the other tests: they change single lines of this list and rely on the rest
// being accepted.
TEST(IniFile, CompleteFileSetsEverySetting) {
  IniRun r(CompleteIni());
  ASSERT_EQ(r.Code, -1) << r.Fixture.Console;
  EXPECT_EQ(r.Fixture.Console, "Reading ini file\n");
  EXPECT_EQ(r.S().Language, Language::English);
  EXPECT_FALSE(r.S().PascalForm);
  EXPECT_EQ(r.S().SourceFormat, SourceFormat::Hard);
  EXPECT_EQ(r.S().IndentSpace, ' ');
  EXPECT_EQ(r.S().ListChars, "-*");
  EXPECT_EQ(r.S().IndexChar, '^');
  EXPECT_FALSE(r.S().LinkPerParagraph);
  EXPECT_EQ(r.S().ToggleChars, "@~|{}[]");
  EXPECT_EQ(r.S().EndingList[0], "s");
  EXPECT_EQ(r.S().EndingList[1], "es");
  // The line gives two endings; the slot behind them is an empty string.
  EXPECT_EQ(r.S().EndingList[2], "");
  EXPECT_EQ(r.S().SubLinkCaption, "Subtopics:");
  EXPECT_EQ(r.S().SubtableStartId, 100);
  EXPECT_EQ(r.S().HelpTableFileName, "*.RC");
  EXPECT_EQ(r.S().PanelIdFileName, "*.PAN");
  EXPECT_EQ(r.S().LetterChars, "\x84\x94\x81");
}

// Replaces the line of a key (by its position in CompleteIni) with another line.
std::vector<std::string> With(size_t index, const std::string& line) {
  // Replacing keeps every other key present once, so a case fails or passes by its own line and
  // not by the completeness rule.
  auto lines = CompleteIni();
  lines[index] = line;
  return lines;
}

// Check sees the settings only after a run without a stop, so Line must still count as the key
// that it replaces.
struct ValueCase {
  const char* Name;
  size_t Index;
  std::string Line;
  std::function<bool(const Settings&)> Check;
};

// At most three blanks behind the = are skipped: with four, the fourth is the value, and with two
// and nothing more the value is empty. $FFFF is 65535, which as a signed 16-bit number is -1. The
// list chars are lowered by code page 850, where \x8E is the capital of \x84.
const ValueCase kValueCases[] = {
    {"both engl and germ select English", 1, "language = german english",
     [](const Settings& s) { return s.Language == Language::English; }},
    {"germ and pascal select German and the Pascal form", 1, "language = german pascal",
     [](const Settings& s) { return s.Language == Language::German && s.PascalForm; }},
    {"star4 gives the protected blank as indentation", 2, "source format = star4",
     [](const Settings& s) { return s.StarFormat && s.IndentSpace == 28; }},
    {"index char directly behind the =", 4, "index char =#",
     [](const Settings& s) { return s.IndexChar == '#'; }},
    {"four blanks: the value starts with the fourth blank", 4, "index char =    #",
     [](const Settings& s) { return s.IndexChar == ' '; }},
    {"an empty index char value means no index markers", 4,
     "index char =  ", [](const Settings& s) { return s.IndexChar == 0; }},
    {"more links per paragraph", 5, "more links = paragraph",
     [](const Settings& s) { return s.LinkPerParagraph; }},
    {"lower-case no does not switch the sub-link list off", 8, "link to sub = no",
     [](const Settings& s) { return s.SubLinkCaption == "no"; }},
    {"trailing blanks belong to the value", 9, "link to next = Next  ",
     [](const Settings& s) { return s.NextLinkCaption == "Next  "; }},
    {"hexadecimal subtable start", 10, "Help Subtable Start ID = $FFFF",
     [](const Settings& s) { return s.SubtableStartId == -1; }},
    {"negative subtable start", 10, "Help Subtable Start ID =  -5 ",
     [](const Settings& s) { return s.SubtableStartId == -5; }},
    {"list chars are lower-cased", 3, "list chars = AB\x8E",
     [](const Settings& s) { return s.ListChars == "ab\x84"; }},
};

class IniValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(IniValues, AreReadAsWritten) {
  const ValueCase& c = GetParam();
  IniRun r(With(c.Index, c.Line));
  // Ends the test here on a stop, since the settings would then be filled only in part.
  ASSERT_EQ(r.Code, -1) << r.Fixture.Console;
  EXPECT_TRUE(c.Check(r.S())) << c.Name;
}

// Test names may hold only letters, digits and underscores, so the position serves instead of
// Name. A case put in the middle renumbers those behind it.
INSTANTIATE_TEST_SUITE_P(IniFile, IniValues, ::testing::ValuesIn(kValueCases),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(IniFile, FontInTheValueMakesAFontLine) {
  // "font" is searched before "link to next": the line defines a font, and the caption key is
  // then missing.
  IniRun r(With(9, "link to next = font"));
  // The line is valid as a font line, so the stop comes from the completeness rule and not from a
  // line report.
  EXPECT_EQ(r.Code, ExitErrorStop);
  EXPECT_NE(r.Fixture.Console.find("ini file incomplete"), std::string::npos);
}

// Message stands without the exclamation mark, which the test adds together with the line ends.
struct LineErrorCase {
  const char* Name;
  size_t Index;
  std::string Line;
  std::string Message;
};

// The trailing blank of the toggle line counts as the eighth character, as blanks at the end
// belong to the value. 40000 is refused because decimal numbers end at 32767.
const LineErrorCase kLineErrors[] = {
    {"no equals sign", 8, "link to sub Subtopics", "correct input: function = value"},
    {"equals sign last", 8, "link to sub =", "correct input: function = value"},
    {"unknown language", 1, "language = french", "unknown language"},
    {"unknown source format", 2, "source format = rtf", "unknown source format"},
    {"letter as index char", 4, "index char = x", "do not use letters for special functions"},
    {"digit as index char", 4, "index char = 7", "do not use letters for special functions"},
    {"eight toggle characters", 6, "toggle = @~|{}[] ", "wrong number of chars"},
    {"subtable not a number", 10, "Help Subtable Start ID = 1x", "wrong Help Subtable Start ID"},
    {"subtable with plus sign", 10, "Help Subtable Start ID = +1", "wrong Help Subtable Start ID"},
    {"subtable out of range", 10, "Help Subtable Start ID = 40000", "wrong Help Subtable Start ID"},
};

class IniLineErrors : public ::testing::TestWithParam<LineErrorCase> {};

TEST_P(IniLineErrors, AreReportedInFourLinesThenTheRunStops) {
  const LineErrorCase& c = GetParam();
  auto lines = With(c.Index, c.Line);
  IniRun r(lines);
  EXPECT_EQ(r.Code, ExitErrorStop);
  std::string report = "Error in ini file line:\n\"" + c.Line + "\"\n" + c.Message + "!\n\n";
  // Searched for as a part of the console, since other output, such as the "Reading ini file"
  // line, stands around the report.
  EXPECT_NE(r.Fixture.Console.find(report), std::string::npos) << r.Fixture.Console;
}

INSTANTIATE_TEST_SUITE_P(IniFile, IniLineErrors, ::testing::ValuesIn(kLineErrors),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

// Both lines are added behind a complete file, so no key is missing and the stop is due to the
// reports alone. The second report shows that reading goes on after the first fault.
TEST(IniFile, EveryFaultyLineIsReportedBeforeTheStop) {
  auto lines = CompleteIni();
  lines.push_back("nonsense = 1");
  lines.push_back("more nonsense");
  IniRun r(lines);
  EXPECT_EQ(r.Code, ExitErrorStop);
  EXPECT_NE(r.Fixture.Console.find("\"nonsense = 1\"\nunknown function!"), std::string::npos);
  EXPECT_NE(r.Fixture.Console.find("\"more nonsense\"\ncorrect input"), std::string::npos);
  // A complete file with faulty lines stops without a further message.
  EXPECT_EQ(r.Fixture.Console.find("incomplete"), std::string::npos);
}

TEST(IniFile, CommentLinesAreIgnored) {
  auto lines = CompleteIni();
  // Each insertion goes to the same place, so the lines end up in reverse order: \x1A, the empty
  // line, the comment. The = in the comment would make it an unknown function if it were read as a
  // setting.
  lines.insert(lines.begin() + 2, "/ a comment = with an equals sign");
  lines.insert(lines.begin() + 2, "");
  // \x1A is the DOS end-of-file character. Most keys stand behind it here, so a run without a stop
  // also shows that reading does not end at it.
  lines.insert(lines.begin() + 2, "\x1A");
  IniRun r(lines);
  EXPECT_EQ(r.Code, -1) << r.Fixture.Console;
}

// Only a slash in the first column makes a comment. Behind a blank the text is read as a setting,
// and without an = it is a faulty line.
TEST(IniFile, LineStartingWithABlankIsNoComment) {
  auto lines = CompleteIni();
  lines.push_back(" / not a comment");
  IniRun r(lines);
  EXPECT_EQ(r.Code, ExitErrorStop);
}

struct IncompleteCase {
  const char* Name;
  std::vector<std::string> Lines;
};

// The copy goes to the end, so the positions of the other lines stay as they are.
std::vector<std::string> Twice(size_t index) {
  auto lines = CompleteIni();
  lines.push_back(lines[index]);
  return lines;
}

// The line moves to position 0, which is skipped, so its key is in the list but never read. The
// copy has to come before the erase, which shifts the lines behind it.
std::vector<std::string> FirstLineOnly(size_t index) {
  auto lines = CompleteIni();
  lines[0] = lines[index];
  lines.erase(lines.begin() + static_cast<long>(index));
  return lines;
}

// The extra lines go to the end and may repeat keys or be faulty; they are meant not to make up
// for the erased one.
std::vector<std::string> Without(size_t index, const std::vector<std::string>& extra) {
  auto lines = CompleteIni();
  lines.erase(lines.begin() + static_cast<long>(index));
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// In the last case the console holds a line report as well: a missing key is still named after a
// faulty line.
const IncompleteCase kIncomplete[] = {
    {"a key given twice", Twice(13)},
    {"a key only on the first line", FirstLineOnly(2)},
    // With a mere sum of key values, three "more links" lines would stand in for the missing
    // "index char" line.
    {"repeated keys do not make up for a missing one",
     Without(4, {"more links = panel", "more links = panel"})},
    {"a faulty line of a key does not count as that key", Without(2, {"source fmt = hard"})},
};

class IniIncomplete : public ::testing::TestWithParam<IncompleteCase> {};

TEST_P(IniIncomplete, StopsTheRun) {
  IniRun r(GetParam().Lines);
  EXPECT_EQ(r.Code, ExitErrorStop);
  EXPECT_NE(r.Fixture.Console.find("ini file incomplete\n"), std::string::npos)
      << r.Fixture.Console;
}

INSTANTIATE_TEST_SUITE_P(IniFile, IniIncomplete, ::testing::ValuesIn(kIncomplete),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(IniFile, GermanSwitchesTheLanguageAtItsLine) {
  auto lines = With(1, "language = german");
  // Inserted after With has replaced position 1; the other way round, With would overwrite this
  // line instead of the language line.
  lines.insert(lines.begin() + 1, "bad line");  // reported before the language line
  lines.push_back("also bad");
  IniRun r(lines);
  std::string& out = r.Fixture.Console;
  size_t english = out.find("Error in ini file line:\n\"bad line\"\ncorrect input");
  // The heading appears when the language line is read, not at the start, so a report for an
  // earlier line stands above it and is in English.
  size_t reading = out.find("Lesen der Ini-Datei\n");
  size_t german = out.find("Fehler in ini-Datei Zeile:\n\"also bad\"\nrichtig w\x84re: \"Funktion");
  // These checks are needed beside the order checks: npos is the largest size_t, so a text that is
  // not found would still pass as the later one.
  EXPECT_NE(english, std::string::npos) << out;
  EXPECT_NE(reading, std::string::npos) << out;
  EXPECT_NE(german, std::string::npos) << out;
  EXPECT_LT(english, reading);
  EXPECT_LT(reading, german);
}

// An ini file in UTF-8 (its lines joined with `ends`), read from a file as a run reads it.
struct Utf8IniRun {
  TempDir Dir;
  // The constructor of IniRun already reads an empty list here. Its console output is cleared
  // below and its Code is overwritten by the reading of the file.
  IniRun Run{{}};
  Utf8IniRun(std::vector<std::string> lines, const std::string& ends,
             TextEncoding encoding = TextEncoding::Guess) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + ends;
    WriteBytes(Dir.Path / "doc.INI", bytes);
    Run.Fixture.Console.clear();
    ConversionRun& run = *Run.Fixture;
    run.Driver.IniOpenName = (Dir.Path / "doc.INI").string();
    run.Driver.Encoding = encoding;
    Run.Code = Run.Fixture.StopCode([&] { ReadIniFile(run); });
  }
};

// The dash is E2 80 94 in UTF-8, that is 0x2000 + 0x00 + 0x14 = U+2014. Each of the three letters
// takes two bytes here and one byte after the conversion.
std::vector<std::string> Utf8Ini() {
  auto lines = CompleteIni();
  lines.back() = "letter = \xC3\xA4\xC3\xB6\xC3\xBC";  // ä ö ü
  lines[9] = "link to next = Next \xE2\x80\x94";       // a dash, on line 10
  return lines;
}

// The text is converted before the lines are read; the notes follow "Reading ini file", in the
// language of the file, whatever its line ends.
TEST(IniFile, Utf8FileIsReadAsCodePage850) {
  for (const char* ends : {"\r\n", "\n"}) {
    Utf8IniRun r(Utf8Ini(), ends);
    ASSERT_EQ(r.Run.Code, -1) << r.Run.Fixture.Console;
    EXPECT_EQ(r.Run.Fixture.Console,
              "Reading ini file\nUTF-8 text read as code page 850\n\n"
              "line 10: Character U+2014 has no code page 850 form\n");
    EXPECT_EQ(r.Run.S().LetterChars, "\x84\x94\x81");
    // A character without a code page 850 form becomes one question mark, not one for each of its
    // three bytes.
    EXPECT_EQ(r.Run.S().NextLinkCaption, "Next ?");
  }
  auto german = Utf8Ini();
  german[1] = "language = german";
  Utf8IniRun g(german, "\r\n");
  EXPECT_EQ(g.Run.Fixture.Console,
            "Lesen der Ini-Datei\nUTF-8-Text als Codepage 850 gelesen\n\n"
            "Zeile 10: Zeichen U+2014 fehlt in Codepage 850\n");
}

TEST(IniFile, Utf8NotesOfAFileWithoutLanguageLineComeBeforeItsStop) {
  auto lines = Utf8Ini();
  lines.erase(lines.begin() + 1);
  Utf8IniRun r(lines, "\r\n");
  EXPECT_EQ(r.Run.Code, ExitErrorStop);
  const std::string notes =
      "UTF-8 text read as code page 850\n\n"
      "line 9: Character U+2014 has no code page 850 form\nini file incomplete\n";
  EXPECT_TRUE(r.Run.Fixture.Console.starts_with(notes)) << r.Run.Fixture.Console;
}

// With the code page given, the three bytes of the dash stay three characters and no note is
// written.
TEST(IniFile, CodePage850AskedForKeepsUtf8Bytes) {
  Utf8IniRun r(Utf8Ini(), "\r\n", TextEncoding::Cp850);
  ASSERT_EQ(r.Run.Code, -1) << r.Run.Fixture.Console;
  EXPECT_EQ(r.Run.Fixture.Console, "Reading ini file\n");
  EXPECT_EQ(r.Run.S().NextLinkCaption, "Next \xE2\x80\x94");
}

struct SplitCase {
  std::string Text;
  std::vector<std::string> Words;
};

// A word is cut at 50 characters and the rest is dropped; it does not start a second word. A tab
// is an ordinary character of a word.
const SplitCase kSplitCases[] = {
    {"  one   two ", {"one", "two"}},
    {"a\tb c", {"a\tb", "c"}},
    {"", {}},
    {std::string(60, 'x'), {std::string(50, 'x')}},
};

TEST(SplitWords, SplitsAtBlanksOnly) {
  RunFixture f;
  for (const SplitCase& c : kSplitCases) {
    SplitWords(*f, c.Text);
    const WordSlots& w = f.Run->Config.WordList;
    // Goes through all slots, not only the expected words. The cases share one run, so the empty
    // text has to clear the two words left by the case before it.
    for (size_t i = 0; i < w.size(); ++i)
      EXPECT_EQ(w[i], i < c.Words.size() ? c.Words[i] : "") << "text \"" << c.Text << "\"";
  }
}

TEST(SplitWords, WordsBeyondTheThirtiethAreIgnored) {
  RunFixture f;
  std::string text;
  for (int i = 1; i <= 32; ++i) {
    text += 'w';
    text += std::to_string(i);
    text += ' ';
  }
  SplitWords(*f, text);
  // Slot 29 holds the thirtieth word; w31 and w32 must not have overwritten it.
  EXPECT_EQ(f.Run->Config.WordList[29], "w30");
}

TEST(ReadInt16, AcceptsDecimalAndHexadecimal) {
  // Hexadecimal covers all 16 bits, so $8000 gives -32768 while decimal 32768 is out of range.
  // Blanks around the number are allowed, blanks inside and a plus sign are not.
  struct {
    std::string Text;
    bool Ok;
    int16_t Value;
  } cases[] = {{"100", true, 100},     {" -32768 ", true, -32768},
               {"32767", true, 32767}, {"32768", false, 0},
               {"$7fff", true, 32767}, {"$8000", true, -32768},
               {"$12345", false, 0},   {"$", false, 0},
               {"", false, 0},         {"+3", false, 0},
               {"1 2", false, 0},      {"-", false, 0}};
  for (const auto& c : cases) {
    int16_t v = 0;
    EXPECT_EQ(ReadInt16(c.Text, v), c.Ok) << '"' << c.Text << '"';
    // The Value of a refused text is only a filler and is not compared.
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << '"' << c.Text << '"';
    }
  }
}

struct FontCase {
  std::string Line;
  unsigned char Letter;
  std::string Font;
  std::string Colour;
  bool OmitLinks;
};

// A colour word in lower case sets fc, one starting with a capital sets bc: "red" gives fc=red,
// "Blue" gives bc=blue. In a face name the first letter is raised and only the first underscore
// becomes a blank, so a_b_c gives 'A b_c'. What the line leaves out follows as defaults.
const FontCase kFontCases[] = {
    {"fontA = Tms_Rmn 12 Blue omitlinks", 'A', " facename='Tms Rmn' size=12x7",
     " bc=blue fc=default", true},
    {"fontb = red", 'b', " size=0x0 facename=default", " fc=red bc=default", false},
    {"fontc = 8 10 14", 'c', " size=8x5 size=10x6 size=14x8 facename=default",
     " fc=default bc=default", false},
    {"fontd = 437 850", 'd', " codepage=437 codepage=850 size=0x0 facename=default",
     " fc=default bc=default", false},
    {"fonte = RED helv", 'e', " facename=Helv size=0x0", " bc=red fc=default", false},
    {"fontf = a_b_c", 'f', " facename='A b_c' size=0x0", " fc=default bc=default", false},
    {"font[=yellow", '[', " size=0x0 facename=default", " fc=yellow bc=default", false},
};

TEST(DefineFont, BuildsTheAttributesOfTheTags) {
  for (const FontCase& c : kFontCases) {
    auto lines = CompleteIni();
    lines.push_back(c.Line);
    IniRun r(lines);
    ASSERT_EQ(r.Code, -1) << r.Fixture.Console;
    // The table starts at '@', so 'A' is entry 1, '[' is 27 and 'b' is 34. Capital and small
    // letters are different fonts.
    const FontEntry& e = r.Fixture.Run->Config.FontTable[c.Letter - '@'];
    EXPECT_EQ(e.FontAttributes, c.Font) << c.Line;
    EXPECT_EQ(e.ColourAttributes, c.Colour) << c.Line;
    EXPECT_EQ(e.OmitLinks, c.OmitLinks) << c.Line;
  }
}

// The first line names no colour and leaves the defaults; the second adds fc=red behind them.
// Defaults are not added again, so size and face name stay as the first line set them.
TEST(DefineFont, ASecondLineAppendsToTheEntry) {
  auto lines = CompleteIni();
  lines.push_back("fontA = helv");
  lines.push_back("fontA = red");
  IniRun r(lines);
  const FontEntry& e = r.Fixture.Run->Config.FontTable['A' - '@'];
  EXPECT_EQ(e.ColourAttributes, " fc=default bc=default fc=red");
  EXPECT_EQ(e.FontAttributes, " facename=Helv size=0x0");
}

TEST(DefineFont, LinestandardMarksTheTextGraphicsFont) {
  auto lines = CompleteIni();
  lines.push_back("fontG = courier 10 linestandard");
  IniRun r(lines);
  // Kept as the letter itself, not as an index into the font table.
  EXPECT_EQ(r.Fixture.Run->Config.LineStandardFont, 'G');
}

// The font sign must stand directly before the =, with at most one blank between: two blanks in
// "fontA  =" are a fault. '@' lies just below 'A' and is refused. A word starting with \x8E is not
// taken as a face name but as a number, hence the last message.
TEST(DefineFont, FaultyFontLinesAreReported) {
  struct {
    std::string Line;
    std::string Message;
  } cases[] = {{"font@ = red", "only use chars to sign the font"},
               {"font5 = red", "only use chars to sign the font"},
               {"fontA  = red", "only use chars to sign the font"},
               {"fontA = \x8E"
                "rger",
                "number expected"}};
  for (const auto& c : cases) {
    auto lines = CompleteIni();
    lines.push_back(c.Line);
    IniRun r(lines);
    EXPECT_EQ(r.Code, ExitErrorStop) << c.Line;
    EXPECT_NE(r.Fixture.Console.find("\"" + c.Line + "\"\n" + c.Message + "!\n"), std::string::npos)
        << r.Fixture.Console;
  }
}

}  // namespace
