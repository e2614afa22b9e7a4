// The link stage of the output chain. Characters come from PutMarkupChar and
// go on to PutEscapedChar. A word is held back until it ends; then it is looked
// up once in its chain of the keyword dictionary and written inside a link to
// the panel, the program or the help document it names. An index marker is
// collected and handed to WriteIndexEntry when its expression ends.
#include "links/auto_links.h"

#include <charconv>
#include <cstring>

#include "ipf/escaping.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "links/index_entries.h"
#include "links/keyword_dictionary.h"
#include "links/link_records.h"
#include "links/plain_words.h"
#include "source/source_buffer.h"
#include "state/run.h"

namespace {

// The n-th word read ahead: where it stands in the source, or its text where the star4 reader
// made it.
std::string_view LookaheadText(const ConversionRun& run, size_t n) {
  const LinkState& l = run.Links;
  const LinkState::LookaheadWord& w = l.LookaheadWords[n];
  if (w.Start == NoPosition) return l.LookaheadTexts[n];
  return std::string_view(
      reinterpret_cast<const char*>(run.Source.SourceBuffer.Data.data()) + w.Start, w.Length);
}

// The start tag of a link to a panel of this document, the commonest tag of all: its number
// is made once per panel, then copied behind the constant part. The tag stays valid until the
// next call.
constexpr std::string_view kPanelLinkStart = ":link reftype=hd res=";
uint64_t MakePanelLinkNumber(LinkState& l, uint16_t panel) {
  if (l.PanelLinkNumbers.size() <= panel) l.PanelLinkNumbers.resize(panel + size_t{1});
  char number[8] = {};
  char* end = std::to_chars(number, number + 5, panel).ptr;
  *end++ = '.';
  number[7] = static_cast<char>(end - number);
  std::memcpy(&l.PanelLinkNumbers[panel], number, 8);
  if (l.PanelLinkTag[0] == 0)
    std::memcpy(l.PanelLinkTag.data(), kPanelLinkStart.data(), kPanelLinkStart.size());
  return l.PanelLinkNumbers[panel];
}
inline std::string_view PanelLinkTag(LinkState& l, uint16_t panel) {
  uint64_t number = panel < l.PanelLinkNumbers.size() ? l.PanelLinkNumbers[panel] : 0;
  if (number == 0) number = MakePanelLinkNumber(l, panel);
  char* digits = l.PanelLinkTag.data() + kPanelLinkStart.size();
  std::memcpy(digits, &number, 8);
  return std::string_view(l.PanelLinkTag.data(),
                          kPanelLinkStart.size() + static_cast<unsigned char>(digits[7]));
}

void WriteLinkStart(ConversionRun& run, const KeywordEntry& e) {
  if (e.Target == NoEntry) {
    WriteIpf(run, PanelLinkTag(run.Links, e.Panel));
    return;
  }
  std::string_view target = run.Links.KeywordDictionary.ExternalTargets[e.Target];
  if (IsProgramName(target)) {
    // The program, and after its first blank the parameters it is started with.
    size_t blank = target.find(' ');
    std::string_view object = target.substr(0, blank);
    std::string_view data =
        blank == std::string_view::npos ? std::string_view() : target.substr(blank + 1);
    WriteIpf(run, ":link reftype=launch object='");
    WriteIpf(run, object);
    // The IPF compiler wants parameters for every program link; a program named without any
    // gets a blank.
    WriteIpf(run, "' data='");
    WriteIpf(run, data.empty() ? std::string_view(" ") : data);
    WriteIpf(run, "'.");
    return;
  }
  WriteIpf(run, ":link reftype=hd refid=h");
  WriteIpfNumber(run, e.Panel);
  WriteIpf(run, " database='");
  WriteIpf(run, target);
  WriteIpf(run, "'.");
}

// Whether a character of running text ends every phrase: an inline artwork or footnote character
// writes tags of its own, which IPF takes in no link.
bool BreaksPhrase(const ConversionRun& run, unsigned char c) {
  const OutputState& o = run.Output;
  return o.ArtworkIndex[c] != 0 ||
         (o.FootnotesEnabled && (c == o.FootnoteBeginChar || c == o.FootnoteEndChar));
}

// The words that follow in the source, read on demand the way MatchFollowingWords reads them
// (up to a line break that counts), each with the read position behind the character that
// ended it. A word that ends inside the line is taken from the bytes and leaves the reader
// where it stands; only a word read character by character moves it, after saving it, and
// `Finish` restores it then.
struct FollowingText {
  ConversionRun& Run;
  size_t At;         // where the next word is looked for, as long as the reader is not moved
  size_t Count = 0;  // words read so far, in `LookaheadWords`
  bool Saved = false;
  bool Ended = false;  // no further word can be read

