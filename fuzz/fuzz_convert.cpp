// libFuzzer entry points: every input is one whole conversion. A conversion runs in the scratch
// folder, and an input that crashes, hangs or runs out of memory is written while it runs, so the
// names libFuzzer writes such inputs under are made absolute first, against the folder the fuzzer
// was started in (where they would go by default).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace {

// The command line as libFuzzer reads it, for the whole process.
std::vector<std::string> Arguments;
std::vector<char*> ArgumentPointers;

constexpr std::string_view kArtifactPrefix = "-artifact_prefix=";
constexpr std::string_view kExactArtifactPath = "-exact_artifact_path=";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path start = fs::current_path(ec);
  if (ec) return 0;
  bool prefixGiven = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    const bool prefix = arg.starts_with(kArtifactPrefix);
    const size_t flag = prefix ? kArtifactPrefix.size() : kExactArtifactPath.size();
    if (prefix || (arg.starts_with(kExactArtifactPath) && arg.size() > flag)) {
      prefixGiven = prefixGiven || prefix;
      // A prefix need not name a folder ("out/crash-"); an empty one is the starting folder.
      const std::string value = arg.substr(flag);
      if (value.empty() || value[0] != '/') arg = arg.substr(0, flag) + (start / value).string();
    }
    Arguments.push_back(std::move(arg));
  }
  if (!prefixGiven) Arguments.push_back(std::string(kArtifactPrefix) + (start / "").string());
  for (std::string& arg : Arguments) ArgumentPointers.push_back(arg.data());
  ArgumentPointers.push_back(nullptr);
  *argc = static_cast<int>(Arguments.size());
  *argv = ArgumentPointers.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ConvertFuzzInput(data, size);
  return 0;
}
