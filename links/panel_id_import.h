// The import of another document's panel ID include file, so that links of an
// .EX section can lead to its panels by name.
#pragma once

#include <string>
#include <string_view>

#include "state/helpres_state.h"

struct ConversionRun;

/// Replaces the `PanelIdList` by the entries of the file; a missing file stops the run.
void ImportPanelIds(ConversionRun& run, const std::string& name);
/// The first entry with exactly this name, or none.
const PanelIdEntry* FindPanelId(const HelpResState& helpRes, std::string_view name);
