// Heading display options (.DP), the help table file (.RC) and the panel ID
// include file (.ID): the parts whose bytes other programs read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/fonts.h"
#include "headings/heading_display.h"
#include "driver/driver.h"
#include "base/platform.h"
#include "state/run.h"
#include "helpres/help_table.h"
#include "helpres/panel_ids.h"
#include "tests/test_support.h"
#include "files/generated_files.h"
#include "source/display_command.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The tags that switch back to the running-text font, as a run gives them after InitFontTable with
// nothing changed.
const std::string kDefaultFont = ":font facename=default size=0x0.:color fc=default bc=default.";

// A run with its console and IPF file in memory, set up as the conversion pass has it.
struct TestRun {
  std::unique_ptr<ConversionRun> Run = std::make_unique<ConversionRun>();
  std::string Console;
  std::string Ipf;

  TestRun() {
    // The run keeps pointers to both strings of this object, so a TestRun has to stay where it was
    // built.
    Run->Driver.Console.Capture = &Console;
    InitFontTable(*Run);
    OpenMemoryOutput(Run->Output.IpfOutput, &Ipf);
    Settings& set = Run->Config.Settings;
    set.IndexChar = '^';
    set.ToggleChars = "@~|{}[]";
    set.SourceFormat = SourceFormat::Hard;
    // The index character in force is kept apart from the one in the settings, so it needs its own
    // value. Both are '^' here.
    Run->Links.ActiveIndexChar = '^';
  }
  ConversionRun& operator*() { return *Run; }
  ConversionRun* operator->() { return Run.get(); }
};

