// Lists and indentation. Soft and hard sources name the level by the list
// character's place in the ini value "list chars"; star4 sources give each new
// list character the next deeper level and remember its columns.
#include "blocks/lists.h"

#include "blocks/blocks.h"
#include "diagnostics/messages.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "output/char_output.h"
#include "state/pass_state.h"
#include "state/run.h"

namespace {

void OpenList(ConversionRun& run, int depth) {
  ConvertState& v = run.Convert;
  WriteIpf(run, v.ListKind == OrderedList ? ":ol compact." : ":ul compact.");
  LineEnd(run);
  v.OpenListKinds[depth] = v.ListKind;
}

// The level of a list item, or 0 when the character cannot open one (a 21st star4 level).
int ItemLevel(ConversionRun& run) {
  ConvertState& v = run.Convert;
  if (!run.Config.Settings.StarFormat) {
    size_t pos = run.Config.Settings.ListChars.find(static_cast<char>(v.ListChar));
    return static_cast<int>(pos) + 1;
  }
  for (int level = 1; level <= kMaxListLevels; ++level)
    if (v.LevelChars[level] == v.ListChar) return level;
  int level = v.ListDepth + 1;
  if (level > kMaxListLevels) return 0;
  v.LevelChars[level] = static_cast<unsigned char>(v.ListChar);
  v.LevelCharColumns[level] = v.ListCharColumn;
  v.LevelTextColumns[level] = static_cast<uint8_t>(v.IndentCount + 1);
  if (v.ListDepth > 0 && v.ListCharColumn <= v.LevelCharColumns[v.ListDepth])
    ReportSourceError(run, Msg::ErrorHeadingLevel, Error);
  return level;
}

// Starts a list item; false when the line cannot be one after all.
bool StartListItem(ConversionRun& run) {
  ConvertState& v = run.Convert;
  const bool star = run.Config.Settings.StarFormat;
  int level = ItemLevel(run);
  if (level == 0) return false;
  if (star && v.LineStartBreaks > 0) --v.LineStartBreaks;  // one break less inside lists
  if (level == 1 && run.Config.Settings.LinkPerParagraph) ForgetLinked(run.Links);
  if (level == v.ListDepth) {
    ParagraphBreak(run);
  } else {
    PutChar(run, FlushChar);
    LineEnd(run);
  }
  int oldDepth = v.ListDepth;
  // One list per level gained, so that every end tag later matches a start tag.
  for (int depth = v.ListDepth + 1; depth <= level; ++depth) OpenList(run, depth);
  while (v.ListDepth > level) {
    CloseList(run);
    --v.ListDepth;
  }
  WriteIpf(run, ":li.");
  LineEnd(run);
  if (star && level > oldDepth + 1) ReportSourceError(run, Msg::WrongHeadingLevel, Error);
  v.ListDepth = static_cast<int16_t>(level);
  return true;
}

}  // namespace

bool IsListChar(const ConversionRun& run, int c) {
  if (c < 0) return false;
  const Settings& set = run.Config.Settings;
  if (set.StarFormat) return c != ' ' && c != set.IndentSpace && c != '.';
  return set.ListChars.find(static_cast<char>(c)) != std::string::npos;
}

void CloseList(ConversionRun& run) {
  ConvertState& v = run.Convert;
  uint8_t kind = (v.ListDepth > 0 && v.ListDepth <= kMaxListLevels) ? v.OpenListKinds[v.ListDepth]
                                                                    : v.ListKind;
  // Lists open in the panel text only (a footnote takes no list item), and end there.
  EnterFootnoteDepth(run, 0);
  WriteIpf(run, kind == OrderedList ? ":eol." : ":eul.");
  LineEnd(run);
  LeaveFootnoteDepth(run, 0);
}

void CloseAllLists(ConversionRun& run) {
  ConvertState& v = run.Convert;
  if (v.ListDepth <= 0) return;
  while (v.ListDepth > 0) {
    CloseList(run);
    --v.ListDepth;
  }
  ReleaseIndexTags(run);
}

