// The keyword dictionary. Entries stay in the order they were added to their
// chain (apart from the data exchanges of the link pass), and a lookup takes the
// first entry of the chain that matches: that order decides which panel a word
// leads to.
#include "links/keyword_dictionary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "diagnostics/messages.h"
#include "links/remembered_lookups.h"
#include "state/run.h"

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

// The dictionary has changed: remembered lookups no longer hold.
void IndexChanged(KeyIndex& x) {
  if (++x.Generation == 0) {
    // After 2^32 changes the slots start again from clean tables.
    x.WordCache = {};
    x.PhraseCache = {};
    x.Generation = 1;
  }
}

// The remembered lookups: a set of two slots per hash value, up to 2^16 slots.
constexpr size_t kFirstCacheSize = 1024;
constexpr size_t kLargestCacheSize = size_t{1} << 16;

// Makes the table (or doubles it), keeping the answers of this generation: the two slots of a
// set go to one of two sets of the larger table, so none is lost.
template <size_t N>
void GrowCache(KeyIndex::LookupCache<N>& cache, uint32_t generation) {
  using Slot = typename KeyIndex::LookupCache<N>::Slot;
  auto old = std::move(cache.Slots);
  cache.Slots.assign(old.empty() ? kFirstCacheSize : 2 * old.size(), {});
  cache.SetMask = cache.Slots.size() - 2;
  cache.Misses = 0;
  for (const Slot& slot : old) {
    if (slot.Generation != generation) continue;
    std::string_view text(slot.Text, slot.Length);
    Slot* set = SetOf(cache, text.substr(0, slot.Split), text.substr(slot.Split));
    (set[0].Generation != generation ? set[0] : set[1]) = slot;
  }
}

// A remembered lookup by its text, or where to remember it.
template <size_t N>
struct CacheProbe {
  std::string_view First, Second;
  typename KeyIndex::LookupCache<N>::Slot* Set = nullptr;

  // False when the words do not fit a slot.
  bool Make(std::string_view first, std::string_view second = {}) {
    First = first;
    Second = second;
    return first.size() + second.size() <= N;
  }
  // The slot that holds this lookup, or nullptr.
  const typename KeyIndex::LookupCache<N>::Slot* Find(KeyIndex::LookupCache<N>& cache,
                                                      uint32_t generation) {
    if (cache.Slots.empty() ||
        (cache.Misses > cache.Slots.size() / 2 && cache.Slots.size() < kLargestCacheSize))
      GrowCache(cache, generation);
    Set = SetOf(cache, First, Second);
    for (int k = 0; k < 2; ++k)
      if (Remembers(Set[k], generation, First, Second)) return &Set[k];
    ++cache.Misses;
    return nullptr;
  }
  // Remembers an answer after `Find` missed: in a slot of an older generation, else in the
  // second slot of the set.
  void Remember(uint32_t generation, const LinkWordLookup& answer) {
    auto& slot = Set[0].Generation != generation ? Set[0] : Set[1];
    std::memcpy(slot.Text, First.data(), First.size());
    if (!Second.empty()) std::memcpy(slot.Text + First.size(), Second.data(), Second.size());
    slot.Length = static_cast<uint8_t>(First.size() + Second.size());
    slot.Split = static_cast<uint8_t>(First.size());
    slot.Answer = answer;
    slot.Generation = generation;
  }
};

// The key index. A key is hashed as it is compared (the first `length` characters of `c`),
// together with its bucket and length, eight bytes at a time.
constexpr size_t kFirstIndexSize = 1024;

// Up to eight bytes as one number: for four or more two overlapping loads of four, for fewer
// the first, middle and last byte. Which bytes go in depends on the count, which the hash mixes
// in as well.
uint64_t ShortBytes(const char* p, size_t n) {
  if (n == 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    return a | (uint64_t{b} << 32);
  }
  if (n == 0) return 0;
  auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
}

