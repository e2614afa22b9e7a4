// The keyword dictionary, the state of the link indexing pass and of the
// link stage of the output chain.
#pragma once

#include <array>
#include <bitset>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/chars.h"

/// One link target. References (`Next`, `FollowingWords`, `Target`) are indices.
struct KeywordEntry {
  uint16_t Group = 0;
  uint16_t Panel = 0;
  int32_t FollowingWords = NoEntry;  // first following word of a phrase
  bool Indexed = false;
  bool IndexOnly = false;
  int32_t Next = NoEntry;    // next entry of the same bucket
  int32_t Target = NoEntry;  // index into `ExternalTargets`; none for this document
  int32_t Line = 0;          // the source line that defined it, for the link report
  std::string Key;           // first word, its first character lower-cased
  char WrittenFirst = 0;     // the key's first character as the source writes it
};

/// A word after the first word of a phrase.
struct FollowingWord {
  int32_t Next = NoEntry;
  char WrittenFirst = 0;  // the first character as the source writes it
  std::string Text;       // first character lower-cased
};

/// What the link stage meets first when it walks the chain of a word from its head: `Stop`, the
/// first matching entry that ends the walk whatever text follows (an index-only entry, or one
/// without following words), none if there is none; whether a matching phrase entry (not
/// index-only) comes before it; of `Stop`, when there is one, whether it is index-only, whether
/// it leads out of this document (a target of its own), and its panel. Eight bytes, as it is
/// remembered.
struct LinkWordLookup {
  int32_t Stop = NoEntry;
  uint16_t StopPanel = 0;
  /// With a phrase before the stop: the letters that the first following words of the matching
  /// phrases begin with (FollowLetterBit); a word that begins with none of them continues no
  /// phrase.
  uint8_t FollowLetters = 0;
  uint8_t Flags = 0;
  static constexpr uint8_t kPhraseBefore = 1, kStopIndexOnly = 2, kStopExternal = 4;
  /// In the answer of a phrase lookup (where `Stop` is the phrase entry): the phrase has one
  /// following word, so the word and the one after it are the whole phrase.
  static constexpr uint8_t kOneFollowingWord = 8;
  /// The words are the stop's as the dictionary holds them but for the case of their first
  /// letters (no ending or final vowel made them match), as the link report tells: in the answer
  /// of a word lookup the word and the key, in that of a phrase lookup of a phrase with one
  /// following word the two words and the phrase's.
  static constexpr uint8_t kStopWrittenAsKey = 16;

  bool PhraseBefore() const { return (Flags & kPhraseBefore) != 0; }
  bool StopIndexOnly() const { return (Flags & kStopIndexOnly) != 0; }
  bool StopExternal() const { return (Flags & kStopExternal) != 0; }
  bool OneFollowingWord() const { return (Flags & kOneFollowingWord) != 0; }
  bool StopWrittenAsKey() const { return (Flags & kStopWrittenAsKey) != 0; }
};

/// Storage that starts on a cache line, so that a set of two remembered lookups is read with
/// as few lines as its size allows.
template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
  friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

/// A lookup aid over the chains, kept up to date by `AddKeyword`: for a bucket and a key as it
/// is compared (first character lowered, a final vowel dropped), the entries of that chain with
/// that key, in chain order. A word's first matching entry is then found with one probe per
/// form the word can match (itself and itself without each configured ending) instead of a walk
/// along the chain; it is the same entry the walk finds.
struct KeyIndex {
  struct Slot {
    uint32_t Tag = 0;         // the bucket in the low byte, bits of the key's hash above it
    int32_t First = NoEntry;  // the first entry of the list; none: the slot is free
    // While `LinkViewReady`: the first entry of the list that ends the walk of the link stage
    // (index-only, or without following words) and its first phrase entry.
    int32_t FirstStop = NoEntry;
    int32_t FirstPhrase = NoEntry;
  };
  std::vector<Slot> Slots;  // open addressing; the size is 0 or a power of two
  /// A bit for each key's hash (four bits a slot, so that it stays in the near caches): a key
  /// whose bit is clear is in no slot, and most word forms that are no key are told so without
  /// a look into `Slots`.
  std::vector<uint64_t> KeyBits;
  /// While `LinkViewReady`, for each list: the letters its phrases' first following words begin
  /// with, as bits (FollowLetterBit).
  std::vector<uint8_t> ListFollowLetters;
  std::vector<std::vector<int32_t>> Lists;
  std::vector<uint8_t> EntryBucket;  // the chain of each entry
  std::vector<int32_t> EntryList;    // the list (index into `Lists`) of each entry
  std::vector<int32_t> EntryPlace;   // the place of each entry in its list

