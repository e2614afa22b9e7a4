// The books and help tables Quorlix writes, put through the compilers that build them: a book
// that converts with no source report must compile with no message from the IPF compiler (the
// example book and every golden case that converts so), and every help table in C form must
// compile inside a small resource script. The IPF compiler is the command in IPFC, else wipfc on
// PATH; the resource compiler the command in RC, else wrc on PATH. Without one that runs, its
// tests skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

const fs::path kExamples = fs::path(QUORLIX_SOURCE_DIR) / "examples";
const fs::path kGolden = QUORLIX_GOLDEN_DIR;
// The compilers have faults of their own: an open :lines. block at the end makes the IPF
// compiler loop forever. A compile that takes longer than this fails.
constexpr auto kCompileTimeout = std::chrono::seconds(20);
// The files of a golden case folder that describe the case; the rest are its inputs.
const std::set<std::string> kCaseFiles = {"args",        "NOTE",       "expected",
                                          "console.txt", "stderr.txt", "exit_code"};
// Per message, the places shown in a failure; the count says how many there are.
constexpr size_t kPlacesShown = 3;

// The golden cases whose IPF their author writes verbatim, with the reason: what the compiler
// says of them is the author's text, not the converter's.
const std::map<std::string, std::string> kVerbatimCases = {
    {"dot-verbatim-lines",
     "its verbatim lines write a :hp2. that is never closed and the control word .:abc"},
};

// "1 message", "3 messages".
std::string Counted(size_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool HasExtension(const fs::path& file, const char* upperExtension) {
  return Upper(file.extension().string()) == upperExtension;
}

std::string Trimmed(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// A line of a written file as a failure shows it: bytes outside ASCII as \xNN, cut short.
std::string Shown(const std::string& line) {
  std::string r;
  for (unsigned char c : line) {
    if (r.size() >= 100) return r + "...";
    if (c >= 32 && c < 127) {
      r += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    }
  }
  return r;
}

// What one run of a compiler did.
struct CommandResult {
  int StartError = 0;  // errno when the program could not be started
  bool TimedOut = false;
  int Signal = 0;  // the signal that ended it, 0 when it exited
  int ExitCode = -1;
  std::string Output;  // standard output and standard error, in the order written
};

// Runs `args` (the program looked up on PATH when it names no folder) in `dir`, with the test's
// environment and no input, in a process group of its own so that a script's children end with
// it at the time limit.
CommandResult RunCommand(const fs::path& dir, std::vector<std::string> args) {
  CommandResult result;
  fs::path out = dir / ".compiler-output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  result.StartError = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result.StartError == 0) {
    auto deadline = std::chrono::steady_clock::now() + kCompileTimeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        result.TimedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  }
  result.Output = ReadBytes(out);
  fs::remove(out);
  return result;
}

// The output lines of a run that are not blank and not part of the compiler's banner.
std::vector<std::string> Messages(const CommandResult& run, const std::set<std::string>& banner) {
  std::vector<std::string> messages;
  for (const std::string& line : TextLines(run.Output)) {
    std::string text = Trimmed(line);
    if (!text.empty() && !banner.count(text)) messages.push_back(text);
  }
  return messages;
}

// A compiler as the tests found it: the command, or why there is none that runs.
struct Compiler {
  std::string Command;
  std::string Missing;           // not empty: the tests skip with this line
  std::set<std::string> Banner;  // what it prints for input it has nothing to say about
};

// The program named in the environment variable (a path, or a name looked up on PATH), else
// `fallback` on PATH.
std::optional<std::string> CompilerCommand(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value != '\0') {
    std::string command = value;
    // The compilers run in copies of the cases: a relative path is taken from the folder the
    // test program runs in (the build folder under ctest; the Makefile passes it made absolute).
    if (command.find('/') != std::string::npos) command = fs::absolute(command).string();
    return command;
  }
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    fs::path candidate = fs::path(folders.substr(start, end - start)) / fallback;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return std::nullopt;
}

std::string Describe(const CommandResult& run) {
  if (run.StartError != 0)
    return std::string("cannot be started: ") + std::strerror(run.StartError);
  if (run.TimedOut) return "did not end within " + std::to_string(kCompileTimeout.count()) + " s";
  if (run.Signal != 0) return "crashed (signal " + std::to_string(run.Signal) + ")";
  return "exited with code " + std::to_string(run.ExitCode);
}

