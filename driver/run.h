// Everything one conversion remembers, from the command line to the last byte
// of the help table file. One object per run; every test starts with a fresh one.
#pragma once

#include "config/config_state.h"
#include "convert/convert_state.h"
#include "dotcmd/dotcmd_state.h"
#include "driver/driver_state.h"
#include "headings/heading_state.h"
#include "helpres/helpres_state.h"
#include "links/link_state.h"
#include "output/output_state.h"
#include "source/source_state.h"

struct ConversionRun {
  DriverState Driver;
  SourceState Source;
  ConfigState Config;
  HeadingState Headings;
  LinkState Links;
  ConvertState Convert;
  OutputState Output;
  DotCmdState DotCmd;
  HelpResState HelpRes;
};

/// The stop signal raised by `FatalStop` and caught only at the top of a run.
struct StopSignal {
  int Code;
};
