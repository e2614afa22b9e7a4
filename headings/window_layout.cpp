// Window layout commands.
#include "headings/window_layout.h"

#include "driver/run.h"

void WindowLayoutCommand(ConversionRun&) {}

std::string WindowAttributes(const ConversionRun&, int32_t, uint8_t, WindowForm) { return {}; }
