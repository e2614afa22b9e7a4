// Reading another document's panel ID include file (.EX sections): the define
// and the assignment form, the 16-bit numbers, the reports, the replacement of
// the list at every .EX, and the round trip of a file that one document writes
// and a second document reads for its links.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/run.h"
#include "links/panel_id_import.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The list as one line: each entry as [name]number, so that an empty name shows.
std::string Dump(const std::vector<PanelIdEntry>& list) {
  std::string r;
  for (const PanelIdEntry& e : list) {
    if (!r.empty()) r += ' ';
    r += "[" + e.Name + "]" + std::to_string(e.Number);
  }
  return r;
}

// A run for the import alone; the .EX command stands on line 12.
struct ImportRun : RunFixture {
  TempDir Dir;
  ImportRun() { (*Run).Source.LineNumber = 12; }
  std::string In(const std::string& name) const { return (Dir.Path / name).string(); }
  // Writes the bytes as the file and imports it; returns the list.
  std::string Import(const std::string& bytes, const std::string& name = "other.PAN") {
    WriteBytes(Dir.Path / name, bytes);
    ImportPanelIds(*Run, In(name));
    return Dump((*Run).HelpRes.PanelIdList);
  }
};

struct ImportCase {
  const char* Name;
  std::string File;
  const char* Entries;
  int ErrorReports;  // "error reading" lines on the console
};

const ImportCase kImportCases[] = {
    // The two forms exactly as the panel ID file of a document has them.
    {"C form as written",
     "/*****Panel ID's created by Quorlix*****/\r\n\r\n#define A\t    3\r\n#define B\t    7\r\n",
     "[A]3 [B]7", 0},
    {"Pascal form as written",
     "{     Panel ID's created by Quorlix     }\r\n\r\nconst\r\n  A = 3;\r\n  B = 7;\r\n",
     "[A]3 [B]7", 0},
    {"an empty file", "", "", 0},

    // Define lines written by hand.
    {"one blank, tabs, a trailing blank, a last line without line end",
     "#define One 1\r\n#define Two\t\t2\r\n#define Three 3 \r\n#define Four\t4",
     "[One]1 [Two]2 [Three]3 [Four]4", 0},
    {"lines ended by LF or CR alone", "#define A 1\n#define B 2\r#define C 3\n", "[A]1 [B]2 [C]3",
     0},
    {"any character separates #define from the name", "#define\tTab 1\r\n#defineXName 2\r\n",
     "[Tab]1 [Name]2", 0},
    {"two blanks behind #define give an empty name", "#define  A 3\r\n", "[]3", 0},
    {"a name followed by a tab and nothing else has the number 0", "#define A\t\r\n", "[A]0", 0},
    {"a line that does not end in a digit has the number 0",
     "#define A 5 /* main window */\r\n#define B 0x1F\r\n", "[A]0 [B]0", 0},
    {"only blanks and semicolons are removed from the end", "#define A 5;; ;\r\n#define B 6\t\r\n",
     "[A]5 [B]0", 0},
    {"a name that ends the line is reported and reading goes on",
     "#define Alone\r\n#define A 1\r\n#define\r\n#define B  \r\n#define C 3\r\n", "[A]1 [C]3", 3},
    {"an indented #define is no define line", "  #define A 1\r\n\t#define B 2\r\n", "", 0},
    {"an indented #define with = is an assignment", "  #define A = 4\r\n", "[#define]4", 0},
    {"#define at the start wins over =", "#define A=1 2\r\n", "[A=1]2", 0},

    // Assignment lines written by hand.
    {"blanks and tabs around the name, semicolons and blanks at the end",
     "A=1\r\n\t B = 2 ; ;\r\n  C\t= 3;\r\n", "[A]1 [B]2 [C]3", 0},
    {"the name ends at a blank, tab or =", "D:=4;\r\nE := 5;\r\n", "[D:]4 [E]5", 0},
    {"no number gives 0", "A = ;\r\nB = x\r\nC =\r\n", "[A]0 [B]0 [C]0", 0},
    {"an empty name", "= 5\r\n", "[]5", 0},
    {"a comment holding = gives an entry for its first word",
     "/* A = 3 */\r\n{ see: B = 4 }\r\n// C = 5\r\n", "[/*]0 [{]0 [//]5", 0},
    {"comments, empty lines and const give nothing", "/* A 3 */\r\n\r\nconst\r\n{ B 4 }\r\n", "",
     0},

    // The numbers: decimal, kept in 16 bits.
    {"16-bit limits and wrap",
     "A = 0\r\nB = 65535\r\nC = 65536\r\nD = 65537\r\nE = 70000\r\nF = 007\r\n"
     "G = 99999999999999999999\r\n",
     "[A]0 [B]65535 [C]0 [D]1 [E]4464 [F]7 [G]65535", 0},
    {"only the digits at the end count",
     "A = 12-34\r\nB = -5\r\n#define C 1 2\r\n#define D 0x10\r\n", "[A]34 [B]5 [C]2 [D]10", 0},

    // Lines are cut at 255 characters before they are looked at.
    {"a number beyond the 255th character is lost",
     "#define L\t" + std::string(240, ' ') + "12345678\r\n", "[L]12345", 0},
    {"an = beyond the 255th character is not seen",
     "A" + std::string(255, ' ') + "= 5\r\nB = 6\r\n", "[B]6", 0},

    // Names as they stand.
    {"a name twice keeps both entries", "A = 1\r\nA = 2\r\na = 3\r\n", "[A]1 [A]2 [a]3", 0},
};

