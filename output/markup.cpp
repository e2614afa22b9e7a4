// PutMarkupChar, the second stage of the output chain: highlighted phrases,
// footnotes and inline artwork. Characters come from PutChar (and sub-panel
// captions from PanelHeader) and go on to PutLinkChar.
#include "output/markup.h"

#include <utility>

#include "diagnostics/messages.h"
#include "ipf/font_switches.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "links/auto_links.h"
#include "output/text_graphics.h"
#include "state/run.h"

namespace {

bool IsToggleChar(const ConversionRun& run, unsigned char ch) {
  // FlushChar never counts as a toggle here, so a flush also writes a highlight change that is
  // still pending.
  if (ch == FlushChar) return false;
  const std::string& t = run.Config.Settings.ToggleChars;
  for (size_t k = 0; k < t.size() && k < 7; ++k)
    if (static_cast<unsigned char>(t[k]) == ch) return true;
  return false;
}

// The highlighted phrase the toggles call for; the first rule that applies wins.
uint8_t ChooseHighlight(const std::array<bool, 8>& on) {
  // Order matters because several toggles can be on together: with 2, 3 and 4 on the result is 7,
  // not 6 or 5, and toggle 6 or 5 overrides all of them.
  if (on[6]) return 9;
  if (on[5]) return 8;
  if (on[4] && on[3]) return 7;
  if (on[4] && on[2]) return 6;
  if (on[4]) return 5;
  if (on[7]) return 4;
  if (on[3] && on[2]) return 3;
  if (on[3]) return 2;
  if (on[2]) return 1;
  return 0;
}

void BeginFootnote(ConversionRun& run) {
  OutputState& o = run.Output;
  PutLinkChar(run, FlushChar);
  if (o.InFootnote) ReportSourceError(run, Msg::FootnoteEndMissing, Error);
  ++o.FootnoteCount;
  EndIpfLine(run);
  uint8_t k = o.FootnoteLinkText.empty()
                  ? 0
                  : o.ArtworkIndex[static_cast<unsigned char>(o.FootnoteLinkText[0])];
  if (k != 0) {
    WriteIpf(run, ":artwork runin name='");
    WriteIpf(run, o.ArtworkNames[k]);
    WriteIpf(run, "'.");
    EndIpfLine(run);
    WriteIpf(run, ":artlink.");
    EndIpfLine(run);
  }
  WriteIpf(run, ":link refid=fn");
  WriteIpfNumber(run, o.FootnoteCount);
  WriteIpf(run, " reftype=fn.");
  if (k != 0) {
    WriteIpf(run, ":eartlink.");
  } else {
    WriteIpf(run, o.FootnoteLinkText);
    WriteIpf(run, ":elink.");
  }
  EndIpfLine(run);
  // The link stays in the text; the body waits for the end of the panel. The phrase open around
  // it stays open there, and the body opens its own where the toggles call for one.
  o.HighlightAroundFootnotes.push_back(o.CurrentHighlight);
  o.CurrentHighlight = 0;
  o.HighlightPending = o.HighlightPending || ChooseHighlight(o.ToggleState) != 0;
  OpenFootnoteBody(run);
  WriteIpf(run, ":fn id=fn");
  WriteIpfNumber(run, o.FootnoteCount);
  WriteIpf(run, ".:p.");
  EndIpfLine(run);
  o.InFootnote = true;
}

void EndFootnote(ConversionRun& run) {
  PutLinkChar(run, FlushChar);
  run.Output.FootnoteEndClosed = run.Output.InFootnote;
  if (!run.Output.InFootnote) {
    ReportSourceError(run, Msg::FootnoteBeginMissing, Error);
    return;
  }
  CloseFootnote(run);
}

}  // namespace

void PutMarkupChar(ConversionRun& run, unsigned char ch) {
  OutputState& o = run.Output;
  // Waiting for the first character that is no toggle turns a run of toggles into one change: 2
  // and 3 switched on in a row give a single :hp3.
  if (o.HighlightPending && !IsToggleChar(run, ch)) {
    WriteHighlight(run);
    o.HighlightPending = false;
  }
  if (o.FootnotesEnabled && ch == o.FootnoteBeginChar) {
    BeginFootnote(run);
  } else if (o.FootnotesEnabled && ch == o.FootnoteEndChar) {
    EndFootnote(run);
  } else if (o.ArtworkIndex[ch] != 0) {
    PutLinkChar(run, FlushChar);
    WriteInlineArtwork(run, ch);
  } else {
    PutLinkChar(run, ch);
  }
}

