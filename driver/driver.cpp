// The program driver: banner, command line, file checks, the three passes in
// their fixed order with the starting state of each, and the closing files.
#include "driver/driver.h"

#include <memory>

#include "config/fonts.h"
#include "config/ini_file.h"
#include "convert/conversion_loop.h"
#include "convert/lists.h"
#include "dotcmd/heading_display.h"
#include "driver/messages.h"
#include "driver/run.h"
#include "headings/heading_pass.h"
#include "helpres/help_table.h"
#include "links/keyword_dictionary.h"
#include "links/link_pass.h"
#include "output/char_output.h"
#include "source/source_buffer.h"

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && LowerCased(a) == LowerCased(b);
}

// The name an input file is read under: its lower-cased name, or the spelling given on the
// command line where the file system knows only that one. Empty when neither exists.
std::string InputName(const std::string& lower, const std::string& given) {
  if (FileExists(lower)) return lower;
  if (FileExists(given)) return given;
  return {};
}

void ReadCommandLine(ConversionRun& run, const std::vector<std::string>& args,
                     std::string& sourceGiven, std::string& iniGiven) {
  DriverState& d = run.Driver;
  for (const std::string& arg : args) {
    std::string lower = LowerCased(arg);
    if (lower == "/q") {
      d.QuietMode = true;
    } else if (lower.size() >= 2 && lower[0] == '#') {
      if (d.DefinitionCount == kMaxDefinitions) {
        ShowMessage(run, Msg::TooManyDefines);
        FatalStop(run);
      }
      d.DefinitionNames[d.DefinitionCount++] = lower.substr(1, kMaxDefinitionLength);
    } else if (lower.find(".ini") != std::string::npos) {
      d.IniFileName = lower;
      iniGiven = arg;
    } else {
      d.SourceFileName = lower;
      sourceGiven = arg;
    }
  }
  if (d.SourceFileName.empty()) {
    ShowMessage(run, Msg::NoFilename);
    ShowMessage(run, Msg::ReadDocumentation);
    FatalStop(run);
  }
}

void CheckInputFiles(ConversionRun& run, const std::string& sourceGiven,
                     const std::string& iniGiven) {
  DriverState& d = run.Driver;
  d.SourceOpenName = InputName(d.SourceFileName, sourceGiven);
  if (d.SourceOpenName.empty()) {
    ShowMessage(run, Msg::SourceNotFound);
    FatalStop(run);
  }
  // Found only under the given spelling: the folders keep that spelling, so that the files
  // derived from the name land beside the source; the file name itself stays lower-cased.
  if (d.SourceOpenName != d.SourceFileName) {
    size_t slash = sourceGiven.find_last_of("/\\");
    if (slash != std::string::npos)
      d.SourceFileName = sourceGiven.substr(0, slash + 1) + d.SourceFileName.substr(slash + 1);
  }
  d.IpfFileName = ChangeExtension(d.SourceFileName, "IPF");
  size_t ipf = d.SourceFileName.find(".ipf");
  bool endsInIpf = ipf != std::string::npos && ipf + 4 == d.SourceFileName.size();
  if (endsInIpf || EqualIgnoringCase(d.IpfFileName, d.SourceFileName)) {
    ShowMessage(run, Msg::IpfExtension);
    FatalStop(run);
  }
  if (d.IniFileName.empty()) {
    d.IniFileName = ChangeExtension(d.SourceFileName, "INI");
    d.IniOpenName = InputName(d.IniFileName, ChangeExtension(sourceGiven, "INI"));
  } else {
    d.IniOpenName = InputName(d.IniFileName, iniGiven);
  }
  if (d.IniOpenName.empty()) {
    ShowMessage(run, Msg::IniNotFound);
    FatalStop(run);
  }
}

