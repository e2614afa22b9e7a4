// The one writer of IPF bytes. Every byte of the IPF file goes into IpfOutput through these
// functions (or through the escaping stage, which uses them); IpfOutput is the panel text, the
// body of an open footnote (ipf/footnote_bodies.h) or, for the help table, that file.
#pragma once

#include <string_view>

#include "state/run.h"

/// Last stage: the byte into the IPF file, except byte 26.
inline void WriteRawChar(ConversionRun& run, unsigned char ch) {
  if (ch != 26) OutputByte(run.Output.IpfOutput, static_cast<char>(ch));
}
/// Writes a tag or other text straight into the IPF file, past the chain.
inline void WriteIpf(ConversionRun& run, std::string_view text) {
  OutputBytes(run.Output.IpfOutput, text);
}
/// A line end (CR LF) in the IPF file.
inline void LineEnd(ConversionRun& run) { WriteIpf(run, "\r\n"); }
/// Writes a number in decimal.
void WriteIpfNumber(ConversionRun& run, long long n);
/// A line end in the IPF file where it does not change the displayed text (flowing text outside
/// centred blocks); elsewhere nothing.
void EndIpfLine(ConversionRun& run);
