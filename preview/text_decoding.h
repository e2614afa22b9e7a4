// Bytes of the IPF file as Unicode: the text in the book's code page or in the one a font tag
// names (437, 850, 852 or 932, the last double-byte), code page 437 for the box-drawing bytes of
// text-graphics blocks, and the IPF symbols (&per., &colon. ...) by name.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

/// Whether the preview can read text in the code page: 437, 850, 852, 932, and 943 (IBM's name
/// of code page 932 with its extensions, the converter the IPF compiler uses for it).
bool IsKnownCodePage(int number);

/// The known code pages for a message: "437, 850, 852, 932 and 943".
std::string KnownCodePageList();

/// How the bytes of a text are read.
struct TextCodePage {
  int Number = 850;            ///< a known code page; another number is read as 850
  bool GraphicsBoxes = false;  ///< in a text-graphics block: single bytes B0 to DF as 437 boxes

  static const TextCodePage Cp850;
  static const TextCodePage Cp437;
};
inline constexpr TextCodePage TextCodePage::Cp850{850, false};
inline constexpr TextCodePage TextCodePage::Cp437{437, false};

/// One character read from the bytes of a text.
struct ByteChar {
  char32_t Cp = 0xFFFD;    ///< U+FFFD where the code page has no character for the bytes
  size_t Size = 1;         ///< the bytes it takes: 1, or 2 for a double-byte character
  bool Undefined = false;  ///< the code page has no character for the bytes
};

/// Reads the character at the start of `bytes`, which is not empty. The control bytes 1 to 31
/// and 127 show as the glyphs the OS/2 fonts give them (a smiley, a note ...) in every code page.
/// In code page 932 a lead byte (81 to 9F, E0 to FC) takes the next byte when that can be a
/// trail byte (40 to 7E, 80 to FC), as the viewer takes it, whether the pair is a character or
/// not; a lead byte without one is undefined alone, and the next byte is read anew.
ByteChar ReadChar(std::string_view bytes, TextCodePage page);

/// The code point of one single byte (a lead byte of code page 932 gives U+FFFD).
char32_t ByteToUnicode(unsigned char byte, TextCodePage page);

/// One symbol of the IPF language.
struct IpfSymbolEntry {
  std::string_view Name;  ///< without "&" and "."
  unsigned char Byte;     ///< the byte the IPF compiler writes for it in a single-byte book
  char32_t Cp;            ///< what the preview shows
};

/// Every symbol the IPF compiler knows, sorted by name (byte order).
std::span<const IpfSymbolEntry> IpfSymbols();

/// The code point of an IPF symbol named without "&" and "." (per, colon, Ae ...), or 0 when the
/// compiler does not know the name in a book of that code page (in code page 932 it lacks
/// &bxle. and &bxlj.). Names are case-sensitive: &Ae. and &ae. are different letters.
char32_t IpfSymbol(std::string_view name, int bookCodePage = 850);

/// Appends the HTML form of a code point: UTF-8, with &, <, > and " as character references.
void AppendHtmlChar(std::string& html, char32_t cp);

/// The UTF-8 text escaped for HTML text and attribute values.
std::string HtmlEscape(std::string_view utf8);
