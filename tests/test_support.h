// Helpers shared by the tests: temporary folders, files as bytes, and running
// the real binary in a folder.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

/// A fresh empty folder under the system's temporary folder, removed when the object goes.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path Path;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
/// The text with every LF turned into CR LF (source documents and ini files are CR LF).
std::string Crlf(const std::string& text);

/// A test case's name from its description: the words joined, each with a capital letter
/// ("a list in a block" gives "AListInABlock"), as GoogleTest's names allow.
std::string CaseName(const char* text);

/// The lines of a complete ini file in the given source format; the first one is never read.
std::vector<std::string> CompleteIniLines(const char* format = "hard");
/// The ini lines with the line of one key replaced (or a line added when no line has the key).
std::vector<std::string> WithIniLine(std::vector<std::string> lines, const std::string& key,
                                     const std::string& line);
/// The ini lines as a file, each ended by CR LF.
std::string IniFile(const std::vector<std::string>& lines);

/// What a run of the real binary left behind.
struct ProcessResult {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};
/// Runs the quorlix binary in `dir` with the arguments, standard input from /dev/null and the C
/// locale (console text is then written in code page 850 as it stands).
ProcessResult RunQuorlix(const std::filesystem::path& dir, const std::vector<std::string>& args);
/// The same with standard input read from the open file descriptor `input`.
ProcessResult RunQuorlixWithInput(const std::filesystem::path& dir,
                                  const std::vector<std::string>& args, int input);

/// The lines of a text, each without its LF or CR LF.
std::vector<std::string> TextLines(const std::string& text);
/// The arguments of a golden case: one per line of its `args` file, empty lines left out.
std::vector<std::string> ReadArgs(const std::filesystem::path& file);
/// The names of the golden cases (the folders under tests/golden), sorted.
std::vector<std::string> GoldenCaseNames();
/// Copies the input files of a golden case (everything but its arguments, note, expected files,
/// console, standard error and exit code) into `dir` and returns their names.
std::set<std::string> CopyGoldenInputs(const std::filesystem::path& caseDir,
                                       const std::filesystem::path& dir);

/// The first line where the two texts differ, with CR and LF made visible.
std::string FirstDifference(const std::string& expected, const std::string& actual);

}  // namespace testing_support
