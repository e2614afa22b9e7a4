// The driver and the diagnostics: derived file names, the message table, the
// rate limit of warnings, and whole runs of the real program with their exit codes.
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/code_page.h"
#include "driver/messages.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

TEST(ChangeExtension, ReplacesFromTheFirstDotOfTheLastComponent) {
  struct {
    std::string Name, Extension, Result;
  } cases[] = {
      {"doc.txt", "IPF", "doc.IPF"},
      {"doc", "INI", "doc.INI"},
      {"my.doc.txt", "IPF", "my.IPF"},
      {"./doc.txt", "IPF", "./doc.IPF"},
      {"v1.2/doc", "IPF", "v1.2/doc.IPF"},
      {"a\\b.c\\d.txt", "PAN", "a\\b.c\\d.PAN"},
      {"doc.txt", "", "doc."},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeExtension(c.Name, c.Extension), c.Result);
}

TEST(MessageTable, EveryGermanTextHasItsLettersInCodePage850) {
  for (int i = 0; i < static_cast<int>(Msg::Count); ++i) {
    BilingualMessage m = MessageTexts(static_cast<Msg>(i));
    for (std::string_view text : {m.German, m.English}) {
      std::string cp850 = Utf8ToCp850(text);
      EXPECT_EQ(Cp850ToUtf8(cp850), text) << "message " << i;
      EXPECT_EQ(cp850.find('?') == std::string::npos, text.find('?') == std::string_view::npos);
    }
  }
}

struct RateCase {
  const char* Name;
  std::vector<std::pair<int, ReportKind>> Reports;  // (line, kind)
  std::vector<int> Shown;                           // the lines that reach the console
};

const RateCase kRateCases[] = {
    {"warning 5 lines after a report is dropped", {{5, Error}, {10, Warning}}, {5}},
    {"warning 6 lines after is shown", {{5, Error}, {11, Warning}}, {5, 11}},
    {"a dropped warning moves the window", {{1, Warning}, {6, Warning}, {11, Warning}}, {1}},
    {"the first warning of a pass is shown", {{1, Warning}}, {1}},
    {"errors are never dropped", {{3, Error}, {4, Error}}, {3, 4}},
};

TEST(ReportSourceError, WarningsAreRateLimited) {
  for (const RateCase& c : kRateCases) {
    RunFixture f;
    f.Run->Driver.LastReportedLine = -100;
    std::string expected;
    for (auto [line, kind] : c.Reports) {
      f.Run->Source.LineNumber = line;
      ReportSourceError(*f, Msg::HeadingMissing, kind);
    }
    for (int line : c.Shown)
      expected +=
          "\nline " + std::to_string(line) + ": heading missing after heading dot command\n";
    EXPECT_EQ(f.Console, expected) << c.Name;
  }
}

TEST(ReportSourceError, NotesAreSilencedByQuietModeButMoveTheWindow) {
  RunFixture f;
  f.Run->Driver.QuietMode = true;
  f.Run->Source.LineNumber = 7;
  ReportSourceError(*f, Msg::UnknownDotCommand, Note, {"XY"});
  EXPECT_EQ(f.Console, "");
  EXPECT_EQ(f.Run->Driver.LastReportedLine, 7);
  f.Run->Driver.QuietMode = false;
  ReportSourceError(*f, Msg::UnknownDotCommand, Note, {"XY"});
  EXPECT_EQ(f.Console, "\nline 7: unknown dot command .XY\n");
}

TEST(ReportSourceError, ContinuationIsIndentedByLanguage) {
  RunFixture f;
  ReportSourceError(*f, Msg::PerhapsNotSeparated, Continuation);
  f.Run->Config.Settings.Language = Language::German;
  ReportSourceError(*f, Msg::PerhapsNotSeparated, Continuation);
  EXPECT_EQ(f.Console,
            "         perhaps last heading not seperated from running text\n"
            "          evtl. keine Trennung zw. \x9A"
            "berschrift und Flie\xE1text\n");
}

TEST(FatalStop, ErrorStopAsksForAKeyAndNormalEndDoesNot) {
  RunFixture f;
  EXPECT_EQ(f.StopCode([&] { FatalStop(*f); }), ExitErrorStop);
  EXPECT_EQ(f.Console, "\npress any key\n");
  RunFixture g;
  g.Run->Driver.NormalEnd = true;
  EXPECT_EQ(g.StopCode([&] { FatalStop(*g); }), ExitNormal);
  EXPECT_EQ(g.Console, "");
}