// Tries the compiler on a small input that it must take without a word, in a folder of its own:
// whatever it prints then is its banner. One that cannot be started, or does not build its output
// from that input (a program for another machine, a compiler without its support files), is
// taken as missing.
Compiler ProbeCompiler(const char* variable, const char* fallback, const std::string& inputName,
                       const std::string& input, const std::vector<std::string>& args,
                       const char* upperOutputExtension) {
  Compiler compiler;
  std::optional<std::string> command = CompilerCommand(variable, fallback);
  std::string setIt =
      std::string("set ") + variable + " to the compiler, or put " + fallback + " on PATH";
  if (!command) {
    compiler.Missing = std::string("no compiler: ") + setIt;
    return compiler;
  }
  TempDir dir;
  WriteBytes(dir.Path / inputName, input);
  std::vector<std::string> argv{*command};
  argv.insert(argv.end(), args.begin(), args.end());
  CommandResult run = RunCommand(dir.Path, argv);
  bool built = false;
  for (const auto& entry : fs::directory_iterator(dir.Path))
    if (HasExtension(entry.path(), upperOutputExtension)) built = true;
  if (run.StartError != 0 || run.TimedOut || run.Signal != 0 || run.ExitCode != 0 || !built) {
    std::string said = Trimmed(TextLines(run.Output).empty() ? "" : TextLines(run.Output).back());
    compiler.Missing = *command + " does not run here (" + Describe(run) +
                       (said.empty() ? "" : ", last line: " + said) + "): " + setIt;
    return compiler;
  }
  compiler.Command = *command;
  for (const std::string& line : Messages(run, {})) compiler.Banner.insert(line);
  return compiler;
}

Compiler IpfCompiler() {
  return ProbeCompiler("IPFC", "wipfc", "probe.IPF",
                       Crlf(":userdoc.\n:title.Probe\n:h1 res=1.Probe\n:p.A panel.\n:euserdoc.\n"),
                       {"-q", "-i", "probe.IPF"}, ".INF");
}

Compiler ResourceCompiler() {
  return ProbeCompiler("RC", "wrc", "probe.rc",
                       "#define HELP_TABLE 1000\n#define WIN_MAIN 1\n"
                       "HELPTABLE HELP_TABLE {\n  HELPITEM WIN_MAIN, 1001, 1\n}\n"
                       "HELPSUBTABLE 1001 {\n}\n",
                       {"-q", "-r", "-bt=os2", "probe.rc", "-fo=probe.res"}, ".RES");
}

// One compiler message split into what it says and where: "<doc.IPF:12:3> Warning 105: ..." of
// the IPF compiler, "/tmp/.../doc.RC(18): Error! E048: ..." of the resource compiler. `Line` is
// 0 for a message that names no line, `Column` 0 for one that names no column.
struct Message {
  std::string Text;
  std::string File;
  int Line = 0;
  int Column = 0;
};

Message ParseMessage(const std::string& line) {
  Message m;
  m.Text = line;
  if (line.size() > 2 && line[0] == '<') {
    size_t close = line.find("> ");
    size_t colon = line.find(':');
    if (close != std::string::npos && colon < close) {
      m.File = line.substr(1, colon - 1);
      m.Line = std::atoi(line.c_str() + colon + 1);
      size_t second = line.find(':', colon + 1);
      if (second < close) m.Column = std::atoi(line.c_str() + second + 1);
      m.Text = line.substr(close + 2);
    }
    return m;
  }
  size_t close = line.find("): ");
  size_t open = close == std::string::npos ? close : line.rfind('(', close);
  if (open != std::string::npos && open > 0) {
    m.File = fs::path(line.substr(0, open)).filename().string();
    m.Line = std::atoi(line.c_str() + open + 1);
    m.Text = line.substr(close + 3);
  }
  return m;
}