uint64_t KeyHash(uint8_t bucket, const Comparable& c, size_t length) {
  constexpr uint64_t kMix = 0xBF58476D1CE4E5B9ull;
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t{bucket} << 40) ^ (uint64_t{length} << 48);
  if (length > 0) {
    // Every byte counts: keys that differ in one character only, as numbered keys do, must not
    // share their slots.
    h = (h ^ c.First) * kMix;
    h ^= h >> 29;
    const char* p = c.Text.data() + 1;
    size_t n = length - 1;
    for (; n > 8; p += 8, n -= 8) {
      uint64_t block;
      std::memcpy(&block, p, 8);
      h = (h ^ block) * kMix;
      h ^= h >> 29;
    }
    h ^= ShortBytes(p, n);
  }
  // A multiplication carries a bit only upwards: the shifts bring the high bits down again, so
  // that the low bits, which choose the first slot, depend on every byte.
  h ^= h >> 32;
  h *= kMix;
  h ^= h >> 29;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 32);
}

// A slot is found by its tag alone (the bucket exactly, and hash bits other than those that
// choose the first slot); the key itself is compared only where the tag matches.
uint32_t TagOf(uint8_t bucket, uint64_t hash) {
  return (static_cast<uint32_t>(hash >> 32) & 0xFFFFFF00u) | bucket;
}
size_t FirstSlot(uint64_t hash, size_t mask) { return static_cast<size_t>(hash) & mask; }
// The bit of a hash in `KeyIndex::KeyBits` (four bits a slot): bits of the hash that neither
// the slot nor the tag takes alone.
size_t KeyBit(uint64_t hash, size_t slots) {
  return static_cast<size_t>((hash >> 17) ^ (hash >> 43)) & (4 * slots - 1);
}

// Whether a stored key, as compared, is the first `length` characters of `text`. The stored key
// has its first character lowered already, so only a final vowel is left to drop.
bool KeyIsPrefix(std::string_view key, const Comparable& text, size_t length) {
  size_t keyLength = key.size();
  if (keyLength > 0 && FinalVowelTable[static_cast<unsigned char>(key.back())]) --keyLength;
  if (keyLength != length) return false;
  if (length == 0) return true;
  return static_cast<unsigned char>(key[0]) == text.First &&
         std::memcmp(key.data() + 1, text.Text.data() + 1, length - 1) == 0;
}

constexpr size_t kNoSlot = static_cast<size_t>(-1);

// The slot of the entries of `bucket` whose key, as compared, is the first `length` characters
// of `text`, or kNoSlot; `hash` is the hash of exactly those characters.
size_t FindSlot(const KeywordDictionary& dict, uint8_t bucket, const Comparable& text,
                size_t length, uint64_t hash) {
  const KeyIndex& x = dict.Index;
  if (x.Slots.empty()) return kNoSlot;
  const size_t bit = KeyBit(hash, x.Slots.size());
  if ((x.KeyBits[bit >> 6] >> (bit & 63) & 1) == 0) return kNoSlot;
  size_t mask = x.Slots.size() - 1;
  uint32_t tag = TagOf(bucket, hash);
  for (size_t i = FirstSlot(hash, mask);; i = (i + 1) & mask) {
    const KeyIndex::Slot& slot = x.Slots[i];
    if (slot.First == NoEntry) return kNoSlot;
    if (slot.Tag == tag && KeyIsPrefix(dict.Entries[slot.First].Key, text, length)) return i;
  }
}

const KeyIndex::Slot* FindKeyList(const KeywordDictionary& dict, uint8_t bucket,
                                  const Comparable& text, size_t length, uint64_t hash) {
  size_t i = FindSlot(dict, bucket, text, length, hash);
  return i == kNoSlot ? nullptr : &dict.Index.Slots[i];
}

void PlaceSlot(KeyIndex& x, uint64_t hash, KeyIndex::Slot slot) {
  const size_t bit = KeyBit(hash, x.Slots.size());
  x.KeyBits[bit >> 6] |= uint64_t{1} << (bit & 63);
  size_t mask = x.Slots.size() - 1;
  size_t i = FirstSlot(hash, mask);
  while (x.Slots[i].First != NoEntry) i = (i + 1) & mask;
  x.Slots[i] = slot;
}

uint64_t EntryHash(const KeywordDictionary& dict, int32_t entry) {
  Comparable k = MakeComparable(dict.Entries[entry].Key);
  return KeyHash(dict.Index.EntryBucket[entry], k, k.Length);
}

// Whether the walk of the link stage ends at an entry whatever text follows.
bool EndsLinkWalk(const KeywordEntry& e) { return e.IndexOnly || e.FollowingWords == NoEntry; }

