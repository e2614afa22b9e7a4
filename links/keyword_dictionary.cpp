// The keyword dictionary.
#include "links/keyword_dictionary.h"

#include <algorithm>

#include "driver/run.h"

uint8_t KeywordHash(std::string_view s) {
  if (s.size() < 3) return 170;
  auto a = static_cast<unsigned char>(s[0]);
  auto b = static_cast<unsigned char>(s[2]);
  return static_cast<uint8_t>((a % 16) * 16 + (b % 16));
}

bool KeywordMatches(const WordSlots&, std::string_view, std::string_view) { return false; }

int32_t FindKeyword(const KeywordDictionary&, const WordSlots&, std::string_view, int32_t, bool) {
  return NoEntry;
}

bool HasLaterMatch(const KeywordDictionary&, const WordSlots&, int32_t, std::string_view) {
  return false;
}

void EmptyDictionary(KeywordDictionary& dict) { dict = KeywordDictionary{}; }
void AddKeyword(ConversionRun&, std::string_view, bool) {}
void AddFollowingWord(KeywordDictionary&, std::string_view) {}
uint8_t CountFollowingWords(const KeywordDictionary&, int32_t) { return 0; }
void SwapEntryData(KeywordDictionary&, int32_t, int32_t) {}
bool IsProgramName(std::string_view) { return false; }

void ForgetLinked(LinkState& links) { links.LinkedEntries.clear(); }
bool AlreadyLinked(const LinkState& links, int32_t entry) {
  return std::find(links.LinkedEntries.begin(), links.LinkedEntries.end(), entry) !=
         links.LinkedEntries.end();
}
void RememberLinked(LinkState& links, int32_t entry) { links.LinkedEntries.push_back(entry); }