TEST(ImportPanelIds, Forms) {
  for (const ImportCase& c : kImportCases) {
    ImportRun run;
    std::string got = run.Import(c.File);
    EXPECT_EQ(got, c.Entries) << c.Name;
    std::string report = "\nline 12: error reading " + run.In("other.PAN") + "\n";
    std::string want;
    for (int i = 0; i < c.ErrorReports; ++i) want += report;
    EXPECT_EQ(run.Console, want) << c.Name;
  }
}

TEST(ImportPanelIds, ErrorReadingIsAnErrorReport) {
  ImportRun run;
  (*run).Driver.QuietMode = true;  // /q silences notes only
  run.Import("#define A 1\r\n#define Alone\r\n#define B\r\n", "ids.h");
  EXPECT_EQ(run.Console, "\nline 12: error reading " + run.In("ids.h") +
                             "\n\nline 12: error reading " + run.In("ids.h") + "\n");
  ImportRun german;
  (*german).Config.Settings.Language = Language::German;
  german.Import("#define Alone\r\n", "ids.h");
  EXPECT_EQ(german.Console, "\nZeile 12: Fehler beim Einlesen von " + german.In("ids.h") + "\n");
}

TEST(ImportPanelIds, MissingFileStopsTheRun) {
  ImportRun run;
  run.Import("A = 1\r\n", "first.PAN");
  int code = run.StopCode([&] { ImportPanelIds(*run, run.In("missing.PAN")); });
  EXPECT_EQ(code, ExitErrorStop);
  EXPECT_EQ(run.Console, "\nline 12: file " + run.In("missing.PAN") + " not found\n\n");
  EXPECT_EQ(Dump((*run).HelpRes.PanelIdList), "");
}

// Every .EX of a help document reads a file anew: the entries of the file read before are gone.
TEST(ImportPanelIds, EveryReadReplacesTheList) {
  ImportRun run;
  EXPECT_EQ(run.Import("#define A\t    3\r\n#define Shared\t    4\r\n", "a.PAN"), "[A]3 [Shared]4");
  EXPECT_EQ(run.Import("  Shared = 9;\r\n  C = 1;\r\n", "c.PAN"), "[Shared]9 [C]1");
  const HelpResState& h = (*run).HelpRes;
  EXPECT_EQ(FindPanelId(h, "A"), nullptr);
  ASSERT_NE(FindPanelId(h, "Shared"), nullptr);
  EXPECT_EQ(FindPanelId(h, "Shared")->Number, 9);
  EXPECT_EQ(run.Import("/* no panels */\r\n", "none.PAN"), "");
  EXPECT_EQ(FindPanelId(h, "C"), nullptr);
}