// The following-word counts (KeyIndex::EntryCounts) and the count trees of the longer lists. A
// tree of n leaves has 2n elements.
constexpr uint8_t kNoCount = 255;
constexpr size_t kCountTreeFrom = 16;

void SetTreeCount(std::vector<uint8_t>& tree, size_t place, uint8_t count) {
  size_t i = tree.size() / 2 + place;
  tree[i] = count;
  for (i /= 2; i >= 1; i /= 2) tree[i] = std::min(tree[2 * i], tree[2 * i + 1]);
}

// The tree of a list with room for `leaves` (a power of two) from the entries' counts.
std::vector<uint8_t> MakeCountTree(const KeyIndex& x, const std::vector<int32_t>& entries,
                                   size_t leaves) {
  std::vector<uint8_t> tree(2 * leaves, kNoCount);
  for (size_t place = 0; place < entries.size(); ++place)
    tree[leaves + place] = x.EntryCounts[static_cast<size_t>(entries[place])];
  for (size_t i = leaves - 1; i >= 1; --i) tree[i] = std::min(tree[2 * i], tree[2 * i + 1]);
  return tree;
}

void SetFollowingCount(KeyIndex& x, int32_t entry, uint8_t count) {
  x.EntryCounts[static_cast<size_t>(entry)] = count;
  int32_t tree = x.ListTrees[static_cast<size_t>(x.EntryList[entry])];
  if (tree != NoEntry)
    SetTreeCount(x.CountTrees[static_cast<size_t>(tree)], static_cast<size_t>(x.EntryPlace[entry]),
                 count);
}

// Counts the entry just put behind the others of its list, with no following words: a list
// that reaches kCountTreeFrom entries gets its tree, a full tree doubles.
void CountNewEntry(KeyIndex& x, int32_t entry) {
  x.EntryCounts.push_back(0);
  auto list = static_cast<size_t>(x.EntryList[entry]);
  const std::vector<int32_t>& entries = x.Lists[list];
  int32_t& tree = x.ListTrees[list];
  if (tree == NoEntry) {
    if (entries.size() < kCountTreeFrom) return;
    tree = static_cast<int32_t>(x.CountTrees.size());
    x.CountTrees.push_back(MakeCountTree(x, entries, std::bit_ceil(entries.size())));
    return;
  }
  std::vector<uint8_t>& counts = x.CountTrees[static_cast<size_t>(tree)];
  if (entries.size() > counts.size() / 2) counts = MakeCountTree(x, entries, counts.size());
  SetTreeCount(counts, entries.size() - 1, 0);
}

// The first entry of a list with fewer following words than `limit`, none if there is none.
int32_t FirstEntryBelow(const KeyIndex& x, size_t list, uint8_t limit) {
  const std::vector<int32_t>& entries = x.Lists[list];
  int32_t treeIndex = x.ListTrees[list];
  if (treeIndex == NoEntry) {
    for (int32_t e : entries)
      if (x.EntryCounts[static_cast<size_t>(e)] < limit) return e;
    return NoEntry;
  }
  const std::vector<uint8_t>& tree = x.CountTrees[static_cast<size_t>(treeIndex)];
  if (tree[1] >= limit) return NoEntry;
  size_t leaves = tree.size() / 2;
  size_t i = 1;
  while (i < leaves) i = tree[2 * i] < limit ? 2 * i : 2 * i + 1;
  return entries[i - leaves];
}

