// The key index of the keyword dictionary against the walk along the chains that defines the
// lookups: for random dictionaries (short keys of a few letters, vowels, endings and capitals,
// repeated keys, phrases and their exchanges, index-only entries) every lookup from every start
// and the exchange partner of every new phrase must be the entry the walk finds.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "state/run.h"
#include "links/auto_links.h"
#include "links/keyword_dictionary.h"
#include "source/source_buffer.h"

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

// Lists of a hundred entries and more, where the entry to exchange with is found in a tree of
// the entries' following-word counts: phrases of up to 269 words (whose count wraps at 256, as
// an 8-bit count does), and words added after an exchange, which go behind the word added last
// whichever entry holds it now.
TEST(ExchangePartners, OnLongListsAreTheOnesTheChainWalkFinds) {
  auto run = std::make_unique<ConversionRun>();
  WordSlots& endings = run->Config.Settings.EndingList;
  endings[0] = "s";
  endings[1] = "es";
  KeywordDictionary& dict = run->Links.KeywordDictionary;
  EmptyDictionary(dict);
  std::mt19937 rng(13);
  int exchanges = 0, wrapped = 0;
  for (int k = 0; k < 2000; ++k) {
    AddKeyword(*run, RandomText(rng, 2), false);  // few different keys: long lists
    auto entry = static_cast<int32_t>(dict.Entries.size() - 1);
    unsigned words = rng() % 50 == 0 ? 250 + rng() % 20 : rng() % 4;
    wrapped += words >= 256;
    for (unsigned w = 0; w < words; ++w) AddFollowingWord(dict, "w");
    int32_t partner = FindShorterPhrase(dict, endings, entry);
    ASSERT_EQ(partner, WalkShorter(dict, endings, entry, dict.LastBucket)) << "key " << k;
    if (partner == NoEntry) continue;
    SwapEntryData(dict, partner, entry);
    ++exchanges;
    if (rng() % 3 == 0) AddFollowingWord(dict, "more");
  }
  EXPECT_GT(exchanges, 300);
  EXPECT_GT(wrapped, 3);
}

// Lookups are remembered; every change of the dictionary must make them be asked afresh.
TEST(RememberedLookups, FollowEveryChangeOfTheDictionary) {
  auto run = std::make_unique<ConversionRun>();
  WordSlots& endings = run->Config.Settings.EndingList;
  endings[0] = "s";
  KeywordDictionary& dict = run->Links.KeywordDictionary;
  EmptyDictionary(dict);
  auto lookUp = [&](std::string_view word) { return LookUpLinkWord(dict, endings, word); };
  AddKeyword(*run, "lost", false);  // the chain of "list" and "lists", but no match
  EXPECT_EQ(lookUp("lists").Stop, NoEntry);
  AddKeyword(*run, "list", false);
  EXPECT_EQ(lookUp("lists").Stop, 1);
  AddKeyword(*run, "lists", false);
  AddFollowingWord(dict, "of");
  AddKeyword(*run, "list", false);
  LinkWordLookup found = lookUp("lists");
  EXPECT_EQ(found.Stop, 1);
  EXPECT_FALSE(found.PhraseBefore());  // the phrase comes behind entry 1
  EXPECT_EQ(FirstMatchingPhrase(dict, endings, "lists", "of"), 2);
  SwapEntryData(dict, 1, 2);  // as the link pass exchanges a phrase with a shorter entry
  found = lookUp("lists");
  EXPECT_EQ(found.Stop, 2);
  EXPECT_TRUE(found.PhraseBefore());
  EXPECT_EQ(FirstMatchingPhrase(dict, endings, "lists", "of"), 1);
  AddKeyword(*run, "lists", true);
  AddFollowingWord(dict, "on");
  EXPECT_EQ(FirstMatchingPhrase(dict, endings, "lists", "on"), NoEntry);  // index-only
  AddKeyword(*run, "list", false);
  AddFollowingWord(dict, "on");
  EXPECT_EQ(FirstMatchingPhrase(dict, endings, "list", "on"), 5);
  EmptyDictionary(dict);
  EXPECT_EQ(lookUp("lists").Stop, NoEntry);
  EXPECT_EQ(FirstMatchingPhrase(dict, endings, "lists", "of"), NoEntry);
}

