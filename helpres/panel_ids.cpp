// The panel ID include file.
#include "helpres/panel_ids.h"

#include "driver/driver.h"
#include "driver/run.h"

void WritePanelId(ConversionRun&, std::string_view) {}

bool GeneratedFileName(const ConversionRun& run, std::string_view pattern, std::string& name) {
  if (pattern.substr(0, 2) == "*.") {
    name = ChangeExtension(run.Driver.SourceFileName, pattern.substr(2));
    return true;
  }
  if (pattern.find('*') != std::string_view::npos) return false;
  name = std::string(pattern);
  return true;
}
