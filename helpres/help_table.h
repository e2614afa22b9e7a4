// The help table file: .RC commands record which panel answers for which
// window or control, and a HELPTABLE resource script is written at the end.
#pragma once

#include <string_view>

struct ConversionRun;

/// Records the main and sub identifier of a .RC command for the current panel.
void RecordHelpItem(ConversionRun& run, std::string_view text);
/// Writes the help table file in the C or the Pascal form.
void WriteHelpTable(ConversionRun& run);
