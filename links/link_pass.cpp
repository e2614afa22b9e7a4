// The link indexing pass.
#include "links/link_pass.h"

#include "driver/run.h"

void LinkPass(ConversionRun&) {}
