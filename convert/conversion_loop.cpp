// The conversion loop: steps A to E for every character read, in this order.
// A line start decides the paragraph separation; a dot line is collected and
// executed at its line end; a heading title is collected until a text line
// with a counting break ends it.
#include "convert/conversion_loop.h"

#include "config/fonts.h"
#include "convert/lists.h"
#include "dotcmd/dot_commands.h"
#include "driver/messages.h"
#include "headings/panel_header.h"
#include "links/index_entries.h"
#include "links/keyword_dictionary.h"
#include "output/char_output.h"
#include "source/source_buffer.h"

namespace {

// Set by PanelHeader on a heading line; the loop takes 1 off for the heading line's own line
// end, so the first line after it starts with this count.
constexpr uint8_t kAfterHeadingLine = 199;

void AppendHeadingChar(ConvertState& v, unsigned char c) {
  if (v.HeadingText.size() < 255) v.HeadingText.push_back(static_cast<char>(c));
  ++v.HeadingLength;
}

// The text line that ends a heading title has started.
void EndHeadingTitle(ConversionRun& run) {
  ConvertState& v = run.Convert;
  LineEnd(run);
  if (v.HeadingLength > 254) ReportSourceError(run, Msg::HeadingTooLong, Warning);
  if (v.HeadingLength <= 1) ReportSourceError(run, Msg::HeadingMissing, Error);
  v.InHeading = false;
  CloseHeadingTitle(run);
  v.HeadingLineOpen = false;
  v.LineStartBreaks = 1;
  if (v.CenterPending) {
    WriteIpf(run, ":lines align=center.");
    v.CenteredBlock = true;
    v.CenterPending = false;
  } else if (!v.FlowingText) {
    WriteIpf(run, ":lines.");
    LineEnd(run);
    v.LineBlockOpen = true;
  }
  if (run.Output.NormalFont != '@') WriteFontSwitch(run, run.Output.NormalFont);
}

void LineStart(ConversionRun& run, unsigned char c) {
  ConvertState& v = run.Convert;
  SourceState& s = run.Source;
  if (c == '.') {
    if (v.InHeading && v.HeadingLineOpen) {
      EndIpfLine(run);
      LineEnd(run);
      v.HeadingLineOpen = false;
    }
    return;
  }
  if (!s.SectionIncluded) return;  // excluded lines add their breaks to the next included line
  if (s.LineBreakCount != kAfterHeadingLine && !run.Output.TextGraphicsMode) {
    bool star = run.Config.Settings.StarFormat;
    if (v.InHeading) {
      if (s.LineBreakCount == 0 && !star)
        PutChar(run, ' ');  // the title continues on this line
      else if (s.LineBreakCount > 0)
        EndHeadingTitle(run);
    } else {
      v.LineStartRawBreaks = s.LineBreakCount;
      // Inside a list one break less counts.
      if (v.ListDepth > 0 && s.LineBreakCount > 0 && !star && v.FlowingText) --s.LineBreakCount;
      v.LineStartBreaks = s.LineBreakCount;
    }
  }
  s.LineBreakCount = 0;
  v.AtLineStart = true;
  v.IndentCount = 0;
  v.ListChar = NoChar;
}

void CloseDocument(ConversionRun& run) {
  PutChar(run, FlushChar);
  LineEnd(run);
  if (!run.Convert.FlowingText) {
    WriteIpf(run, ":elines.");
    LineEnd(run);
    run.Convert.LineBlockOpen = false;
  }
  CloseAllLists(run);
  ReleaseIndexTags(run, true);
  WriteIpf(run, ".br\r\n:euserdoc.\r\n");
}

}  // namespace

void EndIpfLine(ConversionRun& run) {
  if (run.Convert.FlowingText && !run.Convert.CenteredBlock) LineEnd(run);
}

void ParagraphBreak(ConversionRun& run) {
  ConvertState& v = run.Convert;
  if (!v.InHeading) {
    bool flowing = v.FlowingText && !v.CenteredBlock;
    LineEnd(run);
    if (v.LineStartBreaks == 1) {
      if (flowing) WriteIpf(run, ".br\r\n");
    } else if (v.LineStartBreaks >= 2) {
      if (flowing)
        WriteIpf(run, ":p.\r\n");
      else
        LineEnd(run);
      if (run.Config.Settings.LinkPerParagraph) ForgetLinked(run.Links);
    }
  }
  run.Output.OutputColumn = 0;
  run.Output.SkipNextBlank = false;
}

void ConversionLoop(ConversionRun& run) {
  SourceState& s = run.Source;
  ConvertState& v = run.Convert;
  LinkState& l = run.Links;
  const bool star = run.Config.Settings.StarFormat;
  const bool soft = run.Config.Settings.SourceFormat == SourceFormat::Soft;
  NumberToggleChars(run);
  while (!AtEndOfSource(run)) {
    NextChar(run);

    // A. The end of a phrase link.
    if (l.LinkEndPosition == s.SourceBuffer.ReadPosition && s.SectionIncluded) {
      WriteIpf(run, ":elink.");
      l.LinkEndPosition = NoPosition;
    }

    // B. Line end.
    if (s.CurrentChar == CR) {
      if (v.CollectingDotLine) {
        if (!s.DotLine.empty()) ExecuteDotCommand(run);
        --s.LineBreakCount;  // the dot line's own line end does not count
        v.CollectingDotLine = false;
        s.DotLine.clear();
      } else if (s.SectionIncluded) {
        if (v.AtLineStart && !run.Output.TextGraphicsMode && v.ListChar != CR &&
            v.IndentCount > 0) {
          StartPlainLine(run);
          v.AtLineStart = false;
        }
        if (star && s.PreviousChar == '-' && PeekChar(run) != '.') {
          s.CurrentChar = 0;  // hyphen at the line end: the next line continues this one
        } else if (run.Driver.WordChars[s.PreviousChar]) {
          PutChar(run, FlushChar);
        }
      }
    }
    unsigned char c = s.CurrentChar;

    // C. Heading title. (A hyphen-joined line end, now 0, carries no text.)
    if (v.InHeading) {
      if (c == CR && s.LineBreakCount == 0 && !star) {
        AppendHeadingChar(v, ' ');
      } else if (c != CR && c != 0 && !v.CollectingDotLine && !(c == '.' && s.PreviousChar == CR)) {
        AppendHeadingChar(v, c);
      }
    }

    // D. Line start.
    if (s.PreviousChar == CR && c != CR) LineStart(run, c);

    // E. The character itself.
    if (v.CollectingDotLine) {
      if (s.DotLine.size() >= 255) {
        ReportSourceError(run, Msg::DotLineTooLong, Error);
        FatalStop(run);
      }
      s.DotLine.push_back(static_cast<char>(c));
    } else if (c == '.' && s.PreviousChar == CR) {
      if (soft && !IsSentenceEnd(s.SecondPreviousChar) && s.SectionIncluded) AddLineBreaks(run, 1);
      v.CollectingDotLine = true;
    } else if (s.SectionIncluded) {
      ConvertTextChar(run, c);
    }
  }
  CloseDocument(run);
  ForgetToggleNumbers(run);
}
