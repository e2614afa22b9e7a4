// Replays the fuzz corpus and every input the fuzzer once found a fault with: each must end
// in an orderly way (normal end, error stop or abnormal end), never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ReadBytes;

std::vector<fs::path> FuzzInputs() {
  std::vector<fs::path> inputs;
  for (const char* folder : {"corpus", "regressions"}) {
    fs::path dir = fs::path(QUORLIX_FUZZ_DIR) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
        inputs.push_back(entry.path());
  }
  return inputs;
}

TEST(FuzzReplay, EveryStoredInputEndsInAnOrderlyWay) {
  const fs::path before = fs::current_path();
  const std::vector<fs::path> inputs = FuzzInputs();
  ASSERT_FALSE(inputs.empty()) << "no fuzz inputs under " << QUORLIX_FUZZ_DIR;
  for (const fs::path& input : inputs) {
    std::string data = ReadBytes(input.string());
    std::string console;
    int code =
        ConvertFuzzInput(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &console);
    EXPECT_TRUE(code >= -1 && code <= 2) << input << " gave " << code;
    // libFuzzer writes new inputs between runs, under names that may be relative.
    EXPECT_EQ(fs::current_path(), before) << input;
  }
  fs::current_path(before);
}

TEST(FuzzReplay, ErrorStopsDoNotEndTheProcess) {
  const fs::path before = fs::current_path();
  // An incomplete ini stops the run; the next input must still convert normally.
  const std::string stopped =
      std::string("\x01") + "x\r\nlanguage = english\r\n" + kIniSourceSeparator + "text\r\n";
  const std::string normal = std::string("\x01") + ".1 Title\r\nText.\r\n";
  std::string console;
  EXPECT_EQ(1, ConvertFuzzInput(reinterpret_cast<const uint8_t*>(stopped.data()), stopped.size(),
                                &console));
  EXPECT_NE(console.find("ini file incomplete"), std::string::npos) << console;
  console.clear();
  EXPECT_EQ(0, ConvertFuzzInput(reinterpret_cast<const uint8_t*>(normal.data()), normal.size(),
                                &console));
  // A name with a path in the ini part is not run at all.
  const std::string outside =
      std::string("\x01") + "x\r\nPanel ID filename = ../x\r\n" + kIniSourceSeparator + "text\r\n";
  EXPECT_EQ(-1, ConvertFuzzInput(reinterpret_cast<const uint8_t*>(outside.data()), outside.size()));
  fs::current_path(before);
}

}  // namespace
