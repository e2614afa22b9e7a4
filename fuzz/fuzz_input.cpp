// The fuzz input runner: splits an input into ini and source, writes both into
// a scratch folder, runs the converter as the command line would and clears the
// folder again, so that one process can run any number of conversions, also
// those that end in an error stop.
#include "fuzz/fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "driver/driver.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBuiltInIni =
    "fuzz ini\r\n"
    "language = english\r\n"
    "source format = soft\r\n"
    "list chars = -*o\r\n"
    "index char = ^\r\n"
    "more links = panel\r\n"
    "toggle = @~|{}[]\r\n"
    "ending = s es en\r\n"
    "link to sub = Subtopics:\r\n"
    "link to next = Next:\r\n"
    "Help Subtable Start ID = 100\r\n"
    "helptable filename = *.RC\r\n"
    "Panel ID filename = *.PAN\r\n"
    "letter = \x84\x94\x81\r\n";

constexpr std::string_view kFormats[] = {"hard", "soft", "star4"};

void WriteFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The ini line that names the source format gets the format the first byte chose.
std::string WithFormat(std::string_view ini, std::string_view format) {
  std::string result;
  size_t start = 0;
  while (start < ini.size()) {
    size_t end = ini.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = ini.size();
    std::string_view line = ini.substr(start, end - start);
    if (line.find("source format") != std::string_view::npos && start != 0) {
      result += "source format = ";
      result += format;
    } else {
      result += line;
    }
    start = end;
    while (start < ini.size() && (ini[start] == '\r' || ini[start] == '\n')) result += ini[start++];
  }
  return result;
}

// Names in the ini part become output file names, and a source may import a file by name:
// inputs that could reach outside the scratch folder, or read a device, are not run.
bool StaysInScratchFolder(std::string_view ini, std::string_view source) {
  if (ini.find_first_of("/\\") != std::string_view::npos) return false;
  if (ini.find("..") != std::string_view::npos) return false;
  for (std::string_view bad : {"/dev", "/proc", "/sys", "\\\\"})
    if (source.find(bad) != std::string_view::npos) return false;
  return true;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ClearScratchFolder() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::current_path(), ec))
    fs::remove_all(entry.path(), ec);
}

std::string ScratchFolder;  // made by the first input of the process

// The scratch folder goes when the process ends normally.
void RemoveScratchFolder() {
  std::error_code ec;
  fs::remove_all(ScratchFolder, ec);
}

}  // namespace

void EnterFuzzScratchFolder() {
  if (ScratchFolder.empty()) {
    std::string pattern = (fs::temp_directory_path() / "quorlix-fuzz-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) std::abort();
    ScratchFolder = name.data();
    std::atexit(RemoveScratchFolder);
  }
  fs::current_path(ScratchFolder);
}

namespace {

// The whole run of one input; with `files` set, the files in the scratch folder are read into it
// before the folder is cleared.
int RunInScratchFolder(const uint8_t* data, size_t size, std::string* console, RunOptions options,
                       std::map<std::string, std::string>* files) {
  if (size == 0) return -1;
  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view ini = kBuiltInIni;
  std::string_view source = rest;
  if (size_t cut = rest.find(kIniSourceSeparator); cut != std::string_view::npos) {
    ini = rest.substr(0, cut);
    source = rest.substr(cut + sizeof kIniSourceSeparator - 1);
  }
  if (!StaysInScratchFolder(ini, source)) return -1;

  // The folder the run was started in is the working folder again afterwards: libFuzzer writes
  // new inputs and merge records between inputs, under names that may be relative.
  std::error_code ec;
  const fs::path before = fs::current_path(ec);
  EnterFuzzScratchFolder();
  ClearScratchFolder();
  const unsigned format = flags & 3;
  WriteFile("doc.INI", format < 3 ? WithFormat(ini, kFormats[format]) : std::string(ini));
  WriteFile("doc.txt", source);

  std::vector<std::string> args = {"doc.txt", "doc.INI"};
  if (flags & 4) args.push_back("/q");
  if (flags & 8) args.push_back("#demo");
  // The link report, in either form, and its notes on standard error.
  if (flags & 16) args.push_back((flags & 32) ? "--report=links-tsv" : "--report=links");
  if (flags & 64) args.push_back("--messages=gnu");
  std::string captured;
  int code = RunConversion(args, Console{console ? console : &captured, false}, false, options);
  if (files) {
    for (const auto& entry : fs::directory_iterator(fs::current_path(), ec))
      if (entry.is_regular_file())
        (*files)[entry.path().filename().string()] = ReadFile(entry.path());
  }
  ClearScratchFolder();
  if (!before.empty()) fs::current_path(before, ec);
  return code;
}

}  // namespace

int ConvertFuzzInput(const uint8_t* data, size_t size, std::string* console) {
  return RunInScratchFolder(data, size, console, RunOptions{}, nullptr);
}

FuzzInputOutcome RunFuzzInput(const uint8_t* data, size_t size, RunOptions options) {
  FuzzInputOutcome outcome;
  outcome.Code = RunInScratchFolder(data, size, &outcome.Console, options, &outcome.Files);
  return outcome;
}
