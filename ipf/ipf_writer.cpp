// The one writer of IPF bytes: tags and text go into IpfOutput through these functions.
#include "ipf/ipf_writer.h"

#include <charconv>

#include "state/run.h"

void WriteIpfNumber(ConversionRun& run, long long n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  WriteIpf(run, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void EndIpfLine(ConversionRun& run) {
  if (run.Convert.FlowingText && !run.Convert.CenteredBlock) LineEnd(run);
}