// Whole runs of the program in a folder of their own.
struct ProgramRun : ::testing::Test {
  TempDir Dir;
  void Write(const std::string& name, const std::string& text) {
    WriteBytes(Dir.Path / name, Crlf(text));
  }
  static std::string Ini() {
    return "settings\nlanguage = english\nsource format = hard\nlist chars = -\n"
           "index char = ^\nmore links = panel\ntoggle = @~|{}[]\nending = s\n"
           "link to sub = Subtopics:\nlink to next = Next:\nHelp Subtable Start ID = 100\n"
           "helptable filename = *.RC\nPanel ID filename = *.PAN\nletter = \n";
  }
};

TEST_F(ProgramRun, NormalEndExitsZero) {
  Write("doc.txt", ".1\nHello\nText.\n");
  Write("doc.INI", Ini());
  ProcessResult r = RunQuorlix(Dir.Path, {"DOC.TXT"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_TRUE(fs::exists(Dir.Path / "doc.IPF"));
  EXPECT_EQ(r.Stdout,
            "Quorlix 2.00\nReading ini file\ndoc.txt --> doc.IPF\nReading source file...\n"
            "Indexing headings\n.\nIndexing links\n.\nWriting IPF file\n.\n"
            "successful creation of IPF file\n");
}

TEST_F(ProgramRun, ErrorStopExitsOneAndLeavesNoFile) {
  Write("doc.txt", "Hello.\n");
  ProcessResult r = RunQuorlix(Dir.Path, {"doc.txt"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stdout, "Quorlix 2.00\nini file not found.\n\npress any key\n");
  EXPECT_FALSE(fs::exists(Dir.Path / "doc.IPF"));
}

TEST_F(ProgramRun, IpfFileThatCannotBeCreatedExitsTwo) {
  Write("doc.txt", "Hello.\n");
  Write("doc.INI", Ini());
  fs::create_directory(Dir.Path / "doc.IPF");
  ProcessResult r = RunQuorlix(Dir.Path, {"doc.txt"});
  EXPECT_EQ(r.ExitCode, 2) << r.Stdout;
  EXPECT_EQ(r.Stderr.rfind("quorlix: cannot write doc.IPF: ", 0), 0u) << r.Stderr;
  EXPECT_EQ(r.Stdout.find("press any key"), std::string::npos);
}

TEST_F(ProgramRun, UnwritableFolderExitsTwo) {
  Write("doc.txt", "Hello.\n");
  Write("doc.INI", Ini());
  fs::permissions(Dir.Path, fs::perms::owner_read | fs::perms::owner_exec);
  ProcessResult r = RunQuorlix(Dir.Path, {"doc.txt"});
  fs::permissions(Dir.Path, fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_EQ(r.Stderr, "quorlix: cannot create doc.IPF: Permission denied\n");
}

TEST_F(ProgramRun, ErrorStopKeepsAnOlderIpfFile) {
  // A dot line of 300 characters stops the conversion pass half way.
  Write("doc.txt", "Text.\n." + std::string(300, 'x') + "\n");
  Write("doc.INI", Ini());
  WriteBytes(Dir.Path / "doc.IPF", "older file");
  ProcessResult r = RunQuorlix(Dir.Path, {"doc.txt"});
  EXPECT_EQ(r.ExitCode, 1) << r.Stdout;
  EXPECT_EQ(ReadBytes(Dir.Path / "doc.IPF"), "older file");
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(Dir.Path)) files += e.is_regular_file();
  EXPECT_EQ(files, 3u) << "a temporary file was left behind";
}

TEST_F(ProgramRun, InputFoundUnderTheGivenSpellingOutputUnderTheLowerCaseName) {
  Write("Book.TXT", "Hello.\n");
  Write("Book.INI", Ini());
  ProcessResult r = RunQuorlix(Dir.Path, {"Book.TXT"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_TRUE(fs::exists(Dir.Path / "book.IPF"));
}

TEST_F(ProgramRun, FoldersKeepTheirGivenSpelling) {
  fs::create_directory(Dir.Path / "Docs");
  Write("Docs/Guide.txt", "Hello.\n");
  Write("Docs/Guide.INI", Ini());
  ProcessResult r = RunQuorlix(Dir.Path, {"Docs/Guide.txt"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout << r.Stderr;
  EXPECT_TRUE(fs::exists(Dir.Path / "Docs" / "guide.IPF"));
}

}  // namespace