TEST(FindPanelId, FirstExactMatch) {
  HelpResState h;
  h.PanelIdList = {{1, "Setup"}, {2, "SetupPanel"}, {3, "Setup"}, {4, "setup"}, {5, ""}};
  const std::pair<const char*, int> cases[] = {
      // name searched, number found (-1: none)
      {"Setup", 1},   {"setup", 4},   {"SETUP", -1}, {"SetupPanel", 2},
      {"SetupP", -1}, {"Setup ", -1}, {"", 5},       {"Other", -1},
  };
  for (const auto& [name, want] : cases) {
    const PanelIdEntry* e = FindPanelId(h, name);
    EXPECT_EQ(e ? e->Number : -1, want) << "\"" << name << "\"";
  }
  EXPECT_EQ(FindPanelId(HelpResState{}, "Setup"), nullptr);
}

// ---------------------------------------------------------------------------
// .EX sections use the list: each .ID inside chooses the panel of the keywords that follow.

TEST(ExternalSections, LinksLeadToTheImportedPanels) {
  RunFixture run;
  TempDir dir;
  const std::string a = (dir.Path / "a.inf").string();
  const std::string c = (dir.Path / "c.inf").string();
  WriteBytes(dir.Path / "a.h",
             "/*****Panel ID's created by Quorlix*****/\r\n\r\n"
             "#define Setup\t    2\r\n#define Big\t    65537\r\n");
  WriteBytes(dir.Path / "c.h", "  Setup = 9;\r\n");  // the Pascal form, also under *.h
  (*run).Config.Settings.PanelIdFileName = "*.h";
  std::string source = ".1\nOne\nsetup install big other\n";
  source += ".EX " + a + "\n.ID Setup\n.IN setup\n.ID Big\n.IN big\n";
  source += ".EX " + c + "\n.ID Setup\n.IN install\n.ID Big\n.IN other\n.EX\n";
  std::string ipf = run.Convert(source);
  EXPECT_EQ(run.Code, -1) << run.Console;
  auto link = [](int panel, const std::string& database, const std::string& word) {
    return ":link reftype=hd refid=h" + std::to_string(panel) + " database='" + database + "'." +
           word + ":elink.";
  };
  // Big of a.inf wraps to panel 1. c.inf has no Big: the .ID is reported and "other" keeps the
  // panel chosen before it in that section.
  EXPECT_NE(ipf.find("\r\n" + link(2, a, "setup") + " " + link(9, c, "install") + " " +
                     link(1, a, "big") + " " + link(9, c, "other") + "\r\n"),
            std::string::npos)
      << ipf;
  EXPECT_NE(run.Console.find(".\nline 13: Panel ID \"Big\" not found\n\n"), std::string::npos)
      << run.Console;
  EXPECT_EQ(run.Console.find("line ", run.Console.find("line 13") + 1), std::string::npos)
      << run.Console;
  // .ID inside the sections writes no panel ID file of this document, nor index entries here.
  EXPECT_FALSE((*run).HelpRes.PanelIdFileOpen);
  EXPECT_EQ(ipf.find(":i1"), std::string::npos) << ipf;
}

// ---------------------------------------------------------------------------
// The round trip: document a writes its panel ID file with the real program, document b links
// into it through an .EX section, in a second run in the same folder.

std::string Ini(bool pascal, const std::string& pattern) {
  std::vector<std::string> lines = CompleteIniLines();
  if (pascal) lines = WithIniLine(lines, "language", "language = english pascal");
  return IniFile(WithIniLine(lines, "Panel ID", "Panel ID filename = " + pattern));
}

struct RoundTripCase {
  const char* Name;
  bool Pascal;
  const char* Pattern;      // Panel ID filename of both ini files
  const char* SourceA;      // as given on the command line
  const char* IpfA;         // the IPF file of document a
  const char* Database;     // the .EX argument in document b
  const char* PanelIdFile;  // the name under which a's file is written
  const char* FileBytes;
};

