// The road of one character of running text to the IPF file. Each stage may
// write tags of its own straight into IpfOutput and hands the character, or its
// replacement, to the next. FlushChar (byte 0) carries no text: every stage
// releases what it holds and passes it on.
//   PutChar         output/char_output.cpp  column, tabs, wrap, text graphics
//   PutMarkupChar   output/markup.cpp       highlighting, footnotes, artwork
//   PutLinkChar     links/auto_links.cpp    held-back words, links, index entries
//   PutEscapedChar  output/char_output.cpp  toggles, IPF symbol escapes
//   WriteRawChar    output/char_output.cpp  the byte into IpfOutput
// Entered at PutChar by running text, at PutMarkupChar by sub-panel captions,
// at PutEscapedChar by heading titles and released words.
#pragma once

#include <string>
#include <string_view>

#include "driver/platform.h"
#include "driver/run.h"

/// First stage: output column, tabs, the wrap of long flowing lines, text graphics.
void PutChar(ConversionRun& run, unsigned char ch);
/// Fourth stage: toggle characters and the IPF symbol escapes.
void PutEscapedChar(ConversionRun& run, unsigned char ch);
/// Numbers the toggle characters for the escaping stage, for the conversion pass (the toggle
/// characters do not change while it runs); `ForgetToggleNumbers` at its end.
void NumberToggleChars(ConversionRun& run);
void ForgetToggleNumbers(ConversionRun& run);
/// The same as PutEscapedChar for each byte of `text`, in bulk where no toggle character stands:
/// the released words of the link stage.
void PutEscapedText(ConversionRun& run, std::string_view text);
/// The same as PutEscapedChar for each byte of `text`, none of them a toggle character or byte
/// 26 (the plain characters of running text): written in one go.
void PutEscapedPlainText(ConversionRun& run, std::string_view text);
/// The start tag of a link `linkStart` (written as it stands, may be empty), then the same as
/// PutEscapedPlainText for a word of plain word characters, the end tag of its link when
/// `closeLink`, and the plain character `end` that ended the word (none for NoChar), in one go.
/// With `words`, `word` is a phrase: plain word characters at its start, and plain characters of
/// any kind in it. `before` is plain text written (as by PutEscapedPlainText) in front of all
/// that.
void PutEscapedPlainWord(ConversionRun& run, std::string_view linkStart, std::string_view word,
                         bool closeLink, int end, bool words = false, std::string_view before = {});
/// Whether a byte takes a column: all but the control codes of star4 sources.
bool CountsAsColumn(const ConversionRun& run, unsigned char ch);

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
/// Writes text with the four IPF symbol escapes (".", ":", "&", byte 250) and nothing else:
/// for index terms and repeated titles, which are written as tags, past the chain.
void WriteIpfEscaped(ConversionRun& run, std::string_view text);
/// The same escapes into a line that is written later (a held index tag).
void AppendIpfEscaped(std::string& line, std::string_view text);
/// Writes a number in decimal.
void WriteIpfNumber(ConversionRun& run, long long n);
