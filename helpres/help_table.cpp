// The help table file.
#include "helpres/help_table.h"

#include "driver/run.h"

void RecordHelpItem(ConversionRun&, std::string_view) {}
void WriteHelpTable(ConversionRun&) {}
