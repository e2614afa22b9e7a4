// State of the help resource files: the recorded help items, the panel ID
// include file and the panel IDs imported from another document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chars.h"
#include "base/platform.h"

struct HelpSubItem {
  int32_t Panel = NoEntry;  // heading entry, none before the first heading
  std::string Name;
};

struct HelpItem {
  int32_t Panel = NoEntry;
  std::vector<HelpSubItem> SubItems;
  std::string Name;
};

struct PanelIdEntry {
  uint16_t Number = 0;
  std::string Name;
};

struct HelpResState {
  std::vector<HelpItem> HelpItemList;
  std::string LastMainId;

  bool PanelIdFileOpen = false;
  std::string PanelIdFilePath;
  OutputFile PanelIdFile;

  std::vector<PanelIdEntry> PanelIdList;
};
