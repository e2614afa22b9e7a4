#include "ipf/font_switches.h"

#include "config/fonts.h"
#include "ipf/ipf_writer.h"
#include "state/run.h"

void WriteFontSwitch(ConversionRun& run, unsigned char letter) {
  const FontEntry* entry = FontEntryOf(run, letter);
  // In the line of a heading tag a line end would end the title there: the tags stand in the
  // line, and the blank behind them stays.
  const bool titleLine = run.Convert.InHeading && run.Convert.HeadingLineOpen;
  if (!titleLine) EndIpfLine(run);
  if (entry && !entry->FontAttributes.empty()) {
    WriteIpf(run, ":font");
    WriteIpf(run, entry->FontAttributes);
    WriteIpf(run, ".:color");
    WriteIpf(run, entry->ColourAttributes);
    WriteIpf(run, ".");
  } else {
    WriteIpf(run, ":font facename=default size=0x0.:color fc=default bc=default.");
  }
  if (!titleLine) EndIpfLine(run);
  run.Output.FontLinksOmitted = entry && entry->OmitLinks;
  run.Output.SkipNextBlank = !titleLine;
}

void WriteFontColour(ConversionRun& run, unsigned char letter) {
  const FontEntry* entry = FontEntryOf(run, letter);
  if (entry && !entry->ColourAttributes.empty()) {
    WriteIpf(run, ":color");
    WriteIpf(run, entry->ColourAttributes);
    WriteIpf(run, ".");
  }
}
