// Plain running text taken a stretch at a time must leave exactly what the road of one character
// at a time through the output chain leaves. Every golden case and every stored fuzz input is
// converted in this process both ways, and the two runs must agree on every byte of every file
// they leave (the IPF file, the help table, the panel ID file), of the console text and on the
// exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz/fuzz_input.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

constexpr RunOptions kAtOnce{.PlainTextAtOnce = true};
constexpr RunOptions kOneByOne{.PlainTextAtOnce = false};

// What one run left behind.
struct Outcome {
  bool Refused =
      false;  // the fuzz runner does not run an input that names paths outside its folder
  int Code = -1;
  std::string Console;
  std::map<std::string, std::string> Files;  // every file in the run folder afterwards, by name
};

// One case of a table: its name and how it runs with the given options.
struct Case {
  std::string Name;
  std::function<Outcome(RunOptions)> Run;
};

// Up to `width` bytes on either side of `offset`, the offset itself marked with [ ], and bytes
// outside printable ASCII written as \xNN.
std::string Context(const std::string& bytes, size_t offset, size_t width = 24) {
  size_t from = offset > width ? offset - width : 0;
  size_t to = std::min(bytes.size(), offset + width + 1);
  std::string text;
  for (size_t i = from; i < to; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    std::string shown;
    if (c >= 32 && c < 127 && c != '\\') {
      shown = static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      shown = buf;
    }
    text += i == offset ? "[" + shown + "]" : shown;
  }
  if (offset >= bytes.size()) text += "[end]";
  return text;
}

std::string ByteAt(const std::string& bytes, size_t offset) {
  if (offset >= bytes.size()) return "end (size " + std::to_string(bytes.size()) + ")";
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(bytes[offset]));
  return buf;
}

// Empty when the two are the same; else where they first differ, with the bytes around it.
std::string Difference(const std::string& what, const std::string& atOnce,
                       const std::string& oneByOne) {
  if (atOnce == oneByOne) return {};
  size_t offset =
      std::mismatch(atOnce.begin(), atOnce.end(), oneByOne.begin(), oneByOne.end()).first -
      atOnce.begin();
  return what + " differs first at offset " + std::to_string(offset) + ": " +
         ByteAt(atOnce, offset) + " a stretch at a time, " + ByteAt(oneByOne, offset) +
         " one character at a time\n    at once:    " + Context(atOnce, offset) +
         "\n    one by one: " + Context(oneByOne, offset) + "\n";
}

// Every difference between the two runs.
std::string Differences(const Outcome& atOnce, const Outcome& oneByOne) {
  std::string text;
  if (atOnce.Code != oneByOne.Code)
    text += "exit code " + std::to_string(atOnce.Code) + " a stretch at a time, " +
            std::to_string(oneByOne.Code) + " one character at a time\n";
  text += Difference("console", atOnce.Console, oneByOne.Console);
  for (const auto& [name, bytes] : atOnce.Files) {
    auto other = oneByOne.Files.find(name);
    if (other == oneByOne.Files.end())
      text += name + " is written only a stretch at a time\n";
    else
      text += Difference(name, bytes, other->second);
  }
  for (const auto& [name, bytes] : oneByOne.Files)
    if (!atOnce.Files.count(name)) text += name + " is written only one character at a time\n";
  return text;
}

// How many cases were converted both ways and compared, and the names of those that were not
// converted at all.
struct Tally {
  size_t Compared = 0;
  std::vector<std::string> Refused;
};

// Runs every case both ways; each case whose runs differ is reported with its differences.
Tally CompareBothRoads(const std::vector<Case>& cases) {
  Tally tally;
  for (const Case& c : cases) {
    const Outcome atOnce = c.Run(kAtOnce);
    const Outcome oneByOne = c.Run(kOneByOne);
    const std::string differences = Differences(atOnce, oneByOne);
    EXPECT_TRUE(differences.empty()) << c.Name << ":\n" << differences;
    if (atOnce.Refused && oneByOne.Refused)
      tally.Refused.push_back(c.Name);
    else
      ++tally.Compared;
  }
  return tally;
}