// Enters the entry added last, in chain order behind the entries of its key.
void IndexNewEntry(KeywordDictionary& dict, uint8_t bucket) {
  KeyIndex& x = dict.Index;
  IndexChanged(x);
  auto entry = static_cast<int32_t>(dict.Entries.size() - 1);
  // A new entry has no following words yet: where the link view is kept, it may be the first
  // entry of its list to end the walk.
  bool stop = EndsLinkWalk(dict.Entries[entry]);
  x.EntryBucket.push_back(bucket);
  Comparable k = MakeComparable(dict.Entries[entry].Key);
  uint64_t hash = KeyHash(bucket, k, k.Length);
  size_t i = FindSlot(dict, bucket, k, k.Length, hash);
  auto enter = [&](int32_t list) {
    std::vector<int32_t>& entries = x.Lists[static_cast<size_t>(list)];
    x.EntryList.push_back(list);
    x.EntryPlace.push_back(static_cast<int32_t>(entries.size()));
    entries.push_back(entry);  // behind the others: its first entry stays first
    CountNewEntry(x, entry);
  };
  if (i != kNoSlot) {
    KeyIndex::Slot& slot = x.Slots[i];
    enter(x.EntryList[slot.First]);
    if (stop && slot.FirstStop == NoEntry) slot.FirstStop = entry;
    if (!stop) x.LinkViewReady = false;
    return;
  }
  if ((x.Lists.size() + 1) * 2 > x.Slots.size()) {
    std::vector<KeyIndex::Slot> old = std::move(x.Slots);
    x.Slots.assign(std::max(kFirstIndexSize, old.size() * 2), KeyIndex::Slot{});
    x.KeyBits.assign(x.Slots.size() * 4 / 64, 0);
    for (const KeyIndex::Slot& slot : old)
      if (slot.First != NoEntry) PlaceSlot(x, EntryHash(dict, slot.First), slot);
  }
  x.Lists.emplace_back();
  x.ListTrees.push_back(NoEntry);
  enter(static_cast<int32_t>(x.Lists.size() - 1));
  if (!stop) x.LinkViewReady = false;
  PlaceSlot(x, hash, {TagOf(bucket, hash), entry, stop ? entry : NoEntry, NoEntry});
}

// The forms a word can match as a key: its length as compared, and that length less each
// configured ending it ends in (once each). Returns how many.
size_t WordForms(const WordSlots& endings, const Comparable& w,
                 std::array<size_t, kMaxWords + 1>& lengths) {
  size_t count = 0;
  lengths[count++] = w.Length;
  for (const std::string& ending : endings) {
    if (ending.empty()) break;
    if (ending.size() > w.Length || !EqualRange(w, w.Length - ending.size(), ending)) continue;
    size_t length = w.Length - ending.size();
    if (std::find(lengths.begin(), lengths.begin() + count, length) == lengths.begin() + count)
      lengths[count++] = length;
  }
  return count;
}

// The phrase tree: a node's child for a following word is found by the node and the word as
// compared.
uint64_t PhraseHash(int32_t parent, const Comparable& c, size_t length) {
  return KeyHash(0, c, length) ^ (static_cast<uint64_t>(parent) * 0x9E3779B97F4A7C15ull);
}

// The child of `parent` for the first `length` characters of `text`, or NoEntry.
int32_t FindPhraseChild(const KeywordDictionary& dict, int32_t parent, const Comparable& text,
                        size_t length, uint64_t hash) {
  const KeyIndex& x = dict.Index;
  if (x.PhraseSlots.empty()) return NoEntry;
  size_t mask = x.PhraseSlots.size() - 1;
  uint32_t tag = static_cast<uint32_t>(hash >> 32);
  for (size_t i = FirstSlot(hash, mask);; i = (i + 1) & mask) {
    const KeyIndex::PhraseSlot& slot = x.PhraseSlots[i];
    if (slot.Node == NoEntry) return NoEntry;
    if (slot.Tag != tag || slot.Parent != parent) continue;
    const std::string& word = dict.Words[x.PhraseNodes[slot.Node].Word].Text;
    if (KeyIsPrefix(word, text, length)) return slot.Node;
  }
}

void PlacePhraseSlot(KeyIndex& x, uint64_t hash, KeyIndex::PhraseSlot slot) {
  size_t mask = x.PhraseSlots.size() - 1;
  size_t i = FirstSlot(hash, mask);
  while (x.PhraseSlots[i].Node != NoEntry) i = (i + 1) & mask;
  x.PhraseSlots[i] = slot;
}

int32_t AddPhraseNode(KeyIndex& x, int32_t word, int32_t entry, uint32_t words) {
  x.PhraseNodes.push_back({word, entry, NoEntry, words, false});
  return static_cast<int32_t>(x.PhraseNodes.size() - 1);
}

