// PutChar, the first stage of the output chain: the output column, tabs, the wrap of long
// flowing lines and the text-graphics filter; characters go on to PutMarkupChar.
#include "output/char_output.h"

#include "ipf/ipf_writer.h"
#include "output/markup.h"
#include "output/text_graphics.h"
#include "state/run.h"

namespace {

// A blank through the text-graphics filter and on to the markup stage.
void PutGraphicsBlank(ConversionRun& run) {
  unsigned char blank = ' ';
  TextGraphicsFilter(run, blank);
  PutMarkupChar(run, blank);
}

}  // namespace

void PutChar(ConversionRun& run, unsigned char ch) {
  OutputState& o = run.Output;
  if (CountsAsColumn(run, ch) && ch != CR && ch != TAB && ch != FlushChar) ++o.OutputColumn;
  if (o.TextGraphicsMode && ch != CtrlZ && ch != FlushChar) {
    if (ch == CR) {
      // Pad a short line so that every open right-hand edge is drawn.
      while (o.OutputColumn < o.RightmostEdge) {
        ++o.OutputColumn;
        PutGraphicsBlank(run);
      }
      o.OutputColumn = 0;
      LineEnd(run);
    } else if (ch == TAB) {
      do {
        ++o.OutputColumn;
        PutGraphicsBlank(run);
      } while (o.OutputColumn % kTabWidth != 0);
    } else {
      TextGraphicsFilter(run, ch);
      if (ch != o.DoubleLineMark) PutMarkupChar(run, ch);
    }
    return;
  }
  if (run.Config.Settings.StarFormat && ch == ProtectedBlank) {
    PutMarkupChar(run, ' ');
  } else if (ch == TAB) {
    do {
      ++o.OutputColumn;
      PutMarkupChar(run, ' ');
    } while (o.OutputColumn % kTabWidth != 0);
  } else if (ch == CR) {
    o.OutputColumn = 0;
  } else if (ch == ' ' && o.OutputColumn > kWrapColumn && run.Convert.FlowingText &&
             !run.Convert.CenteredBlock) {
    // The blank still ends the word held back by the link stage; the line end takes its place.
    o.WrapBlank = true;
    PutMarkupChar(run, ' ');
    o.WrapBlank = false;
    o.OutputColumn %= kTabWidth;
  } else {
    PutMarkupChar(run, ch);
  }
}
