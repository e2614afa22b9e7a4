// Conversions between code page 850 and UTF-8 text.
#include "base/code_page.h"

// Packs the low bits of the code point six at a time into continuation bytes, behind a lead byte
// that tells the length: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp850ToUtf8(std::string_view cp850) {
  std::string out;
  // Only a lower bound: a character outside ASCII takes two or more bytes.
  out.reserve(cp850.size());
  for (char c : cp850) AppendUtf8(out, Cp850ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp850(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // The lead byte alone decides the length. A stray continuation byte (0x80 to 0xBF) counts as a
    // sequence of one with code point 0, so it ends up as "?".
    int len = (b >= 0xF0) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 1;
    char32_t cp = (len == 4) ? (b & 0x07) : (len == 3) ? (b & 0x0F) : (len == 2) ? (b & 0x1F) : 0;
    // A sequence cut off by the end of the text keeps the bits read so far; `i` then passes the
    // end and the loop stops.
    for (int k = 1; k < len && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    // Stays "?" when the table lacks the character. Each sequence yields one byte, so the result
    // never outgrows the input.
    char mapped = '?';
    for (int k = 0; k < 128; ++k) {
      if (kCp850UpperHalf[k] == cp) {
        mapped = static_cast<char>(128 + k);
        break;
      }
    }
    out.push_back(mapped);
  }
  return out;
}