  explicit FollowingText(ConversionRun& run) : Run(run), At(run.Source.SourceBuffer.ReadPosition) {}

  // The n-th word read.
  std::string_view Text(size_t n) const { return LookaheadText(Run, n); }

  // The n-th following word (from 0), or false when the text has no such word.
  bool Word(size_t n) {
    LinkState& l = Run.Links;
    while (Count <= n && !Ended) {
      if (l.LookaheadWords.size() <= Count) l.LookaheadWords.emplace_back();
      LinkState::LookaheadWord& w = l.LookaheadWords[Count];
      w = {};
      SourceState& s = Run.Source;
      Ended = true;
      if (InLine found = ReadWordInLine(w); found != InLine::NotInLine) {
        Ended = found != InLine::Word;
        if (found != InLine::NoWord) ++Count;
        continue;
      }
      if (!Saved) {
        SaveReaderPosition(Run);
        Saved = true;
      }
      ReadLineChars(Run, At - s.SourceBuffer.ReadPosition);
      // Outside the star4 format every byte a word is read from is the word's own, so the word
      // stands in the source as it is.
      const bool star4 = Run.Config.Settings.SourceFormat == SourceFormat::Star4;
      if (star4) {
        if (l.LookaheadTexts.size() <= Count) l.LookaheadTexts.resize(Count + 1);
        l.LookaheadTexts[Count].clear();
      }
      while (!AtEndOfSource(Run) && s.LineBreakCount == 0) {
        NextChar(Run);
        unsigned char c = s.CurrentChar;
        // A line end that a dot command line follows ends the phrase too: a heading or a command
        // is no text of it (where the format does not count that line end as a break).
        const bool breaks = BreaksPhrase(Run, c) || (c == CR && PeekChar(Run) == '.');
        if (Run.Driver.WordChars[c] && !breaks) {
          if (star4)
            l.LookaheadTexts[Count].push_back(static_cast<char>(c));
          else if (w.Length++ == 0)
            w.Start = s.SourceBuffer.ReadPosition - 1;
        } else if (star4 ? !l.LookaheadTexts[Count].empty() : w.Length != 0) {
          w.End = s.SourceBuffer.ReadPosition;
          ++Count;
          Ended = breaks;  // no word is read behind a character that ends phrases
          break;
        } else if (breaks) {
          break;
        }
      }
      At = s.SourceBuffer.ReadPosition;
    }
    return n < Count;
  }
  void Finish() {
    if (Saved) RestoreReaderPosition(Run);
  }