  /// The number of following words of each entry, as CountFollowingWords counts them, and for
  /// each list of 16 entries or more a tree of them (the index into `CountTrees`; none for a
  /// shorter list): the counts of its entries in list order as the leaves, each inner node the
  /// smallest count below it (element 1 is the root, the leaves are the second half, and leaves
  /// behind the list hold 255). The first entry of a long list with fewer following words than
  /// a given number is found in one descent. Kept up to date by `AddKeyword`,
  /// `AddFollowingWord` and `SwapEntryData`.
  std::vector<uint8_t> EntryCounts;
  std::vector<int32_t> ListTrees;
  std::vector<std::vector<uint8_t>> CountTrees;
  /// The entry whose following words end in the word added last (`KeywordDictionary::
  /// LastFollowingWord`): an exchange may have moved them to another entry.
  int32_t LastWordOwner = NoEntry;

  /// The link view, valid while `LinkViewReady`: the phrases of each list as a tree of their
  /// following words as they are compared. Made from the entries' data when the link stage
  /// first asks after a change (`AddFollowingWord`, `SwapEntryData`); `AddKeyword` adds no
  /// phrase, so it keeps the view.
  struct PhraseNode {
    int32_t Word = NoEntry;      // a following word that leads here (none at the root)
    int32_t First = NoEntry;     // the first entry whose phrase leads through this node
    int32_t FirstEnd = NoEntry;  // the first entry whose phrase ends here; none if none does
    uint32_t Words = 0;          // the following words from the root to here
    bool Continues = false;      // a phrase goes on behind this node
  };
  /// The child of a node for a following word, found by the node and the word's hash.
  struct PhraseSlot {
    uint32_t Tag = 0;
    int32_t Parent = NoEntry;
    int32_t Node = NoEntry;  // index into `PhraseNodes`; none: the slot is free
  };
  bool LinkViewReady = false;
  std::vector<PhraseNode> PhraseNodes;
  std::vector<PhraseSlot> PhraseSlots;  // open addressing; the size is 0 or a power of two
  std::vector<int32_t> ListRoots;       // the root node of each list's phrases; none: no phrase

  /// Every change of the entries, the lists or the link view counts this up; what was
  /// remembered under an older count is no longer true.
  uint32_t Generation = 1;
  /// Lookups remembered by their text (at most N bytes): a running text repeats
  /// its words, and an answer stays true while the dictionary does not change. Two slots per
  /// set; the table starts small and grows while texts keep missing it.
  template <size_t N>
  struct LookupCache {
    /// A phrase's slot fills a cache line of its own; two word slots share one.
    struct alignas(N <= 32 ? 32 : 64) Slot {
      char Text[N];
      uint8_t Length = 0;
      uint8_t Split = 0;  // where the first of two words ends
      LinkWordLookup Answer;
      uint32_t Generation = 0;  // 0: never used
    };
    std::vector<Slot, CacheLineAllocator<Slot>> Slots;
    /// A set's first slot is a hash masked with this: the table's size less two (0 while the
    /// table is empty).
    size_t SetMask = 0;
    size_t Misses = 0;  // since the table had its present size
  };
  /// The answers of the link stage's word lookup. A slot takes 32 bytes.
  static constexpr size_t kShortWord = 18;
  LookupCache<kShortWord> WordCache;
  /// The first matching phrase of a word and the word that follows it (in `Answer.Stop`).
  LookupCache<2 * kShortWord> PhraseCache;
};

static_assert(sizeof(KeyIndex::LookupCache<KeyIndex::kShortWord>::Slot) == 32,
              "a remembered word lookup fills half a cache line");

struct KeywordDictionary {
  std::vector<KeywordEntry> Entries;
  std::vector<FollowingWord> Words;
  std::array<int32_t, 256> Heads{};
  std::array<int32_t, 256> Tails{};
  uint16_t GroupCounter = 0;
  uint8_t LastBucket = 0;
  int32_t LastFollowingWord = NoEntry;
  /// The external target texts; entries of one external section share one text.
  std::vector<std::string> ExternalTargets;
  /// The groups whose first-level index entry (identifier "i" and the group number) has been
  /// written; kept per group, because two entries of one group share that identifier.
  std::bitset<65536> IndexedGroups;
  KeyIndex Index;

  KeywordDictionary() {
    Heads.fill(NoEntry);
    Tails.fill(NoEntry);
  }
};

/// What the link report tells, gathered while the conversion pass writes the links, only when the
/// report is asked for: every link in the order they were written, the panel each stands in, and
/// the words that matched their keyword only through an ending or a final vowel. A link whose
/// lookup told that its words are the keyword's as written costs one store of two bytes; the
/// others leave their text for the end; the counting waits for the report.
struct LinkReportData {
  bool Wanted = false;
  /// Each link: the entry it leads to, in one 16-bit slot, or from kWideEntry on as kWideEntry
  /// and the entry's lower and upper halves. In blocks of kLinkBlock slots, filled in turn: the
  /// list grows without moving what it holds, and pages are touched only as links are written; a
  /// link of three slots that does not fit the rest of a block begins the next.
  static constexpr size_t kLinkBlock = 131072;
  static constexpr uint16_t kWideEntry = 0xFFFF;
  std::vector<std::unique_ptr<uint16_t[]>> LinkBlocks;
  std::vector<size_t> BlockEnds;  // of each block but the last, the slots it holds
  uint16_t* LinkAt = nullptr;     // where the next link goes, in the last block
  uint16_t* LinkEnd = nullptr;    // the end of the last block
  size_t WideLinks = 0;           // the links of three slots
  size_t SkippedSlots = 0;        // the slots left at the ends of blocks
  /// The panels the links stand in: from slot `Start` on (of all the blocks' slots, one block
  /// behind the other), the links of panel `Panel` (its number; 0 before the first heading), up
  /// to the next part.
  struct Part {
    uint16_t Panel;
    size_t Start;
  };
  std::vector<Part> Parts;
  int32_t PartPanelEntry = NoEntry - 1;  // the heading entry of the last part (none yet)

