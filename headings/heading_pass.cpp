// The heading indexing pass. Entries are attached by level: a deeper heading
// becomes the first child of the one before it, any other the next sibling of
// the last heading of its level. A heading without such an attach point (the
// first heading was not at level 1, or a level was skipped and is used later)
// becomes the next sibling of the heading before it, so the tree still lists
// every heading in document order; the conversion pass walks it by the same rule.
#include "headings/heading_pass.h"

#include <string>

#include "diagnostics/messages.h"
#include "source/conditions.h"
#include "source/source_buffer.h"
#include "state/pass_state.h"
#include "state/run.h"

void HeadingPass(ConversionRun& run) {
  SourceState& s = run.Source;
  HeadingTable& table = run.Headings.HeadingTable;
  SetHeadingPassState(run);
  RewindSource(run);
  uint16_t counter = 0;
  uint8_t previousLevel = 1;
  while (!AtEndOfSource(run)) {
    unsigned char c0 = s.SecondPreviousChar;
    NextChar(run);
    if (c0 == CR && s.SecondPreviousChar == '.') {
      char command[2] = {static_cast<char>(UpperAscii(s.PreviousChar)),
                         static_cast<char>(UpperAscii(s.CurrentChar))};
      ConditionalCommand(run, std::string_view(command, 2), true);
    }
    if (s.SecondPreviousChar == CR && s.PreviousChar == '.' && s.CurrentChar >= '1' &&
        s.CurrentChar <= '6' && s.SectionIncluded) {
      uint8_t level = DigitValue(s.CurrentChar);
      int32_t index = static_cast<int32_t>(table.Entries.size());
      table.Entries.emplace_back();
      auto& slot = table.LevelCursor;
      if (table.Root == NoEntry) {
        table.Root = index;
        if (level != 1) ReportSourceError(run, Msg::FirstHeaderLevel, Error);
      } else if (level > previousLevel) {
        if (level != previousLevel + 1) {
          std::string from(1, static_cast<char>('0' + previousLevel));
          std::string to(1, static_cast<char>('0' + level));
          ReportSourceError(run, Msg::LevelJumped, Error, {from, to});
        }
        table.Entries[slot[previousLevel]].FirstChild = index;
      } else if (slot[level] != NoEntry && table.Entries[slot[level]].NextSibling == NoEntry) {
        table.Entries[slot[level]].NextSibling = index;
      } else {
        table.Entries[slot[previousLevel]].NextSibling = index;  // no attach point
      }
      slot[level] = index;
      while (!AtEndOfSource(run) && s.CurrentChar != CR) NextChar(run);
      ++counter;
      ConsoleText(run, ".");
      HeadingEntry& e = table.Entries[index];
      e.Number = counter;
      e.TitlePosition = s.SourceBuffer.ReadPosition;
      previousLevel = level;
    }
    // Only the first three characters of a line can begin a heading line or a conditional
    // command, and only when the first is a "."; the rest of the line, and the lines that begin
    // otherwise, are passed over in one step. (A line of a lone "." is looked at as ever.)
    if (!run.Convert.PlainTextAtOnce) continue;
    if (s.CurrentChar != CR && s.PreviousChar != CR && s.SecondPreviousChar != CR) {
      SkipLineText(run, NoChar);
    } else if (s.CurrentChar == CR && s.PreviousChar != '.') {
      SkipWholeLines(run, NoChar);
      if (PeekChar(run) != '.') SkipLineText(run, NoChar);
    }
  }
}
