// Index entries and their place in the IPF file.
#include "links/index_entries.h"

#include "driver/run.h"
#include "output/char_output.h"

namespace {

// Index tags stand at panel level only: inside a list the IPF compiler ends the list at them,
// inside a block it drops them.
bool AtPanelLevel(const ConversionRun& run) {
  const ConvertState& v = run.Convert;
  const OutputState& o = run.Output;
  return v.ListDepth <= 0 && !v.LineBlockOpen && !v.CenteredBlock && !o.TextGraphicsMode &&
         !o.InFootnote;
}

}  // namespace

void WriteIndexTag(ConversionRun& run, std::string_view line) {
  if (AtPanelLevel(run) && run.Output.HeldIndexTags.empty()) {
    WriteIpf(run, line);
    return;
  }
  run.Output.HeldIndexTags.emplace_back(line);
}

void ReleaseIndexTags(ConversionRun& run, bool force) {
  std::vector<std::string>& held = run.Output.HeldIndexTags;
  if (held.empty() || !(force || AtPanelLevel(run))) return;
  for (const std::string& line : held) WriteIpf(run, line);
  held.clear();
}

void WriteIndexEntry(ConversionRun& run, bool nameForm, bool mayCreate) {
  (void)nameForm;
  (void)mayCreate;
  run.Links.PendingWord.clear();
  run.Links.IndexMarkerOpen = false;
}
