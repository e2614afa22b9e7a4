// The keyword dictionary. Entries stay in the order they were added to their
// chain (apart from the data exchanges of the link pass), and a lookup takes the
// first entry of the chain that matches: that order decides which panel a word
// leads to.
#include "links/keyword_dictionary.h"

#include <algorithm>

#include "driver/messages.h"
#include "driver/run.h"

namespace {

// A text with its first character lowered and a final vowel dropped, read in place: the
// comparison works on the original bytes and allocates nothing.
struct Comparable {
  std::string_view Text;
  size_t Length;
  unsigned char First;

  unsigned char At(size_t i) const { return i == 0 ? First : static_cast<unsigned char>(Text[i]); }
};

Comparable MakeComparable(std::string_view s) {
  Comparable c{
      s, s.size(),
      s.empty() ? static_cast<unsigned char>(0) : LowerCaseMap[static_cast<unsigned char>(s[0])]};
  if (c.Length > 0 && FinalVowelTable[c.At(c.Length - 1)]) --c.Length;
  return c;
}

bool EqualRange(const Comparable& a, size_t from, std::string_view b) {
  for (size_t i = 0; i < b.size(); ++i)
    if (a.At(from + i) != static_cast<unsigned char>(b[i])) return false;
  return true;
}

bool IsEnding(const WordSlots& endings, const Comparable& w, size_t from) {
  size_t length = w.Length - from;
  for (const std::string& ending : endings) {
    if (ending.empty()) break;
    if (ending.size() == length && EqualRange(w, from, ending)) return true;
  }
  return false;
}

}  // namespace

uint8_t KeywordHash(std::string_view s) {
  if (s.size() < 3) return 170;
  auto a = static_cast<unsigned char>(s[0]);
  auto b = static_cast<unsigned char>(s[2]);
  return static_cast<uint8_t>((a % 16) * 16 + (b % 16));
}

bool KeywordMatches(const WordSlots& endings, std::string_view key, std::string_view word) {
  Comparable k = MakeComparable(key);
  Comparable w = MakeComparable(word);
  if (k.Length > w.Length) return false;
  for (size_t i = 0; i < k.Length; ++i)
    if (k.At(i) != w.At(i)) return false;
  if (k.Length == w.Length) return true;
  // The rest of the word behind the key must be one of the configured endings.
  return IsEnding(endings, w, k.Length);
}

int32_t FindKeyword(const KeywordDictionary& dict, const WordSlots& endings, std::string_view word,
                    int32_t start, bool indexLookup) {
  int32_t e = start != NoEntry ? start : dict.Heads[KeywordHash(word)];
  while (e != NoEntry && !KeywordMatches(endings, dict.Entries[e].Key, word))
    e = dict.Entries[e].Next;
  // The walk ends at the first match: an index-only entry there hides later ones from links.
  if (e != NoEntry && (!dict.Entries[e].IndexOnly || indexLookup)) return e;
  return NoEntry;
}

bool HasLaterMatch(const KeywordDictionary& dict, const WordSlots& endings, int32_t entry,
                   std::string_view word) {
  int32_t next = dict.Entries[entry].Next;
  return next != NoEntry && FindKeyword(dict, endings, word, next, true) != NoEntry;
}

void EmptyDictionary(KeywordDictionary& dict) { dict = KeywordDictionary{}; }

void AddKeyword(ConversionRun& run, std::string_view key, bool indexOnly) {
  LinkState& l = run.Links;
  KeywordDictionary& dict = l.KeywordDictionary;
  uint8_t b = KeywordHash(key);
  dict.LastBucket = b;
  int32_t existing = FindKeyword(dict, run.Config.Settings.EndingList, key, NoEntry, indexOnly);

  auto index = static_cast<int32_t>(dict.Entries.size());
  KeywordEntry& e = dict.Entries.emplace_back();
  if (dict.Heads[b] == NoEntry)
    dict.Heads[b] = index;
  else
    dict.Entries[dict.Tails[b]].Next = index;
  dict.Tails[b] = index;

  e.Group = existing != NoEntry ? dict.Entries[existing].Group : ++dict.GroupCounter;
  // (An index-only entry made while the conversion pass is in an external section that the
  // link pass rejected has no target text to refer to.)
  if (!l.ExternalMode || l.ExternalTarget == NoEntry) {
    e.Target = NoEntry;
    e.Panel = l.LinkPassPanel;
  } else {
    e.Target = l.ExternalTarget;
    if (IsProgramName(dict.ExternalTargets[l.ExternalTarget])) {
      e.Panel = 0;
    } else if (l.ExternalPanelNumber == 0) {
      ReportSourceError(run, Msg::UseIdBeforeIn, Error);
      e.Panel = 1;
    } else {
      e.Panel = l.ExternalPanelNumber;
    }
  }
  e.Indexed = false;
  e.IndexOnly = indexOnly;
  e.FollowingWords = NoEntry;
  e.Next = NoEntry;
  e.Key.assign(key);
  if (!e.Key.empty())
    e.Key[0] = static_cast<char>(LowerCaseMap[static_cast<unsigned char>(e.Key[0])]);
}

void AddFollowingWord(KeywordDictionary& dict, std::string_view word) {
  int32_t entry = dict.Tails[dict.LastBucket];
  auto index = static_cast<int32_t>(dict.Words.size());
  FollowingWord& w = dict.Words.emplace_back();
  w.Text.assign(word);
  if (!w.Text.empty())
    w.Text[0] = static_cast<char>(LowerCaseMap[static_cast<unsigned char>(w.Text[0])]);
  if (dict.Entries[entry].FollowingWords == NoEntry)
    dict.Entries[entry].FollowingWords = index;
  else
    dict.Words[dict.LastFollowingWord].Next = index;
  dict.LastFollowingWord = index;
}

uint8_t CountFollowingWords(const KeywordDictionary& dict, int32_t entry) {
  uint8_t n = 0;
  for (int32_t w = dict.Entries[entry].FollowingWords; w != NoEntry; w = dict.Words[w].Next) ++n;
  return n;
}

void SwapEntryData(KeywordDictionary& dict, int32_t a, int32_t b) {
  KeywordEntry& x = dict.Entries[a];
  KeywordEntry& y = dict.Entries[b];
  std::swap(x.Group, y.Group);
  std::swap(x.Panel, y.Panel);
  std::swap(x.FollowingWords, y.FollowingWords);
  std::swap(x.Indexed, y.Indexed);
  std::swap(x.IndexOnly, y.IndexOnly);
  std::swap(x.Target, y.Target);
}

bool IsProgramName(std::string_view text) {
  for (std::string_view ext : {".EXE", ".exe", ".COM", ".com", ".CMD", ".cmd", ".BAT", ".bat"})
    if (text.find(ext) != std::string_view::npos) return true;
  return false;
}

void ForgetLinked(LinkState& links) { links.LinkedEntries.clear(); }
bool AlreadyLinked(const LinkState& links, int32_t entry) {
  return std::find(links.LinkedEntries.begin(), links.LinkedEntries.end(), entry) !=
         links.LinkedEntries.end();
}
void RememberLinked(LinkState& links, int32_t entry) { links.LinkedEntries.push_back(entry); }
