// Window layout commands (.WA, .FA): a panel and its sub-panels side by side
// in windows of one help window, and the position attributes of each window.
#pragma once

#include <cstdint>
#include <string>

struct ConversionRun;

enum class WindowForm { Panel, Link };

/// Reads the words of a .WA or .FA command (already in the `WordList`) into the layout table.
void WindowLayoutCommand(ConversionRun& run);
/// The position and size attributes of a window of the active layout, each after a blank;
/// empty when no layout group is active.
std::string WindowAttributes(const ConversionRun& run, int32_t entry, uint8_t window,
                             WindowForm form);