  // In the soft and hard formats the characters up to a line end are the bytes as they stand:
  // the next word is taken from them at once when it ends before the line does. In the hard
  // format the line end itself counts as a break, so a word that ends there is the last one,
  // and a line end before any word leaves none. NotInLine when the line end (soft format) or
  // the end of the source comes first: `At` then stands in front of the word or the line end,
  // and NextChar reads on from there.
  enum class InLine { Word, LastWord, NoWord, NotInLine };
  InLine ReadWordInLine(LinkState::LookaheadWord& w) {
    const SourceState& s = Run.Source;
    const SourceFormat format = Run.Config.Settings.SourceFormat;
    if (format == SourceFormat::Star4 || s.LineBreakCount != 0) return InLine::NotInLine;
    const FileBytes& data = s.SourceBuffer.Data;
    const std::array<bool, 256>& letters = Run.Driver.WordChars;
    size_t pos = At;
    const size_t end = data.size();
    while (pos < end && data[pos] != CR && !letters[data[pos]] && !BreaksPhrase(Run, data[pos]))
      ++pos;
    if (pos < end && BreaksPhrase(Run, data[pos]) && !letters[data[pos]]) return InLine::NoWord;
    size_t first = pos;
    while (pos < end && letters[data[pos]] && !BreaksPhrase(Run, data[pos])) ++pos;
    if (pos < end && pos != first && BreaksPhrase(Run, data[pos])) {
      // The last word: a character that ends phrases stands behind it.
      w = {first, pos - first, pos + 1};
      return InLine::LastWord;
    }
    // (A word character that ends phrases.)
    if (pos < end && pos == first && BreaksPhrase(Run, data[pos])) return InLine::NoWord;
    const bool lineEnd = pos < end && data[pos] == CR;
    if (lineEnd && format == SourceFormat::Hard) {
      if (pos == first) return InLine::NoWord;
      // Behind the line end, as NextChar reads it: CR LF, or a CR alone.
      size_t behind = pos + 1;
      if (behind < end && data[behind] == LF) ++behind;
      w = {first, pos - first, behind};
      return InLine::LastWord;
    }
    if (pos == end || lineEnd || pos == first) {
      At = first;
      return InLine::NotInLine;
    }
    At = pos + 1;  // the word and the character that ends it
    w = {first, pos - first, At};
    return InLine::Word;
  }
};

}  // namespace

// The walk along the matching entries of the chain ends at the first that is index-only (no
// link), that has no following words, or that is a phrase the text continues. The dictionary
// names the first of the first two kinds, and the phrases before it whose first following word
// matches the text, so the text is read ahead once and only for such phrases.
namespace {

// Whether the text that follows may continue one of the phrases whose first following words
// begin with `letters`: false when a line break that counts has been read already (the word
// ended the line: the look-ahead stops there), when the next word in the line begins with
// another letter, or when no word follows in the line and a line end in the hard format ends
// the search there.
bool MayContinuePhrase(const ConversionRun& run, uint8_t letters) {
  const SourceState& s = run.Source;
  const SourceFormat format = run.Config.Settings.SourceFormat;
  if (s.LineBreakCount != 0) return false;
  if (format == SourceFormat::Star4) return true;
  const FileBytes& data = s.SourceBuffer.Data;
  const std::array<bool, 256>& wordChars = run.Driver.WordChars;
  size_t pos = s.SourceBuffer.ReadPosition;
  const size_t end = data.size();
  // The word ended its line, and a dot command line follows: no text of the phrase.
  if (s.CurrentChar == CR && pos < end && data[pos] == '.') return false;
  while (pos < end && data[pos] != CR && !wordChars[data[pos]] && !BreaksPhrase(run, data[pos]))
    ++pos;
  if (pos == end || BreaksPhrase(run, data[pos])) return false;  // no word can follow
  if (data[pos] == CR) return format != SourceFormat::Hard;
  return (letters & FollowLetterBit(LowerCaseMap[data[pos]])) != 0;
}

// FindLinkEntry, given the word's lookup.
int32_t FindLinkEntryAfter(ConversionRun& run, std::string_view word, bool& phrase,
                           const LinkWordLookup& found) {
  KeywordDictionary& dict = run.Links.KeywordDictionary;
  const WordSlots& endings = run.Config.Settings.EndingList;
  // While a dot line is executed (the captions of a panel header) the reader does not stand
  // behind the word, so the source that follows cannot continue a phrase; nor does it behind a
  // character that ends phrases, which ended the word.
  bool lookAhead = !run.Convert.CollectingDotLine && !BreaksPhrase(run, run.Source.CurrentChar);
  phrase = false;
  if (lookAhead && found.PhraseBefore() && MayContinuePhrase(run, found.FollowLetters)) {
    FollowingText text{run};
    if (text.Word(0)) {
      // The phrases the words that follow continue, through the tree of their following words:
      // the first entry among them (before the stop) is the one the walk along the chain meets
      // first. A node whose first entry comes after the best found so far leads to no better
      // one. (The words are named by position: reading further words may move them.)
      const KeyIndex& x = dict.Index;
      std::vector<int32_t>& nodes = run.Links.PhraseWalk;
      nodes.clear();
      FirstPhraseNodes(dict, endings, word, text.Text(0), nodes);
      int32_t best = found.Stop;
      uint32_t bestWords = 0;
      while (!nodes.empty()) {
        const int32_t at = nodes.back();
        nodes.pop_back();
        const KeyIndex::PhraseNode& node = x.PhraseNodes[static_cast<size_t>(at)];
        if (best != NoEntry && node.First >= best) continue;
        if (node.FirstEnd != NoEntry && (best == NoEntry || node.FirstEnd < best)) {
          best = node.FirstEnd;
          bestWords = node.Words;
        }
        if (node.Continues && text.Word(node.Words))
          NextPhraseNodes(dict, endings, at, text.Text(node.Words), nodes);
      }
      if (bestWords != 0) {
        run.Links.LinkEndPosition = run.Links.LookaheadWords[bestWords - 1].End;
        phrase = true;
        text.Finish();
        return best;
      }
    }
    text.Finish();
  }
  if (found.Stop == NoEntry || dict.Entries[found.Stop].IndexOnly) return NoEntry;
  return found.Stop;
}

}  // namespace

