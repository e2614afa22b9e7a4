// The key index of the keyword dictionary against the walk along the chains that defines the
// lookups: for random dictionaries (short keys of a few letters, vowels, endings and capitals,
// repeated keys, phrases and their exchanges, index-only entries) every lookup from every start
// and the exchange partner of every new phrase must be the entry the walk finds.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver/run.h"
#include "links/keyword_dictionary.h"

namespace {

int32_t WalkFind(const KeywordDictionary& dict, const WordSlots& endings, std::string_view word,
                 int32_t start, bool indexLookup) {
  int32_t e = start != NoEntry ? start : dict.Heads[KeywordHash(word)];
  while (e != NoEntry && !KeywordMatches(endings, dict.Entries[e].Key, word))
    e = dict.Entries[e].Next;
  if (e != NoEntry && (!dict.Entries[e].IndexOnly || indexLookup)) return e;
  return NoEntry;
}

int32_t WalkShorter(const KeywordDictionary& dict, const WordSlots& endings, int32_t entry,
                    uint8_t bucket) {
  const std::string& key = dict.Entries[entry].Key;
  uint8_t count = CountFollowingWords(dict, entry);
  for (int32_t e = dict.Heads[bucket]; e != entry; e = dict.Entries[e].Next) {
    const std::string& other = dict.Entries[e].Key;
    if ((KeywordMatches(endings, other, key) || KeywordMatches(endings, key, other)) &&
        count > CountFollowingWords(dict, e))
      return e;
  }
  return NoEntry;
}

// A short text over letters that exercise the matching rules: final vowels, the endings'
// letters, ASCII and code page 850 capitals, and letters that share a bucket.
std::string RandomText(std::mt19937& rng, int maxLength) {
  static const unsigned char kLetters[] = {'a', 'b', 'e',  's',  'S', 'A',
                                           'y', 'q', 0x8E, 0x84, 'r', 'B'};
  std::uniform_int_distribution<int> length(0, maxLength);
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 1);
  std::string s;
  for (int n = length(rng); n > 0; --n) s.push_back(static_cast<char>(kLetters[letter(rng)]));
  return s;
}

struct IndexCase {
  unsigned Seed;
  std::vector<std::string> Endings;
  int Keys;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << "seed " << c.Seed << ", " << c.Keys << " keys, " << c.Endings.size() << " endings";
}

class DictionaryIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(DictionaryIndex, FindsTheEntryTheChainWalkFinds) {
  const IndexCase& c = GetParam();
  auto run = std::make_unique<ConversionRun>();
  WordSlots& endings = run->Config.Settings.EndingList;
  for (size_t i = 0; i < c.Endings.size(); ++i) endings[i] = c.Endings[i];
  KeywordDictionary& dict = run->Links.KeywordDictionary;
  EmptyDictionary(dict);
  std::mt19937 rng(c.Seed);
  std::vector<uint8_t> buckets;  // the chain of each entry
  for (int k = 0; k < c.Keys; ++k) {
    AddKeyword(*run, RandomText(rng, 5), rng() % 5 == 0);
    int32_t entry = static_cast<int32_t>(dict.Entries.size() - 1);
    buckets.push_back(dict.LastBucket);
    for (unsigned w = rng() % 4; w > 0 && w < 3; --w) AddFollowingWord(dict, RandomText(rng, 3));
    // The exchange of the link pass, as it is done there.
    int32_t partner = FindShorterPhrase(dict, endings, entry);
    ASSERT_EQ(partner, WalkShorter(dict, endings, entry, buckets.back())) << "key " << k;
    if (partner != NoEntry) SwapEntryData(dict, partner, entry);
  }
  for (int q = 0; q < 1500; ++q) {
    std::string word = RandomText(rng, 7);
    for (bool indexLookup : {false, true}) {
      ASSERT_EQ(FindKeyword(dict, endings, word, NoEntry, indexLookup),
                WalkFind(dict, endings, word, NoEntry, indexLookup))
          << "word '" << word << "'";
      for (int32_t start = 0; start < static_cast<int32_t>(dict.Entries.size()); ++start)
        ASSERT_EQ(FindKeyword(dict, endings, word, start, indexLookup),
                  WalkFind(dict, endings, word, start, indexLookup))
            << "word '" << word << "' from entry " << start;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RandomDictionaries, DictionaryIndex,
                         testing::Values(IndexCase{1, {"s", "es"}, 300},
                                         IndexCase{2, {"s", "es", "e", "ies", "n"}, 400},
                                         IndexCase{3, {}, 300},
                                         IndexCase{4, {"a", "sa", "b", "", "s"}, 600}));

}  // namespace