void StartPlainLine(ConversionRun& run) {
  ConvertState& v = run.Convert;
  const bool star = run.Config.Settings.StarFormat;
  if (v.ListDepth == 0) {
    if (star || (v.AutoMargin && v.FlowingText)) {
      bool change = (v.IndentCount > 0 && v.IndentCount - 1 != v.CurrentMargin) ||
                    (!star && v.IndentCount == 0 && v.CurrentMargin > 0);
      if (change && !v.InHeading) {
        v.CurrentMargin = v.IndentCount > 0 ? static_cast<uint8_t>(v.IndentCount - 1) : 0;
        LineEnd(run);
        WriteIpf(run, ":lm margin=");
        WriteIpfNumber(run, v.CurrentMargin + 1 + v.MarginBase);
        WriteIpf(run, ".");
      }
      ParagraphBreak(run);
      if (v.ListChar != NoChar) PutChar(run, static_cast<unsigned char>(v.ListChar));
    } else {
      ParagraphBreak(run);
      for (int col = 1; col <= v.IndentCount; ++col) {
        bool listColumn = v.ListChar != NoChar && col == v.ListCharColumn;
        PutChar(run, listColumn ? static_cast<unsigned char>(v.ListChar) : ' ');
      }
    }
    return;
  }
  if (!star) {
    LineEnd(run);  // the line continues the current item
    return;
  }
  int stay = 0;
  if (v.IndentCount != 1) {
    for (int level = 1; level <= kMaxListLevels; ++level) {
      // Free levels hold column 0; they are no place for a line to stay in.
      if (v.LevelTextColumns[level] != 0 && v.LevelTextColumns[level] == v.IndentCount) {
        stay = level;
        break;
      }
    }
  }
  ParagraphBreak(run);
  if (!run.Output.InFootnote) {
    if (stay == 0) {
      CloseAllLists(run);
    } else {
      while (v.ListDepth > stay) {
        CloseList(run);
        --v.ListDepth;
      }
    }
  }
  if (v.ListDepth == 0 && v.IndentCount > 1)
    ReportSourceError(run, Msg::IncorrectListLevelSpaces, Error);
  if (v.ListChar != NoChar)
    PutChar(run, static_cast<unsigned char>(v.ListChar));
  else
    ReportSourceError(run, Msg::IncorrectListLevel, Error);
  if (v.ListDepth == 0) ResetListState(run);
}

void BeginLineText(ConversionRun& run) {
  ConvertState& v = run.Convert;
  const Settings& set = run.Config.Settings;
  // A footnote takes no list item, and neither does a line block or a centred block: their lines
  // stand as written (and IPF takes no list inside them).
  bool itemLine = v.ListChar != NoChar && v.IndentCount > v.ListCharColumn &&
                  !run.Output.InFootnote && v.FlowingText && !v.CenteredBlock;
  if (!itemLine) {
    StartPlainLine(run);
  } else if (!StartListItem(run)) {
    // No level is left for this list character: the line goes on as if it were none, so
    // the character and the protected blanks behind it are text.
    auto listChar = static_cast<unsigned char>(v.ListChar);
    int after = v.IndentCount - v.ListCharColumn;
    v.IndentCount = static_cast<uint8_t>(v.ListCharColumn - 1);
    v.ListChar = NoChar;
    StartPlainLine(run);
    PutChar(run, listChar);
    for (int i = 0; i < after; ++i) PutChar(run, set.IndentSpace);
  }
  if (!set.StarFormat && v.IndentCount == 0) {
    // An unindented line ends every open list; after an empty line or more that is what the
    // author meant, and directly under an item it keeps the list tags balanced.
    if (v.LineStartRawBreaks > 1 || v.ListDepth > 0) {
      bool closed = v.ListDepth > 0;
      CloseAllLists(run);
      if (closed) ParagraphBreak(run);
    }
    ResetListState(run);
  }
  v.AtLineStart = false;
}

void ConvertTextChar(ConversionRun& run, unsigned char c) {
  ConvertState& v = run.Convert;
  const Settings& set = run.Config.Settings;
  if (v.WatchTextBeforeHeading && c != CR && c != ' ' && c != TAB && c != 0 && c != CtrlZ) {
    ReportSourceError(run, Msg::TextBeforeFirstHeading, Error);
    v.WatchTextBeforeHeading = false;
  }
  const bool graphics = run.Output.TextGraphicsMode;
  if (v.AtLineStart && !graphics &&
      (c == set.IndentSpace || (IsListChar(run, c) && v.ListChar == NoChar))) {
    ++v.IndentCount;
    if (IsListChar(run, c) && v.ListChar == NoChar) {
      v.ListChar = c;
      v.ListCharColumn = v.IndentCount;
    }
    return;
  }
  if (v.AtLineStart && !graphics && c != CR) BeginLineText(run);
  const OutputState& o = run.Output;
  if (!(o.FootnotesEnabled && c == ' ' && run.Source.PreviousChar == o.FootnoteEndChar &&
        o.FootnoteEndClosed))
    PutChar(run, c);
}
