// Bytes of the IPF file as Unicode: code page 850 for running text, code page 437 for the
// box-drawing bytes of text-graphics blocks and for text under a font with codepage=437, and the
// IPF symbols (&per., &colon. ...) by name.
#pragma once

#include <string>
#include <string_view>

/// Which table a byte of text is read through.
enum class TextCodePage {
  Cp850,         // running text
  Cp437,         // text under a font tag with codepage=437
  GraphicsBoxes  // a text-graphics block: code page 437 for the box bytes B0 to DF, else 850
};

/// The code point of one byte. The control bytes 1 to 31 and 127 show as the glyphs that the
/// OS/2 fonts give them (a smiley, a note ...), as the viewer draws them.
char32_t ByteToUnicode(unsigned char byte, TextCodePage page);

/// The code point of an IPF symbol named without "&" and "." (per, colon, Ae ...), or 0 when the
/// name is no symbol. Names are case-sensitive: &Ae. and &ae. are different letters.
char32_t IpfSymbol(std::string_view name);

/// Appends the HTML form of a code point: UTF-8, with &, <, > and " as character references.
void AppendHtmlChar(std::string& html, char32_t cp);

/// The UTF-8 text escaped for HTML text and attribute values.
std::string HtmlEscape(std::string_view utf8);