// A golden case run in this process as the program runs it, in a fresh copy of its folder. The
// run is checked to be the program's: it ends as the case says and writes every file the case
// expects.
Outcome RunGoldenCase(const fs::path& caseDir, RunOptions options) {
  TempDir dir;
  CopyGoldenInputs(caseDir, dir.Path);
  std::vector<std::string> args;
  if (fs::exists(caseDir / "args")) args = ReadArgs(caseDir / "args");
  Outcome outcome;
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path);
  outcome.Code = RunConversion(args, Console{&outcome.Console, false}, true, options);
  fs::current_path(before);
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path)) {
    if (entry.is_regular_file())
      outcome.Files[fs::relative(entry.path(), dir.Path).string()] = ReadBytes(entry.path());
  }

  int code = 0;
  if (fs::exists(caseDir / "exit_code")) code = std::stoi(ReadBytes(caseDir / "exit_code"));
  EXPECT_EQ(outcome.Code, code) << caseDir.filename() << ":\n" << outcome.Console;
  if (fs::exists(caseDir / "expected")) {
    for (const auto& entry : fs::directory_iterator(caseDir / "expected")) {
      EXPECT_TRUE(outcome.Files.count(entry.path().filename().string()))
          << caseDir.filename() << " wrote no " << entry.path().filename();
    }
  }
  return outcome;
}

TEST(FastPath, EveryGoldenCaseGivesTheBytesOfOneCharacterAtATime) {
  std::vector<Case> cases;
  for (const std::string& name : GoldenCaseNames()) {
    const fs::path caseDir = fs::path(QUORLIX_GOLDEN_DIR) / name;
    cases.push_back(
        {name, [caseDir](RunOptions options) { return RunGoldenCase(caseDir, options); }});
  }
  ASSERT_FALSE(cases.empty()) << "no golden cases under " << QUORLIX_GOLDEN_DIR;
  EXPECT_EQ(CompareBothRoads(cases).Compared, cases.size());
}

// The inputs of one folder of stored fuzz inputs, in the order of their names.
std::vector<fs::path> FuzzInputs(const char* folder) {
  std::vector<fs::path> inputs;
  const fs::path dir = fs::path(QUORLIX_FUZZ_DIR) / folder;
  if (!fs::is_directory(dir)) return inputs;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
      inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// One share of a folder of stored inputs: those whose place in the order of names leaves the
// remainder `Share` when divided by `Shares`. A large folder is run in shares of about
// kInputsPerShare inputs, so that the test runner takes them side by side.
struct FuzzShare {
  const char* Folder;
  size_t Share;
  size_t Shares;
};

constexpr size_t kInputsPerShare = 400;

void PrintTo(const FuzzShare& share, std::ostream* out) {
  *out << share.Folder << " share " << share.Share + 1 << " of " << share.Shares;
}

std::vector<FuzzShare> FuzzShares() {
  std::vector<FuzzShare> shares;
  for (const char* folder : {"corpus", "regressions"}) {
    size_t count =
        std::max<size_t>(1, (FuzzInputs(folder).size() + kInputsPerShare - 1) / kInputsPerShare);
    for (size_t share = 0; share < count; ++share) shares.push_back({folder, share, count});
  }
  return shares;
}

class FastPathFuzz : public ::testing::TestWithParam<FuzzShare> {};

TEST_P(FastPathFuzz, EveryStoredInputGivesTheBytesOfOneCharacterAtATime) {
  const FuzzShare& share = GetParam();
  const fs::path before = fs::current_path();
  const std::vector<fs::path> all = FuzzInputs(share.Folder);
  std::vector<Case> cases;
  for (size_t i = share.Share; i < all.size(); i += share.Shares) {
    cases.push_back(
        {std::string(share.Folder) + "/" + all[i].filename().string(),
         [data = ReadBytes(all[i])](RunOptions options) {
           FuzzInputOutcome run =
               RunFuzzInput(reinterpret_cast<const uint8_t*>(data.data()), data.size(), options);
           return Outcome{run.Code == -1, run.Code, std::move(run.Console), std::move(run.Files)};
         }});
  }
  ASSERT_FALSE(cases.empty()) << "no fuzz inputs in " << QUORLIX_FUZZ_DIR << "/" << share.Folder
                              << " for share " << share.Share;
  const Tally tally = CompareBothRoads(cases);
  EXPECT_EQ(fs::current_path(), before);
  // Every input is compared but those the runner refuses, which are named here.
  std::string refused;
  for (const std::string& name : tally.Refused) refused += "\n  " + name;
  EXPECT_EQ(tally.Compared + tally.Refused.size(), cases.size());
  EXPECT_GT(tally.Compared, 0u);
  std::printf("%zu of %zu inputs compared; refused by the runner:%s\n", tally.Compared,
              cases.size(), tally.Refused.empty() ? " none" : refused.c_str());
}

std::string ShareName(const ::testing::TestParamInfo<FuzzShare>& info) {
  const FuzzShare& share = info.param;
  return std::string(share.Folder) + "_" + std::to_string(share.Share + 1) + "_of_" +
         std::to_string(share.Shares);
}

INSTANTIATE_TEST_SUITE_P(Stored, FastPathFuzz, ::testing::ValuesIn(FuzzShares()), ShareName);

}  // namespace
