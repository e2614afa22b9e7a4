/*
 * Puts the shared run object into the state each of three passes starts from: headings first, then
 * links, then conversion. The setters only assign fields, and what they leave alone is carried
 * forward: the heading table filled after the first setter stays for the later passes, and the
 * keyword dictionary emptied by the second is measured by the third. Calling them out of order
 * would therefore wipe or missize data. The small resets at the end also serve within a pass.
 */
#include "state/pass_state.h"

#include <algorithm>

#include "state/run.h"

void SetHeadingPassState(ConversionRun& run) {
  OutputState& o = run.Output;
  ConvertState& v = run.Convert;
  SourceState& s = run.Source;
  o.TextGraphicsMode = false;
  v.LineStartRawBreaks = 2;
  s.LineBreakCount = 0;
  v.LineStartBreaks = 0;
  v.CollectingDotLine = false;
  s.DotLine.clear();
  run.Headings.LastLevelChar = '0';
  o.CurrentHighlight = 0;
  v.InHeading = false;
  v.HeadingLength = 0;
  v.HeadingText.clear();
  v.HeadingLineOpen = true;
  run.HelpRes.PanelIdList.clear();
  v.FlowingText = true;
  v.AtLineStart = true;
  o.FootnotesEnabled = false;
  o.InFootnote = false;
  o.FootnoteBodyCount = 0;
  o.OpenFootnotes.clear();
  o.HighlightAroundFootnotes.clear();
  o.FootnoteLinkText.assign(1, '*');  // (assign: g++ 12 warns wrongly on = "*")
  o.FootnoteCount = 0;
  v.CurrentMargin = 0;
  v.MarginBase = 0;
  o.HighlightPending = false;
  o.ArtworkIndex.fill(0);
  o.ArtworkCount = 0;
  run.Headings.GlobalIds = false;
  run.Links.ActiveIndexChar = run.Config.Settings.IndexChar;
  HeadingTable& table = run.Headings.HeadingTable;
  table.Entries.clear();
  table.Root = NoEntry;
  table.LevelCursor.fill(NoEntry);
  s.SectionIncluded = true;
  s.CurrentChar = CR;
  s.PreviousChar = 0;
  s.SecondPreviousChar = 0;
  // The runs of lines this pass passes over are kept for the link pass.
  s.SkippedRuns = {};
  // Must follow the clearing above, which puts the mode back to `None`.
  s.SkippedRuns.Mode = SkippedRuns::Use::Record;
}

void SetLinkPassState(ConversionRun& run) {
  SourceState& s = run.Source;
  LinkState& l = run.Links;
  ClearHeadingDisplay(run);
  l.KeywordDictionary = KeywordDictionary{};
  l.ExternalPanelNumber = 0;
  l.LinkPassPanel = 0;
  s.SectionIncluded = true;
  l.ExternalMode = false;
  l.ExternalTarget = NoEntry;
  s.CurrentChar = CR;
  s.PreviousChar = 0;
  // Only the mode and the index change: `Runs` still holds what the heading pass recorded, and
  // clearing it here would leave nothing to replay.
  s.SkippedRuns.Mode = SkippedRuns::Use::Replay;
  s.SkippedRuns.Next = 0;
}

void SetConversionPassState(ConversionRun& run) {
  OutputState& o = run.Output;
  ConvertState& v = run.Convert;
  LinkState& l = run.Links;
  run.Source.SkippedRuns = {};
  // The texts the report leaves for the end: room for them all in a book full of loose matches,
  // so that the text does not move as it grows (only the pages written are touched).
  if (l.Report.Wanted) {
    // For a source of 800,000 bytes this reserves 100,064 characters of text and 12,564 links; the
    // added 64 leaves some room when the source is tiny.
    const size_t size = run.Source.SourceBuffer.Data.size();
    l.Report.UncheckedTexts.reserve(size / 8 + 64);
    l.Report.UncheckedLinks.reserve(size / 64 + 64);
    // One zeroed slot per dictionary entry, so the dictionary must already be complete here.
    l.Report.LastTextHashes.assign(l.KeywordDictionary.Entries.size(), 0);
  }
  HeadingState& h = run.Headings;
  // Only this cursor goes back to the start; the entries and the other cursors stay as they are.
  h.HeadingTable.LevelCursor[1] = NoEntry;
  l.ActiveIndexChar = run.Config.Settings.IndexChar;
  run.Source.SectionIncluded = true;
  v.AutoMargin = false;
  l.IndexMarkerOpen = false;
  l.PhraseMarker = false;
  l.PreviousLinkChar = CR;
  l.PendingWord.clear();
  h.PanelCounter = 0;
  h.CurrentPanelEntry = NoEntry;
  run.HelpRes.LastMainId.clear();
  o.NormalFont = '@';
  o.AlternateFont = '@';
  run.HelpRes.HelpItemList.clear();
  run.HelpRes.PanelIdFileOpen = false;
  v.CenterPending = false;
  v.CenteredBlock = false;
  v.ListKind = UnorderedList;
  o.ToggleState.fill(false);
  ClearHeadingDisplay(run);
  h.CurrentLevel = 0;
  h.WindowLayoutRequested = false;
  h.WindowLayoutActive = false;
  o.NoTextSinceHeading = true;
  o.DocumentHasText = false;
  v.WatchTextBeforeHeading = true;
  o.SkipNextBlank = false;
  o.OutputColumn = 0;
  o.FontLinksOmitted = false;
  ForgetLinked(l);
  l.LinkEndPosition = NoPosition;
  // At 255 one more break now leaves 255, where the earlier passes wrap to 0.
  run.Source.SaturateBreaks = true;
  ResetListState(run);
  run.Source.DotLine.clear();
  run.Source.CurrentChar = CR;
  run.Source.PreviousChar = 0;
}

void ResetListState(ConversionRun& run) {
  ConvertState& v = run.Convert;
  v.ListDepth = 0;
  v.LevelChars.fill(0);
  v.LevelCharColumns.fill(0);
  v.LevelTextColumns.fill(0);
  v.IndentCount = 0;
  v.ListChar = NoChar;
}

void ClearHeadingDisplay(ConversionRun& run) { run.DotCmd.HeadingDisplay.fill({}); }

// Raising the round makes every older mark out of date at once, without touching the table.
void ForgetLinked(LinkState& links) {
  if (++links.LinkedRound == 0) {
    // After 2^32 rounds the marks start again from a clean table.
    std::fill(links.LinkedMarks.begin(), links.LinkedMarks.end(), 0);
    // Not 0, since the cleaned marks hold 0 and would all match the current round.
    links.LinkedRound = 1;
  }
}
