// The code page tables of the preview that preview/make_code_page_tables.py makes from Python's
// codecs: code page 852 and code page 932 (Shift-JIS as OS/2 has it). In every table 0 stands
// for a byte or byte pair that the code page leaves undefined.
#pragma once

#include <array>
#include <cstddef>

/// Code page 852, bytes 128 to 255.
extern const std::array<char32_t, 128> kCp852Upper;

/// Code page 932, the single bytes 128 to 255 (half-width katakana at A1 to DF); 0 for the lead
/// bytes too.
extern const std::array<char32_t, 128> kCp932SingleUpper;

/// Whether the byte begins a double-byte character of code page 932 (81 to 9F, E0 to FC).
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

/// Whether the byte can follow a lead byte of code page 932 (40 to 7E, 80 to FC).
constexpr bool IsCp932TrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

inline constexpr int kCp932TrailCount = 0xFC - 0x40 + 1;  // 0x7F among them stays undefined

/// Code page 932, the double-byte characters, lead byte by lead byte (81 to 9F, then E0 to FC),
/// each with its trail bytes 40 to FC.
extern const std::array<char16_t, 60 * kCp932TrailCount> kCp932Double;

/// The code point of a lead and trail byte of code page 932, or 0 when the pair is none.
inline char32_t Cp932Pair(unsigned char lead, unsigned char trail) {
  int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return kCp932Double[static_cast<std::size_t>(row * kCp932TrailCount + (trail - 0x40))];
}
