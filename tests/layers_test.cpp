// The layers of the code: a file includes, and so calls, only files of its own folder or of the
// folders below it, and the files of one folder include each other in one direction only. Every
// folder of the program's code has its place in the order, and docs/architecture.md describes
// each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Top to bottom, as docs/architecture.md gives them.
const std::vector<std::string> kLayers = {"driver", "convert", "dotcmd",      "helpres", "headings",
                                          "blocks", "output",  "links",       "ipf",     "files",
                                          "config", "source",  "diagnostics", "state",   "base"};

// Folders of other programs and of the tests, which may include any layer.
const std::set<std::string> kOutside = {"tests", "fuzz", "preview", "bench", "examples", "docs"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The project headers a file includes ("folder/file.h").
std::vector<std::string> ProjectIncludes(const fs::path& path) {
  std::vector<std::string> found;
  std::istringstream lines(ReadFile(path));
  const std::string start = "#include \"";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    const size_t end = line.find('"', start.size());
    if (end != std::string::npos) found.push_back(line.substr(start.size(), end - start.size()));
  }
  return found;
}

// Every code file of the layers, by its name below the source folder ("links/link_pass.cpp").
std::map<std::string, fs::path> LayerFiles(const fs::path& root) {
  std::map<std::string, fs::path> files;
  for (const std::string& layer : kLayers) {
    for (const auto& entry : fs::directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".h" || ext == ".cpp")
        files[layer + "/" + entry.path().filename().string()] = entry.path();
    }
  }
  return files;
}

std::string FolderOf(const std::string& name) { return name.substr(0, name.find('/')); }

// A header and its implementation are one unit: "links/link_pass".
std::string UnitOf(const std::string& name) { return name.substr(0, name.rfind('.')); }

TEST(Layers, EveryIncludeGoesDownOrStaysInItsFolder) {
  const fs::path root = QUORLIX_SOURCE_DIR;
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < kLayers.size(); ++i) rank[kLayers[i]] = i;
  size_t checked = 0;
  for (const auto& [name, path] : LayerFiles(root)) {
    for (const std::string& header : ProjectIncludes(path)) {
      const std::string folder = FolderOf(header);
      ASSERT_TRUE(rank.count(folder)) << name << " includes " << header << " of no layer";
      EXPECT_GE(rank[folder], rank[FolderOf(name)])
          << name << " includes " << header << ", which lies in a layer above it";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

TEST(Layers, FilesOfOneFolderIncludeEachOtherInOneDirection) {
  const fs::path root = QUORLIX_SOURCE_DIR;
  std::map<std::string, std::set<std::string>> uses;  // unit -> units of its own folder
  for (const auto& [name, path] : LayerFiles(root)) {
    for (const std::string& header : ProjectIncludes(path)) {
      if (FolderOf(header) == FolderOf(name) && UnitOf(header) != UnitOf(name))
        uses[UnitOf(name)].insert(UnitOf(header));
    }
  }
  // A walk in depth: a unit met again while it is still being walked closes a cycle.
  std::map<std::string, int> state;  // 1: being walked, 2: done
  std::vector<std::string> path;
  std::function<void(const std::string&)> walk = [&](const std::string& unit) {
    state[unit] = 1;
    path.push_back(unit);
    for (const std::string& next : uses[unit]) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
          cycle += *it + " -> ";
        ADD_FAILURE() << "the files include each other in a circle: " << cycle << next;
      } else if (state[next] == 0) {
        walk(next);
      }
    }
    path.pop_back();
    state[unit] = 2;
  };
  for (const auto& [unit, next] : uses)
    if (state[unit] == 0) walk(unit);
}

TEST(Layers, EveryFolderOfCodeHasItsPlaceAndItsDescription) {
  const fs::path root = QUORLIX_SOURCE_DIR;
  const std::string architecture = ReadFile(root / "docs" / "architecture.md");
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename().string();
    if (folder[0] == '.' || folder.rfind("build", 0) == 0 || kOutside.count(folder)) continue;
    bool code = false;
    for (const auto& file : fs::directory_iterator(entry.path())) {
      const std::string ext = file.path().extension().string();
      code = code || ext == ".h" || ext == ".cpp";
    }
    if (!code) continue;
    EXPECT_NE(std::find(kLayers.begin(), kLayers.end(), folder), kLayers.end())
        << folder << "/ holds code but has no place among the layers";
  }
  for (const std::string& layer : kLayers)
    EXPECT_NE(architecture.find("| " + layer + "/ |"), std::string::npos)
        << "docs/architecture.md does not describe " << layer << "/";
}

}  // namespace
