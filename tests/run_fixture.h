// A fresh conversion run for unit tests: settings of a complete ini file, the
// console captured and the IPF file written into a string.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "driver/driver.h"
#include "state/run.h"

namespace testing_support {

struct RunFixture {
  std::unique_ptr<ConversionRun> Run = std::make_unique<ConversionRun>();
  std::string Console;
  std::string Ipf;

  explicit RunFixture(SourceFormat format = SourceFormat::Hard) {
    ConversionRun& r = *Run;
    r.Driver.Console.Capture = &Console;
    Settings& s = r.Config.Settings;
    s.SourceFormat = format;
    s.StarFormat = format == SourceFormat::Star4;
    s.IndentSpace = s.StarFormat ? 28 : ' ';
    s.ListChars = "-*";
    s.IndexChar = '^';
    s.ToggleChars = "@~|{}[]";
    s.SubLinkCaption = "Subtopics:";
    s.NextLinkCaption = "Next:";
    BuildWordChars(r);
    OpenMemoryOutput(r.Output.IpfOutput, &Ipf);
  }

  ConversionRun& operator*() { return *Run; }

  /// Loads the bytes as the source and rewinds the reader as every pass does.
  void Source(const std::string& bytes);

  /// Runs the three passes over the source (CR LF added to every LF) and returns the IPF text;
  /// `Code` tells how it ended.
  std::string Convert(const std::string& text);
  int Code = -1;

  /// Runs the action and returns the exit code of the stop it ended with, or -1 when it
  /// returned normally.
  int StopCode(const std::function<void()>& action);
};

}  // namespace testing_support
