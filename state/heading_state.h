// The heading tree built by the heading indexing pass, the walk position and
// panel state of the conversion pass, and the window layout table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/chars.h"

/// One heading of the document: one IPF panel. References are indices into the table.
struct HeadingEntry {
  size_t TitlePosition = 0;  // where the title starts: the line after the heading line
  uint16_t Number = 0;       // the panel number (IPF res)
  int32_t FirstChild = NoEntry;
  int32_t NextSibling = NoEntry;
};

struct HeadingTable {
  std::vector<HeadingEntry> Entries;
  int32_t Root = NoEntry;
  /// Slots for levels 1 to 6 (index 0 unused): the attach points of the heading pass, then the
  /// walk position of the conversion pass.
  std::array<int32_t, 7> LevelCursor{NoEntry, NoEntry, NoEntry, NoEntry, NoEntry, NoEntry, NoEntry};
};

/// Position and size of one window of a window layout.
struct WindowPlacement {
  uint8_t HeightPercent = 0;
  uint8_t WidthPercent = 0;
  bool AtLeft = false;
  bool AtTop = false;
};

struct HeadingState {
  ::HeadingTable HeadingTable;

  // Panel headers of the conversion pass.
  uint16_t PanelCounter = 0;
  uint8_t CurrentLevel = 0;
  unsigned char LastLevelChar = '0';
  int32_t CurrentPanelEntry = NoEntry;
  bool GlobalIds = false;
  bool WindowLayoutRequested = false;
  bool WindowLayoutActive = false;
  uint8_t GroupStartLevel = 0;
  uint16_t GroupBase = 0;
  uint8_t WindowCount = 0;

  /// Records 1 to 4 (index 0 unused).
  std::array<WindowPlacement, 5> WindowLayout{};
};