void CloseFootnote(ConversionRun& run) {
  OutputState& o = run.Output;
  ConvertState& v = run.Convert;
  CloseHighlightPhrase(run);
  // The blocks begun inside the footnote end with it and go on in the text around it.
  const size_t depth = o.OpenFootnotes.size();
  const bool graphics = o.TextGraphicsMode && o.TextGraphicsDepth == depth;
  const bool centred = v.CenteredBlock && v.CentredBlockDepth == depth;
  const bool lines = v.LineBlockOpen && v.LineBlockDepth == depth;
  if (graphics) WriteIpf(run, ":ecgraphic.");
  if (centred || lines) WriteIpf(run, ":elines.");
  EndIpfLine(run);
  WriteIpf(run, ":efn.");
  EndIpfLine(run);
  // The phrase around the footnote goes on; the next character writes the highlighting anew.
  o.CurrentHighlight = o.HighlightAroundFootnotes.back();
  o.HighlightAroundFootnotes.pop_back();
  o.HighlightPending =
      o.HighlightPending || o.CurrentHighlight != 0 || ChooseHighlight(o.ToggleState) != 0;
  if (CloseFootnoteBody(run)) o.InFootnote = false;
  if (lines) {
    WriteIpf(run, ":lines.");
    v.LineBlockDepth = depth - 1;
  }
  if (centred) {
    WriteIpf(run, ":lines align=center.");
    v.CentredBlockDepth = depth - 1;
  }
  if (graphics) {
    WriteIpf(run, ":cgraphic.");
    WriteTextGraphicsFont(run);
    o.TextGraphicsDepth = depth - 1;
  }
  if (!o.InFootnote) ReleaseIndexTags(run);  // those of markers inside the footnote
}

void CloseOpenFootnotes(ConversionRun& run) {
  while (run.Output.InFootnote) {
    ReportSourceError(run, Msg::FootnoteEndMissing, Error);
    CloseFootnote(run);
  }
}

void CloseHighlightPhrase(ConversionRun& run) {
  OutputState& o = run.Output;
  if (o.CurrentHighlight == 0) return;
  WriteIpf(run, ":ehp");
  WriteIpfNumber(run, o.CurrentHighlight);
  WriteIpf(run, ".");
  // The colour phrases leave the colour of the font to be written again.
  if (o.CurrentHighlight == 4 || o.CurrentHighlight == 8 || o.CurrentHighlight == 9)
    WriteFontColour(run, o.ToggleState[1] ? o.AlternateFont : o.NormalFont);
  o.CurrentHighlight = 0;
}

void EndTitleHighlight(ConversionRun& run) {
  OutputState& o = run.Output;
  CloseHighlightPhrase(run);
  o.HighlightPending = false;
  o.ToggleState.fill(false);
}

void WriteHighlight(ConversionRun& run) {
  OutputState& o = run.Output;
  CloseHighlightPhrase(run);
  o.CurrentHighlight = ChooseHighlight(o.ToggleState);
  if (o.CurrentHighlight != 0) {
    WriteIpf(run, ":hp");
    WriteIpfNumber(run, o.CurrentHighlight);
    WriteIpf(run, ".");
  }
}

void WriteInlineArtwork(ConversionRun& run, unsigned char c) {
  OutputState& o = run.Output;
  EndIpfLine(run);
  WriteIpf(run, ":artwork runin name='");
  // The index of `c` must not be 0, since names start at 1; PutMarkupChar checks this before it
  // calls.
  WriteIpf(run, o.ArtworkNames[o.ArtworkIndex[c]]);
  WriteIpf(run, "'.");
  EndIpfLine(run);
  // Outside text graphics the escaping stage drops a blank that directly follows the bitmap; any
  // other character it writes clears the flag.
  o.SkipNextBlank = true;
}