// A table of remembered lookups that grows keeps what it remembers, and every answer stays the
// dictionary's own.
TEST(RememberedLookups, OutliveTheGrowthOfTheirTable) {
  auto run = std::make_unique<ConversionRun>();
  WordSlots& endings = run->Config.Settings.EndingList;
  KeywordDictionary& dict = run->Links.KeywordDictionary;
  EmptyDictionary(dict);
  // Words of the same length from consonants other than the endings' letters: no word is
  // another one's form.
  auto word = [](int i, char first) {
    static constexpr std::string_view kLetters = "bcdfghjklmnpqrtv";
    std::string w(1, first);
    for (int n = 0; n < 3; ++n, i /= 16) w.push_back(kLetters[static_cast<size_t>(i % 16)]);
    return w;
  };
  constexpr int kWords = 2000;  // the table grows to 4,096 slots, the last time after 1,538 words
  std::vector<int32_t> single(kWords), phrase(kWords, NoEntry);
  for (int i = 0; i < kWords; ++i) {
    if (i % 3 == 0) {  // a phrase before the word's own entry
      AddKeyword(*run, word(i, 'k'), false);
      AddFollowingWord(dict, word(i, 'f'));
      phrase[i] = static_cast<int32_t>(dict.Entries.size() - 1);
    }
    AddKeyword(*run, word(i, 'k'), false);
    single[i] = static_cast<int32_t>(dict.Entries.size() - 1);
  }
  auto check = [&](int i) {
    LinkWordLookup found = LookUpLinkWord(dict, endings, word(i, 'k'));
    EXPECT_EQ(found.Stop, single[i]) << i;
    EXPECT_EQ(found.PhraseBefore(), phrase[i] != NoEntry) << i;
    EXPECT_EQ(FirstMatchingPhrase(dict, endings, word(i, 'k'), word(i, 'f')), phrase[i]) << i;
  };
  for (int i = 0; i < kWords; ++i) check(i);
  const KeyIndex& x = dict.Index;
  size_t slots = x.WordCache.Slots.size(), misses = x.WordCache.Misses;
  EXPECT_GT(slots, size_t{1024});  // it grew
  for (int i = 0; i < kWords; ++i) check(i);
  // Asked again, nearly every word is remembered, the words from before the last growth too.
  ASSERT_EQ(x.WordCache.Slots.size(), slots);
  EXPECT_LT(x.WordCache.Misses - misses, size_t{kWords / 4});
}

// The link stage's walk as it is defined: the entries of the chain in order, each phrase tried
// against the text that follows.
int32_t WalkLinkEntry(ConversionRun& run, std::string_view word, bool& phrase) {
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const WordSlots& endings = run.Config.Settings.EndingList;
  phrase = false;
  int32_t start = NoEntry;
  while (true) {
    int32_t e = FindKeyword(dict, endings, word, start, false);
    if (e == NoEntry) return NoEntry;
    if (dict.Entries[e].FollowingWords == NoEntry) return e;
    SaveReaderPosition(run);
    bool matched = MatchFollowingWords(run, e);
    size_t end = run.Source.SourceBuffer.ReadPosition;
    RestoreReaderPosition(run);
    if (matched) {
      run.Links.LinkEndPosition = end;
      phrase = true;
      return e;
    }
    start = dict.Entries[e].Next;
    if (start == NoEntry) return NoEntry;
  }
}

// A word of one to three letters out of nine, so that words and keys meet often; among them a
// code page 850 capital and its small letter, which differ in more than the ASCII case bit.
std::string RandomWord(std::mt19937& rng) {
  static const char kLetters[] = "abesAyB\x8E\x84";
  std::string s;
  for (unsigned n = 1 + rng() % 3; n > 0; --n) s.push_back(kLetters[rng() % 9]);
  return s;
}

struct LinkCase {
  unsigned Seed;
  SourceFormat Format;
  int Keys;
  /// When not 0: a further keyword every so many words of the text (keyword lines of the
  /// conversion pass change the dictionary while words are looked up and remembered).
  int ChangeEvery = 0;
  /// The most following words of a phrase.
  unsigned LongestPhrase = 3;
  /// Whether a third of the text quotes the keywords: a keyword's words, the last of them
  /// sometimes replaced, so that long phrases are met with the words they share with others.
  bool Quotes = false;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << "seed " << c.Seed << ", " << c.Keys << " keys";
  if (c.ChangeEvery) *os << ", a keyword more every " << c.ChangeEvery << " words";
  if (c.LongestPhrase != 3) *os << ", phrases of up to " << c.LongestPhrase << " words";
  if (c.Quotes) *os << ", quoted in the text";
}

class LinkEntries : public testing::TestWithParam<LinkCase> {};

