// The end of a word of plain word characters, found sixteen bytes at a time where the plain
// word characters are the ASCII letters and digits: for the conversion loop's running text and
// for the link stage's reading of the words that follow a word.
#pragma once

#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "state/convert_state.h"

/// The end of the plain word characters from `from` on (at most `to`).
[[gnu::always_inline]] inline size_t PlainWordEnd(const ConvertState& v, const unsigned char* data,
                                                  size_t from, size_t to) {
  size_t i = from;
#if defined(__SSE2__)
  if (v.PlainWordCharsAlnum) {
    // Sixteen bytes at a time: a letter is one whose lower-case form lies in 'a' to 'z' (bytes
    // from 128 on compare as negative and lie in neither range).
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i beforeA = _mm_set1_epi8('a' - 1), afterZ = _mm_set1_epi8('z' + 1);
    const __m128i before0 = _mm_set1_epi8('0' - 1), after9 = _mm_set1_epi8('9' + 1);
    while (i + 16 <= to) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      __m128i lower = _mm_or_si128(x, caseBit);
      __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, beforeA), _mm_cmplt_epi8(lower, afterZ));
      __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(x, before0), _mm_cmplt_epi8(x, after9));
      auto other = static_cast<unsigned>(~_mm_movemask_epi8(_mm_or_si128(letter, digit))) & 0xFFFF;
      if (other != 0) return i + static_cast<size_t>(std::countr_zero(other));
      i += 16;
    }
  }
#endif
  while (i < to && v.PlainChars[data[i]] == kPlainWordChar) ++i;
  return i;
}