// Enters the phrase of entry `e`, the phrase entry of `list` met last in list order, into the
// list's tree.
void EnterPhrase(KeywordDictionary& dict, int32_t list, int32_t e) {
  KeyIndex& x = dict.Index;
  int32_t& root = x.ListRoots[static_cast<size_t>(list)];
  if (root == NoEntry) root = AddPhraseNode(x, NoEntry, e, 0);
  int32_t node = root;
  for (int32_t w = dict.Entries[e].FollowingWords; w != NoEntry; w = dict.Words[w].Next) {
    Comparable f = MakeComparable(dict.Words[w].Text);
    uint64_t hash = PhraseHash(node, f, f.Length);
    x.PhraseNodes[node].Continues = true;
    int32_t child = FindPhraseChild(dict, node, f, f.Length, hash);
    if (child == NoEntry) {
      // The entries of a list come in chain order: the first one here is the first of them all.
      child = AddPhraseNode(x, w, e, x.PhraseNodes[node].Words + 1);
      PlacePhraseSlot(x, hash, {static_cast<uint32_t>(hash >> 32), node, child});
    }
    node = child;
  }
  if (x.PhraseNodes[node].FirstEnd == NoEntry) x.PhraseNodes[node].FirstEnd = e;
}

// Makes the link view from the entries' data as they stand.
void MakeLinkView(KeywordDictionary& dict) {
  KeyIndex& x = dict.Index;
  IndexChanged(x);
  x.PhraseSlots.clear();
  x.PhraseNodes.clear();
  size_t wordCount = 0;
  for (const KeywordEntry& e : dict.Entries)
    if (!EndsLinkWalk(e))
      for (int32_t w = e.FollowingWords; w != NoEntry; w = dict.Words[w].Next) ++wordCount;
  size_t size = kFirstIndexSize;
  while (size < 2 * wordCount) size *= 2;
  if (wordCount > 0) x.PhraseSlots.assign(size, KeyIndex::PhraseSlot{});
  x.ListFollowLetters.assign(x.Lists.size(), 0);
  x.ListRoots.assign(x.Lists.size(), NoEntry);
  for (KeyIndex::Slot& slot : x.Slots) {
    if (slot.First == NoEntry) continue;
    slot.FirstStop = slot.FirstPhrase = NoEntry;
    int32_t list = x.EntryList[slot.First];
    for (int32_t e : x.Lists[list]) {
      const KeywordEntry& entry = dict.Entries[e];
      if (EndsLinkWalk(entry)) {
        if (slot.FirstStop == NoEntry) slot.FirstStop = e;
        continue;
      }
      if (slot.FirstPhrase == NoEntry) slot.FirstPhrase = e;
      Comparable f = MakeComparable(dict.Words[entry.FollowingWords].Text);
      x.ListFollowLetters[static_cast<size_t>(list)] |=
          f.Length == 0 ? 0xFF : FollowLetterBit(f.First);
      EnterPhrase(dict, list, e);
    }
  }
  x.LinkViewReady = true;
}

// Calls `take` with the slot of each list of entries in chain `bucket` whose key the word can
// match: the word as compared, and the word without each configured ending it ends in.
template <class Take>
void ForEachMatchingList(const KeywordDictionary& dict, const WordSlots& endings,
                         std::string_view word, uint8_t bucket, Take&& take) {
  Comparable w = MakeComparable(word);
  std::array<size_t, kMaxWords + 1> lengths;
  size_t count = WordForms(endings, w, lengths);
  for (size_t n = 0; n < count; ++n)
    if (const KeyIndex::Slot* slot =
            FindKeyList(dict, bucket, w, lengths[n], KeyHash(bucket, w, lengths[n])))
      take(*slot);
}

// The first entry of the chain `bucket`, from entry `from` on, whose key matches the word: a key
// matches when it is the word (as compared) or the word without one of the configured endings,
// so each of those forms is looked up and the earliest entry in chain order is taken.
int32_t FirstMatchingEntry(const KeywordDictionary& dict, const WordSlots& endings,
                           std::string_view word, uint8_t bucket, int32_t from) {
  if (dict.Index.Lists.empty()) return NoEntry;
  int32_t best = NoEntry;
  ForEachMatchingList(dict, endings, word, bucket, [&](const KeyIndex::Slot& slot) {
    int32_t e = slot.First;
    if (e < from) {
      const std::vector<int32_t>& entries = dict.Index.Lists[dict.Index.EntryList[slot.First]];
      auto at = std::lower_bound(entries.begin(), entries.end(), from);
      if (at == entries.end()) return;
      e = *at;
    }
    if (best == NoEntry || e < best) best = e;
  });
  return best;
}