// The compiler's messages grouped by what they say, in the order they first came, each with its
// count and its first lines, the text of the file at each beside it. A message that names no file
// in `dir` ("(no current file)" after the end of the input) is taken as one of `input`.
std::string GroupedMessages(const std::vector<std::string>& lines, const fs::path& dir,
                            const std::string& input) {
  struct Group {
    size_t Count = 0;
    std::vector<std::pair<std::string, int>> Lines;  // (file, line) in the order they came
    std::map<std::pair<std::string, int>, size_t> PerLine;
    std::map<std::pair<std::string, int>, int> FirstColumn;
  };
  std::vector<std::string> order;
  std::map<std::string, Group> groups;
  for (const std::string& line : lines) {
    Message m = ParseMessage(line);
    if (m.Line != 0 && (m.File.empty() || !fs::is_regular_file(dir / m.File))) m.File = input;
    if (!groups.count(m.Text)) order.push_back(m.Text);
    Group& g = groups[m.Text];
    ++g.Count;
    if (m.Line == 0) continue;
    std::pair<std::string, int> place{m.File, m.Line};
    if (g.PerLine[place]++ == 0) {
      g.Lines.push_back(place);
      g.FirstColumn[place] = m.Column;
    }
  }
  std::map<std::string, std::vector<std::string>> files;
  std::string r;
  for (const std::string& text : order) {
    Group& g = groups[text];
    r += "  " + text;
    if (g.Count > 1) r += "  (" + Counted(g.Count, "time") + ")";
    r += "\n";
    for (size_t i = 0; i < g.Lines.size() && i < kPlacesShown; ++i) {
      const auto& [file, line] = g.Lines[i];
      r += "      " + file + " line " + std::to_string(line);
      if (int column = g.FirstColumn[g.Lines[i]]; column > 0)
        r += " column " + std::to_string(column);
      if (g.PerLine[g.Lines[i]] > 1) r += ", " + Counted(g.PerLine[g.Lines[i]], "time");
      if (!files.count(file)) {
        fs::path path = dir / file;
        files[file] =
            fs::is_regular_file(path) ? TextLines(ReadBytes(path)) : std::vector<std::string>{};
      }
      const std::vector<std::string>& content = files[file];
      if (static_cast<size_t>(line) <= content.size()) r += ":  " + Shown(content[line - 1]);
      r += "\n";
    }
    if (g.Lines.size() > kPlacesShown)
      r += "      and " + Counted(g.Lines.size() - kPlacesShown, "more line") + "\n";
  }
  return r;
}

// Compiles `input` with `args` in `dir`; empty when the compiler ended well and said nothing,
// else the failure, which names `what` and gives every message, grouped.
std::string CompileFailure(const Compiler& compiler, const fs::path& dir, const std::string& what,
                           const std::string& input, const std::vector<std::string>& args) {
  std::vector<std::string> argv{compiler.Command};
  argv.insert(argv.end(), args.begin(), args.end());
  CommandResult run = RunCommand(dir, argv);
  std::vector<std::string> messages = Messages(run, compiler.Banner);
  bool ended = run.StartError == 0 && !run.TimedOut && run.Signal == 0 && run.ExitCode == 0;
  if (ended && messages.empty()) return "";
  std::string failure = what + ": ";
  if (!ended) {
    failure += "the compiler " + Describe(run);
    if (!messages.empty()) failure += ", after " + Counted(messages.size(), "message");
  } else {
    failure += Counted(messages.size(), "compiler message");
  }
  return failure + "\n" + GroupedMessages(messages, dir, input);
}

// Whether the console holds a source report ("line 12: ..." or "Zeile 12: ...").
std::optional<std::string> FirstReport(const std::string& console) {
  for (const std::string& line : TextLines(console)) {
    for (const char* word : {"line ", "Zeile "}) {
      if (line.rfind(word, 0) != 0) continue;
      size_t i = std::strlen(word);
      size_t digits = i;
      while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
      if (digits > i && line.compare(digits, 2, ": ") == 0) return line;
    }
  }
  return std::nullopt;
}

// A golden case (or the example book) converted in a fresh folder.
struct Converted {
  TempDir Dir;
  ProcessResult Run;
  std::vector<std::string> Written;  // the files the run added to the folder, sorted
};

// Copies the case's inputs (all but the files that describe it) and runs its arguments.
void ConvertCase(const std::string& name, Converted& c) {
  fs::path source = kGolden / name;
  std::set<std::string> inputs;
  for (const auto& entry : fs::directory_iterator(source)) {
    std::string file = entry.path().filename().string();
    if (kCaseFiles.count(file)) continue;
    fs::copy(entry.path(), c.Dir.Path / file, fs::copy_options::recursive);
    inputs.insert(file);
  }
  std::vector<std::string> args;
  if (fs::exists(source / "args")) args = ReadArgs(source / "args");
  c.Run = RunQuorlix(c.Dir.Path, args);
  for (const auto& entry : fs::directory_iterator(c.Dir.Path)) {
    std::string file = entry.path().filename().string();
    if (!inputs.count(file)) c.Written.push_back(file);
  }
  std::sort(c.Written.begin(), c.Written.end());
}

// The example book as `make run` converts it: its source, ini file and pictures in one folder.
void ConvertExample(Converted& c) {
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    std::string file = entry.path().filename().string();
    if (file == "guide.txt" || file == "guide.INI" || HasExtension(entry.path(), ".BMP"))
      fs::copy_file(entry.path(), c.Dir.Path / file);
  }
  c.Run = RunQuorlix(c.Dir.Path, {"guide.txt", "guide.INI"});
  for (const char* file : {"guide.IPF", "guide.RC", "guide.PAN"})
    if (fs::exists(c.Dir.Path / file)) c.Written.push_back(file);
}

