// ShowMessage, ReportSourceError and FatalStop: the only writers to the console
// and the only way a run ends.
#include "driver/messages.h"

#include <string>

#include "driver/code_page.h"
#include "driver/run.h"

// Builds code page 850 console text from a message id and its values, and turns the driver's end
// flags into an exit code. Source reports share the last reported line, which thins out warnings.
// Both stops leave by throwing StopSignal, so the flags must be set before FatalStop is entered.
std::string MessageText(const ConversionRun& run, Msg id, MessageValues values) {
  BilingualMessage m = MessageTexts(id);
  std::string_view text = run.Config.Settings.Language == Language::German ? m.German : m.English;
  // Converted before the values go in, since those are code page 850 already.
  std::string cp850 = Utf8ToCp850(text);
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < cp850.size(); ++i) {
    // Once the values run out, further marks are printed literally.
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

void ShowMessage(ConversionRun& run, Msg id, MessageValues values) {
  ConsoleLine(run, MessageText(run, id, values));
}

void ReportSourceError(ConversionRun& run, Msg id, ReportKind kind, MessageValues values) {
  DriverState& d = run.Driver;
  int32_t line = run.Source.LineNumber;
  bool suppressed =
      (kind == Warning && line < d.LastReportedLine + 6) || (kind == Note && d.QuietMode);
  if (!suppressed) {
    std::string text = MessageText(run, id, values);
    if (kind == Continuation) {
      bool german = run.Config.Settings.Language == Language::German;
      ConsoleLine(run, std::string(german ? 10 : 9, ' ') + text);
    } else {
      ConsoleLine(run, "");
      ConsoleLine(run, MessageText(run, Msg::LinePrefix) + std::to_string(line) + ": " + text);
    }
  }
  d.LastReportedLine = line;
}

void FatalStop(ConversionRun& run) {
  DriverState& d = run.Driver;
  int code = ExitNormal;
  // Tested first, so an abnormal end skips the beep and key wait whatever NormalEnd says.
  if (d.AbnormalEnd) {
    code = ExitAbnormal;
  } else if (!d.NormalEnd) {
    code = ExitErrorStop;
    ConsoleLine(run, "");
    Beep(d.Console);
    ShowMessage(run, Msg::PressAnyKey);
    WaitForKey(d.Console);
  }
  ConsoleFlush(d.Console);
  throw StopSignal{code};
}

void AbnormalStop(ConversionRun& run, std::string_view what, std::string_view reason) {
  std::string line(what);
  line += ": ";
  line += reason;
  if (run.Driver.Console.Capture) {
    run.Driver.Console.Capture->append("quorlix: " + line + "\n");
  } else {
    ReportAbnormal(line);
  }
  // Must precede FatalStop, which picks the exit code from it.
  run.Driver.AbnormalEnd = true;
  FatalStop(run);
}
