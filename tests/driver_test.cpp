// The driver and the diagnostics: derived file names, the message table, the
// rate limit of warnings, and whole runs of the real program with their exit codes.
#include "driver/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/code_page.h"
#include "diagnostics/messages.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"
#include "base/file_names.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The cut falls at the first dot after the last separator, so "my.doc.txt" loses both endings and
// becomes "my.IPF", while the dot in the folder of "v1.2/doc" is left alone. A backslash separates
// components as well as a slash. An empty extension still leaves the dot.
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
  // Walks the enumerators by number, so Msg::Count has to stay the last one and the values have to
  // run from 0 without gaps.
  for (int i = 0; i < static_cast<int>(Msg::Count); ++i) {
    BilingualMessage m = MessageTexts(static_cast<Msg>(i));
    for (std::string_view text : {m.German, m.English}) {
      std::string cp850 = Utf8ToCp850(text);
      EXPECT_EQ(Cp850ToUtf8(cp850), text) << "message " << i;
      // A question mark may appear in the converted text only when the message has one itself; a
      // letter replaced by '?' would fail here as well as in the round trip.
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
    // Only the shown lines add text, so a report that should have been dropped makes the console
    // longer than expected. Warnings and errors have the same wording, which lets one pattern
    // serve both kinds.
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
  // The same line is reported again at distance 0 from the silent note, and it appears: the window
  // that drops warnings does not hold back notes.
  ReportSourceError(*f, Msg::UnknownDotCommand, Note, {"XY"});
  EXPECT_EQ(f.Console, "\nline 7: unknown dot command .XY\n");
}

TEST(ReportSourceError, ContinuationIsIndentedByLanguage) {
  RunFixture f;
  ReportSourceError(*f, Msg::PerhapsNotSeparated, Continuation);
  f.Run->Config.Settings.Language = Language::German;
  ReportSourceError(*f, Msg::PerhapsNotSeparated, Continuation);
  // A continuation has neither a line end before it nor a line number; the indent is 9 blanks in
  // English and 10 in German. The German literal is split after \x9A because the following "b" is
  // a hex digit and would be read as part of the escape.
  EXPECT_EQ(f.Console,
            "         perhaps last heading not seperated from running text\n"
            "          evtl. keine Trennung zw. \x9A"
            "berschrift und Flie\xE1text\n");
}

TEST(FatalStop, ErrorStopEndsAtOnceUnlessAskedToWait) {
  RunFixture f;
  EXPECT_EQ(f.StopCode([&] { FatalStop(*f); }), ExitErrorStop);
  EXPECT_EQ(f.Console, "\n");
  RunFixture w;
  w.Run->Driver.WaitAtErrorStop = true;  // --wait, /w
  EXPECT_EQ(w.StopCode([&] { FatalStop(*w); }), ExitErrorStop);
  EXPECT_EQ(w.Console, "\npress any key\n");
  RunFixture g;
  g.Run->Driver.NormalEnd = true;
  EXPECT_EQ(g.StopCode([&] { FatalStop(*g); }), ExitNormal);
  EXPECT_EQ(g.Console, "");
}

// Whole runs of the program in a folder of their own.
struct ProgramRun : ::testing::Test {
  // GoogleTest builds a new fixture object for each test, so no run sees the files of another.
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
  EXPECT_EQ(r.Stdout, "Quorlix 2.00\nini file not found.\n\n");
  EXPECT_FALSE(fs::exists(Dir.Path / "doc.IPF"));
}

TEST_F(ProgramRun, IpfFileThatCannotBeCreatedExitsTwo) {
  Write("doc.txt", "Hello.\n");
  Write("doc.INI", Ini());
  // A folder that already has the output name blocks the IPF file although the surrounding folder
  // is writable.
  fs::create_directory(Dir.Path / "doc.IPF");
  ProcessResult r = RunQuorlix(Dir.Path, {"doc.txt"});
  EXPECT_EQ(r.ExitCode, 2) << r.Stdout;
  // Compares only the beginning of the message, because the reason after the colon comes from the
  // system.
  EXPECT_EQ(r.Stderr.rfind("quorlix: cannot write doc.IPF: ", 0), 0u) << r.Stderr;
  EXPECT_EQ(r.Stdout.find("press any key"), std::string::npos);
}

TEST_F(ProgramRun, UnwritableFolderExitsTwo) {
  Write("doc.txt", "Hello.\n");
  Write("doc.INI", Ini());
  fs::permissions(Dir.Path, fs::perms::owner_read | fs::perms::owner_exec);
  ProcessResult r = RunQuorlix(Dir.Path, {"doc.txt"});
  // The permissions come back before any check or skip, since the temporary folder cannot be
  // emptied without write access.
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
  // The comparison adds 1 for each regular file; the three allowed are the source, the ini file
  // and the older IPF file.
  for (const auto& e : fs::directory_iterator(Dir.Path)) files += e.is_regular_file();
  EXPECT_EQ(files, 3u) << "a temporary file was left behind";
}

// The names derived from the source take the spelling under which it was found: as given, or
// lower-cased where only that name exists.
TEST_F(ProgramRun, DerivedNamesTakeTheSpellingTheSourceWasFoundUnder) {
  struct Case {
    std::vector<std::string> Files;  // the source and its ini file
    std::string Given;
    std::string Ipf;
    std::string Line;  // the console line with the two names
  };
  const Case cases[] = {
      {{"Book.TXT", "Book.INI"}, "Book.TXT", "Book.IPF", "Book.TXT --> Book.IPF"},
      {{"test.txt", "test.INI"}, "TEST.TXT", "test.IPF", "test.txt --> test.IPF"},
      {{"Docs/Guide.txt", "Docs/Guide.INI"},
       "Docs/Guide.txt",
       "Docs/Guide.IPF",
       "Docs/Guide.txt --> Docs/Guide.IPF"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir.Path / "Docs");
    WriteBytes(dir.Path / c.Files[0], Crlf(".1\nHello\nText.\n"));
    WriteBytes(dir.Path / c.Files[1], Crlf(Ini()));
    ProcessResult r = RunQuorlix(dir.Path, {c.Given});
    EXPECT_EQ(r.ExitCode, 0) << r.Stdout << r.Stderr;
    EXPECT_TRUE(fs::exists(dir.Path / c.Ipf)) << c.Given;
    EXPECT_NE(r.Stdout.find("\n" + c.Line + "\n"), std::string::npos) << r.Stdout;
  }
}

// The arguments of a run as a command line would show them, for the messages of a test.
std::string Spelled(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += a + " ";
  return line;
}

// The options beside the classic arguments: what each prints and exits with.
TEST_F(ProgramRun, OptionsThatAnswerOrRefuse) {
  const std::string banner = "Quorlix 2.00\n";
  const std::string usage =
      "Usage: quorlix [options] source [inifile]  (quorlix --help for more)\n";
  const std::string help = std::string(MessageTexts(Msg::HelpText).English) + "\n";
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    std::string Stdout;
    std::string Stderr = "";
  };
  const Case cases[] = {
      {{"--help"}, 0, help},
      {{"-h", "doc.txt"}, 0, help},
      {{"--HELP"}, 0, help},
      {{"--version"}, 0, banner},
      {{"--bogus", "doc.txt"}, 1, banner + "unknown option --bogus\n" + usage + "\n"},
      {{"--encoding=latin1", "doc.txt"},
       1,
       banner + "unknown option --encoding=latin1\n" + usage + "\n"},
      {{"doc.txt", "-D"}, 1, banner + "unknown option -D\n" + usage + "\n"},
      {{},
       1,
       banner +
           "No filename entered\n"
           "Please read the documentation ENGLISH\\QUORLIX.INF or GERMAN\\QUORLIX.INF !\n" +
           usage + "\n"},
      {{"nosuch.txt"},
       1,
       banner + "Source file not found or open.\n\n",
       "quorlix: nosuch.txt: No such file or directory\n"},
  };
  Write("doc.txt", ".1\nHello\nText.\n");
  Write("doc.INI", Ini());
  for (const Case& c : cases) {
    const std::string args = Spelled(c.Args);
    ProcessResult r = RunQuorlix(Dir.Path, c.Args);
    EXPECT_EQ(r.ExitCode, c.Exit) << args << "\n" << r.Stdout;
    EXPECT_EQ(r.Stdout, c.Stdout) << args << "\n" << FirstDifference(c.Stdout, r.Stdout);
    EXPECT_EQ(r.Stderr, c.Stderr) << args;
  }
}

