// Panel headers. PanelHeader walks the heading tree in step with the heading
// lines it meets, using the LevelCursor slots as its position, and writes the
// navigation that ends a panel with sub-panels: a captioned list of links to
// them and a captioned link to the panel after its sub-tree.
#include "headings/panel_header.h"

#include <string>

#include "blocks/blocks.h"
#include "blocks/lists.h"
#include "diagnostics/messages.h"
#include "headings/heading_display.h"
#include "headings/window_layout.h"
#include "ipf/escaping.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "output/char_output.h"
#include "output/markup.h"
#include "source/source_buffer.h"
#include "state/pass_state.h"
#include "state/run.h"

namespace {

const HeadingEntry* EntryAt(const ConversionRun& run, int32_t index) {
  const auto& entries = run.Headings.HeadingTable.Entries;
  return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[index] : nullptr;
}

int32_t NextSiblingOf(const ConversionRun& run, int32_t index) {
  const HeadingEntry* e = EntryAt(run, index);
  return e ? e->NextSibling : NoEntry;
}

int32_t FirstChildOf(const ConversionRun& run, int32_t index) {
  const HeadingEntry* e = EntryAt(run, index);
  return e ? e->FirstChild : NoEntry;
}

void WriteCaption(ConversionRun& run, const std::string& caption) {
  for (char c : caption) PutMarkupChar(run, static_cast<unsigned char>(c));
  PutMarkupChar(run, FlushChar);
}

// The entry of the new heading when the walk does not descend. It is the next sibling of the
// last heading of the same level; the heading pass attached a heading that has no such place
// to the heading before it instead, and the walk follows it there.
int32_t NextInWalk(const ConversionRun& run, uint8_t level, uint8_t previousLevel) {
  const auto& slot = run.Headings.HeadingTable.LevelCursor;
  int32_t next = NextSiblingOf(run, slot[level]);
  const HeadingEntry* e = EntryAt(run, next);
  if (e && e->Number == run.Headings.PanelCounter) return next;
  return NextSiblingOf(run, slot[previousLevel]);
}

void WriteNavigation(ConversionRun& run, uint8_t level, uint8_t p) {
  const Settings& set = run.Config.Settings;
  auto& slot = run.Headings.HeadingTable.LevelCursor;
  WriteIpf(run, run.Output.NoTextSinceHeading ? ".br" : ":p.");
  LineEnd(run);
  slot[level] = FirstChildOf(run, slot[p]);
  if (set.SubLinkCaption != "NO") {
    WriteCaption(run, set.SubLinkCaption);
    WriteIpf(run, "\r\n.br\r\n");
    for (int32_t e = slot[level]; e != NoEntry; e = NextSiblingOf(run, e))
      WriteSubPanelLink(run, e, true);
    LineEnd(run);
  }
  if (set.NextLinkCaption != "NO") {
    for (int i = p; i >= 1; --i) {
      int32_t next = NextSiblingOf(run, slot[i]);
      if (next != NoEntry) {
        WriteIpf(run, ".br\r\n");
        WriteCaption(run, set.NextLinkCaption);
        WriteIpf(run, "\r\n.br\r\n");
        WriteSubPanelLink(run, next, false);
        break;
      }
    }
  }
  LineEnd(run);
}

}  // namespace

uint8_t WindowIndex(const ConversionRun& run, uint8_t level) {
  if (!run.Headings.WindowLayoutActive) return 1;
  return static_cast<uint8_t>(level - run.Headings.GroupStartLevel + 1);
}

void CheckOpenToggles(ConversionRun& run) {
  for (int n = 1; n <= 7; ++n) {
    if (run.Output.ToggleState[n]) {
      ReportSourceError(run, Msg::ToggleMissing, Error, {std::to_string(n)});
      run.Output.ToggleState[n] = false;
    }
  }
}

void WriteHeadingTitle(ConversionRun& run, size_t position, bool limit) {
  SourceState& s = run.Source;
  SaveReaderPosition(run);
  run.Output.TogglesLeftOut = true;
  s.SourceBuffer.ReadPosition = position;
  s.LineBreakCount = 0;
  int count = 0;
  // A title never runs into the next heading line, which ends it in the conversion pass too:
  // a "." at a line start waits until the character behind it shows whether one begins.
  bool lineStart = true;
  bool heldDot = false;
  // Byte 0 carries no text: the title in the heading tag leaves it out too.
  auto put = [&](unsigned char c) {
    if (c != 0) PutEscapedChar(run, c == CR ? ' ' : c);
    ++count;
    return !(limit && count >= kShortTitleLength);
  };
  const bool wholeLines = !limit && run.Convert.PlainTextAtOnce &&
                          run.Config.Settings.SourceFormat != SourceFormat::Star4;
  while (!AtEndOfSource(run) && s.LineBreakCount == 0) {
    if (wholeLines && !heldDot && !(lineStart && PeekChar(run) == '.')) {
      // The rest of the line up to its line end: bytes as they stand, written in one go.
      size_t from = s.SourceBuffer.ReadPosition;
      // (It stops in front of a byte 0, which the character road leaves out.)
      if (size_t n = SkipLineText(run, 0); n > 0) {
        const auto* bytes = reinterpret_cast<const char*>(s.SourceBuffer.Data.data());
        PutEscapedText(run, std::string_view(bytes + from, n));
        lineStart = false;
        continue;
      }
    }
    NextChar(run);
    unsigned char c = s.CurrentChar;
    if (heldDot) {
      heldDot = false;
      if (c >= '1' && c <= '6') break;
      if (!put('.')) break;
    }
    if (lineStart && c == '.') {
      heldDot = true;
      lineStart = false;
      continue;
    }
    lineStart = c == CR;
    if (!put(c)) break;
  }
  if (heldDot) put('.');
  run.Output.TogglesLeftOut = false;
  RestoreReaderPosition(run);
}