// Calls `take` with each child of a node of the phrase tree that a following word leads to: the
// word as compared, and the word without each configured ending it ends in.
template <class Take>
void ForEachPhraseChild(const KeywordDictionary& dict, const WordSlots& endings, int32_t node,
                        const Comparable& w, Take&& take) {
  std::array<size_t, kMaxWords + 1> lengths;
  size_t count = WordForms(endings, w, lengths);
  for (size_t n = 0; n < count; ++n) {
    int32_t child = FindPhraseChild(dict, node, w, lengths[n], PhraseHash(node, w, lengths[n]));
    if (child != NoEntry) take(child);
  }
}

// Calls `take` with each node of the phrase tree that a word and the word that follows it lead
// to: below the root of each list the word matches, the children for the following word.
template <class Take>
void ForEachFirstPhraseNode(KeywordDictionary& dict, const WordSlots& endings,
                            std::string_view word, std::string_view following, Take&& take) {
  uint8_t bucket = KeywordHash(word);
  if (dict.Heads[bucket] == NoEntry || dict.Index.Lists.empty()) return;
  if (!dict.Index.LinkViewReady) MakeLinkView(dict);
  const KeyIndex& x = dict.Index;
  Comparable f = MakeComparable(following);
  ForEachMatchingList(dict, endings, word, bucket, [&](const KeyIndex::Slot& slot) {
    if (slot.FirstPhrase == NoEntry) return;
    int32_t root = x.ListRoots[static_cast<size_t>(x.EntryList[slot.First])];
    ForEachPhraseChild(dict, endings, root, f, take);
  });
}

// What the link decision needs of the entry in `Stop`, read from it once here: its panel,
// whether it is index-only or external, and whether it has one following word.
void DescribeStop(const KeywordDictionary& dict, LinkWordLookup& found) {
  if (found.Stop == NoEntry) return;
  const KeywordEntry& e = dict.Entries[found.Stop];
  if (e.IndexOnly) found.Flags |= LinkWordLookup::kStopIndexOnly;
  if (e.Target != NoEntry) found.Flags |= LinkWordLookup::kStopExternal;
  if (e.FollowingWords != NoEntry && dict.Words[e.FollowingWords].Next == NoEntry)
    found.Flags |= LinkWordLookup::kOneFollowingWord;
  found.StopPanel = e.Panel;
}

// The lookup of LookUpLinkWord, made in the key index.
LinkWordLookup LookUpLinkWordInIndex(KeywordDictionary& dict, const WordSlots& endings,
                                     std::string_view word, uint8_t bucket) {
  LinkWordLookup found;
  int32_t phrase = NoEntry;
  const KeyIndex& x = dict.Index;
  ForEachMatchingList(dict, endings, word, bucket, [&](const KeyIndex::Slot& slot) {
    if (slot.FirstStop != NoEntry && (found.Stop == NoEntry || slot.FirstStop < found.Stop))
      found.Stop = slot.FirstStop;
    if (slot.FirstPhrase != NoEntry) {
      if (phrase == NoEntry || slot.FirstPhrase < phrase) phrase = slot.FirstPhrase;
      // (A list made after the link view has no phrase: the view is made again first.)
      auto list = static_cast<size_t>(x.EntryList[slot.First]);
      found.FollowLetters |= list < x.ListFollowLetters.size() ? x.ListFollowLetters[list] : 0xFF;
    }
  });
  if (phrase != NoEntry && (found.Stop == NoEntry || phrase < found.Stop))
    found.Flags |= LinkWordLookup::kPhraseBefore;
  else
    found.FollowLetters = 0;
  DescribeStop(dict, found);
  if (found.Stop != NoEntry) {
    const KeywordEntry& e = dict.Entries[static_cast<size_t>(found.Stop)];
    if (e.FollowingWords == NoEntry && KeyWrittenAs(e.Key, word))
      found.Flags |= LinkWordLookup::kStopWrittenAsKey;
  }
  return found;
}

}  // namespace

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
  // Entries are appended to their chain, so chain order is the order of entry numbers: the walk
  // from `start` along `Next` meets the matching entry with the lowest number from `start` on.
  int32_t e = NoEntry;
  if (start != NoEntry) {
    e = FirstMatchingEntry(dict, endings, word, dict.Index.EntryBucket[start], start);
  } else {
    uint8_t bucket = KeywordHash(word);
    if (dict.Heads[bucket] != NoEntry) e = FirstMatchingEntry(dict, endings, word, bucket, 0);
  }
  // The walk ends at the first match: an index-only entry there hides later ones from links.
  if (e != NoEntry && (!dict.Entries[e].IndexOnly || indexLookup)) return e;
  return NoEntry;
}

