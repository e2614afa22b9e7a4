#include "ipf/footnote_bodies.h"

#include <string>
#include <utility>

#include "ipf/ipf_writer.h"
#include "state/run.h"

namespace {

// Points the IPF writer at the body of the innermost open footnote.
void WriteIntoOpenFootnote(OutputState& o) {
  std::string* body = &o.FootnoteBodies[o.OpenFootnotes.back()];
  if (o.IpfOutput.Memory)
    o.IpfOutput.Memory = body;  // a writer into a body already
  else
    OpenMemoryOutput(o.IpfOutput, body);
}

}  // namespace

void OpenFootnoteBody(ConversionRun& run) {
  OutputState& o = run.Output;
  if (o.OpenFootnotes.empty()) std::swap(o.PanelOutput, o.IpfOutput);
  if (o.FootnoteBodyCount == o.FootnoteBodies.size()) o.FootnoteBodies.emplace_back();
  o.FootnoteBodies[o.FootnoteBodyCount].clear();
  o.OpenFootnotes.push_back(o.FootnoteBodyCount++);
  WriteIntoOpenFootnote(o);
}

bool CloseFootnoteBody(ConversionRun& run) {
  OutputState& o = run.Output;
  o.OpenFootnotes.pop_back();
  if (!o.OpenFootnotes.empty()) {
    WriteIntoOpenFootnote(o);
    return false;
  }
  std::swap(o.PanelOutput, o.IpfOutput);  // (the body writer waits for the next footnote)
  return true;
}

size_t FootnoteDepth(const ConversionRun& run) { return run.Output.OpenFootnotes.size(); }

void EnterFootnoteDepth(ConversionRun& run, size_t depth) {
  OutputState& o = run.Output;
  if (depth >= o.OpenFootnotes.size()) return;
  if (depth == 0)
    std::swap(o.PanelOutput, o.IpfOutput);
  else
    OpenMemoryOutput(o.IpfOutput, &o.FootnoteBodies[o.OpenFootnotes[depth - 1]]);
}

void LeaveFootnoteDepth(ConversionRun& run, size_t depth) {
  OutputState& o = run.Output;
  if (depth >= o.OpenFootnotes.size()) return;
  if (depth == 0) std::swap(o.PanelOutput, o.IpfOutput);
  WriteIntoOpenFootnote(o);
}

void WriteFootnoteBodies(ConversionRun& run) {
  OutputState& o = run.Output;
  if (o.FootnoteBodyCount == 0) return;
  for (size_t i = 0; i < o.FootnoteBodyCount; ++i) WriteIpf(run, o.FootnoteBodies[i]);
  // A body written in a line block has no line end of its own.
  if (!o.FootnoteBodies[o.FootnoteBodyCount - 1].ends_with("\r\n")) LineEnd(run);
  o.FootnoteBodyCount = 0;
}