void WriteSubPanelLink(ConversionRun& run, int32_t entry, bool withWindow) {
  HeadingState& h = run.Headings;
  const HeadingEntry* e = EntryAt(run, entry);
  if (!e) return;
  WriteIpf(run, ":link reftype=hd res=");
  WriteIpfNumber(run, e->Number);
  if (h.WindowLayoutActive && withWindow && WindowIndex(run, h.CurrentLevel) == h.WindowCount)
    WriteIpf(run, WindowAttributes(run, entry, WindowIndex(run, h.CurrentLevel), WindowForm::Link));
  WriteIpf(run, ".");
  WriteHeadingTitle(run, e->TitlePosition, false);
  WriteIpf(run, ":elink.\r\n.br\r\n");
}

void CloseHeadingTitle(ConversionRun& run) {
  HeadingState& h = run.Headings;
  int32_t current = h.HeadingTable.LevelCursor[h.CurrentLevel];
  int32_t child = FirstChildOf(run, current);
  uint8_t window = WindowIndex(run, static_cast<uint8_t>(h.CurrentLevel + 1));
  if (h.WindowLayoutActive && window <= h.WindowCount && child != NoEntry) {
    WriteIpf(run, ":link reftype=hd res=");
    WriteIpfNumber(run, static_cast<uint16_t>(h.PanelCounter + 1));
    WriteIpf(run, WindowAttributes(run, child, window, WindowForm::Link));
    WriteIpf(run, " auto dependent.");
    LineEnd(run);
  }
  RepeatHeadingTitle(run);
}

void PanelHeader(ConversionRun& run, uint8_t level) {
  HeadingState& h = run.Headings;
  ConvertState& v = run.Convert;
  auto& slot = h.HeadingTable.LevelCursor;
  CheckOpenToggles(run);
  if (v.InHeading) {
    // The previous title never ended: no running text line followed it.
    if (level != h.CurrentLevel + 1) {
      ReportSourceError(run, Msg::RunningTextMissing, Error);
      if (v.HeadingLength > 70) ReportSourceError(run, Msg::PerhapsNotSeparated, Continuation);
    }
    LineEnd(run);
    v.InHeading = false;
    v.TitleClosedByHeading = true;
    CloseHeadingTitle(run);
    v.TitleClosedByHeading = false;
  }
  ++h.PanelCounter;
  if (h.WindowLayoutRequested) {
    h.WindowLayoutActive = true;
    h.WindowLayoutRequested = false;
    h.GroupStartLevel = level;
    h.GroupBase = static_cast<uint16_t>(3 * h.PanelCounter);
  } else if (h.WindowLayoutActive && level <= h.GroupStartLevel) {
    h.WindowLayoutActive = false;
  }
  PutChar(run, FlushChar);
  ForgetLinked(run.Links);
  run.Output.ToggleState.fill(false);
  // Nothing of the old panel stays open into the new one: the IPF compiler takes no phrase,
  // block or footnote across a heading (an open line block makes it loop forever).
  CloseHighlightPhrase(run);
  CloseOpenBlocks(run);
  CloseLineBlock(run);
  CloseAllLists(run);
  LineEnd(run);
  uint8_t p = DigitValue(h.LastLevelChar);
  h.CurrentLevel = level;
  ConsoleText(run, ".");
  if (p > 0 && level > p) {
    WriteNavigation(run, level, p);
  } else if (p == 0) {
    slot[level] = h.HeadingTable.Root;
  } else {
    slot[level] = NextInWalk(run, level, p);
  }
  if (p > 0) WriteIpf(run, "\r\n.br\r\n\r\n");
  // (Those from before the first heading go into the first panel's text.)
  if (p > 0) ReleaseIndexTags(run, true);
  WriteFootnoteBodies(run);
  const HeadingEntry* e = EntryAt(run, slot[level]);
  uint16_t number = e ? e->Number : h.PanelCounter;
  WriteIpf(run, ":h");
  unsigned char digit =
      run.Source.DotLine.empty() ? static_cast<unsigned char>('0' + level) : run.Source.DotLine[0];
  WriteRawChar(run, digit);
  WriteIpf(run, " res=");
  WriteIpfNumber(run, number);
  if (h.GlobalIds) {
    WriteIpf(run, " global id=h");
    WriteIpfNumber(run, number);
  }
  if (h.WindowLayoutActive) {
    uint8_t window = WindowIndex(run, level);
    WriteIpf(run, " group=");
    WriteIpfNumber(run, static_cast<uint16_t>(window + h.GroupBase));
    if (window < h.WindowCount)
      WriteIpf(run, WindowAttributes(run, slot[level], window, WindowForm::Panel));
  }
  WriteIpf(run, ".");
  h.CurrentPanelEntry = slot[level];
  run.Source.LineBreakCount = 200;
  run.Output.NoTextSinceHeading = true;
  v.WatchTextBeforeHeading = false;
  v.InHeading = true;
  v.HeadingLineOpen = true;
  ResetListState(run);
  h.LastLevelChar = digit;
}