// Every word of a random text, at the place where it ends, against dictionaries full of phrases
// that share their first words (the phrases exchanged with shorter entries as the link pass does).
TEST_P(LinkEntries, AreTheEntriesTheWalkFinds) {
  const LinkCase& c = GetParam();
  auto run = std::make_unique<ConversionRun>();
  Settings& set = run->Config.Settings;
  set.SourceFormat = c.Format;
  set.EndingList[0] = "s";
  set.EndingList[1] = "es";
  set.LetterChars = "\x8E\x84";  // letters of the ini's "letter" setting
  BuildWordChars(*run);
  KeywordDictionary& dict = run->Links.KeywordDictionary;
  EmptyDictionary(dict);
  std::mt19937 rng(c.Seed);
  std::vector<std::vector<std::string>> keywords;  // the words of each keyword, for quotes
  auto addKeyword = [&](bool phrases) {
    bool indexOnly = rng() % 7 == 0;
    std::vector<std::string>& words = keywords.emplace_back(1, RandomWord(rng));
    AddKeyword(*run, words[0], indexOnly);
    int32_t entry = static_cast<int32_t>(dict.Entries.size() - 1);
    for (unsigned w = phrases ? rng() % (c.LongestPhrase + 1) : 0; w > 0; --w) {
      words.push_back(RandomWord(rng));
      AddFollowingWord(dict, words.back());
    }
    int32_t partner = FindShorterPhrase(dict, set.EndingList, entry);
    if (partner != NoEntry) SwapEntryData(dict, partner, entry);
  };
  for (int k = 0; k < c.Keys; ++k) addKeyword(true);
  std::string text;
  auto separator = [&] {
    // Line ends after a sentence end, after a word, and after a blank.
    unsigned r = rng() % 13;
    text += r == 0 ? ".\r\n" : r == 1 ? "\r\n" : r == 2 ? " \r\n" : r == 3 ? ", " : " ";
  };
  for (int n = 0; n < 6000; ++n) {
    if (c.Quotes && rng() % 3 == 0) {
      const std::vector<std::string>& words = keywords[rng() % keywords.size()];
      bool replaceLast = words.size() > 1 && rng() % 2 == 0;
      for (size_t w = 0; w < words.size(); ++w) {
        text += replaceLast && w + 1 == words.size() ? RandomWord(rng) : words[w];
        // Mostly blanks, so that the quote stays in one line.
        if (rng() % 4 == 0)
          separator();
        else
          text += ' ';
      }
      continue;
    }
    text += RandomWord(rng);
    separator();
  }
  run->Source.SourceBuffer.Data.assign(text.begin(), text.end());
  RewindSource(*run);
  SourceState& s = run->Source;
  s.CurrentChar = CR;
  std::string word;
  int words = 0, links = 0, phrases = 0, longPhrases = 0;
  while (!AtEndOfSource(*run)) {
    NextChar(*run);
    if (s.PreviousChar == CR) s.LineBreakCount = 0;  // as the conversion loop does at a line start
    unsigned char ch = s.CurrentChar;
    if (run->Driver.WordChars[ch]) {
      word.push_back(static_cast<char>(ch));
      continue;
    }
    if (word.empty()) continue;
    ++words;
    // Alternately a single word, which leaves the phrases as they are, and a phrase.
    if (c.ChangeEvery != 0 && words % c.ChangeEvery == 0)
      addKeyword(words % (2 * c.ChangeEvery) == 0);
    bool walkPhrase = false, phrase = false;
    run->Links.LinkEndPosition = NoPosition;
    int32_t expected = WalkLinkEntry(*run, word, walkPhrase);
    size_t expectedEnd = run->Links.LinkEndPosition;
    SavedReader before{s.SourceBuffer.ReadPosition, s.CurrentChar,    s.PreviousChar,
                       s.SecondPreviousChar,        s.LineBreakCount, s.LineNumber};
    run->Links.LinkEndPosition = NoPosition;
    ASSERT_EQ(FindLinkEntry(*run, word, phrase), expected)
        << "word " << words << " '" << word << "'";
    ASSERT_EQ(phrase, walkPhrase) << "word " << words;
    ASSERT_EQ(run->Links.LinkEndPosition, expectedEnd) << "word " << words;
    ASSERT_EQ(s.SourceBuffer.ReadPosition, before.ReadPosition);
    ASSERT_EQ(s.CurrentChar, before.CurrentChar);
    ASSERT_EQ(s.LineBreakCount, before.LineBreakCount);
    ASSERT_EQ(s.LineNumber, before.LineNumber);
    links += expected != NoEntry;
    phrases += walkPhrase;
    longPhrases += walkPhrase && CountFollowingWords(dict, expected) >= 3;
    word.clear();
  }
  // The case must exercise what it compares.
  EXPECT_GT(links, words / 10);
  EXPECT_GT(phrases, 20);
  if (c.Quotes) {
    EXPECT_GT(longPhrases, 20);  // phrases of three following words or more
  }
}

INSTANTIATE_TEST_SUITE_P(RandomTexts, LinkEntries,
                         testing::Values(LinkCase{5, SourceFormat::Hard, 1000},
                                         LinkCase{6, SourceFormat::Soft, 1000},
                                         LinkCase{7, SourceFormat::Soft, 1500},
                                         LinkCase{8, SourceFormat::Hard, 60, 15},
                                         LinkCase{9, SourceFormat::Soft, 200, 40},
                                         LinkCase{10, SourceFormat::Hard, 1500, 0, 7, true},
                                         LinkCase{11, SourceFormat::Soft, 400, 30, 5, true},
                                         LinkCase{12, SourceFormat::Star4, 800, 0, 5, true}));

}  // namespace