int32_t FindLinkEntry(ConversionRun& run, std::string_view word, bool& phrase) {
  const LinkWordLookup found =
      LookUpLinkWord(run.Links.KeywordDictionary, run.Config.Settings.EndingList, word);
  return FindLinkEntryAfter(run, word, phrase, found);
}

namespace {

// Whether a link to entry `e`, external or to `panel` of this document, may be written here.
bool LinkAllowedTo(const ConversionRun& run, int32_t e, bool external, uint16_t panel) {
  // No panel links to itself, and keywords above the first heading (panel 0) lead nowhere.
  if (!external && (panel == run.Headings.PanelCounter || panel == 0)) return false;
  return !run.Output.FontLinksOmitted && !AlreadyLinked(run.Links, e);
}

// Whether a link to the entry the link stage found may be written here.
bool LinkAllowed(const ConversionRun& run, int32_t e) {
  const KeywordEntry& entry = run.Links.KeywordDictionary.Entries[e];
  return LinkAllowedTo(run, e, entry.Target != NoEntry, entry.Panel);
}

}  // namespace

namespace {

// Whether the stop of a word's lookup gives no link here: nothing matches, the first entry met
// is index-only, or a link to it is not written here. From what the lookup tells of the entry,
// without reading it.
bool StopCannotLink(const ConversionRun& run, const LinkWordLookup& found) {
  if (found.Stop == NoEntry || found.StopIndexOnly()) return true;
  return !LinkAllowedTo(run, found.Stop, found.StopExternal(), found.StopPanel);
}

}  // namespace

bool CannotLink(const ConversionRun& run, const LinkWordLookup& found) {
  return !found.PhraseBefore() && StopCannotLink(run, found);
}

