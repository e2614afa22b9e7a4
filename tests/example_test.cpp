// The example book and the documentation: the book converts to the committed
// IPF, help table and panel ID files; the markup reference names exactly the
// dot commands the interpreter knows, and the book uses each of them; the
// README example is what the program writes; the man page has no warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "dotcmd/dot_commands.h"
#include "base/code_page.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

const fs::path kSource = QUORLIX_SOURCE_DIR;
const fs::path kExamples = kSource / "examples";
// The arguments of `make run`.
const std::vector<std::string> kBookArgs = {"guide.txt", "guide.INI"};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Joined(const std::set<std::string>& names) {
  std::string r;
  for (const std::string& n : names) r += " ." + n;
  return r;
}

std::set<std::string> InterpreterNames() {
  std::set<std::string> names;
  for (const char* const* n = DotCommandNames(); *n != nullptr; ++n) names.insert(*n);
  return names;
}

// Copies the book's inputs (source, ini file, bitmaps) into `dir`; returns their names.
std::set<std::string> CopyBookInputs(const fs::path& dir) {
  std::set<std::string> inputs;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    std::string name = entry.path().filename().string();
    std::string ext = Upper(entry.path().extension().string());
    if (name == "guide.txt" || name == "guide.INI" || ext == ".BMP") {
      fs::copy_file(entry.path(), dir / name);
      inputs.insert(name);
    }
  }
  return inputs;
}

TEST(ExampleBook, ConvertsToTheCommittedFiles) {
  TempDir dir;
  std::set<std::string> inputs = CopyBookInputs(dir.Path);
  ProcessResult run = RunQuorlix(dir.Path, kBookArgs);
  ASSERT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
  EXPECT_EQ(run.Stdout.find("line "), std::string::npos) << "the book has source errors:\n"
                                                         << run.Stdout;

  std::set<std::string> expected;
  for (const auto& entry : fs::directory_iterator(kExamples / "expected")) {
    std::string name = entry.path().filename().string();
    expected.insert(name);
    std::string want = ReadBytes(entry.path());
    std::string got = ReadBytes(dir.Path / name);
    EXPECT_EQ(got, want) << name << " differs at " << FirstDifference(want, got);
  }
  // The IPF file, the help table and the panel ID file, and nothing else.
  EXPECT_EQ(expected, (std::set<std::string>{"guide.IPF", "guide.PAN", "guide.RC"}));
  for (const auto& entry : fs::directory_iterator(dir.Path)) {
    std::string name = entry.path().filename().string();
    if (!inputs.count(name) && !expected.count(name)) ADD_FAILURE() << "unexpected file " << name;
  }
}

// The book and its ini file as an editor of today saves them: UTF-8, LF line ends, with and
// without a byte order mark. They convert to the same files as the code page 850 originals.
TEST(ExampleBook, SavedAsUtf8WithLfConvertsToTheSameFiles) {
  auto recode = [](const std::string& cp850, const std::string& mark) {
    std::string lf;
    for (char c : Cp850ToUtf8(cp850))
      if (c != '\r') lf += c;
    return mark + lf;
  };
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    TempDir dir;
    CopyBookInputs(dir.Path);
    for (const char* name : {"guide.txt", "guide.INI"})
      WriteBytes(dir.Path / name, recode(ReadBytes(kExamples / name), mark));
    ProcessResult run = RunQuorlix(dir.Path, kBookArgs);
    ASSERT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    // Without the mark, only a letter beyond ASCII tells UTF-8.
    const std::string book = ReadBytes(kExamples / "guide.txt");
    bool utf8 = !mark.empty() || std::any_of(book.begin(), book.end(), [](char c) {
      return static_cast<unsigned char>(c) > 127;
    });
    std::string notes = std::string("Reading source file...\n") +
                        (utf8 ? "UTF-8 text read as code page 850\n" : "") +
                        "LF line ends read as CR LF\nIndexing headings\n";
    EXPECT_NE(run.Stdout.find(notes), std::string::npos) << run.Stdout;
    for (const char* name : {"guide.IPF", "guide.PAN", "guide.RC"}) {
      std::string want = ReadBytes(kExamples / "expected" / name);
      std::string got = ReadBytes(dir.Path / name);
      EXPECT_EQ(got, want) << name << " differs at " << FirstDifference(want, got);
    }
  }
}

