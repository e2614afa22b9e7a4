// Remembered lookups of the keyword dictionary: the hash that places a text in its set of two
// slots and the comparison of a slot's text, both made for short words without a call.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "state/link_state.h"

/// A text as one number: its length and up to sixteen of its bytes (the first and the last
/// eight; for fewer, overlapping loads), mixed.
[[gnu::always_inline]] inline uint64_t TextHash(std::string_view t) {
  const char* p = t.data();
  size_t n = t.size();
  uint64_t a = 0, b = 0;
  if (n >= 8) {
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + n - 8, 8);
  } else if (n >= 4) {
    uint32_t x, y;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, p + n - 4, 4);
    a = x;
    b = y;
  } else if (n > 0) {
    a = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
        static_cast<unsigned char>(p[n - 1]) << 16;
  }
  uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ n) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

/// Whether the first and the last sizeof(T) of the n bytes at `p` and `q` are the same.
template <class T>
[[gnu::always_inline]] inline bool SameEnds(const char* p, const char* q, size_t n) {
  T a, b, c, d;
  std::memcpy(&a, p, sizeof a);
  std::memcpy(&b, q, sizeof b);
  std::memcpy(&c, p + n - sizeof c, sizeof c);
  std::memcpy(&d, q + n - sizeof d, sizeof d);
  return a == b && c == d;
}

/// Whether the bytes at `p` are `t`: words are short, so two overlapping loads of eight (or
/// four) bytes, and a call only for more than sixteen.
[[gnu::always_inline]] inline bool SameBytes(const char* p, std::string_view t) {
  const char* q = t.data();
  size_t n = t.size();
  if (n >= 8)
    return SameEnds<uint64_t>(p, q, n) && (n <= 16 || std::memcmp(p + 8, q + 8, n - 16) == 0);
  if (n >= 4) return SameEnds<uint32_t>(p, q, n);
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

/// The set of two slots for a text's hash (TextHash, or the two words' hashes mixed as SetOf
/// mixes them). The table must not be empty.
template <size_t N>
[[gnu::always_inline]] inline typename KeyIndex::LookupCache<N>::Slot* SetAt(
    KeyIndex::LookupCache<N>& cache, uint64_t hash) {
  return cache.Slots.data() + (static_cast<size_t>(hash >> 16) & cache.SetMask);
}
/// The set of two slots where the lookup of a text (one word, or a word and the word that
/// follows it) is remembered. The table must not be empty.
template <size_t N>
[[gnu::always_inline]] inline typename KeyIndex::LookupCache<N>::Slot* SetOf(
    KeyIndex::LookupCache<N>& cache, std::string_view first, std::string_view second) {
  uint64_t hash = TextHash(first);
  if (!second.empty()) hash = (hash ^ TextHash(second)) * 0x94D049BB133111EBull;
  return SetAt(cache, hash);
}

/// Whether a slot remembers the lookup of this text in this generation.
template <class Slot>
[[gnu::always_inline]] inline bool Remembers(const Slot& slot, uint32_t generation,
                                             std::string_view first, std::string_view second) {
  return slot.Generation == generation && slot.Split == first.size() &&
         slot.Length == first.size() + second.size() && SameBytes(slot.Text, first) &&
         (second.empty() || SameBytes(slot.Text + first.size(), second));
}