LinkWordLookup LookUpUnrememberedWord(KeywordDictionary& dict, const WordSlots& endings,
                                      std::string_view word) {
  uint8_t bucket = KeywordHash(word);
  if (dict.Heads[bucket] == NoEntry || dict.Index.Lists.empty()) return LinkWordLookup{};
  KeyIndex& x = dict.Index;
  if (!x.LinkViewReady) MakeLinkView(dict);
  CacheProbe<KeyIndex::kShortWord> probe;
  if (!probe.Make(word)) return LookUpLinkWordInIndex(dict, endings, word, bucket);
  if (const auto* slot = probe.Find(x.WordCache, x.Generation)) return slot->Answer;
  LinkWordLookup found = LookUpLinkWordInIndex(dict, endings, word, bucket);
  probe.Remember(x.Generation, found);
  return found;
}

LinkWordLookup UnrememberedPhrase(KeywordDictionary& dict, const WordSlots& endings,
                                  std::string_view word, std::string_view following) {
  if (!dict.Index.LinkViewReady) MakeLinkView(dict);
  KeyIndex& x = dict.Index;
  CacheProbe<2 * KeyIndex::kShortWord> probe;
  const bool remembered = probe.Make(word, following);
  if (remembered) {
    if (const auto* slot = probe.Find(x.PhraseCache, x.Generation)) return slot->Answer;
  }
  LinkWordLookup phrase;
  ForEachFirstPhraseNode(dict, endings, word, following, [&](int32_t n) {
    int32_t first = x.PhraseNodes[n].First;
    if (phrase.Stop == NoEntry || first < phrase.Stop) phrase.Stop = first;
  });
  DescribeStop(dict, phrase);
  if (phrase.OneFollowingWord()) {
    const KeywordEntry& e = dict.Entries[static_cast<size_t>(phrase.Stop)];
    if (KeyWrittenAs(e.Key, word) && KeyWrittenAs(dict.Words[e.FollowingWords].Text, following))
      phrase.Flags |= LinkWordLookup::kStopWrittenAsKey;
  }
  if (remembered) probe.Remember(x.Generation, phrase);
  return phrase;
}

void FirstPhraseNodes(KeywordDictionary& dict, const WordSlots& endings, std::string_view word,
                      std::string_view following, std::vector<int32_t>& nodes) {
  ForEachFirstPhraseNode(dict, endings, word, following, [&](int32_t n) { nodes.push_back(n); });
}

void NextPhraseNodes(const KeywordDictionary& dict, const WordSlots& endings, int32_t node,
                     std::string_view word, std::vector<int32_t>& nodes) {
  ForEachPhraseChild(dict, endings, node, MakeComparable(word),
                     [&](int32_t n) { nodes.push_back(n); });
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
  e.Line = run.Source.LineNumber;
  e.Key.assign(key);
  if (!e.Key.empty()) {
    e.WrittenFirst = e.Key[0];
    e.Key[0] = static_cast<char>(LowerCaseMap[static_cast<unsigned char>(e.Key[0])]);
  }
  IndexNewEntry(dict, b);
}

