// Conversion between code page 850, in which documents and console text are
// held, and UTF-8, in which message texts are written and modern terminals read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The Unicode code point of a code page 850 byte (bytes below 128 map to themselves).
char32_t Cp850ToUnicode(unsigned char c);
/// UTF-8 text converted to code page 850; characters the code page lacks become "?".
std::string Utf8ToCp850(std::string_view utf8);
/// Code page 850 text converted to UTF-8.
std::string Cp850ToUtf8(std::string_view cp850);
/// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