// ---- The IPF compiler ----

// The compiler reads every picture an :artwork tag names. A golden case folder holds none: each
// one the IPF file names that the folder lacks gets the example book's note.BMP in its place.
// Returns the names stood in for.
std::vector<std::string> StandInPictures(const fs::path& dir, const std::string& ipf) {
  std::vector<std::string> names;
  for (const std::string& line : TextLines(ReadBytes(dir / ipf))) {
    size_t tag = line.find(":artwork");
    size_t name = tag == std::string::npos ? tag : line.find("name='", tag);
    if (name == std::string::npos) continue;
    size_t close = line.find('\'', name + 6);
    if (close == std::string::npos) continue;
    std::string picture = line.substr(name + 6, close - name - 6);
    if (picture.empty() || picture.find('/') != std::string::npos || fs::exists(dir / picture))
      continue;
    fs::copy_file(kExamples / "note.BMP", dir / picture);
    names.push_back(picture);
  }
  return names;
}

// Compiles every IPF file the conversion wrote, in its folder so that its pictures are found.
void ExpectBooksCompile(const Compiler& compiler, const Converted& c, const std::string& what) {
  int books = 0;
  for (const std::string& file : c.Written) {
    if (!HasExtension(file, ".IPF")) continue;
    ++books;
    std::vector<std::string> standIns = StandInPictures(c.Dir.Path, file);
    std::string failure =
        CompileFailure(compiler, c.Dir.Path, what + ", " + file, file, {"-q", "-i", file});
    if (failure.empty()) continue;
    if (!standIns.empty()) {
      failure += "  (the example book's note.BMP stood in for";
      for (const std::string& picture : standIns) failure += " " + picture;
      failure += ")\n";
    }
    ADD_FAILURE() << failure;
  }
  EXPECT_GT(books, 0) << what << " wrote no IPF file";
}

class CompiledBook : public ::testing::Test {
 protected:
  void SetUp() override {
    Ipfc = IpfCompiler();
    if (!Ipfc.Missing.empty()) GTEST_SKIP() << "IPF compiler: " << Ipfc.Missing;
  }
  Compiler Ipfc;
};

TEST_F(CompiledBook, ExampleBookCompilesWithNoMessage) {
  Converted c;
  ConvertExample(c);
  ASSERT_EQ(c.Run.ExitCode, 0) << c.Run.Stdout << c.Run.Stderr;
  std::optional<std::string> report = FirstReport(c.Run.Stdout);
  ASSERT_FALSE(report) << "the example book has a source report: " << *report;
  ExpectBooksCompile(Ipfc, c, "example book");
}

// The golden cases that, by their recorded exit code and console, convert with exit 0 and no
// source report. A case with no recorded console is checked again when it runs.
std::vector<std::string> QuietCaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    if (!entry.is_directory()) continue;
    fs::path dir = entry.path();
    if (fs::exists(dir / "exit_code") && std::atoi(ReadBytes(dir / "exit_code").c_str()) != 0)
      continue;
    if (fs::exists(dir / "console.txt") && FirstReport(ReadBytes(dir / "console.txt"))) continue;
    if (kVerbatimCases.count(dir.filename().string())) continue;
    names.push_back(dir.filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CompiledGoldenBook : public CompiledBook,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(CompiledGoldenBook, CompilesWithNoMessage) {
  Converted c;
  ConvertCase(GetParam(), c);
  if (c.Run.ExitCode != 0) GTEST_SKIP() << "converts with exit code " << c.Run.ExitCode;
  if (std::optional<std::string> report = FirstReport(c.Run.Stdout))
    GTEST_SKIP() << "converts with a source report: " << *report;
  ExpectBooksCompile(Ipfc, c, "golden case " + GetParam());
}

std::string CaseTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Golden, CompiledGoldenBook, ::testing::ValuesIn(QuietCaseNames()),
                         CaseTestName);

// ---- The resource compiler ----

bool IsHelpTable(const std::string& content) {
  for (const std::string& line : TextLines(content))
    if (Trimmed(line).rfind("HELPTABLE ", 0) == 0) return true;
  return false;
}

// The Pascal form (CONST ... END, BEGIN ... END blocks) is not a resource script; the resource
// compiler takes only the C form.
bool IsPascalForm(const std::string& content) {
  for (const std::string& line : TextLines(content)) {
    std::string word = Trimmed(line);
    if (word == "CONST" || word == "BEGIN") return true;
  }
  return false;
}