  size_t SlotCount() const {
    return LinkBlocks.empty() ? 0
                              : (LinkBlocks.size() - 1) * kLinkBlock +
                                    static_cast<size_t>(LinkAt - LinkBlocks.back().get());
  }
  size_t LinkCount() const { return SlotCount() - SkippedSlots - 2 * WideLinks; }
  /// A panel and the links made there.
  struct PanelCount {
    uint16_t Panel;
    uint32_t Count;
  };
  /// A word (a phrase: its words with one blank between them) that matched `Entry` loosely, and
  /// the panels it was linked in (counted for the report).
  struct LooseMatch {
    int32_t Entry = NoEntry;
    std::string Text;
    std::vector<PanelCount> Panels;
  };
  std::vector<LooseMatch> LooseMatches;
  /// The links whose words are still to be held against their keyword's, in the order they were
  /// written, each with the length of its text and its panel; the texts stand one behind the
  /// other in `UncheckedTexts`. A link and its text are appended and nothing else is looked at,
  /// so that converting touches no more than these lists; CheckRecordedLinks groups them by entry
  /// and text at the end and holds each group once.
  enum class TextForm : uint8_t {
    Word,    // a word
    Phrase,  // the text of a phrase from its first word to its last, as the source holds it
    Words,   // words, each behind its length (four bytes)
    Repeat,  // no text: that of the entry's last link of the two forms above
  };
  struct Unchecked {
    int32_t Entry;
    uint32_t Length;
    TextForm Form;
    uint16_t Panel;
  };
  std::vector<Unchecked> UncheckedLinks;
  std::string UncheckedTexts;
  /// Of each entry, the hash of the text (and form) of its last unchecked Word or Phrase link,
  /// or 0: a keyword is met in few forms, and a link with the same text leaves no text again.
  std::vector<uint64_t> LastTextHashes;
  /// The loose matches of each entry (indices into `LooseMatches`): a keyword has few.
  std::vector<std::vector<uint32_t>> LooseByEntry;
  std::string LooseText;                // the text being looked up
  std::vector<std::string_view> Words;  // the words of the link being recorded
};

struct LinkState {
  ::KeywordDictionary KeywordDictionary;
  LinkReportData Report;
  /// The entries already linked in the current panel (or paragraph), as a mark per entry: the
  /// `LinkedRound` in which the entry was linked last. `ForgetLinked` starts a new round, which
  /// empties the set at once.
  std::vector<uint32_t> LinkedMarks;
  uint32_t LinkedRound = 1;
  /// The start tag of a link to a panel of this document: the same bytes but for the panel
  /// number, kept in `PanelLinkTag`, with the number, its '.' and the length of the two (in the
  /// last byte) for each panel in `PanelLinkNumbers`, made the first time it is needed (0: not
  /// yet). Eight bytes a panel keep the table small enough to stay in the fastest caches.
  std::array<char, 32> PanelLinkTag{};
  std::vector<uint64_t> PanelLinkNumbers;

  // Link indexing pass.
  uint16_t LinkPassPanel = 0;
  bool ExternalMode = false;
  int32_t ExternalTarget = NoEntry;  // index into `KeywordDictionary.ExternalTargets`
  uint16_t ExternalPanelNumber = 0;
  /// The index marker character in force; 0 means no index markers.
  unsigned char ActiveIndexChar = 0;

  // Link stage of the output chain.
  std::string PendingWord;
  /// The words after a word, read ahead for its phrases: where each stands in the source and
  /// the read position behind it. A word of the star4 format, whose bytes are not the source's
  /// as they stand, is kept in `LookaheadTexts` instead (its `Start` is NoPosition).
  struct LookaheadWord {
    size_t Start = NoPosition;
    size_t Length = 0;
    size_t End = 0;
  };
  std::vector<LookaheadWord> LookaheadWords;
  std::vector<std::string> LookaheadTexts;
  /// The nodes of the phrase tree still to be tried against the words read ahead.
  std::vector<int32_t> PhraseWalk;
  bool IndexMarkerOpen = false;
  bool PhraseMarker = false;
  unsigned char PreviousLinkChar = CR;
  size_t LinkEndPosition = NoPosition;
};