void AddFollowingWord(KeywordDictionary& dict, std::string_view word) {
  int32_t entry = dict.Tails[dict.LastBucket];
  auto index = static_cast<int32_t>(dict.Words.size());
  FollowingWord& w = dict.Words.emplace_back();
  w.Text.assign(word);
  if (!w.Text.empty()) {
    w.WrittenFirst = w.Text[0];
    w.Text[0] = static_cast<char>(LowerCaseMap[static_cast<unsigned char>(w.Text[0])]);
  }
  KeyIndex& x = dict.Index;
  x.LinkViewReady = false;  // the entry is a phrase now, or a longer one
  IndexChanged(x);
  // The word goes behind the word added last, whose entry may differ after an exchange. (The
  // count wraps as CountFollowingWords counts, in eight bits.)
  const int32_t owner = dict.Entries[entry].FollowingWords == NoEntry ? entry : x.LastWordOwner;
  x.LastWordOwner = owner;
  SetFollowingCount(x, owner, static_cast<uint8_t>(x.EntryCounts[static_cast<size_t>(owner)] + 1));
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

int32_t FindShorterPhrase(const KeywordDictionary& dict, const WordSlots& endings, int32_t entry) {
  const KeyIndex& x = dict.Index;
  const uint8_t count = x.EntryCounts[static_cast<size_t>(entry)];
  if (count == 0) return NoEntry;
  uint8_t bucket = x.EntryBucket[entry];
  Comparable k = MakeComparable(dict.Entries[entry].Key);
  // The keys that match it either way: the key itself, the key without an ending it ends in,
  // and the key with an ending added.
  std::array<int32_t, 2 * kMaxWords + 1> lists;
  size_t listCount = 0;
  auto take = [&](const KeyIndex::Slot* slot) {
    if (!slot) return;
    int32_t list = x.EntryList[slot->First];
    if (std::find(lists.begin(), lists.begin() + listCount, list) == lists.begin() + listCount)
      lists[listCount++] = list;
  };
  take(FindKeyList(dict, bucket, k, k.Length, KeyHash(bucket, k, k.Length)));
  std::string longer;
  for (const std::string& ending : endings) {
    if (ending.empty()) break;
    if (ending.size() <= k.Length && EqualRange(k, k.Length - ending.size(), ending)) {
      Comparable part = k;
      part.Length = k.Length - ending.size();
      take(FindKeyList(dict, bucket, part, part.Length, KeyHash(bucket, part, part.Length)));
    }
    longer.clear();
    for (size_t i = 0; i < k.Length; ++i) longer.push_back(static_cast<char>(k.At(i)));
    longer += ending;
    // Already in the compared form: no first character to lower, no final vowel to drop.
    Comparable form{longer, longer.size(), static_cast<unsigned char>(longer[0])};
    take(FindKeyList(dict, bucket, form, form.Length, KeyHash(bucket, form, form.Length)));
  }
  // In each list the first entry with fewer following words; the entry itself and those behind
  // it do not count.
  int32_t best = NoEntry;
  for (size_t n = 0; n < listCount; ++n) {
    int32_t e = FirstEntryBelow(x, static_cast<size_t>(lists[n]), count);
    if (e != NoEntry && e < entry && (best == NoEntry || e < best)) best = e;
  }
  return best;
}

void SwapEntryData(KeywordDictionary& dict, int32_t a, int32_t b) {
  KeyIndex& index = dict.Index;
  index.LinkViewReady = false;
  IndexChanged(index);
  const uint8_t countA = index.EntryCounts[static_cast<size_t>(a)];
  SetFollowingCount(index, a, index.EntryCounts[static_cast<size_t>(b)]);
  SetFollowingCount(index, b, countA);
  if (index.LastWordOwner == a)
    index.LastWordOwner = b;
  else if (index.LastWordOwner == b)
    index.LastWordOwner = a;
  KeywordEntry& x = dict.Entries[a];
  KeywordEntry& y = dict.Entries[b];
  std::swap(x.Group, y.Group);
  std::swap(x.Panel, y.Panel);
  std::swap(x.FollowingWords, y.FollowingWords);
  std::swap(x.Indexed, y.Indexed);
  std::swap(x.IndexOnly, y.IndexOnly);
  std::swap(x.Target, y.Target);
  std::swap(x.Line, y.Line);
}

bool IsProgramName(std::string_view text) {
  for (std::string_view ext : {".EXE", ".exe", ".COM", ".com", ".CMD", ".cmd", ".BAT", ".bat"})
    if (text.find(ext) != std::string_view::npos) return true;
  return false;
}

void MarkLinkedBeyondTable(LinkState& links, int32_t entry) {
  links.LinkedMarks.resize(static_cast<size_t>(entry) + 1, 0);
  links.LinkedMarks[static_cast<size_t>(entry)] = links.LinkedRound;
}
