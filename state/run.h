// Everything one conversion remembers, from the command line to the last byte
// of the help table file. One object per run; every test starts with a fresh one.
#pragma once

#include "state/config_state.h"
#include "state/convert_state.h"
#include "state/dotcmd_state.h"
#include "state/driver_state.h"
#include "state/heading_state.h"
#include "state/helpres_state.h"
#include "state/link_state.h"
#include "state/output_state.h"
#include "state/source_state.h"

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
