// The program driver: banner, command line, file checks, the three passes in
// their fixed order with the starting state of each, and the closing files.
#include "driver/driver.h"

#include <memory>
#include <new>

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

// The name an input file is read under: the spelling given, or its lower-cased form where only
// that exists (a name typed for a case-blind file system). Empty when neither exists.
std::string InputName(const std::string& given) {
  if (FileExists(given)) return given;
  std::string lower = LowerCased(given);
  if (lower != given && FileExists(lower)) return lower;
  return {};
}

bool StartsWith(std::string_view s, std::string_view start) {
  return s.substr(0, start.size()) == start;
}

// --help and --version answer at once, before anything else is printed. True when one did.
bool AnswerInformation(ConversionRun& run, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string lower = LowerCased(args[i]);
    if (lower == "-d") {
      ++i;  // a condition name, whatever it spells
    } else if (lower == "--help" || lower == "-h") {
      ShowMessage(run, Msg::HelpText);
      return true;
    } else if (lower == "--version") {
      ShowMessage(run, Msg::Banner);
      return true;
    }
  }
  return false;
}

void AddDefinition(ConversionRun& run, std::string_view name) {
  DriverState& d = run.Driver;
  if (d.DefinitionCount == kMaxDefinitions) {
    ShowMessage(run, Msg::TooManyDefines);
    FatalStop(run);
  }
  d.DefinitionNames[d.DefinitionCount++] = LowerCased(name.substr(0, kMaxDefinitionLength));
}

[[noreturn]] void RefuseOption(ConversionRun& run, const std::string& arg) {
  ShowMessage(run, Msg::UnknownOption, {arg});
  ShowMessage(run, Msg::UsageLine);
  FatalStop(run);
}

// The classic arguments ("/q", "#name", the ini file with ".ini" in its name, the source) and the
// options beside them, all matched in any letter case.
void ReadCommandLine(ConversionRun& run, const std::vector<std::string>& args,
                     std::string& sourceGiven, std::string& iniGiven) {
  DriverState& d = run.Driver;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string lower = LowerCased(arg);
    if (lower == "/q" || lower == "-q") {
      d.QuietMode = true;
    } else if (lower == "/w" || lower == "--wait") {
      d.WaitAtErrorStop = true;
    } else if (lower == "--strict") {
      d.Strict = true;
    } else if (lower == "--messages=gnu") {
      d.GnuMessages = true;
    } else if (lower == "--encoding=cp850") {
      d.Encoding = TextEncoding::Cp850;
    } else if (lower == "--encoding=utf-8") {
      d.Encoding = TextEncoding::Utf8;
    } else if (lower == "-d") {
      if (i + 1 == args.size()) RefuseOption(run, arg);
      AddDefinition(run, args[++i]);
    } else if (StartsWith(lower, "--define=") && lower.size() > 9) {
      AddDefinition(run, std::string_view(arg).substr(9));
    } else if (StartsWith(lower, "-d") && !StartsWith(lower, "--")) {
      AddDefinition(run, std::string_view(arg).substr(2));
    } else if (StartsWith(lower, "--")) {
      RefuseOption(run, arg);
    } else if (lower.size() >= 2 && lower[0] == '#') {
      AddDefinition(run, std::string_view(lower).substr(1, 99));
    } else if (lower.find(".ini") != std::string::npos) {
      iniGiven = arg;
    } else {
      sourceGiven = arg;
    }
  }
  if (sourceGiven.empty()) {
    ShowMessage(run, Msg::NoFilename);
    ShowMessage(run, Msg::ReadDocumentation);
    ShowMessage(run, Msg::UsageLine);
    FatalStop(run);
  }
}

