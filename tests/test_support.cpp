// Helpers shared by the tests.
#include "tests/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Gives tests a scratch folder, byte-exact file access, a way to run the built program or the
// conversion passes, and the data both need. A process run sends its output through files in the
// working folder and hands back text plus exit code, while an in-process run loads bytes into the
// run's buffer and turns a thrown StopSignal into a number. Golden cases are folders on disk:
// their names are listed, their arguments read and their inputs copied into a working folder.
// Texts are compared with line endings intact, so a CR LF and a lone LF count as different.
extern char** environ;

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorlix-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer with its own
  // terminating NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) std::abort();
  Path = name.data();
}

TempDir::~TempDir() {
  // The error_code overloads report failures here instead of throwing out of the destructor;
  // clean-up is best effort and ec is never examined.
  std::error_code ec;
  // Make every folder writable again so that tests of unwritable folders clean up too.
  for (auto it = std::filesystem::recursive_directory_iterator(Path, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a folder only on the next increment, so permissions added here already
    // apply when it is opened.
    if (it->is_directory(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  // The walk yields only what lies below Path, so the top folder needs its own call.
  std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(Path, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Expects bare LF: text that already has CR LF would come out as CR CR LF.
std::string Crlf(const std::string& text) {
  std::string r;
  for (char c : text) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

ProcessResult RunQuorlix(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  return RunQuorlixWithInput(dir, args, -1);
}

ProcessResult RunQuorlixWithInput(const std::filesystem::path& dir,
                                  const std::vector<std::string>& args, int input) {
  ProcessResult result;
  std::filesystem::path out = dir / ".quorlix-stdout";
  std::filesystem::path err = dir / ".quorlix-stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0)
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added. The change of folder comes after the opens
  // because out and err already contain dir; a relative dir would otherwise be applied twice.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> argStrings{QUORLIX_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings' own storage, so argStrings must be complete before this
  // loop and outlive the spawn.
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child gets just these three variables and inherits nothing from the test's environment,
  // which keeps results independent of the machine's locale.
  std::vector<std::string> envStrings{"LC_ALL=C", "LANG=C", "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  // When the spawn fails, ExitCode keeps its initial -1.
  if (posix_spawn(&pid, QUORLIX_BINARY, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported the way shells do it: signal 9 gives 128 + 9 = 137.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.Stdout = ReadBytes(out);
  result.Stderr = ReadBytes(err);
  // The capture files go away so that a test looking through dir afterwards finds only what the
  // program left.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

namespace {
std::string Visible(const std::string& line) {
  std::string r;
  // The unsigned type keeps bytes from 128 up positive, so byte 0x85 prints as \x85 and is not
  // sign-extended.
  for (unsigned char c : line) {
    if (c == '\r') {
      r += "\\r";
    } else if (c == '\n') {
      r += "\\n";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::vector<std::string> LinesKeepingEnds(const std::string& s) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : s) {
    cur += c;
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    }
  }
  // Keeps a last line that has no LF: "a\nb" gives "a\n" and "b".
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}
}  // namespace

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  auto e = LinesKeepingEnds(expected);
  auto a = LinesKeepingEnds(actual);
  for (size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    std::string el = i < e.size() ? e[i] : "<missing>";
    std::string al = i < a.size() ? a[i] : "<missing>";
    if (el != al) {
      return "line " + std::to_string(i + 1) + "\n  expected: " + Visible(el) +
             "\n  actual:   " + Visible(al);
    }
  }
  return "no difference";
}

}  // namespace testing_support

#include "source/source_buffer.h"
#include "tests/run_fixture.h"

namespace testing_support {

void RunFixture::Source(const std::string& bytes) {
  ConversionRun& r = *Run;
  r.Source.SourceBuffer.Data.assign(bytes.begin(), bytes.end());
  RewindSource(r);
  // Set after RewindSource so that these two values hold whatever the rewind does.
  r.Source.CurrentChar = CR;
  r.Source.PreviousChar = 0;
}

// Returns Ipf even when the passes stopped early; Code tells the cases apart, being -1 after a
// full run.
std::string RunFixture::Convert(const std::string& text) {
  Source(Crlf(text));
  Code = StopCode([&] { RunPasses(*Run); });
  return Ipf;
}

// Only StopSignal is caught; any other exception passes on to the caller.
int RunFixture::StopCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const StopSignal& stop) {
    return stop.Code;
  }
  return -1;
}

std::vector<std::string> CompleteIniLines(const char* format) {
  return {"Quorlix settings",
          "language = english",
          std::string("source format = ") + format,
          "list chars = -*",
          "index char = ^",
          "more links = panel",
          "toggle = @~|{}[]",
          "ending = s",
          "link to sub = Subtopics:",
          "link to next = Next:",
          "Help Subtable Start ID = 100",
          "helptable filename = *.RC",
          "Panel ID filename = *.PAN",
          "letter = x"};
}

std::vector<std::string> WithIniLine(std::vector<std::string> lines, const std::string& key,
                                     const std::string& line) {
  // Starts at 1 to leave the title line alone. The key is matched as a prefix and the first hit
  // wins: "link to" would replace the "link to sub" line, not "link to next".
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind(key, 0) == 0) {
      lines[i] = line;
      return lines;
    }
  }
  lines.push_back(line);
  return lines;
}

std::string IniFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // Steps past the LF. A final LF therefore adds no empty last line, while empty lines in
    // between are kept.
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadArgs(const std::filesystem::path& file) {
  std::vector<std::string> args;
  for (const std::string& line : TextLines(ReadBytes(file)))
    if (!line.empty()) args.push_back(line);
  return args;
}

std::vector<std::string> GoldenCaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(QUORLIX_GOLDEN_DIR))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::string> CopyGoldenInputs(const std::filesystem::path& caseDir,
                                       const std::filesystem::path& dir) {
  static const std::set<std::string> kCaseFiles = {"args",        "NOTE",       "expected",
                                                   "console.txt", "stderr.txt", "exit_code"};
  std::set<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(caseDir)) {
    std::string name = entry.path().filename().string();
    // Compares names at the top level only; a file called "expected" inside an input subfolder is
    // still copied.
    if (kCaseFiles.count(name)) continue;
    // Throws if dir already holds a file of that name, since no overwrite option is given.
    std::filesystem::copy(entry.path(), dir / name, std::filesystem::copy_options::recursive);
    inputs.insert(name);
  }
  return inputs;
}

// Anything but a letter or digit separates words, so "3d list" gives "3dList", and "a b" and "a-b"
// both give "AB".
std::string CaseName(const char* text) {
  std::string name;
  bool upper = true;
  for (const char* p = text; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

}  // namespace testing_support
