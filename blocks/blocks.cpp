/*
 * Closes blocks of running text and writes the break between two lines. A centred block and a
 * plain line block end with the same tag, so flags in the run's state tell which one is open and
 * at which footnote depth. Closing a centred block can open a line block, which CloseLineBlock
 * ends later.
 */
#include "blocks/blocks.h"

#include "diagnostics/messages.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "output/markup.h"
#include "output/text_graphics.h"
#include "state/pass_state.h"
#include "state/run.h"

void CloseCentredBlock(ConversionRun& run) {
  ConvertState& v = run.Convert;
  const size_t depth = v.CentredBlockDepth;
  EnterFootnoteDepth(run, depth);
  EndIpfLine(run);
  WriteIpf(run, ":elines.");
  v.CenteredBlock = false;
  if (!v.FlowingText) {
    WriteIpf(run, ":lines.");
    v.LineBlockOpen = true;
    // Kept so that CloseLineBlock writes the end tag at the same footnote depth as this start tag.
    v.LineBlockDepth = depth;
  }
  LeaveFootnoteDepth(run, depth);
  ReleaseIndexTags(run);
}

bool CloseOpenBlocks(ConversionRun& run) {
  OutputState& o = run.Output;
  // Read first, because CloseCentredBlock clears the flag and the caller still needs the answer.
  const bool centred = run.Convert.CenteredBlock;
  if (centred) {
    ReportSourceError(run, Msg::CentredBlockNotClosed, Error);
    CloseCentredBlock(run);
  } else if (o.CentredAroundGraphics) {
    // Its end tag stands before the graphic already.
    ReportSourceError(run, Msg::CentredBlockNotClosed, Error);
  }
  // A block that the graphic interrupted does not start again in the IPF file here.
  o.CentredAroundGraphics = o.LineBlockAroundGraphics = false;
  if (run.Output.TextGraphicsMode) {
    ReportSourceError(run, Msg::TextGraphicsNotClosed, Error);
    EndTextGraphics(run);
  }
  CloseOpenFootnotes(run);
  CloseHighlightPhrase(run);  // the one around the footnotes
  run.Output.HighlightPending = false;
  return centred;
}

void CloseLineBlock(ConversionRun& run) {
  ConvertState& v = run.Convert;
  if (!v.LineBlockOpen) return;
  EnterFootnoteDepth(run, v.LineBlockDepth);
  WriteIpf(run, ":elines.");
  LineEnd(run);
  LeaveFootnoteDepth(run, v.LineBlockDepth);
  v.LineBlockOpen = false;
}

void ParagraphBreak(ConversionRun& run) {
  ConvertState& v = run.Convert;
  if (!v.InHeading) {
    bool flowing = v.FlowingText && !v.CenteredBlock;
    LineEnd(run);
    // One break gives ".br" and two or more give one ":p.", but only in flowing text outside a
    // centred block. Elsewhere one break adds nothing to the line end above, and two or more add
    // one further line end.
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
