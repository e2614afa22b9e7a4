// The road of one character of running text to the IPF file. Each stage may
// write tags of its own into IpfOutput through the IPF writer and hands the
// character, or its replacement, to the next. FlushChar (byte 0) carries no
// text: every stage releases what it holds and passes it on.
//   PutChar         output/char_output.cpp  column, tabs, wrap, text graphics
//   PutMarkupChar   output/markup.cpp       highlighting, footnotes, artwork
//   PutLinkChar     links/auto_links.cpp    held-back words, links, index entries
//   PutEscapedChar  ipf/escaping.cpp        toggles, IPF symbol escapes
//   WriteRawChar    ipf/ipf_writer.h        the byte into IpfOutput
// Entered at PutChar by running text, at PutMarkupChar by sub-panel captions,
// at PutEscapedChar by heading titles and released words.
#pragma once

struct ConversionRun;

/// First stage: output column, tabs, the wrap of long flowing lines, text graphics.
void PutChar(ConversionRun& run, unsigned char ch);
