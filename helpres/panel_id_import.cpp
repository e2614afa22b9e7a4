// The import of another document's panel IDs.
#include "helpres/panel_id_import.h"

#include "driver/run.h"

void ImportPanelIds(ConversionRun&, const std::string&) {}

const PanelIdEntry* FindPanelId(const HelpResState& helpRes, std::string_view name) {
  for (const PanelIdEntry& e : helpRes.PanelIdList)
    if (e.Name == name) return &e;
  return nullptr;
}