// The source and the ini file are read under the spelling under which they were found, and every
// name derived from the source takes that spelling: MyBook.txt gives MyBook.IPF.
void CheckInputFiles(ConversionRun& run, const std::string& sourceGiven,
                     const std::string& iniGiven) {
  DriverState& d = run.Driver;
  d.SourceOpenName = InputName(sourceGiven);
  if (d.SourceOpenName.empty()) {
    ShowMessage(run, Msg::SourceNotFound);
    ConsoleErrorLine(run, "quorlix: " + sourceGiven + ": " + OpenFailure(sourceGiven));
    FatalStop(run);
  }
  d.SourceFileName = d.SourceOpenName;
  d.ReportFileName = d.SourceFileName;
  d.IpfFileName = ChangeExtension(d.SourceFileName, "IPF");
  // The extension is caught in any letter case, as the names are compared.
  const std::string lower = LowerCased(d.SourceFileName);
  size_t ipf = lower.find(".ipf");
  bool endsInIpf = ipf != std::string::npos && ipf + 4 == lower.size();
  if (endsInIpf || EqualIgnoringCase(d.IpfFileName, d.SourceFileName)) {
    ShowMessage(run, Msg::IpfExtension);
    FatalStop(run);
  }
  d.IniFileName = iniGiven.empty() ? ChangeExtension(d.SourceFileName, "INI") : iniGiven;
  d.IniOpenName = InputName(d.IniFileName);
  if (d.IniOpenName.empty()) {
    ShowMessage(run, Msg::IniNotFound);
    FatalStop(run);
  }
  d.IniFileName = d.IniOpenName;
}

void RunPhases(ConversionRun& run, const std::vector<std::string>& args) {
  DriverState& d = run.Driver;
  if (AnswerInformation(run, args)) {
    d.NormalEnd = true;
    FatalStop(run);
  }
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

  KeepFinishedOutput(run, run.Output.IpfOutput);
  ConsoleLine(run, "");

  HelpResState& h = run.HelpRes;
  if (h.PanelIdFileOpen) {
    ShowMessage(run, Msg::WritingPanelIds, {h.PanelIdFilePath});
    KeepFinishedOutput(run, h.PanelIdFile);
  }
  if (!h.HelpItemList.empty()) WriteHelpTable(run);
  FreeSource(run);

  // The files of the run are one set: they take the place of the older ones together, now.
  PlaceFinishedOutputs(run);

  d.NormalEnd = true;
  ShowMessage(run, Msg::Success);
  FatalStop(run);
}

}  // namespace

void KeepFinishedOutput(ConversionRun& run, OutputFile& file) {
  std::string error;
  const std::string path = file.Path;
  if (!FinishOutputFile(file, error)) AbnormalStop(run, "cannot write " + path, error);
  run.Driver.FinishedOutputs.push_back(std::move(file));
  file = OutputFile{};
}

void PlaceFinishedOutputs(ConversionRun& run) {
  for (OutputFile& file : run.Driver.FinishedOutputs) {
    std::string error;
    if (!PlaceOutputFile(file, error)) AbnormalStop(run, "cannot write " + file.Path, error);
  }
  run.Driver.FinishedOutputs.clear();
}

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

int RunConversion(const std::vector<std::string>& args, Console console, bool commandLine,
                  RunOptions options) {
  auto run = std::make_unique<ConversionRun>();
  run->Driver.Console = console;
  run->Convert.PlainTextAtOnce = options.PlainTextAtOnce;
  run->Driver.RefuseBinarySource = commandLine;
  if (commandLine) RemoveTemporaryFilesOnSignals();
  int code = ExitNormal;
  try {
    RunPhases(*run, args);
  } catch (const StopSignal& stop) {
    code = stop.Code;
  } catch (const std::bad_alloc&) {
    ConsoleErrorLine(*run, "quorlix: out of memory");
    code = ExitAbnormal;
  }
  // An error stop leaves no half-written file behind; older files of those names stay.
  for (OutputFile& file : run->Driver.FinishedOutputs) DiscardOutputFile(file);
  DiscardOutputFile(run->Output.IpfOutput);
  DiscardOutputFile(run->Output.PanelOutput);  // the IPF file, while a footnote body is written
  DiscardOutputFile(run->HelpRes.PanelIdFile);
  return code;
}