TEST(ExampleBook, ShipsEveryBitmapItNames) {
  std::string ipf = ReadBytes(kExamples / "expected" / "guide.IPF");
  std::set<std::string> named;
  for (size_t at = ipf.find(":artwork "); at != std::string::npos;
       at = ipf.find(":artwork ", at + 1)) {
    size_t name = ipf.find(" name='", at) + 7;
    named.insert(ipf.substr(name, ipf.find('\'', name) - name));
  }
  EXPECT_FALSE(named.empty());
  for (const std::string& name : named) {
    std::string bytes = ReadBytes(kExamples / name);
    EXPECT_EQ(bytes.substr(0, 2), "BM") << name << " is missing or not a bitmap";
  }
}

TEST(ExampleBook, UsesEveryDotCommand) {
  std::string book = Upper(ReadBytes(kExamples / "guide.txt"));
  std::set<std::string> missing;
  for (const std::string& name : InterpreterNames())
    if (book.find("." + name) == std::string::npos) missing.insert(name);
  EXPECT_TRUE(missing.empty()) << "guide.txt never shows" << Joined(missing);
}

// The dot command summary of docs/markup.md: every table row whose first cell begins with
// a command in backquotes; its first two cells hold the English and the German names.
std::set<std::string> DocumentedNames() {
  std::set<std::string> names;
  std::string text = ReadBytes(kSource / "docs" / "markup.md");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("| `.", 0) != 0) continue;
    size_t second = line.find('|', 1);
    size_t third = second == std::string::npos ? second : line.find('|', second + 1);
    std::string cells = line.substr(0, third);
    // `.XY` with exactly two characters: heading digits and the verbatim and comment
    // lines are no named commands.
    for (size_t at = cells.find("`."); at != std::string::npos; at = cells.find("`.", at + 1)) {
      size_t close = cells.find('`', at + 1);
      if (close == at + 4) names.insert(Upper(cells.substr(at + 2, 2)));
    }
  }
  return names;
}

TEST(Documentation, MarkupReferenceNamesEveryDotCommand) {
  std::set<std::string> handled = InterpreterNames();
  std::set<std::string> documented = DocumentedNames();
  std::set<std::string> undocumented, unknown;
  std::set_difference(handled.begin(), handled.end(), documented.begin(), documented.end(),
                      std::inserter(undocumented, undocumented.end()));
  std::set_difference(documented.begin(), documented.end(), handled.begin(), handled.end(),
                      std::inserter(unknown, unknown.end()));
  EXPECT_TRUE(undocumented.empty()) << "not in docs/markup.md:" << Joined(undocumented);
  EXPECT_TRUE(unknown.empty()) << "documented but not handled:" << Joined(unknown);
}

// The text of the first fenced block after `marker` in the README.
std::string FencedBlockAfter(const std::string& text, const std::string& marker) {
  size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  size_t open = text.find("```", at);
  if (open == std::string::npos) return "";
  size_t body = text.find('\n', open) + 1;
  size_t close = text.find("\n```", body);
  if (close == std::string::npos) return "";
  return text.substr(body, close + 1 - body);
}

TEST(Documentation, ReadmeExampleIsWhatQuorlixWrites) {
  std::string readme = ReadBytes(kSource / "README.md");
  std::string source = FencedBlockAfter(readme, "<!-- example source -->");
  std::string output = FencedBlockAfter(readme, "<!-- example output -->");
  ASSERT_FALSE(source.empty());
  ASSERT_FALSE(output.empty());
  TempDir dir;
  WriteBytes(dir.Path / "hello.txt", Crlf(source));
  fs::copy_file(kExamples / "guide.INI", dir.Path / "guide.INI");
  ProcessResult run = RunQuorlix(dir.Path, {"hello.txt", "guide.INI"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stdout;
  std::string want = Crlf(output);
  std::string got = ReadBytes(dir.Path / "hello.IPF");
  EXPECT_EQ(got, want) << "hello.IPF differs at " << FirstDifference(want, got);
}

TEST(Documentation, ManPageHasNoGroffWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "groff is not installed";
  std::string page = (kSource / "docs" / "quorlix.1").string();
  ASSERT_TRUE(fs::exists(page));
  TempDir dir;
  std::string log = (dir.Path / "groff.log").string();
  int status = std::system(("groff -ww -man -z '" + page + "' >'" + log + "' 2>&1").c_str());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(log), "");
}

}  // namespace