void RunPhases(ConversionRun& run, const std::vector<std::string>& args) {
  DriverState& d = run.Driver;
  ShowMessage(run, Msg::Banner);
  d.NormalEnd = false;
  InitFontTable(run);

  std::string sourceGiven, iniGiven;
  ReadCommandLine(run, args, sourceGiven, iniGiven);
  CheckInputFiles(run, sourceGiven, iniGiven);

  ReadIniFile(run);
  BuildWordChars(run);

  ConsoleLine(run, d.SourceFileName + " --> " + d.IpfFileName);
  ShowMessage(run, Msg::ReadingSource);
  LoadSource(run, d.SourceOpenName);
  RunPasses(run);

  std::string error;
  if (!CloseOutputFile(run.Output.IpfOutput, error))
    AbnormalStop(run, "cannot write " + d.IpfFileName, error);
  ConsoleLine(run, "");

  HelpResState& h = run.HelpRes;
  if (h.PanelIdFileOpen) {
    ShowMessage(run, Msg::WritingPanelIds, {h.PanelIdFilePath});
    if (!CloseOutputFile(h.PanelIdFile, error))
      AbnormalStop(run, "cannot write " + h.PanelIdFilePath, error);
  }
  if (!h.HelpItemList.empty()) WriteHelpTable(run);
  FreeSource(run);

  d.NormalEnd = true;
  ShowMessage(run, Msg::Success);
  FatalStop(run);
}

}  // namespace

void RunPasses(ConversionRun& run) {
  SetFirstPassState(run);

  ShowMessage(run, Msg::IndexingHeadings);
  run.Source.FirstPassActive = true;
  HeadingPass(run);
  run.Source.FirstPassActive = false;
  ConsoleLine(run, "");

  ShowMessage(run, Msg::IndexingLinks);
  ClearHeadingDisplay(run);
  LinkPass(run);
  run.Source.DotLine.clear();
  ConsoleLine(run, "");

  ShowMessage(run, Msg::WritingIpf);
  if (!run.Output.IpfOutput.Open) {
    std::string error;
    if (!OpenOutputFile(run.Output.IpfOutput, run.Driver.IpfFileName, error))
      AbnormalStop(run, "cannot create " + run.Driver.IpfFileName, error);
  }
  WriteIpf(run, ":userdoc.\r\n:docprof toc=123456.\r\n");
  ResetListState(run);
  SetConversionPassState(run);
  RewindSource(run);
  run.Source.CurrentChar = CR;
  run.Source.PreviousChar = 0;
  ConversionLoop(run);
}

std::string ChangeExtension(std::string_view name, std::string_view extension) {
  size_t component = name.find_last_of("/\\");
  size_t start = component == std::string_view::npos ? 0 : component + 1;
  size_t dot = name.find('.', start);
  std::string result(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
  result += '.';
  result += extension;
  return result;
}

void BuildWordChars(ConversionRun& run) {
  auto& w = run.Driver.WordChars;
  for (int c = 0; c < 256; ++c) w[c] = IsAsciiLetter(static_cast<unsigned char>(c)) || IsDigit(c);
  for (char c : run.Config.Settings.LetterChars) w[static_cast<unsigned char>(c)] = true;
}

void SetFirstPassState(ConversionRun& run) {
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
}

void SetConversionPassState(ConversionRun& run) {
  OutputState& o = run.Output;
  ConvertState& v = run.Convert;
  LinkState& l = run.Links;
  HeadingState& h = run.Headings;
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
  run.Source.SaturateBreaks = true;
}

int RunConversion(const std::vector<std::string>& args, Console console, bool commandLine) {
  auto run = std::make_unique<ConversionRun>();
  run->Driver.Console = console;
  run->Driver.RefuseBinarySource = commandLine;
  int code = ExitNormal;
  try {
    RunPhases(*run, args);
  } catch (const StopSignal& stop) {
    code = stop.Code;
  }
  // An error stop leaves no half-written file behind; older files of those names stay.
  DiscardOutputFile(run->Output.IpfOutput);
  DiscardOutputFile(run->Output.PanelOutput);  // the IPF file, while a footnote body is written
  DiscardOutputFile(run->HelpRes.PanelIdFile);
  return code;
}