// The options that change a conversion: condition names, quiet notes, the exit code of a source
// with problems, and reports in the form editors read.
TEST_F(ProgramRun, OptionsThatChangeTheRun) {
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    std::vector<std::string> StdoutHas;
    std::vector<std::string> StdoutLacks;
    std::string Stderr = "";
  };
  const std::string note = "\nline 7: unknown dot command .ZZ\n";
  const std::string error = "\nline 4: Footnote begin marker missing\n";
  const Case cases[] = {
      // (Dot commands run in a left-out section too, so .ZZ is noted either way.)
      {{"doc.txt"}, 0, {error, note, "definition \"extra\" skipped"}, {}},
      {{"doc.txt", "-D", "Extra"}, 0, {note, "definition \"extra\" detected"}, {}},
      {{"doc.txt", "--define=EXTRA", "-q"}, 0, {"definition \"extra\" detected"}, {note}},
      {{"-Dextra", "/Q", "doc.txt"}, 0, {"definition \"extra\" detected"}, {note}},
      // --strict: the files and the console as usual, then exit 1 for the error.
      {{"doc.txt", "--strict"}, 1, {error, "successful creation of IPF file"}, {}},
      {{"--strict", "#extra", "good.txt", "doc.INI"}, 0, {note}, {}},  // a note is no problem
      {{"doc.txt", "--messages=gnu", "-D", "extra"},
       0,
       {"successful creation of IPF file"},
       {error, note},
       "doc.txt:4: error: Footnote begin marker missing\n"
       "doc.txt:7: note: unknown dot command .ZZ\n"},
  };
  Write("doc.txt", ".FU <>\n.1\nHello\nStray> here.\n.IF extra\n.ZZ\n.EN\n");
  Write("good.txt", ".1\nHello\nText.\n\n\n.ZZ\n");
  Write("doc.INI", Ini());
  for (const Case& c : cases) {
    const std::string args = Spelled(c.Args);
    ProcessResult r = RunQuorlix(Dir.Path, c.Args);
    EXPECT_EQ(r.ExitCode, c.Exit) << args << "\n" << r.Stdout;
    for (const std::string& part : c.StdoutHas)
      EXPECT_NE(r.Stdout.find(part), std::string::npos) << args << " lacks " << part << r.Stdout;
    for (const std::string& part : c.StdoutLacks)
      EXPECT_EQ(r.Stdout.find(part), std::string::npos) << args << " has " << part << r.Stdout;
    EXPECT_EQ(r.Stderr, c.Stderr) << args;
  }
}

// With --wait the error stop asks for a key, and standard input at its end ends the wait.
TEST_F(ProgramRun, WaitAsksForAKey) {
  ProcessResult r = RunQuorlix(Dir.Path, {"--wait", "nosuch.txt"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stdout, "Quorlix 2.00\nSource file not found or open.\n\npress any key\n");
}

// A build or a script that feeds nothing to standard input must not hang at an error stop.
TEST_F(ProgramRun, ErrorStopDoesNotReadAnIdlePipe) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::atomic<bool> released{false};
  // The writing end stays open, as with "sleep 30 | quorlix": if the program read its input, only
  // this guard would end the wait.
  std::thread guard([&] {
    for (int i = 0; i < 300 && !released; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!released.exchange(true)) ::close(pipeEnds[1]);
  });
  ProcessResult r = RunQuorlixWithInput(Dir.Path, {"nosuch.txt"}, pipeEnds[0]);
  bool endedByItself = !released.exchange(true);
  if (endedByItself) ::close(pipeEnds[1]);
  guard.join();
  ::close(pipeEnds[0]);
  EXPECT_TRUE(endedByItself) << "the error stop waited for input";
  EXPECT_EQ(r.ExitCode, 1);
}

}  // namespace
