// Window layout commands. "hori" and "verti" with their per cent values split
// the help window by a horizontal and a vertical line: one split gives two
// windows, both give three. The layout table holds the placement of each
// window; the panel headers turn a record into heading tag or link attributes.
#include "headings/window_layout.h"

#include <string>

#include "config/ini_line.h"
#include "diagnostics/messages.h"
#include "state/run.h"

namespace {

constexpr uint8_t kWhole = 100;

// The attribute names of the two forms: position x and y, width, height.
struct AttributeNames {
  const char* X;
  const char* Y;
  const char* Width;
  const char* Height;
};
constexpr AttributeNames kPanelNames{" x=", " y=", " width=", " height="};
constexpr AttributeNames kLinkNames{" vpx=", " vpy=", " vpcx=", " vpcy="};

}  // namespace

void WindowLayoutCommand(ConversionRun& run) {
  HeadingState& h = run.Headings;
  uint8_t hori = 0;
  uint8_t verti = 0;
  bool horiPending = false;
  bool vertiPending = false;
  bool one = false;
  bool three = false;
  bool horiFirst = false;
  for (const std::string& word : run.Config.WordList) {
    if (word.empty()) break;
    if (word == "I") {
      one = true;
    } else if (word == "III") {
      three = true;
    } else if (word == "hori") {
      horiPending = true;
      if (verti == 0) horiFirst = true;
    } else if (word == "verti") {
      vertiPending = true;
    } else {
      int16_t number = 0;
      if (!ReadInt16(word, number)) {
        ReportSourceError(run, Msg::WaUnknownParameter, Error, {word});
        return;
      }
      if (number < 10 || number > 90) ReportSourceError(run, Msg::WaPercentRange, Error);
      // The percentages keep the low 8 bits of the number.
      auto percent = static_cast<uint8_t>(number);
      if (horiPending) {
        hori = percent;
        horiPending = false;
      } else if (vertiPending) {
        verti = percent;
        vertiPending = false;
      } else {
        ReportSourceError(run, Msg::WaKeywordFirst, Error);
        return;
      }
    }
  }
  if (hori == 0 && verti == 0) {
    ReportSourceError(run, Msg::WaMoreParameters, Error);
    return;
  }

  auto& layout = h.WindowLayout;
  layout.fill(WindowPlacement{});
  // "verti" divides the width by a vertical line, "hori" the height by a horizontal one.
  uint8_t width = verti;
  uint8_t height = hori;
  bool vertiFirst = !horiFirst;
  if (width == 0 || height == 0) {
    h.WindowCount = 2;
    if (width == 0) width = kWhole;
    if (height == 0) height = kWhole;
  } else {
    h.WindowCount = 3;
  }
  auto rest = [](uint8_t percent) { return static_cast<uint8_t>(kWhole - percent); };

  WindowPlacement& first = layout[1];
  first.AtLeft = true;
  first.AtTop = true;
  first.WidthPercent = horiFirst && one ? kWhole : width;
  first.HeightPercent = vertiFirst && one ? kWhole : height;

  if (h.WindowCount == 3) {
    WindowPlacement& second = layout[2];
    if (vertiFirst != three) {
      second.AtLeft = false;
      second.AtTop = true;
      second.WidthPercent = rest(width);
      second.HeightPercent = height;
    } else {
      second.AtLeft = true;
      second.AtTop = false;
      second.WidthPercent = width;
      second.HeightPercent = rest(height);
    }
  }

  WindowPlacement& last = layout[h.WindowCount];
  last.AtLeft = false;
  last.AtTop = false;
  last.WidthPercent = (horiFirst && three) || width == kWhole ? kWhole : rest(width);
  last.HeightPercent = (vertiFirst && three) || height == kWhole ? kWhole : rest(height);

  // Record 4: window 2 of a three-window layout for a panel without sub-panels.
  layout[4] = layout[2];
  if (h.WindowCount == 3 && one) {
    if (horiFirst)
      layout[4].WidthPercent = kWhole;
    else
      layout[4].HeightPercent = kWhole;
  }
  h.WindowLayoutRequested = true;
}

std::string WindowAttributes(const ConversionRun& run, int32_t entry, uint8_t window,
                             WindowForm form) {
  const HeadingState& h = run.Headings;
  if (!h.WindowLayoutActive) return {};
  const auto& entries = h.HeadingTable.Entries;
  bool hasChild = entry >= 0 && static_cast<size_t>(entry) < entries.size() &&
                  entries[entry].FirstChild != NoEntry;
  size_t record = window;
  if (h.WindowCount == 3 && window == 2 && !hasChild) record = 4;
  if (record < 1 || record >= h.WindowLayout.size()) return {};
  const WindowPlacement& place = h.WindowLayout[record];
  const AttributeNames& names = form == WindowForm::Panel ? kPanelNames : kLinkNames;
  std::string text;
  text += names.X;
  text += place.AtLeft ? "left" : "right";
  text += names.Y;
  text += place.AtTop ? "top" : "bottom";
  text += names.Width;
  text += std::to_string(place.WidthPercent);
  text += '%';
  text += names.Height;
  text += std::to_string(place.HeightPercent);
  text += '%';
  return text;
}
