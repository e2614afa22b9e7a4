// ShowMessage, ReportSourceError and FatalStop: the only writers to the console
// and the only way a run ends.
#include "diagnostics/messages.h"

#include <string>

#include "base/code_page.h"
#include "state/run.h"

// Turns message numbers into console output and ends the run. MessageText picks the language,
// converts the template to code page 850 and only then inserts the values, which are in that code
// page already and must not be converted twice. ReportSourceError keeps its state in run.Driver,
// where FatalStop later reads whether a problem was seen. FatalStop returns to no caller: it
// throws a StopSignal with the exit code.
std::string MessageText(const ConversionRun& run, Msg id, MessageValues values) {
  BilingualMessage m = MessageTexts(id);
  std::string_view text = run.Config.Settings.Language == Language::German ? m.German : m.English;
  std::string cp850 = Utf8ToCp850(text);
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < cp850.size(); ++i) {
    // Once the values are used up, further marks stay in the text as "{}"; surplus values are
    // ignored.
    if (cp850[i] == '{' && i + 1 < cp850.size() && cp850[i + 1] == '}' && value != values.end()) {
      out.append(*value++);
      ++i;
    } else {
      out.push_back(cp850[i]);
    }
  }
  return out;
}

void ConsoleText(ConversionRun& run, std::string_view text) {
  ConsoleWrite(run.Driver.Console, text);
}

void ConsoleLine(ConversionRun& run, std::string_view text) {
  ConsoleWrite(run.Driver.Console, text);
  ConsoleWrite(run.Driver.Console, "\n");
}

void ConsoleErrorLine(ConversionRun& run, std::string_view text) {
  if (run.Driver.Console.Capture) {
    run.Driver.Console.Capture->append(text);
    run.Driver.Console.Capture->push_back('\n');
  } else {
    ErrorLine(text);
  }
}

void ShowMessage(ConversionRun& run, Msg id, MessageValues values) {
  ConsoleLine(run, MessageText(run, id, values));
}

void ReportSourceError(ConversionRun& run, Msg id, ReportKind kind, MessageValues values) {
  DriverState& d = run.Driver;
  int32_t line = run.Source.LineNumber;
  bool suppressed =
      (kind == Warning && line < d.LastReportedLine + 6) || (kind == Note && d.QuietMode);
  // Set even for a suppressed warning, so --strict still counts it.
  if (kind == Error || kind == Warning) d.ProblemReported = true;
  if (!suppressed && d.GnuMessages) {
    // The form editors and build tools read: FILE:LINE: kind: text, on standard error.
    const char* label = kind == Error ? "error" : kind == Warning ? "warning" : "note";
    ConsoleErrorLine(run, d.ReportFileName + ":" + std::to_string(line) + ": " + label + ": " +
                              MessageText(run, id, values));
  } else if (!suppressed) {
    std::string text = MessageText(run, id, values);
    if (kind == Continuation) {
      bool german = run.Config.Settings.Language == Language::German;
      ConsoleLine(run, std::string(german ? 10 : 9, ' ') + text);
    } else {
      ConsoleLine(run, "");
      ConsoleLine(run, MessageText(run, Msg::LinePrefix) + std::to_string(line) + ": " + text);
    }
  }
  // Suppressed reports move this too, so closely spaced warnings stay quiet.
  d.LastReportedLine = line;
}

void FatalStop(ConversionRun& run) {
  DriverState& d = run.Driver;
  int code = ExitNormal;
  if (d.AbnormalEnd) {
    code = ExitAbnormal;
  } else if (!d.NormalEnd) {
    code = ExitErrorStop;
    ConsoleLine(run, "");
    Beep(d.Console);
    // A build or a script must not hang at an error: the key wait is asked for with --wait.
    if (d.WaitAtErrorStop) {
      ShowMessage(run, Msg::PressAnyKey);
      WaitForKey(d.Console);
    }
  } else if (d.Strict && d.ProblemReported) {
    code = ExitErrorStop;  // the files are written, the source has problems
  }
  ConsoleFlush(d.Console);
  throw StopSignal{code};
}

void ReadFailure(ConversionRun& run, const std::string& name, std::string_view reason) {
  if (reason == kFileTooLarge) AbnormalStop(run, name, reason);
  AbnormalStop(run, "cannot read " + name, reason);
}

void AbnormalStop(ConversionRun& run, std::string_view what, std::string_view reason) {
  std::string line("quorlix: ");
  line += what;
  line += ": ";
  line += reason;
  ConsoleErrorLine(run, line);
  // Must precede FatalStop, which tests this flag first to choose the exit code.
  run.Driver.AbnormalEnd = true;
  FatalStop(run);
}
