// Panel headers of the conversion pass: closing the previous panel, its
// generated navigation to sub-panels and the next panel, and the heading tag.
#pragma once

#include <cstddef>
#include <cstdint>

struct ConversionRun;

/// Starts the panel of a heading line of the given level (1 to 6).
void PanelHeader(ConversionRun& run, uint8_t level);
/// What follows a panel's title: the automatic dependent link and the display options.
void CloseHeadingTitle(ConversionRun& run);
/// One link line to the panel of a heading entry.
void WriteSubPanelLink(ConversionRun& run, int32_t entry, bool withWindow);
/// Writes a heading title read again from the source; with `limit` at most 51 characters.
void WriteHeadingTitle(ConversionRun& run, size_t position, bool limit);
/// Reports and switches off highlighting toggles still on.
void CheckOpenToggles(ConversionRun& run);
/// The window of a heading level in the active window layout group (1 when none is active).
uint8_t WindowIndex(const ConversionRun& run, uint8_t level);