namespace {

// Whether a word writes no text at all where it stands: a lone blank (a letter by the ini's
// "letter" value) right behind a font switch or an inline artwork, which drop the next blank. A
// link around it would be empty; its keyword still counts as linked, so nothing else changes.
bool WritesNoText(const OutputState& o, std::string_view word) {
  return word == " " && o.SkipNextBlank && !o.TextGraphicsMode && !o.WrapBlank;
}

// For the link report: a link that ReleaseWord writes, around the word and, for a phrase, the
// words read ahead behind it; `found` is the word's lookup when it was made before.
void RecordReleasedLink(ConversionRun& run, int32_t entry, std::string_view word, bool phrase,
                        const LinkWordLookup* found) {
  LinkState& l = run.Links;
  std::vector<std::string_view>& words = l.Report.Words;
  words.assign(1, word);
  if (!phrase && found && found->Stop == entry && found->StopWrittenAsKey()) {
    RecordLink(run, entry, words, true);
    return;
  }
  if (phrase) {
    const KeywordDictionary& dict = l.KeywordDictionary;
    size_t n = 0;
    for (int32_t w = dict.Entries[static_cast<size_t>(entry)].FollowingWords;
         w != NoEntry && n < l.LookaheadWords.size(); w = dict.Words[w].Next, ++n)
      words.push_back(LookaheadText(run, n));
  }
  RecordLink(run, entry, words);
}

// A word has ended: its link decision, the link tags and the word (with `plain`, a word without
// toggle characters and byte 26), and for a plain word the plain character `end` that ended it
// unless that is NoChar.
void ReleaseWord(ConversionRun& run, std::string_view word, bool plain, int end = NoChar,
                 const LinkWordLookup* found = nullptr) {
  LinkState& l = run.Links;
  bool phrase = false;
  int32_t e =
      found ? FindLinkEntryAfter(run, word, phrase, *found) : FindLinkEntry(run, word, phrase);
  if (e != NoEntry && !LinkAllowed(run, e)) e = NoEntry;
  // A plain word with its end character is written in one go, with the start tag of a link to
  // a panel of this document.
  const bool inOneGo = plain && end != NoChar;
  std::string_view tag;
  bool tags = e != NoEntry;
  if (e != NoEntry) {
    const KeywordEntry& entry = l.KeywordDictionary.Entries[e];
    // A one-word link around no text is left out; a phrase goes on with the words behind.
    tags = phrase || !WritesNoText(run.Output, word);
    if (tags && inOneGo && entry.Target == NoEntry)
      tag = PanelLinkTag(l, entry.Panel);
    else if (tags)
      WriteLinkStart(run, entry);
    RememberLinked(l, e);
    if (tags && l.Report.Wanted) RecordReleasedLink(run, e, word, phrase, found);
  } else {
    l.LinkEndPosition = NoPosition;  // a phrase that was dropped opens no link
  }
  // A phrase link stays open: the conversion loop closes it at `LinkEndPosition`.
  bool close = tags && !phrase;
  if (inOneGo) {
    PutEscapedPlainWord(run, tag, word, close, static_cast<unsigned char>(end));
    return;
  }
  if (plain)
    PutEscapedPlainText(run, word);
  else
    PutEscapedText(run, word);
  if (close) WriteIpf(run, ":elink.");
}

// A blank or the flush character ends the word run: the index tags that wait for its end go in
// front of it.
void EndWordRun(ConversionRun& run, unsigned char c) {
  if ((c == ' ' || c == FlushChar) && !run.Output.WaitingIndexTags.empty())
    ReleaseWaitingIndexTags(run);
}

// The word in `PendingWord` has ended at c: its link decision, the word, and c.
void ReleasePendingWord(ConversionRun& run, unsigned char c) {
  ReleaseWord(run, run.Links.PendingWord, false);
  run.Links.PendingWord.clear();
  EndWordRun(run, c);
  if (c != FlushChar) PutEscapedChar(run, c);
}

// A character of an open index marker.
void PutIndexChar(ConversionRun& run, unsigned char c) {
  LinkState& l = run.Links;
  bool closing = l.PhraseMarker && (c == ':' || c == ';');
  if (run.Driver.WordChars[c] || (l.PhraseMarker && c == ' ')) {
    l.PendingWord.push_back(static_cast<char>(c));
  } else if (closing || (!l.PhraseMarker && !l.PendingWord.empty())) {
    // Ended on punctuation (or a phrase's closing character, which punctuation may follow), the
    // tags wait for the end of the word run.
    bool wait = closing || c != ' ';
    WriteIndexEntry(run, l.PhraseMarker && c == ';', false, true, wait && c != FlushChar);
  }
  // The marked words stay in the text; only the marker characters disappear.
  if (!(l.IndexMarkerOpen && l.PhraseMarker)) EndWordRun(run, c);
  if (c != FlushChar && !closing) PutEscapedChar(run, c);
}

}  // namespace

