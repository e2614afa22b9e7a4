#include "ipf/index_tags.h"

#include <string>
#include <utility>
#include <vector>

#include "ipf/ipf_writer.h"
#include "state/run.h"

namespace {

// Index tags stand at panel level only: inside a list the IPF compiler ends the list at them,
// inside a block it drops them, and before the first heading it takes none.
bool AtPanelLevel(const ConversionRun& run) {
  const ConvertState& v = run.Convert;
  const OutputState& o = run.Output;
  return run.Headings.PanelCounter != 0 && v.ListDepth <= 0 && !v.LineBlockOpen &&
         !v.CenteredBlock && !o.TextGraphicsMode && !o.InFootnote;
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

void ReleaseWaitingIndexTags(ConversionRun& run) {
  std::vector<std::string>& waiting = run.Output.WaitingIndexTags;
  if (waiting.empty()) return;
  std::vector<std::string> lines;
  lines.swap(waiting);
  for (const std::string& line : lines) WriteIndexTag(run, line);
}

void WaitForRunEnd(ConversionRun& run, std::string line) {
  run.Output.WaitingIndexTags.push_back(std::move(line));
}

bool IndexTagGoesStraightIn(const ConversionRun& run) {
  return AtPanelLevel(run) && run.Output.HeldIndexTags.empty();
}
