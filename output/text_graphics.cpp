// Text graphics. While a block is open, PutChar hands every character of a
// line to TextGraphicsFilter with its column already counted. The filter keeps
// one state for the row (a horizontal line running through the current line)
// and one per column (a vertical line running down through it), changes them
// at corner and junction characters, and draws from the two states.
#include "output/text_graphics.h"

#include <array>
#include <string>

#include "ipf/font_switches.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "state/run.h"

namespace {

// Entries of the drawing table that leave the character as it is.
constexpr unsigned char kKeep = '0';

// The code page 437 box-drawing characters, indexed by row state * 8 + column state.
// Row states: 0 none, 1 top line, 2 middle line, 3 bottom line; columns: 0 none, 1 left
// edge, 2 inner line, 3 right edge; 4 to 7 are the double-line forms (4 counts as none).
constexpr std::array<unsigned char, 64> BoxCharTable = {
    kKeep, 0xB3, 0xB3, 0xB3, kKeep, 0xBA, 0xBA, 0xBA,  // no horizontal line
    0xC4,  0xDA, 0xC2, 0xBF, 0xC4,  0xD6, 0xD2, 0xB7,  // top line
    0xC4,  0xC3, 0xC5, 0xB4, 0xC4,  0xC7, 0xD7, 0xB6,  // middle line
    0xC4,  0xC0, 0xC1, 0xD9, 0xC4,  0xD3, 0xD0, 0xBD,  // bottom line
    kKeep, 0xB3, 0xB3, 0xB3, kKeep, 0xBA, 0xBA, 0xBA,  // (never stored)
    0xCD,  0xD5, 0xD1, 0xB8, 0xCD,  0xC9, 0xCB, 0xBB,  // double top line
    0xCD,  0xC6, 0xD8, 0xB5, 0xCD,  0xCC, 0xCE, 0xB9,  // double middle line
    0xCD,  0xD4, 0xCF, 0xBE, 0xCD,  0xC8, 0xCA, 0xBC,  // double bottom line
};

// The column table of the block: element 0 is the row state, 1 to 255 the columns.
constexpr int kLastColumn = 255;

constexpr bool NoLine(uint8_t s) { return s == 0 || s == 4; }
constexpr bool IsStart(uint8_t s) { return s == 1 || s == 5; }
constexpr bool IsMiddle(uint8_t s) { return s == 2 || s == 6; }
constexpr bool IsEnd(uint8_t s) { return s == 3 || s == 7; }

bool IsToggleChar(const ConversionRun& run, unsigned char ch) {
  const std::string& t = run.Config.Settings.ToggleChars;
  for (size_t k = 0; k < t.size() && k < 7; ++k)
    if (static_cast<unsigned char>(t[k]) == ch) return true;
  return false;
}

}  // namespace

void StartTextGraphics(ConversionRun& run, unsigned char corner, unsigned char junction,
                       unsigned char doubleMark) {
  OutputState& o = run.Output;
  o.LineState.fill(0);
  o.DoublePending = false;
  o.OutputColumn = 0;
  o.RightmostEdge = 0;
  o.CornerChar = corner;
  o.JunctionChar = junction;
  o.DoubleLineMark = (doubleMark == ' ' || doubleMark == CR) ? 0 : doubleMark;
  // A block started afresh while one is open keeps the text mode of the first start; the open
  // one ends first (IPF takes no graphic inside another).
  if (o.TextGraphicsMode) {
    EnterFootnoteDepth(run, o.TextGraphicsDepth);
    WriteIpf(run, ":ecgraphic.");
    LineEnd(run);
    LeaveFootnoteDepth(run, o.TextGraphicsDepth);
  } else {
    o.SavedFlowing = run.Convert.FlowingText;
  }
  o.TextGraphicsMode = true;
  run.Convert.FlowingText = false;
  // With flowing text off the font switch writes no line ends of its own.
  o.TextGraphicsDepth = FootnoteDepth(run);
  WriteIpf(run, ":cgraphic.");
  WriteTextGraphicsFont(run);
}

void WriteTextGraphicsFont(ConversionRun& run) {
  if (run.Config.LineStandardFont != 0)
    WriteFontSwitch(run, run.Config.LineStandardFont);
  else
    WriteIpf(run, ":font facename=Courier size=12x1.");
}