const RoundTripCase kRoundTrips[] = {
    {"C form", false, "*.h", "a.txt", "a.IPF", "a.inf", "a.h",
     "/*****Panel ID's created by Quorlix*****/\r\n\r\n"
     "#define SetupPanel\t    2\r\n#define OptionsPanel\t    5\r\n"},
    {"Pascal form", true, "*.inc", "a.txt", "a.IPF", "a.inf", "a.inc",
     "{     Panel ID's created by Quorlix     }\r\n\r\nconst\r\n"
     "  SetupPanel = 2;\r\n  OptionsPanel = 5;\r\n"},
    // Generated names follow the source name as it was found; b names the document as it is
    // spelt.
    {"names in capitals", false, "*.h", "Guide.TXT", "Guide.IPF", "Guide.INF", "Guide.h",
     "/*****Panel ID's created by Quorlix*****/\r\n\r\n"
     "#define SetupPanel\t    2\r\n#define OptionsPanel\t    5\r\n"},
};

TEST(RoundTrip, SecondDocumentLinksIntoTheFirst) {
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const std::string sourceA = c.SourceA;
    const std::string iniA = sourceA.substr(0, sourceA.find('.')) + ".ini";
    WriteBytes(dir.Path / iniA, Ini(c.Pascal, c.Pattern));
    WriteBytes(dir.Path / c.SourceA, Crlf(".1\nIntro\nIntro text.\n"
                                          ".1\nSetup\nSetup text.\n.ID SetupPanel\n"
                                          ".1\nTools\nTools text.\n"
                                          ".1\nFiles\nFiles text.\n"
                                          ".1\nOptions\nOptions text.\n.ID OptionsPanel\n"));
    ProcessResult first = RunQuorlix(dir.Path, {c.SourceA, iniA});
    ASSERT_EQ(first.ExitCode, 0) << first.Stdout << first.Stderr;
    EXPECT_NE(
        first.Stdout.find(std::string("Writing Panel ID's in file ") + c.PanelIdFile + " ...\n"),
        std::string::npos)
        << first.Stdout;
    std::string file = ReadBytes(dir.Path / c.PanelIdFile);
    EXPECT_EQ(file, c.FileBytes) << FirstDifference(c.FileBytes, file);
    // The panels that the names stand for carry the identifiers that the links name.
    std::string ipfA = ReadBytes(dir.Path / c.IpfA);
    EXPECT_NE(ipfA.find("\r\n:h1 res=2 global id=h2.Setup\r\n"), std::string::npos) << ipfA;
    EXPECT_NE(ipfA.find("\r\n:h1 res=5 global id=h5.Options\r\n"), std::string::npos) << ipfA;

    WriteBytes(dir.Path / "b.ini", Ini(c.Pascal, c.Pattern));
    std::string sourceB = ".1\nOverview\nSee setup first.\nThen read about options.\n";
    sourceB += ".EX " + std::string(c.Database) + "\n.ID SetupPanel\n.IN setup\n";
    sourceB += ".ID OptionsPanel\n.IN options\n.EX\n";
    WriteBytes(dir.Path / "b.txt", Crlf(sourceB));
    ProcessResult second = RunQuorlix(dir.Path, {"b.txt", "b.ini"});
    ASSERT_EQ(second.ExitCode, 0) << second.Stdout << second.Stderr;
    EXPECT_EQ(second.Stdout.find("line "), std::string::npos) << second.Stdout;
    const std::string db = c.Database;
    std::string want = ":userdoc.\r\n:docprof toc=123456.\r\n\r\n:h1 res=1.Overview\r\n\r\n.br\r\n";
    want += "See :link reftype=hd refid=h2 database='" + db + "'.setup:elink. first&per.\r\n";
    want += ".br\r\nThen read about :link reftype=hd refid=h5 database='" + db + "'.options:elink.";
    want += "&per.\r\n.br\r\n:euserdoc.\r\n";
    std::string ipfB = ReadBytes(dir.Path / "b.IPF");
    EXPECT_EQ(ipfB, want) << FirstDifference(want, ipfB);
    // The .ID commands of b's .EX section name a's panels: b has no panel ID file of its own.
    EXPECT_FALSE(fs::exists(dir.Path / (std::string("b.") + (c.Pattern + 2))));
  }
}

}  // namespace
