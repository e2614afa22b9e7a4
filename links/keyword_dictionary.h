// The keyword dictionary: every link target of the document with the panel
// that defines it, in 256 hash buckets. Filled by the link pass; read while
// running text is written, to decide which words become links.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "links/remembered_lookups.h"
#include "state/config_state.h"
#include "state/link_state.h"

struct ConversionRun;

/// The bucket of a text: from its first and third characters, 170 for short texts.
inline uint8_t KeywordHash(std::string_view s) {
  if (s.size() < 3) return 170;
  auto a = static_cast<unsigned char>(s[0]);
  auto b = static_cast<unsigned char>(s[2]);
  return static_cast<uint8_t>((a % 16) * 16 + (b % 16));
}
/// Whether a word of the text matches a stored key (first-letter case, final vowels, endings).
bool KeywordMatches(const WordSlots& endings, std::string_view key, std::string_view word);
/// The first matching entry from `start` (or the word's bucket head); none when that entry is
/// index-only and this is no index lookup.
int32_t FindKeyword(const KeywordDictionary& dict, const WordSlots& endings, std::string_view word,
                    int32_t start, bool indexLookup);
/// A letter's bit among the letters a following word may begin with: its lower-case form, in
/// eight groups. A key that compares as empty (a lone final vowel) may match any word: it
/// counts as all letters.
inline uint8_t FollowLetterBit(unsigned char lowerCaseFirst) {
  return static_cast<uint8_t>(1u << (lowerCaseFirst & 7));
}
/// LookUpLinkWord for a word whose answer is not remembered (yet).
LinkWordLookup LookUpUnrememberedWord(KeywordDictionary& dict, const WordSlots& endings,
                                      std::string_view word);
/// The link stage's lookup of a word, remembered while the dictionary stays as it is; `hash` is
/// the word's TextHash.
[[gnu::always_inline]] inline LinkWordLookup LookUpLinkWord(KeywordDictionary& dict,
                                                            const WordSlots& endings,
                                                            std::string_view word, uint64_t hash) {
  // A remembered answer is found in one set of the table. It was remembered in this generation
  // of the dictionary, so the dictionary's own checks were passed then and still hold.
  KeyIndex::LookupCache<KeyIndex::kShortWord>& cache = dict.Index.WordCache;
  if (word.size() <= KeyIndex::kShortWord && cache.SetMask != 0) {
    const auto* set = SetAt(cache, hash);
    // (A word's slot ends its first word where the text ends: only the length is compared.)
    for (int k = 0; k < 2; ++k) {
      if (set[k].Generation == dict.Index.Generation && set[k].Length == word.size() &&
          SameBytes(set[k].Text, word))
        return set[k].Answer;
    }
  }
  return LookUpUnrememberedWord(dict, endings, word);
}
[[gnu::always_inline]] inline LinkWordLookup LookUpLinkWord(KeywordDictionary& dict,
                                                            const WordSlots& endings,
                                                            std::string_view word) {
  return LookUpLinkWord(dict, endings, word, TextHash(word));
}
/// Asks for the set where the lookup of a word (with its TextHash) is remembered to be brought
/// into the cache: a word read ahead is then found there without waiting for the memory.
[[gnu::always_inline]] inline void PrefetchLinkWord(KeywordDictionary& dict, std::string_view word,
                                                    uint64_t hash) {
  KeyIndex::LookupCache<KeyIndex::kShortWord>& cache = dict.Index.WordCache;
  if (word.size() <= KeyIndex::kShortWord && cache.SetMask != 0)
    __builtin_prefetch(SetAt(cache, hash));
}
/// Appends to `nodes` the nodes of the phrase tree (KeyIndex::PhraseNodes) that a word and the
/// word that follows it lead to: for each list of entries whose key the word matches, the
/// child of its root for each form of `following` that the list's phrases begin with. Makes the
/// link view first where the dictionary has changed.
void FirstPhraseNodes(KeywordDictionary& dict, const WordSlots& endings, std::string_view word,
                      std::string_view following, std::vector<int32_t>& nodes);
/// Appends to `nodes` the children of a node of the phrase tree that the next word of the text
/// leads to, one for each form of the word that the phrases behind the node go on with.
void NextPhraseNodes(const KeywordDictionary& dict, const WordSlots& endings, int32_t node,
                     std::string_view word, std::vector<int32_t>& nodes);