void PutLinkChar(ConversionRun& run, unsigned char c) {
  LinkState& l = run.Links;
  unsigned char index = l.ActiveIndexChar;  // 0: no index markers (0 is the flush character)
  if (index != 0 && c == index && !(l.IndexMarkerOpen && l.PhraseMarker)) {
    // A new marker: a word or a one-word expression still held back is completed first.
    if (l.IndexMarkerOpen && !l.PendingWord.empty())
      WriteIndexEntry(run, false, false, true, true);
    else if (!l.IndexMarkerOpen && !l.PendingWord.empty()) {
      ReleaseWord(run, l.PendingWord, false);  // (the word run goes on)
      l.PendingWord.clear();
    }
    l.IndexMarkerOpen = true;
    l.PhraseMarker = false;
  } else if (index != 0 && c == ':' && l.PreviousLinkChar == index && l.IndexMarkerOpen &&
             !l.PhraseMarker && l.PendingWord.empty()) {
    l.PhraseMarker = true;
  } else if (l.IndexMarkerOpen) {
    PutIndexChar(run, c);
  } else if (l.LinkEndPosition == NoPosition && !run.Output.InFootnote) {
    if (c != FlushChar && run.Driver.WordChars[c] && !run.Convert.InHeading)
      l.PendingWord.push_back(static_cast<char>(c));
    else if (!l.PendingWord.empty())
      ReleasePendingWord(run, c);
    else {
      EndWordRun(run, c);
      if (c != FlushChar) PutEscapedChar(run, c);
    }
  } else {
    EndWordRun(run, c);
    if (c != FlushChar) PutEscapedChar(run, c);  // inside a phrase link or a footnote
  }
  l.PreviousLinkChar = c;
}

void PutLinkWord(ConversionRun& run, std::string_view word, unsigned char end,
                 const LinkWordLookup& found) {
  ReleaseWord(run, word, true, end, &found);
  run.Links.PreviousLinkChar = end;
}

namespace {

// A link to the panel of this document that the lookup's stop names, written in one go: the
// plain text in front, the start tag, the text (with `words` a phrase), the end tag and `end`
// (none for NoChar). The stop is linked in this panel from now on.
void WritePanelLink(ConversionRun& run, const LinkWordLookup& stop, std::string_view text, int end,
                    bool words, std::string_view before) {
  LinkState& l = run.Links;
  RememberLinked(l, stop.Stop);
  // Text in front clears the flag that would drop the word's blank.
  if (!words && before.empty() && WritesNoText(run.Output, text)) {
    PutEscapedPlainWord(run, {}, text, false, end);
    return;
  }
  if (l.Report.Wanted) [[unlikely]]
    RecordPanelLink(run, stop, text, words);
  PutEscapedPlainWord(run, PanelLinkTag(l, stop.StopPanel), text, true, end, words, before);
}

}  // namespace

void PutPanelLinkWord(ConversionRun& run, std::string_view word, unsigned char end,
                      const LinkWordLookup& found, std::string_view before) {
  WritePanelLink(run, found, word, end, false, before);
  run.Links.PreviousLinkChar = end;
}

namespace {

// The next word in the line from `pos`, as the look-ahead reads it from the bytes when they show
// it plainly: behind plain characters that are no word characters, of plain word characters,
// and ended by a plain character that is none; `pos` is moved behind it. Empty otherwise.
std::string_view NextPlainWordInLine(const ConversionRun& run, size_t& pos) {
  const FileBytes& data = run.Source.SourceBuffer.Data;
  const std::array<uint8_t, 256>& plain = run.Convert.PlainChars;
  const size_t end = data.size();
  size_t at = pos;
  while (at < end && plain[data[at]] == kPlainChar) ++at;
  size_t first = at;
  at = PlainWordEnd(run.Convert, data.data(), at, end);
  if (at == first || at == end || plain[data[at]] != kPlainChar) return {};
  pos = at;
  return std::string_view(reinterpret_cast<const char*>(data.data()) + first, at - first);
}

// For a phrase entry whose first following word is the word that ends at `at`: whether the
// others follow in the line as NextPlainWordInLine shows them, and match; `at` is moved behind
// the last. False when they do not, or when the bytes cannot tell.
bool RestOfPhraseInLine(const ConversionRun& run, int32_t entry, size_t& at) {
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const WordSlots& endings = run.Config.Settings.EndingList;
  size_t pos = at;
  for (int32_t w = dict.Words[dict.Entries[entry].FollowingWords].Next; w != NoEntry;
       w = dict.Words[w].Next) {
    std::string_view text = NextPlainWordInLine(run, pos);
    if (text.empty() || !KeywordMatches(endings, dict.Words[w].Text, text)) return false;
  }
  at = pos;
  return true;
}

}  // namespace

