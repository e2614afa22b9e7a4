// Heading display properties.
#include "dotcmd/heading_display.h"

#include "driver/run.h"

void ClearHeadingDisplay(ConversionRun& run) { run.DotCmd.HeadingDisplay.fill({}); }

void ParseDisplayCommand(ConversionRun&) {}

void RepeatHeadingTitle(ConversionRun& run) {
  run.Convert.HeadingLength = 0;
  run.Convert.HeadingText.clear();
}

void ReverseAtComma(std::string&) {}
