// The panel ID include file. It is created at the first .ID outside an .EX
// section and written line by line as the commands come; the driver closes it
// after the IPF file. Its lines are read back by other documents' .EX sections.
#include "helpres/panel_ids.h"

#include "state/run.h"
#include "base/file_names.h"

namespace {

void OpenPanelIdFile(ConversionRun& run) {
  HelpResState& h = run.HelpRes;
  const Settings& set = run.Config.Settings;
  h.PanelIdFilePath =
      GeneratedFilePath(run, set.PanelIdFileName, set.HelpTableFileName, Msg::WrongPanelIdFilename);
  std::string error;
  if (!OpenOutputFile(h.PanelIdFile, h.PanelIdFilePath, error))
    AbnormalStop(run, "cannot create " + h.PanelIdFilePath, error);
  OutputBytes(h.PanelIdFile, set.PascalForm ? "{     Panel ID's created by Quorlix     }\r\n"
                                              "\r\n"
                                              "const\r\n"
                                            : "/*****Panel ID's created by Quorlix*****/\r\n"
                                              "\r\n");
  h.PanelIdFileOpen = true;
}

}  // namespace

bool GeneratedFileName(const ConversionRun& run, std::string_view pattern, std::string& name) {
  if (pattern.substr(0, 2) == "*.") {
    name = ChangeExtension(run.Driver.SourceFileName, pattern.substr(2));
    return true;
  }
  if (pattern.find('*') != std::string_view::npos) return false;
  name = std::string(pattern);
  return true;
}

std::string GeneratedFilePath(ConversionRun& run, std::string_view pattern,
                              std::string_view otherPattern, Msg refusal) {
  const DriverState& d = run.Driver;
  std::string name;
  bool refused = !GeneratedFileName(run, pattern, name);
  if (!refused) {
    // A generated file must never replace an input file, the IPF file or the other generated
    // file: a pattern such as "*.txt" would otherwise overwrite the source document.
    std::string other;
    refused = SameFileName(name, d.SourceFileName) || SameFileName(name, d.IniFileName) ||
              SameFileName(name, d.IpfFileName) ||
              (d.LinkReport != LinkReportForm::None && SameFileName(name, d.LinkReportFileName)) ||
              (GeneratedFileName(run, otherPattern, other) && SameFileName(name, other));
  }
  if (refused) {
    ReportSourceError(run, refusal, Error);
    FatalStop(run);
  }
  return name;
}

void WritePanelId(ConversionRun& run, std::string_view name) {
  HelpResState& h = run.HelpRes;
  if (run.Links.ExternalMode) return;  // inside .EX, .ID names a panel of another document
  if (!h.PanelIdFileOpen) OpenPanelIdFile(run);
  std::string line;
  if (run.Config.Settings.PascalForm) {
    line = "  " + std::string(name) + " = " + std::to_string(run.Headings.PanelCounter) + ";";
  } else {
    line = "#define " + std::string(name) + "\t    " + std::to_string(run.Headings.PanelCounter);
  }
  line += "\r\n";
  OutputBytes(h.PanelIdFile, line);
}