bool IsIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The names the file defines with "#define NAME".
void AddDefinedNames(const std::string& content, std::set<std::string>& defined) {
  for (const std::string& line : TextLines(content)) {
    std::string text = Trimmed(line);
    if (text.rfind("#define", 0) != 0) continue;
    text = Trimmed(text.substr(7));
    defined.insert(text.substr(0, text.find_first_of(" \t")));
  }
}

// The resource script a program's build would have around the help table: HELP_TABLE and each
// window and control name of the HELPITEM and HELPSUBITEM lines defined (numbered from 1, all but
// those the included files define themselves), then the panel ID file (C form) and the table.
std::string ResourceScript(const fs::path& dir, const std::string& table,
                           const std::optional<std::string>& panelIds) {
  std::string tableText = ReadBytes(dir / table);
  std::set<std::string> defined;
  AddDefinedNames(tableText, defined);
  if (panelIds) AddDefinedNames(ReadBytes(dir / *panelIds), defined);
  std::vector<std::string> names;
  if (!defined.count("HELP_TABLE")) names.push_back("HELP_TABLE");
  for (const std::string& line : TextLines(tableText)) {
    std::string text = Trimmed(line);
    for (std::string keyword : {"HELPITEM ", "HELPSUBITEM "}) {
      if (text.rfind(keyword, 0) != 0) continue;
      std::string name = Trimmed(text.substr(keyword.size(), text.find(',') - keyword.size()));
      if (IsIdentifier(name) && !defined.count(name)) {
        defined.insert(name);
        names.push_back(name);
      }
    }
  }
  std::string script;
  int number = 0;
  for (const std::string& name : names)
    script +=
        "#define " + name + " " + std::to_string(name == "HELP_TABLE" ? 1000 : ++number) + "\n";
  if (panelIds) script += "#include \"" + *panelIds + "\"\n";
  script += "#include \"" + table + "\"\n";
  return script;
}

// Compiles every help table in C form that the conversion wrote; returns how many there were.
int CompileHelpTables(const Compiler& compiler, const Converted& c, const std::string& what) {
  std::vector<std::string> tables;
  std::optional<std::string> panelIds;
  for (const std::string& file : c.Written) {
    if (HasExtension(file, ".IPF")) continue;
    std::string content = ReadBytes(c.Dir.Path / file);
    if (IsHelpTable(content)) {
      if (!IsPascalForm(content)) tables.push_back(file);
    } else if (content.find("#define") != std::string::npos && !IsPascalForm(content)) {
      panelIds = file;
    }
  }
  for (const std::string& table : tables) {
    WriteBytes(c.Dir.Path / "program.rc", ResourceScript(c.Dir.Path, table, panelIds));
    std::string failure = CompileFailure(compiler, c.Dir.Path, what + ", " + table, "program.rc",
                                         {"-q", "-r", "-bt=os2", "program.rc", "-fo=program.res"});
    if (!failure.empty())
      ADD_FAILURE() << failure << "  in the resource script\n"
                    << ReadBytes(c.Dir.Path / "program.rc");
  }
  return static_cast<int>(tables.size());
}

class CompiledHelpTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Rc = ResourceCompiler();
    if (!Rc.Missing.empty()) GTEST_SKIP() << "resource compiler: " << Rc.Missing;
  }
  Compiler Rc;
};

TEST_F(CompiledHelpTable, ExampleBookTableCompiles) {
  Converted c;
  ConvertExample(c);
  ASSERT_EQ(c.Run.ExitCode, 0) << c.Run.Stdout << c.Run.Stderr;
  EXPECT_EQ(CompileHelpTables(Rc, c, "example book"), 1);
}

// The golden cases whose recorded output holds a help table in C form.
std::vector<std::string> HelpTableCaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    fs::path expected = entry.path() / "expected";
    if (!fs::is_directory(expected)) continue;
    for (const auto& file : fs::directory_iterator(expected)) {
      std::string content = ReadBytes(file.path());
      if (IsHelpTable(content) && !IsPascalForm(content)) {
        names.push_back(entry.path().filename().string());
        break;
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CompiledGoldenTable : public CompiledHelpTable,
                            public ::testing::WithParamInterface<std::string> {};

TEST_P(CompiledGoldenTable, CompilesWithNoMessage) {
  Converted c;
  ConvertCase(GetParam(), c);
  EXPECT_GT(CompileHelpTables(Rc, c, "golden case " + GetParam()), 0)
      << "golden case " << GetParam() << " wrote no help table in C form";
}

INSTANTIATE_TEST_SUITE_P(Golden, CompiledGoldenTable, ::testing::ValuesIn(HelpTableCaseNames()),
                         CaseTestName);

}  // namespace