/// MatchingPhrase for a pair whose answer is not remembered (yet).
LinkWordLookup UnrememberedPhrase(KeywordDictionary& dict, const WordSlots& endings,
                                  std::string_view word, std::string_view following);
/// The first phrase entry of the entries that match `word` in its chain whose first following
/// word matches `following` (none if there is none), in `Stop`, with what the link decision needs
/// of that entry (as for the stop of a word's lookup, and `kOneFollowingWord`); remembered while
/// the dictionary stays as it is.
[[gnu::always_inline]] inline LinkWordLookup MatchingPhrase(KeywordDictionary& dict,
                                                            const WordSlots& endings,
                                                            std::string_view word,
                                                            std::string_view following) {
  // As in LookUpLinkWord: a pair remembered in this generation is answered from its set.
  KeyIndex::LookupCache<2 * KeyIndex::kShortWord>& cache = dict.Index.PhraseCache;
  if (word.size() + following.size() <= 2 * KeyIndex::kShortWord && !following.empty() &&
      cache.SetMask != 0) {
    const auto* set = SetOf(cache, word, following);
    for (int k = 0; k < 2; ++k)
      if (Remembers(set[k], dict.Index.Generation, word, following)) return set[k].Answer;
  }
  return UnrememberedPhrase(dict, endings, word, following);
}
/// The entry of MatchingPhrase alone.
[[gnu::always_inline]] inline int32_t FirstMatchingPhrase(KeywordDictionary& dict,
                                                          const WordSlots& endings,
                                                          std::string_view word,
                                                          std::string_view following) {
  return MatchingPhrase(dict, endings, word, following).Stop;
}
/// Whether an entry after this one in its chain also matches the word.
bool HasLaterMatch(const KeywordDictionary& dict, const WordSlots& endings, int32_t entry,
                   std::string_view word);
/// Empties the dictionary.
void EmptyDictionary(KeywordDictionary& dict);
/// Adds an entry for the key, with the group, panel and target of the link pass context.
void AddKeyword(ConversionRun& run, std::string_view key, bool indexOnly);
/// Appends a following word to the phrase of the entry added last.
void AddFollowingWord(KeywordDictionary& dict, std::string_view word);
/// Whether a word of the text is a key (or following word) as the dictionary holds it, but for the
/// case of the first letter: anything else matched through an ending or a final vowel.
inline bool KeyWrittenAs(const std::string& key, std::string_view written) {
  return key.size() == written.size() && !key.empty() &&
         static_cast<unsigned char>(key[0]) ==
             LowerCaseMap[static_cast<unsigned char>(written[0])] &&
         std::memcmp(key.data() + 1, written.data() + 1, key.size() - 1) == 0;
}
/// The number of following words of an entry, as an 8-bit count.
uint8_t CountFollowingWords(const KeywordDictionary& dict, int32_t entry);
/// The entry before `entry` in its chain that the link pass exchanges it with: the first whose key
/// matches its key either way (each taken as the word of the other) and that has fewer following
/// words; none when there is none.
int32_t FindShorterPhrase(const KeywordDictionary& dict, const WordSlots& endings, int32_t entry);
/// Exchanges the data of two entries; keys and chain links stay in place.
void SwapEntryData(KeywordDictionary& dict, int32_t a, int32_t b);
/// Whether a target text names a program (.EXE, .COM, .CMD, .BAT in upper or lower case).
bool IsProgramName(std::string_view text);

inline bool AlreadyLinked(const LinkState& links, int32_t entry) {
  auto e = static_cast<size_t>(entry);
  return e < links.LinkedMarks.size() && links.LinkedMarks[e] == links.LinkedRound;
}
/// RememberLinked for an entry the table of marks does not reach yet.
void MarkLinkedBeyondTable(LinkState& links, int32_t entry);
inline void RememberLinked(LinkState& links, int32_t entry) {
  auto e = static_cast<size_t>(entry);
  if (e < links.LinkedMarks.size())
    links.LinkedMarks[e] = links.LinkedRound;
  else
    MarkLinkedBeyondTable(links, entry);
}
