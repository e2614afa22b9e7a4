// The program driver: banner, command line, file checks, the three passes in their fixed order
// (each begins from the state that state/pass_state.cpp gives it), and the closing files.
#include "driver/driver.h"

#include <memory>
#include <new>

#include "base/file_names.h"
#include "config/fonts.h"
#include "config/ini_file.h"
#include "convert/conversion_loop.h"
#include "diagnostics/messages.h"
#include "files/generated_files.h"
#include "headings/heading_pass.h"
#include "helpres/help_table.h"
#include "ipf/ipf_writer.h"
#include "links/link_pass.h"
#include "source/source_buffer.h"
#include "state/pass_state.h"
#include "state/run.h"
#include "helpres/link_report.h"

namespace {

// Folds case through LowerCased, so the national capitals of code page 850 match their small forms
// as well. That mapping is byte for byte, which lets the size test reject a pair before any copy
// is made.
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
    } else if (lower == "/r" || lower == "--report=links") {
      d.LinkReport = LinkReportForm::Text;
    } else if (lower == "--report=links-tsv") {
      d.LinkReport = LinkReportForm::Table;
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
  if (d.LinkReport != LinkReportForm::None) {
    // The report is written last, and never in the place of an input file.
    d.LinkReportFileName = ChangeExtension(d.SourceFileName, "LNK");
    if (SameFileName(d.LinkReportFileName, d.SourceFileName) ||
        SameFileName(d.LinkReportFileName, d.IniFileName)) {
      ShowMessage(run, Msg::LinkReportName, {d.LinkReportFileName});
      FatalStop(run);
    }
  }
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
  run.Links.Report.Wanted = d.LinkReport != LinkReportForm::None;
  RunPasses(run);

  KeepFinishedOutput(run, run.Output.IpfOutput);
  ConsoleLine(run, "");

  HelpResState& h = run.HelpRes;
  if (h.PanelIdFileOpen) {
    ShowMessage(run, Msg::WritingPanelIds, {h.PanelIdFilePath});
    KeepFinishedOutput(run, h.PanelIdFile);
  }
  if (!h.HelpItemList.empty()) WriteHelpTable(run);
  if (d.LinkReport != LinkReportForm::None) WriteLinkReport(run);
  FreeSource(run);

  // The files of the run are one set: they take the place of the older ones together, now.
  PlaceFinishedOutputs(run);

  d.NormalEnd = true;
  ShowMessage(run, Msg::Success);
  FatalStop(run);
}

}  // namespace

void RunPasses(ConversionRun& run) {
  ShowMessage(run, Msg::IndexingHeadings);
  run.Source.FirstPassActive = true;
  HeadingPass(run);
  run.Source.FirstPassActive = false;
  ConsoleLine(run, "");

  ShowMessage(run, Msg::IndexingLinks);
  LinkPass(run);
  ConsoleLine(run, "");

  ShowMessage(run, Msg::WritingIpf);
  if (!run.Output.IpfOutput.Open) {
    std::string error;
    if (!OpenOutputFile(run.Output.IpfOutput, run.Driver.IpfFileName, error))
      AbnormalStop(run, "cannot create " + run.Driver.IpfFileName, error);
  }
  WriteIpf(run, ":userdoc.\r\n:docprof toc=123456.\r\n");
  SetConversionPassState(run);
  RewindSource(run);
  ConversionLoop(run);
}

void BuildWordChars(ConversionRun& run) {
  auto& w = run.Driver.WordChars;
  for (int c = 0; c < 256; ++c) w[c] = IsAsciiLetter(static_cast<unsigned char>(c)) || IsDigit(c);
  // The cast keeps national letters, whose codes lie above 127, from becoming negative indexes
  // where char is signed.
  for (char c : run.Config.Settings.LetterChars) w[static_cast<unsigned char>(c)] = true;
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