// Runs `step` and returns the exit code of the stop it ends in, or -1 when it does not stop.
template <typename Step>
int StopCode(Step step) {
  // Only a StopSignal is turned into a code. Any other exception passes through and fails the test
  // that made the call.
  try {
    step();
  } catch (const StopSignal& stop) {
    return stop.Code;
  }
  return -1;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// .DP

// A record as five characters: font letter (or "-"), then R, K, I, S for the flags.
std::string Code(const HeadingDisplayRecord& r) {
  // Font 0 means that the title has no font of its own and uses the running-text font. It is shown
  // as "-" so that the string keeps its five places.
  std::string s(1, r.TitleFont != 0 ? static_cast<char>(r.TitleFont) : '-');
  s += r.RepeatTitle ? 'R' : '-';
  s += r.TitleKeyword ? 'K' : '-';
  s += r.TitleIndex ? 'I' : '-';
  s += r.SwapAtComma ? 'S' : '-';
  return s;
}

// A dot line is given without its dot. Levels holds six groups of five characters in the form that
// Code writes, separated by single blanks.
struct ParseCase {
  const char* Name;
  std::vector<std::string> DotLines;  // applied in order, as the interpreter leaves them
  const char* Levels;                 // the records of levels 1 to 6
  int Reports;                        // "wrong char in .DP command" reports
};

// In "DP 0.9 1 x" the characters 0, the dot and 9 are each reported, 1 is the level and x the font
// letter, hence three reports and "xR---". In "DP1,AB" B replaces A and the comma gives S. After
// "DP 7" no valid level is left, which has the same effect as naming none: all six levels are set.
const ParseCase kParseCases[] = {
    {".DP alone repeats every level in the running-text font",
     {"DP"},
     "-R--- -R--- -R--- -R--- -R--- -R---",
     0},
    {".DP 12 B sets levels 1 and 2, the others keep their records",
     {"DP 3", "DP 12 B"},
     "BR--- BR--- -R--- ----- ----- -----",
     0},
    {".DP 3 # #: one mark a keyword, the second an index entry too",
     {"DP 3 # #"},
     "----- ----- -RKI- ----- ----- -----",
     0},
    {"the index characters of the ini file and in force count as marks",
     {"DP 1^", "DP 2 ^^"},
     "-RK-- -RKI- ----- ----- ----- -----",
     0},
    {".DP - switches every level off",
     {"DP 12 B,", "DP -"},
     "----- ----- ----- ----- ----- -----",
     0},
    {".DP 2- switches level 2 off only", {"DP", "DP 2-"}, "-R--- ----- -R--- -R--- -R--- -R---", 0},
    {".DP 7 reports once and applies to all levels",
     {"DP 7"},
     "-R--- -R--- -R--- -R--- -R--- -R---",
     1},
    {"every wrong character is reported, the rest takes effect",
     {"DP 0.9 1 x"},
     "xR--- ----- ----- ----- ----- -----",
     3},
    {"the comma reverses, the last font letter counts",
     {"DP1,AB"},
     "BR--S ----- ----- ----- ----- -----",
     0},
    {"a later .DP replaces the whole record of a level",
     {"DP 1 # # ,", "DP 1"},
     "-R--- ----- ----- ----- ----- -----",
     0},
};

TEST(HeadingDisplay, ParseDisplayCommandFillsTheLevels) {
  for (const ParseCase& c : kParseCases) {
    // One run per case but not per line, so that later lines show what they keep and what they
    // replace in the records of earlier ones.
    TestRun run;
    for (const std::string& line : c.DotLines) {
      run->Source.DotLine = line;
      ParseDisplayCommand(*run);
    }
    std::string levels;
    // The records are indexed by heading level, so they start at 1.
    for (int level = 1; level <= 6; ++level) {
      if (level > 1) levels += ' ';
      levels += Code(run->DotCmd.HeadingDisplay[level]);
    }
    EXPECT_EQ(levels, c.Levels) << c.Name;
    EXPECT_EQ(Count(run.Console, "wrong char in .DP command"), c.Reports) << c.Name;
  }
}

TEST(HeadingDisplay, ReverseAtComma) {
  // The split is at the first comma, one blank after it is dropped and the halves are joined by
  // one blank. "A, B, C" gives "B, C" and "A", thus "B, C A". With "A,  B" the second blank
  // survives in front, and an empty half still leaves the joining blank.
  const std::pair<const char*, const char*> cases[] = {
      {"Smith, John", "John Smith"},
      {"A,B", "B A"},
      {"A, B, C", "B, C A"},
      {"No comma", "No comma"},
      {"A,  B", " B A"},
      {"A,", " A"},
      {",B", "B "},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string s = in;
    // The function changes its argument in place, so it works on a copy of the table text.
    ReverseAtComma(s);
    EXPECT_EQ(s, out) << "from \"" << in << "\"";
  }
}

struct RepeatCase {
  const char* Name;
  HeadingDisplayRecord Record;
  const char* Collected;  // HeadingText as the conversion loop leaves it
  bool ClosedByHeading;
  bool Flowing;
  std::string Ipf;
};

// No font of its own, repetition on, the rest off. The last value is the swap at the comma.
const HeadingDisplayRecord kRepeat{0, true, false, false, false};

// When a text line ends the title, its first character has already been collected: "SetupR" is the
// title "Setup" plus the R of the next line, and the R has to go. When a heading line ends it,
// nothing extra was collected, so "Setup" keeps its p. In flowing text the tags stand on lines of
// their own, while in a line block they follow .br directly.
const RepeatCase kRepeatCases[] = {
    {"the first character of the next text line is trimmed", kRepeat, "SetupR", false, true,
     "\r\n.br\r\n" + kDefaultFont + "\r\nSetup\r\n.br\r\n"},
    {"a blank before it goes too", kRepeat, "Setup R", false, true,
     "\r\n.br\r\n" + kDefaultFont + "\r\nSetup\r\n.br\r\n"},
    {"a title closed by a heading line keeps its last character", kRepeat, "Setup", true, true,
     "\r\n.br\r\n" + kDefaultFont + "\r\nSetup\r\n.br\r\n"},
    {"closed by a heading line, only a trailing blank goes", kRepeat, "Setup ", true, true,
     "\r\n.br\r\n" + kDefaultFont + "\r\nSetup\r\n.br\r\n"},
    {"the repeated title is escaped like the title in the tag", kRepeat, "Step 1: Q&A.\xFAX", false,
     true, "\r\n.br\r\n" + kDefaultFont + "\r\nStep 1&colon. Q&amp.A&per.&dot.\r\n.br\r\n"},
    {"reversed at the comma",
     {0, true, false, false, true},
     "Smith, JohnX",
     false,
     true,
     "\r\n.br\r\n" + kDefaultFont + "\r\nJohn Smith\r\n.br\r\n"},
    {"in its own font, then back to the running-text font",
     {'B', true, false, false, false},
     "BetaX",
     false,
     true,
     "\r\n.br\r\n:font facename=Helv size=10x6.:color fc=default bc=default.\r\nBeta\r\n\r\n" +
         kDefaultFont + "\r\n.br\r\n"},
    {"in a line block the font tags follow .br directly", kRepeat, "SetupR", false, false,
     "\r\n.br" + kDefaultFont + "Setup\r\n.br\r\n"},
    {"without repetition nothing is written",
     {'B', false, false, false, true},
     "SetupR",
     false,
     true,
     ""},
    {"an empty title stays empty", kRepeat, "", false, true,
     "\r\n.br\r\n" + kDefaultFont + "\r\n\r\n.br\r\n"},
};

TEST(HeadingDisplay, RepeatHeadingTitle) {
  for (const RepeatCase& c : kRepeatCases) {
    TestRun run;
    // Font B gets known attributes, so the expected text does not depend on what InitFontTable
    // puts there.
    FontEntry& b = run->Config.FontTable['B' - kFirstFontLetter];
    b.FontAttributes = " facename=Helv size=10x6";
    b.ColourAttributes = " fc=default bc=default";
    // RepeatHeadingTitle finds its record through the current level, so the level and the index in
    // the next line have to agree.
    run->Headings.CurrentLevel = 2;
    run->DotCmd.HeadingDisplay[2] = c.Record;
    run->Convert.HeadingText = c.Collected;
    // The length is held beside the text and must match it, as the title is cut at its end.
    run->Convert.HeadingLength = static_cast<int32_t>(run->Convert.HeadingText.size());
    run->Convert.TitleClosedByHeading = c.ClosedByHeading;
    run->Convert.FlowingText = c.Flowing;
    RepeatHeadingTitle(*run);
    EXPECT_EQ(run.Ipf, c.Ipf) << c.Name << "\n" << FirstDifference(c.Ipf, run.Ipf);
    // Text and length are cleared even when the record asks for no repetition. Otherwise the next
    // title would be added to this one.
    EXPECT_TRUE(run->Convert.HeadingText.empty()) << c.Name;
    EXPECT_EQ(run->Convert.HeadingLength, 0) << c.Name;
  }
}

// ---------------------------------------------------------------------------
// .RC

// The recorded items as "name=panel[sub=panel ...]", panels as heading entries ("-" for none).
std::string Dump(const std::vector<HelpItem>& items) {
  // NoEntry is shown as "-", so that "no panel known" cannot be mistaken for entry 0.
  auto panel = [](int32_t p) { return p == NoEntry ? std::string("-") : std::to_string(p); };
  std::string s;
  for (const HelpItem& item : items) {
    if (!s.empty()) s += ' ';
    s += item.Name + "=" + panel(item.Panel) + "[";
    for (size_t i = 0; i < item.SubItems.size(); ++i) {
      if (i > 0) s += ' ';
      s += item.SubItems[i].Name + "=" + panel(item.SubItems[i].Panel);
    }
    s += "]";
  }
  return s;
}

// Items has the form that Dump writes. Main identifiers and their subs appear in the order in
// which they were first named.
struct RecordCase {
  const char* Name;
  std::vector<std::pair<int32_t, std::string>> Commands;  // current panel entry, argument text
  const char* Items;
  const char* Reports;  // the report texts, in order, joined by "|"
};

// An identifier gets the current panel only when it ends the command. "main1,c1" in panel 1
// therefore gives c1 panel 1 and leaves main1 at "-", while "main1 ," in panel 4 names main1
// itself. A continuation such as ", c1" needs a main identifier from an earlier command, and
// without one even a lone comma is reported.
const RecordCase kRecordCases[] = {
    {"a main identifier alone gives the panel", {{3, "main1"}}, "main1=3[]", ""},
    {"main, comma, sub with or without a blank",
     {{1, "main1,c1"}, {2, "main1, c2"}},
     "main1=-[c1=1 c2=2]",
     ""},
    {"a comma and a sub continue the main identifier named last",
     {{1, "main1"}, {2, ", c1"}, {3, ",c2"}},
     "main1=1[c1=2 c2=3]",
     ""},
    {"a comma standing alone between main and sub is skipped",
     {{1, "main1 , c1"}, {2, "main1 ,c2"}, {3, ", , c3"}, {4, "main1 ,"}},
     "main1=4[c1=1 c2=2 c3=3]",
     ""},
    {"a trailing comma is dropped and names the main identifier", {{4, "main1,"}}, "main1=4[]", ""},
    {"the later panel of a main identifier counts", {{1, "w"}, {5, "w"}}, "w=5[]", ""},
    {"identifiers are case-sensitive, in order of their first command",
     {{1, "Win"}, {2, "win"}, {3, "Win,x"}},
     "Win=1[x=3] win=2[]",
     ""},
    {"no argument records nothing",
     {{1, ""}, {1, "   "}},
     "",
     "parameter behind RC wanted|parameter behind RC wanted"},
    {"a continuation before any main identifier is reported and records nothing",
     {{2, ", c1"}, {3, ","}, {4, "w"}, {5, ", c2"}},
     "w=4[c2=5]",
     "RC , -command: no Main ID defined yet|RC , -command: no Main ID defined yet"},
    {"before the first heading the panel is none", {{NoEntry, "early,sub"}}, "early=-[sub=-]", ""},
};

TEST(HelpTable, RecordHelpItem) {
  for (const RecordCase& c : kRecordCases) {
    TestRun run;
    for (const auto& [panel, text] : c.Commands) {
      // The panel is not an argument of RecordHelpItem. It is read from the run, so it has to be
      // set before each command.
      run->Headings.CurrentPanelEntry = panel;
      RecordHelpItem(*run, text);
    }
    EXPECT_EQ(Dump(run->HelpRes.HelpItemList), c.Items) << c.Name;
    std::string reports;
    size_t at = 0;
    // Picks the report texts out of the console: each starts after the ": " that closes the line
    // prefix and runs up to the line end.
    while ((at = run.Console.find(": ", at)) != std::string::npos) {
      size_t end = run.Console.find('\n', at);
      if (!reports.empty()) reports += '|';
      reports += run.Console.substr(at + 2, end - at - 2);
      // Going on from the line end skips any further ": " in the same report, such as the one in
      // "RC , -command: no Main ID".
      at = end;
    }
    EXPECT_EQ(reports, c.Reports) << c.Name;
  }
}

// A run whose files go to a fresh folder; the source is doc.txt there.
struct FileRun : TestRun {
  TempDir Dir;
  FileRun() {
    DriverState& d = (*this)->Driver;
    // These are only names, and no file is created here. A test that needs the source on disk has
    // to write it itself.
    d.SourceFileName = (Dir.Path / "doc.txt").string();
    d.IniFileName = (Dir.Path / "doc.INI").string();
    d.IpfFileName = (Dir.Path / "doc.IPF").string();
    Settings& set = (*this)->Config.Settings;
    // The star stands for the source name without its extension, so the outputs become doc.RC and
    // doc.PAN in the same folder.
    set.HelpTableFileName = "*.RC";
    set.PanelIdFileName = "*.PAN";
  }
  std::string In(const std::string& name) const { return (Dir.Path / name).string(); }
};

TEST(HelpTable, SubtableNumbersAreUnsigned16Bit) {
  // The setting is a signed 16-bit number, and the first subtable gets the start plus one, taken
  // as unsigned. From -1 (65535) the next number wraps to 0, from -5 (65531) it is 65532, and from
  // 32767 it is 32768, not a negative number.
  const std::pair<int16_t, const char*> cases[] = {
      {100, "#define SUBTABLE_w 101\r\n#define SUBTABLE_v 102\r\n"},
      {-1, "#define SUBTABLE_w 0\r\n#define SUBTABLE_v 1\r\n"},
      {-5, "#define SUBTABLE_w 65532\r\n#define SUBTABLE_v 65533\r\n"},
      {32767, "#define SUBTABLE_w 32768\r\n#define SUBTABLE_v 32769\r\n"},
  };
  for (const auto& [start, defines] : cases) {
    FileRun run;
    run->Config.Settings.SubtableStartId = start;
    RecordHelpItem(*run, "w");
    RecordHelpItem(*run, "v");
    WriteHelpTable(*run);
    // WriteHelpTable alone does not finish the job. The table is read under its final name only
    // after this call.
    PlaceFinishedOutputs(*run);
    std::string table = ReadBytes(run.In("doc.RC"));
    // The blank line required on both sides shows that the block holds these two defines and
    // nothing else.
    EXPECT_NE(table.find("\r\n\r\n" + std::string(defines) + "\r\n"), std::string::npos)
        << "start " << start << ":\n"
        << table;
  }
}

TEST(HelpTable, MissingPanelsAreReportedAndPointAtPanelOne) {
  FileRun run;
  RecordHelpItem(*run, "win,ctl");  // before the first heading: neither has a panel
  WriteHelpTable(*run);
  PlaceFinishedOutputs(*run);
  const std::string name = run.In("doc.RC");
  // The whole console is compared, so this also shows that only the main identifier is reported.
  // The sub item gets its panel 1 silently, with no more than the remark in the table.
  EXPECT_EQ(run.Console, "Writing Helptable in file " + name +
                             " ...\n.RC win without subitem missing, it will be linked to the "
                             "first Panel\n");
  std::string table = ReadBytes(name);
  EXPECT_NE(table.find("  HELPITEM win, SUBTABLE_win, 1  /* no explicit link in Quorlix source "
                       "file */\r\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("  HELPSUBITEM ctl, 1  /* no explicit link in Quorlix source file */\r\n"),
            std::string::npos)
      << table;
}

// ---------------------------------------------------------------------------
// File names

TEST(GeneratedFiles, NamesFromPatterns) {
  // A star counts only at the start and only with a dot after it, so "ids*.h" and "*PAN" are
  // refused. It takes the source name up to its first dot, which is why my.doc.txt gives my.rc and
  // not my.doc.rc. A pattern without a star is the name itself.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      // source, pattern, name ("" when the pattern is refused)
      {"doc.txt", "*.PAN", "doc.PAN"}, {"doc.txt", "*.", "doc."},     {"doc", "*.h", "doc.h"},
      {"my.doc.txt", "*.rc", "my.rc"}, {"doc.txt", "ids.h", "ids.h"}, {"doc.txt", "ids*.h", ""},
      {"doc.txt", "*PAN", ""},
  };
  for (const auto& [source, pattern, want] : cases) {
    TestRun run;
    run->Driver.SourceFileName = source;
    std::string name;
    bool ok = GeneratedFileName(*run, pattern, name);
    // After a refusal the content of name is not looked at. An empty string stands for the refusal
    // instead.
    EXPECT_EQ(ok ? name : std::string(), want) << source << " with " << pattern;
  }
}

TEST(GeneratedFiles, NamesOfInputsAndTheOtherFileAreRefused) {
  // Pattern is the name being checked and Other the pattern of the second generated file, because
  // the two must not end up in the same file.
  struct Case {
    const char* Pattern;
    const char* Other;
    bool Refused;
  };
  // Names are compared without regard to case: DOC.TXT would overwrite doc.txt where the file
  // system ignores case. Other goes through the same expansion, so "doc.rc" clashes with "*.RC".
  const Case cases[] = {
      {"*.txt", "*.RC", true},    // the source document
      {"DOC.TXT", "*.RC", true},  // also spelt otherwise
      {"*.ini", "*.RC", true},    // the ini file
      {"*.IPF", "*.RC", true},    // the IPF file
      {"*.rc", "*.RC", true},     // the other generated file
      {"doc.rc", "*.RC", true},
      {"a*b", "*.RC", true},  // the wildcard error
      {"*.PAN", "*.RC", false},
      {"*.RC", "b*d", false},  // an other pattern that names no file clashes with nothing
  };
  for (const Case& c : cases) {
    TestRun run;
    run->Driver.SourceFileName = "doc.txt";
    run->Driver.IniFileName = "doc.INI";
    run->Driver.IpfFileName = "doc.IPF";
    // Gives the report a known line number for its prefix.
    run->Source.LineNumber = 12;
    std::string name;
    // A refusal does not return to the caller but ends the run through StopSignal. The message
    // passed in tells the user which of the two ini settings was wrong.
    int code = StopCode(
        [&] { name = GeneratedFilePath(*run, c.Pattern, c.Other, Msg::WrongPanelIdFilename); });
    if (c.Refused) {
      EXPECT_EQ(code, ExitErrorStop) << c.Pattern;
      EXPECT_EQ(run.Console, "\nline 12: wrong Panel ID filename in Ini file\n\n") << c.Pattern;
    } else {
      EXPECT_EQ(code, -1) << c.Pattern;
      EXPECT_EQ(run.Console, "") << c.Pattern;
    }
  }
}

TEST(GeneratedFiles, RefusedHelpTableWritesNothing) {
  FileRun run;
  // Expands to doc.TXT, which counts as the source document although its case differs.
  run->Config.Settings.HelpTableFileName = "*.TXT";
  // The source really exists here, so an overwrite would show in the last check.
  WriteBytes(run.In("doc.txt"), "the source");
  RecordHelpItem(*run, "w");
  EXPECT_EQ(StopCode([&] { WriteHelpTable(*run); }), ExitErrorStop);
  EXPECT_EQ(Count(run.Console, "wrong helptable filename in Ini file"), 1) << run.Console;
  // The name is checked before the progress line is written, so a refused table is never
  // announced.
  EXPECT_EQ(Count(run.Console, "Writing Helptable"), 0) << run.Console;
  EXPECT_EQ(ReadBytes(run.In("doc.txt")), "the source");
}

// A file that cannot be created, or whose writing fails only at the close, is the abnormal end.
TEST(GeneratedFiles, FailuresAreAbnormalEnds) {
  {
    FileRun run;
    // The folder "missing" does not exist, so the file cannot be created. That is an abnormal end,
    // unlike a refused name, which is an error stop.
    run->Config.Settings.PanelIdFileName = run.In("missing/ids.h");
    EXPECT_EQ(StopCode([&] { WritePanelId(*run, "A"); }), ExitAbnormal);
    // rfind with position 0 matches only at the very start, so nothing may be written to the
    // console before this message.
    EXPECT_EQ(run.Console.rfind("quorlix: cannot create " + run.In("missing/ids.h") + ": ", 0), 0u)
        << run.Console;
  }
  {
    FileRun run;
    run->Config.Settings.HelpTableFileName = run.In("missing/help.rc");
    RecordHelpItem(*run, "w");
    EXPECT_EQ(StopCode([&] { WriteHelpTable(*run); }), ExitAbnormal);
    // Searched for anywhere in the console, since WriteHelpTable also writes a progress line.
    EXPECT_NE(run.Console.find("quorlix: cannot create " + run.In("missing/help.rc") + ": "),
              std::string::npos)
        << run.Console;
  }
  {
    // The finished table cannot take the place of a folder of that name.
    FileRun run;
    // The inner folder keeps doc.RC from being empty, so it can be neither replaced by a file nor
    // simply removed.
    fs::create_directories(run.Dir.Path / "doc.RC" / "inside");
    RecordHelpItem(*run, "w");
    // Both steps are inside the lambda, as the obstacle matters only once the finished table is to
    // take its final name.
    EXPECT_EQ(StopCode([&] {
                WriteHelpTable(*run);
                PlaceFinishedOutputs(*run);
              }),
              ExitAbnormal);
    EXPECT_NE(run.Console.find("quorlix: cannot write " + run.In("doc.RC") + ": "),
              std::string::npos)
        << run.Console;
  }
}

TEST(GeneratedFiles, PanelIdFileThatCannotBeClosedEndsTheRun) {
  TempDir dir;
  // This case runs the real program, so it needs a real source with an .ID command and a complete
  // ini file; an incomplete one would stop the run before any panel ID was written.
  WriteBytes(dir.Path / "doc.txt", Crlf(".1\nOne\nText.\n.ID A\n"));
  WriteBytes(dir.Path / "doc.INI",
             IniFile(WithIniLine(CompleteIniLines(), "Panel ID", "Panel ID filename = ids.h")));
  // A folder that is not empty stands where the panel ID file has to go.
  fs::create_directories(dir.Path / "ids.h" / "inside");
  ProcessResult r = RunQuorlix(dir.Path, {"doc.txt"});
  EXPECT_EQ(r.ExitCode, ExitAbnormal) << r.Stdout << r.Stderr;
  // The error goes to standard error and the progress line to standard output, so the two are
  // checked apart. The name appears without a folder because the ini file gives it that way.
  EXPECT_EQ(r.Stderr.rfind("quorlix: cannot write ids.h: ", 0), 0u) << r.Stderr;
  EXPECT_NE(r.Stdout.find("Writing Panel ID's in file ids.h ...\n"), std::string::npos) << r.Stdout;
}

// ---------------------------------------------------------------------------
// .ID

struct PanelIdCase {
  const char* Name;
  bool Pascal;
  // The panel number is 16 bits wide and unsigned, and 65535 in the Pascal case is its largest
  // value.
  std::vector<std::tuple<uint16_t, bool, std::string>> Commands;  // panel, in .EX, name
  const char* File;                                               // nullptr: no file is made
};

// The heading comment is written once, with the first name that counts. Commands inside .EX write
// nothing and do not create the file either, so a source with only such commands leaves none.
// Names are not checked or trimmed: " spaced" gives two blanks after #define, and an empty name
// gives a define without one.
const PanelIdCase kPanelIdCases[] = {
    {"C form, before the first heading and twice in one panel",
     false,
     {{0, false, "Intro"}, {2, false, "X"}, {2, false, "Y"}},
     "/*****Panel ID's created by Quorlix*****/\r\n\r\n#define Intro\t    0\r\n"
     "#define X\t    2\r\n#define Y\t    2\r\n"},
    {"Pascal form",
     true,
     {{3, false, "A"}, {65535, false, "Last"}},
     "{     Panel ID's created by Quorlix     }\r\n\r\nconst\r\n  A = 3;\r\n  Last = 65535;\r\n"},
    {"names are written as they stand",
     false,
     {{1, false, " spaced"}, {1, false, ""}},
     "/*****Panel ID's created by Quorlix*****/\r\n\r\n#define  spaced\t    1\r\n#define \t    "
     "1\r\n"},
    {"inside .EX nothing is written",
     false,
     {{1, true, "Other"}, {2, false, "Mine"}, {3, true, "B"}},
     "/*****Panel ID's created by Quorlix*****/\r\n\r\n#define Mine\t    2\r\n"},
    {"only .EX sections: no file at all", true, {{1, true, "Other"}}, nullptr},
};

TEST(PanelIdFile, WritePanelId) {
  for (const PanelIdCase& c : kPanelIdCases) {
    FileRun run;
    run->Config.Settings.PascalForm = c.Pascal;
    for (const auto& [panel, external, name] : c.Commands) {
      // WritePanelId takes the number and the .EX state from the run, not as arguments, so both
      // are set before each call.
      run->Headings.PanelCounter = panel;
      run->Links.ExternalMode = external;
      WritePanelId(*run, name);
    }
    HelpResState& h = run->HelpRes;
    EXPECT_EQ(h.PanelIdFileOpen, c.File != nullptr) << c.Name;
    // No file was opened, so there is nothing to close or read, and a null File must not reach the
    // comparison below.
    if (!h.PanelIdFileOpen) {
      EXPECT_FALSE(fs::exists(run.In("doc.PAN"))) << c.Name;
      continue;
    }
    EXPECT_EQ(h.PanelIdFilePath, run.In("doc.PAN")) << c.Name;
    std::string error;
    // The file stays open between .ID commands. It has to be closed before reading, or bytes still
    // in the buffer would be missing.
    ASSERT_TRUE(CloseOutputFile(h.PanelIdFile, error)) << error;
    std::string got = ReadBytes(h.PanelIdFilePath);
    EXPECT_EQ(got, c.File) << c.Name << "\n" << FirstDifference(c.File, got);
  }
}

// Writes the panel ID file of A in panel 3 and B in panel 7 into the folder as `name`.
void WriteTwoIds(FileRun& run, bool pascal, const std::string& name) {
  run->Config.Settings.PascalForm = pascal;
  // A full path without a star, so the file lands in the test folder under exactly this name and
  // the small units can include it.
  run->Config.Settings.PanelIdFileName = run.In(name);
  run->Headings.PanelCounter = 3;
  WritePanelId(*run, "A");
  run->Headings.PanelCounter = 7;
  WritePanelId(*run, "B");
  std::string error;
  // An ASSERT leaves the function it stands in, which is why this helper returns void. The file
  // must be closed before a compiler reads it.
  ASSERT_TRUE(CloseOutputFile(run->HelpRes.PanelIdFile, error)) << error;
}

bool OnPath(const std::string& tool) {
  // The shell's own `command -v` succeeds only if it finds the tool. The name goes into the
  // command line unquoted, so it has to be a plain word.
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(PanelIdFile, CFormCompiles) {
  // A machine without the compiler skips the test instead of failing it.
  if (!OnPath("cc")) GTEST_SKIP() << "no C compiler (cc) on this machine";
  FileRun run;
  WriteTwoIds(run, false, "ids.h");
  // The array sizes are negative, and the unit fails, unless the constants are 3 and 7.
  WriteBytes(run.Dir.Path / "use_ids.c", Crlf("#include \"ids.h\"\n"
                                              "typedef char panel_a_is_3[A == 3 ? 1 : -1];\n"
                                              "typedef char panel_b_is_7[B == 7 ? 1 : -1];\n"
                                              "int panels[] = {A, B};\n"));
  // The quotes keep a folder name with blanks in one piece, and the object file stays in the
  // temporary folder. With -Werror a mere warning about the generated header also fails the test.
  std::string command = "cd '" + run.Dir.Path.string() +
                        "' && cc -std=c99 -Wall -Werror -c use_ids.c -o use_ids.o 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(run.In("ids.h"));
}

TEST(PanelIdFile, PascalFormCompiles) {
  if (!OnPath("fpc"))
    GTEST_SKIP() << "Free Pascal (fpc) is not installed: Pascal form not compiled";
  FileRun run;
  // The generated file brings its own "const" line, so the unit can include it directly after
  // "interface" and go on with "type".
  WriteTwoIds(run, true, "ids.inc");
  // The subranges are empty, and the unit fails, unless the constants are 3 and 7.
  WriteBytes(run.Dir.Path / "useids.pas", Crlf("unit useids;\n"
                                               "interface\n"
                                               "{$I ids.inc}\n"
                                               "type\n"
                                               "  PanelAFrom = 3..A;\n"
                                               "  PanelATo = A..3;\n"
                                               "  PanelBFrom = 7..B;\n"
                                               "  PanelBTo = B..7;\n"
                                               "implementation\n"
                                               "end.\n"));
  // Each constant is tested from both sides: were A 4, the range A..3 would be empty, and were it
  // 2, 3..A would be. The switch -Sew makes the compiler stop on warnings as well, and its output
  // goes to a log that is shown on failure.
  std::string command = "cd '" + run.Dir.Path.string() + "' && fpc -Sew useids.pas >fpc.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0)
      << ReadBytes(run.In("fpc.log")) << ReadBytes(run.In("ids.inc"));
}

}  // namespace