InLinePhrase DecideInLinePhrase(ConversionRun& run, std::string_view word,
                                const LinkWordLookup& found, LinkWordLookup& phrase,
                                size_t& phraseEnd) {
  // The look-ahead would read the following words from the bytes of the line as they stand.
  const SourceFormat format = run.Config.Settings.SourceFormat;
  if (format == SourceFormat::Star4 || run.Source.LineBreakCount != 0 ||
      run.Convert.CollectingDotLine)
    return InLinePhrase::Undecided;
  size_t at = phraseEnd;
  std::string_view next = NextPlainWordInLine(run, at);
  if (next.empty()) return InLinePhrase::Undecided;
  KeywordDictionary& dict = run.Links.KeywordDictionary;
  if ((found.FollowLetters & FollowLetterBit(LowerCaseMap[static_cast<unsigned char>(next[0])])) !=
      0) {
    phrase = MatchingPhrase(dict, run.Config.Settings.EndingList, word, next);
    if (phrase.Stop != NoEntry && (found.Stop == NoEntry || phrase.Stop < found.Stop)) {
      // The first phrase whose first following word matches: it is the one linked when the rest
      // of it matches too.
      if (phrase.StopExternal() ||
          (!phrase.OneFollowingWord() && !RestOfPhraseInLine(run, phrase.Stop, at)))
        return InLinePhrase::Undecided;
      phraseEnd = at;
      return LinkAllowedTo(run, phrase.Stop, false, phrase.StopPanel) ? InLinePhrase::Phrase
                                                                      : InLinePhrase::NoLink;
    }
  }
  // No phrase: the stop decides.
  if (StopCannotLink(run, found)) return InLinePhrase::NoLink;
  return found.StopExternal() ? InLinePhrase::Undecided : InLinePhrase::WordLink;
}

void PutInLinePhraseLink(ConversionRun& run, std::string_view text, unsigned char end,
                         const LinkWordLookup& phrase, std::string_view before) {
  WritePanelLink(run, phrase, text, end, true, before);
  run.Links.PreviousLinkChar = end;
}

void PutLineEndWord(ConversionRun& run, std::string_view word, const LinkWordLookup& found,
                    std::string_view before) {
  if (found.StopExternal()) {
    if (!before.empty()) PutEscapedPlainText(run, before);
    ReleaseWord(run, word, true, NoChar, &found);
  } else {
    WritePanelLink(run, found, word, NoChar, false, before);
  }
  run.Links.PreviousLinkChar = static_cast<unsigned char>(word.back());
}

void PutLinkWordChars(ConversionRun& run, std::string_view chars) {
  if (chars.empty()) return;
  run.Links.PendingWord.append(chars);
  run.Links.PreviousLinkChar = static_cast<unsigned char>(chars.back());
}

bool MatchFollowingWords(ConversionRun& run, int32_t entry) {
  const SourceState& s = run.Source;
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const WordSlots& endings = run.Config.Settings.EndingList;
  int32_t w = dict.Entries[entry].FollowingWords;
  std::string buffer;
  // A line break that counts in the source format ends the search: a phrase never spans one.
  while (!AtEndOfSource(run) && s.LineBreakCount == 0) {
    NextChar(run);
    unsigned char c = s.CurrentChar;
    const bool breaks = BreaksPhrase(run, c);
    if (run.Driver.WordChars[c] && !breaks) {
      buffer.push_back(static_cast<char>(c));
    } else if (!buffer.empty()) {
      if (!KeywordMatches(endings, dict.Words[w].Text, buffer)) return false;
      w = dict.Words[w].Next;
      if (w == NoEntry) return true;
      if (breaks) return false;
      buffer.clear();
    } else if (breaks) {
      return false;
    }
  }
  return false;
}
