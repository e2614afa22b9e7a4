// Character constants and fixed 256-entry tables shared by every pass: the
// code page 850 lower-case mapping and the final vowels of keyword matching.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;
constexpr unsigned char TAB = 9;
/// Byte 0 sent down the output chain: carries no text, makes every stage release what it holds.
constexpr unsigned char FlushChar = 0;
/// The end-of-file mark of text files; never written to the IPF file.
constexpr unsigned char CtrlZ = 26;
/// The code a star4 source gives its protected blank (`IndentSpace` there).
constexpr unsigned char ProtectedBlank = 28;

/// "No character" for character-or-none fields such as `ListChar`.
constexpr int NoChar = -1;
/// "No position" for source positions such as `LinkEndPosition`.
constexpr size_t NoPosition = static_cast<size_t>(-1);
/// "No entry" for references into the heading and keyword tables.
constexpr int32_t NoEntry = -1;

namespace detail {
constexpr std::array<unsigned char, 256> MakeLowerCaseMap() {
  std::array<unsigned char, 256> m{};
  for (int i = 0; i < 256; ++i) m[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) m[c] = static_cast<unsigned char>(c - 'A' + 'a');
  // Code page 850 capitals and their lower-case forms.
  constexpr unsigned char pairs[][2] = {
      {0x8E, 0x84}, {0x99, 0x94}, {0x9A, 0x81}, {0x8F, 0x86}, {0x90, 0x82}, {0x92, 0x91},
      {0x9D, 0x9B}, {0xA5, 0xA4}, {0xB5, 0xA0}, {0xB6, 0x83}, {0xB7, 0x85}, {0xC7, 0xC6},
      {0xD2, 0x88}, {0xD3, 0x89}, {0xD4, 0x8A}, {0xD6, 0xA1}, {0xD7, 0x8C}, {0xD8, 0x8B},
      {0xE0, 0xA2}, {0xE2, 0x93}, {0xE3, 0x95}, {0xE5, 0xE4}, {0xE9, 0xA3}, {0xEA, 0x96},
      {0xEB, 0x97}, {0xED, 0xEC}};
  for (const auto& p : pairs) m[p[0]] = p[1];
  return m;
}
constexpr std::array<bool, 256> MakeFinalVowelTable() {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view("aeiouy")) t[c] = true;
  return t;
}
}  // namespace detail

/// Lower-case mapping of code page 850: A-Z and 26 national capitals; every other byte maps to
/// itself.
inline constexpr std::array<unsigned char, 256> LowerCaseMap = detail::MakeLowerCaseMap();
/// True exactly for a, e, i, o, u and y: the vowels a keyword comparison may ignore at the end.
inline constexpr std::array<bool, 256> FinalVowelTable = detail::MakeFinalVowelTable();

/// A copy of the text with every byte passed through `LowerCaseMap`.
inline std::string LowerCased(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(LowerCaseMap[static_cast<unsigned char>(c)]);
  return r;
}

/// True for "0" to "9" and nothing else.
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
/// The value of a digit character, as an 8-bit number (any character is accepted).
constexpr uint8_t DigitValue(unsigned char c) { return static_cast<uint8_t>(c - '0'); }
/// True for A-Z and a-z.
constexpr bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
/// The ASCII letters a-z upper-cased; every other byte unchanged.
constexpr unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