void EndTextGraphics(ConversionRun& run) {
  OutputState& o = run.Output;
  o.TextGraphicsMode = false;
  run.Convert.FlowingText = o.SavedFlowing;
  EnterFootnoteDepth(run, o.TextGraphicsDepth);
  WriteIpf(run, ":ecgraphic.");
  LineEnd(run);
  LeaveFootnoteDepth(run, o.TextGraphicsDepth);
  ReleaseIndexTags(run);  // index tags held back inside the block
  // The block that the graphic interrupted goes on.
  ConvertState& v = run.Convert;
  if (o.CentredAroundGraphics) {
    WriteIpf(run, ":lines align=center.");
    v.CenteredBlock = true;
    v.CentredBlockDepth = FootnoteDepth(run);
  } else if (o.LineBlockAroundGraphics) {
    WriteIpf(run, ":lines.");
    v.LineBlockOpen = true;
    v.LineBlockDepth = FootnoteDepth(run);
  }
  o.CentredAroundGraphics = o.LineBlockAroundGraphics = false;
  WriteFontSwitch(run, o.NormalFont);
}

int16_t LastRightEdge(const ConversionRun& run) {
  const auto& state = run.Output.LineState;
  for (int c = kLastColumn; c >= 1; --c)
    if (IsEnd(state[c])) return static_cast<int16_t>(c);
  return 0;
}

void TextGraphicsFilter(ConversionRun& run, unsigned char& ch) {
  OutputState& o = run.Output;
  const int c = o.OutputColumn;
  const bool mark = o.DoubleLineMark != 0 && ch == o.DoubleLineMark;
  // The table covers columns 1 to 255; elsewhere a character passes unchanged. Column 0 is
  // reached only by the control codes of star4 sources, among them a double-line mark
  // standing before a corner in column 1: it keeps no column state and still counts.
  if (c > kLastColumn || (c < 1 && !mark)) return;

  // Line ends, toggles and the double-line mark are no part of a drawing.
  if (ch == CR || mark || IsToggleChar(run, ch)) {
    if (mark) {
      o.DoublePending = true;
      if (!run.Config.Settings.StarFormat) ch = ' ';
    }
    return;
  }
  if (c < 1) return;

  uint8_t& row = o.LineState[0];
  uint8_t& column = o.LineState[c];
  uint8_t d = o.DoublePending ? 4 : 0;
  const unsigned char original = ch;

  // Opening lines.
  if (original == o.CornerChar) {
    if (NoLine(column) && NoLine(row)) {
      // Top-left corner: a box starts.
      column = static_cast<uint8_t>(d + 1);
      row = static_cast<uint8_t>(d + 1);
    } else if (NoLine(column) && IsStart(row)) {
      // Top-right corner: the column becomes a right edge.
      if (row == 5) d = 4;
      column = static_cast<uint8_t>(d + 3);
      if (c > o.RightmostEdge) o.RightmostEdge = static_cast<int16_t>(c);
    } else if (IsStart(column) && NoLine(row)) {
      // Bottom-left corner: a bottom line starts.
      if (column == 5) d = 4;
      row = static_cast<uint8_t>(d + 3);
    }
  }
  if (o.JunctionChar != 0 && original == o.JunctionChar) {
    // On a top or middle line an inner vertical line starts; on a left edge or an inner line
    // a middle line starts.
    if (NoLine(column) && (IsStart(row) || IsMiddle(row))) column = static_cast<uint8_t>(d + 2);
    if (NoLine(row) && (IsStart(column) || IsMiddle(column))) row = static_cast<uint8_t>(d + 2);
  }

  unsigned char drawn = BoxCharTable[row * 8 + column];
  if (drawn != kKeep && CountsAsColumn(run, ch)) ch = drawn;

  // Closing lines.
  if (original == o.CornerChar) {
    if (IsEnd(column)) {
      if (IsStart(row)) {
        row = 0;  // the top-right corner ends the top line
      } else if (IsEnd(row)) {
        // The bottom-right corner closes the box.
        column = 0;
        row = 0;
        if (o.RightmostEdge == c) o.RightmostEdge = LastRightEdge(run);
      }
    } else if (IsStart(column) && IsEnd(row)) {
      column = 0;  // the bottom-left corner ends the left edge
    }
  }
  if (IsMiddle(column) && IsEnd(row)) column = 0;  // an inner line ends on the bottom line
  if (IsEnd(column) && IsMiddle(row)) row = 0;     // a middle line ends at the right edge
  o.DoublePending = false;
}

bool CountsAsColumn(const ConversionRun& run, unsigned char ch) {
  return !(run.Config.Settings.StarFormat && ch < 32);
}
