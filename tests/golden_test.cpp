// End-to-end golden cases: each folder under tests/golden holds a source, an
// ini file, the arguments and every file the run must write, byte for byte.
// One table-driven test runs the real binary in a fresh copy of each folder.
//
// A case folder:
//   args         one argument per line
//   NOTE         one line: what the case shows
//   expected/    every file the run must write (or leave), under the names the program gives
//   console.txt  (optional) the exact console output, in code page 850
//   stderr.txt   (optional) the exact standard error output
//   exit_code    (optional) the exit code, 0 when missing
//   anything else: input files, copied into the run folder
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

class GoldenCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, WritesExactlyTheExpectedFiles) {
  fs::path source = fs::path(QUORLIX_GOLDEN_DIR) / GetParam();
  TempDir dir;
  const std::set<std::string> inputs = CopyGoldenInputs(source, dir.Path);
  std::vector<std::string> args;
  if (fs::exists(source / "args")) args = ReadArgs(source / "args");
  ProcessResult run = RunQuorlix(dir.Path, args);

  int expectedCode = 0;
  if (fs::exists(source / "exit_code")) expectedCode = std::stoi(ReadBytes(source / "exit_code"));
  EXPECT_EQ(run.ExitCode, expectedCode) << "console:\n" << run.Stdout << run.Stderr;
  if (fs::exists(source / "console.txt")) {
    std::string want = ReadBytes(source / "console.txt");
    EXPECT_EQ(run.Stdout, want) << "console differs at " << FirstDifference(want, run.Stdout);
  }
  if (fs::exists(source / "stderr.txt")) {
    std::string want = ReadBytes(source / "stderr.txt");
    EXPECT_EQ(run.Stderr, want) << "stderr differs at " << FirstDifference(want, run.Stderr);
  }

  std::set<std::string> expected;
  if (fs::exists(source / "expected")) {
    for (const auto& entry : fs::directory_iterator(source / "expected")) {
      std::string name = entry.path().filename().string();
      expected.insert(name);
      fs::path produced = dir.Path / name;
      if (!fs::exists(produced)) {
        ADD_FAILURE() << "missing file " << name;
        continue;
      }
      std::string want = ReadBytes(entry.path());
      std::string got = ReadBytes(produced);
      EXPECT_EQ(got, want) << name << " differs at " << FirstDifference(want, got);
    }
  }
  for (const auto& entry : fs::directory_iterator(dir.Path)) {
    std::string name = entry.path().filename().string();
    if (expected.count(name)) continue;
    if (inputs.count(name)) {
      if (entry.is_regular_file()) {
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(source / name)) << "input changed: " << name;
      }
      continue;
    }
    ADD_FAILURE() << "unexpected file " << name;
  }
}

std::string CaseTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenCase, ::testing::ValuesIn(GoldenCaseNames()), CaseTestName);

}  // namespace
