// The conversion loop: steps A to E for every character read, in this order.
// A line start decides the paragraph separation; a dot line is collected and
// executed at its line end; a heading title is collected until a text line
// with a counting break ends it.
#include "convert/conversion_loop.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "blocks/blocks.h"
#include "blocks/lists.h"
#include "diagnostics/messages.h"
#include "dotcmd/dot_commands.h"
#include "headings/panel_header.h"
#include "ipf/escaping.h"
#include "ipf/font_switches.h"
#include "ipf/footnote_bodies.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "links/auto_links.h"
#include "links/keyword_dictionary.h"
#include "links/plain_words.h"
#include "links/remembered_lookups.h"
#include "output/char_output.h"
#include "output/markup.h"
#include "source/source_buffer.h"
#include "state/pass_state.h"
#include "state/run.h"

namespace {

// Set by PanelHeader on a heading line; the loop takes 1 off for the heading line's own line
// end, so the first line after it starts with this count.
constexpr uint8_t kAfterHeadingLine = 199;

void AppendHeadingChar(ConvertState& v, unsigned char c) {
  if (v.HeadingText.size() < kMaxLineText) v.HeadingText.push_back(static_cast<char>(c));
  ++v.HeadingLength;
}

// The text line that ends a heading title has started.
void EndHeadingTitle(ConversionRun& run) {
  ConvertState& v = run.Convert;
  EndTitleHighlight(run);
  LineEnd(run);
  if (v.HeadingLength > 254) ReportSourceError(run, Msg::HeadingTooLong, Warning);
  if (v.HeadingLength <= 1) ReportSourceError(run, Msg::HeadingMissing, Error);
  v.InHeading = false;
  CloseHeadingTitle(run);
  v.HeadingLineOpen = false;
  v.LineStartBreaks = 1;
  if (v.CenterPending) {
    WriteIpf(run, ":lines align=center.");
    v.CenteredBlock = true;
    v.CentredBlockDepth = FootnoteDepth(run);
    v.CenterPending = false;
  } else if (!v.FlowingText) {
    WriteIpf(run, ":lines.");
    LineEnd(run);
    v.LineBlockOpen = true;
    v.LineBlockDepth = FootnoteDepth(run);
  }
  if (run.Output.NormalFont != '@') WriteFontSwitch(run, run.Output.NormalFont);
  ReleaseIndexTags(run);  // those from before the first heading
}

void LineStart(ConversionRun& run, unsigned char c) {
  ConvertState& v = run.Convert;
  SourceState& s = run.Source;
  if (c == '.') {
    if (v.InHeading && v.HeadingLineOpen) {
      EndTitleHighlight(run);  // the title's line ends here
      EndIpfLine(run);
      LineEnd(run);
      v.HeadingLineOpen = false;
    }
    return;
  }
  if (!s.SectionIncluded) return;  // excluded lines add their breaks to the next included line
  if (s.LineBreakCount != kAfterHeadingLine && !run.Output.TextGraphicsMode) {
    bool star = run.Config.Settings.StarFormat;
    if (v.InHeading) {
      if (s.LineBreakCount == 0 && !star)
        PutChar(run, ' ');  // the title continues on this line
      else if (s.LineBreakCount > 0)
        EndHeadingTitle(run);
    } else {
      v.LineStartRawBreaks = s.LineBreakCount;
      // Inside a list one break less counts.
      if (v.ListDepth > 0 && s.LineBreakCount > 0 && !star && v.FlowingText) --s.LineBreakCount;
      v.LineStartBreaks = s.LineBreakCount;
    }
  }
  s.LineBreakCount = 0;
  v.AtLineStart = true;
  v.IndentCount = 0;
  v.ListChar = NoChar;
}

// LineStart and BeginLineText for the commonest line of running text: outside lists and
// headings, no automatic margin, at most one line break before it. What they would do comes
// down to the line end, the line break tag, and a fresh list state. False, having done
// nothing, in any other state.
bool StartPlainLineAtOnce(ConversionRun& run) {
  ConvertState& v = run.Convert;
  SourceState& s = run.Source;
  OutputState& o = run.Output;
  const uint8_t breaks = s.LineBreakCount;
  if (breaks > 1 || v.ListDepth != 0 || v.InHeading || !s.SectionIncluded || o.TextGraphicsMode ||
      run.Config.Settings.StarFormat || (v.AutoMargin && v.FlowingText))
    return false;
  v.LineStartRawBreaks = breaks;
  v.LineStartBreaks = breaks;
  s.LineBreakCount = 0;
  // ParagraphBreak, from StartPlainLine.
  const bool flowing = v.FlowingText && !v.CenteredBlock;
  WriteIpf(run, breaks == 1 && flowing ? "\r\n.br\r\n" : "\r\n");
  o.OutputColumn = 0;
  o.SkipNextBlank = false;
  ResetListState(run);
  v.AtLineStart = false;
  return true;
}

// The plain characters: all but the control codes, the toggle characters, the footnote
// characters, the inline artwork characters and the index character. Marked when the conversion
// pass starts and again after every dot command, the only place where the last three change.
void MarkPlainChars(ConversionRun& run) {
  ConvertState& v = run.Convert;
  std::array<uint8_t, 256>& plain = v.PlainChars;
  const OutputState& o = run.Output;
  std::array<unsigned char, 3> markedFor = {run.Links.ActiveIndexChar,
                                            o.FootnotesEnabled ? o.FootnoteBeginChar : FlushChar,
                                            o.FootnotesEnabled ? o.FootnoteEndChar : FlushChar};
  // Most dot commands change none of these: the marks stay.
  if (v.PlainCharsMarked && markedFor == v.PlainCharsMarkedFor &&
      o.ArtworkIndex == v.PlainCharsArtwork)
    return;
  v.PlainCharsMarked = true;
  v.PlainCharsMarkedFor = markedFor;
  v.PlainCharsArtwork = o.ArtworkIndex;
  for (int c = 0; c < 256; ++c) {
    plain[c] = c < 32 || o.ArtworkIndex[c] != 0 ? 0
               : run.Driver.WordChars[c]        ? kPlainWordChar
                                                : kPlainChar;
  }
  const std::string& toggles = run.Config.Settings.ToggleChars;
  for (size_t k = 0; k < toggles.size() && k < 7; ++k)
    plain[static_cast<unsigned char>(toggles[k])] = 0;
  if (o.FootnotesEnabled) plain[o.FootnoteBeginChar] = plain[o.FootnoteEndChar] = 0;
  if (run.Links.ActiveIndexChar != 0) plain[run.Links.ActiveIndexChar] = 0;
  v.StopByteCount = 0;
  v.StopBytesListed = true;
  v.StopBytes.fill(0);
  for (int c = 32; c < 256; ++c) {
    if (plain[c] != 0) continue;
    if (v.StopByteCount == ConvertState::kMaxStopBytes) {
      v.StopBytesListed = false;
      break;
    }
    v.StopBytes[v.StopByteCount++] = static_cast<unsigned char>(c);
  }
  v.PlainWordCharsAlnum = true;
  for (int c = 0; c < 256; ++c) {
    auto ch = static_cast<unsigned char>(c);
    if ((plain[c] == kPlainWordChar) != (IsAsciiLetter(ch) || IsDigit(ch))) {
      v.PlainWordCharsAlnum = false;
      break;
    }
  }
}

#if defined(__SSE2__)
// The first byte from `i` to `to` (in whole blocks of sixteen) that is a control code or one of
// the first N listed bytes, or the first byte of the last incomplete block. N is fixed, so that
// the tests are unrolled and the listed bytes stay in registers; the list is padded with byte 0
// (a control code anyway).
template <size_t N>
size_t FindListedBytes(const ConvertState& v, const unsigned char* data, size_t i, size_t to) {
  const __m128i controls = _mm_set1_epi8(31);
  __m128i stops[N];
  for (size_t k = 0; k < N; ++k) stops[k] = _mm_set1_epi8(static_cast<char>(v.StopBytes[k]));
  for (; i + 16 <= to; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hits = _mm_cmpeq_epi8(_mm_min_epu8(x, controls), x);  // bytes 0 to 31
    for (size_t k = 0; k < N; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(x, stops[k]));
    if (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0)
      return i + static_cast<size_t>(std::countr_zero(mask));
  }
  return i;
}
#endif

// The first byte from `from` to `to` that is not plain, or `to`. Sixteen bytes are tested at a
// time against the control codes and the listed bytes where the processor offers it.
size_t FindNotPlain(const ConvertState& v, const unsigned char* data, size_t from, size_t to) {
  size_t i = from;
#if defined(__SSE2__)
  if (v.StopBytesListed && to - from >= 16) {
    static_assert(ConvertState::kMaxStopBytes == 12);
    if (v.StopByteCount <= 4)
      i = FindListedBytes<4>(v, data, i, to);
    else if (v.StopByteCount <= 8)
      i = FindListedBytes<8>(v, data, i, to);
    else
      i = FindListedBytes<12>(v, data, i, to);
    if (i + 16 <= to) return i;
  }
#endif
  while (i < to && v.PlainChars[data[i]] != 0) ++i;
  return i;
}

// Whether the reader stands inside the running text of a line (soft or hard format), where
// every plain character takes the same road: steps A to D pass it by, E hands it to PutChar,
// which counts its column and hands it on, and the link stage holds it back as part of a word
// or, ending one, releases the word; PutEscapedChar writes it.
bool InPlainText(const ConversionRun& run) {
  const SourceState& s = run.Source;
  const ConvertState& v = run.Convert;
  const OutputState& o = run.Output;
  const LinkState& l = run.Links;
  return s.CurrentChar != CR && s.SectionIncluded && !v.CollectingDotLine && !v.InHeading &&
         !v.AtLineStart && !v.WatchTextBeforeHeading && !o.TextGraphicsMode &&
         !o.HighlightPending && !o.InFootnote && !l.IndexMarkerOpen && o.WaitingIndexTags.empty() &&
         (l.LinkEndPosition == NoPosition || l.PendingWord.empty()) &&
         !(o.FootnotesEnabled && s.CurrentChar == o.FootnoteEndChar);
}

// Whether the reader stands inside the text of a heading title line or of a footnote, where the
// link stage holds back no word: every plain character goes straight through the chain to
// PutEscapedChar (and in a title is collected into it as well).
bool InUnlinkedText(const ConversionRun& run) {
  const SourceState& s = run.Source;
  const ConvertState& v = run.Convert;
  const OutputState& o = run.Output;
  const LinkState& l = run.Links;
  return (v.InHeading || o.InFootnote) && s.CurrentChar != CR && s.SectionIncluded &&
         !v.CollectingDotLine && !v.WatchTextBeforeHeading && !v.AtLineStart &&
         !o.TextGraphicsMode && !o.HighlightPending && !l.IndexMarkerOpen &&
         o.WaitingIndexTags.empty() && l.LinkEndPosition == NoPosition && l.PendingWord.empty() &&
         !(o.FootnotesEnabled && s.CurrentChar == o.FootnoteEndChar);
}

// Takes the plain characters of a title line or a footnote that follow, short of a blank that
// would wrap: each counts its column, is written escaped and, in a title, is appended to the
// collected title. Returns the characters taken.
size_t ConvertUnlinkedText(ConversionRun& run) {
  SourceState& s = run.Source;
  ConvertState& v = run.Convert;
  OutputState& o = run.Output;
  const FileBytes& data = s.SourceBuffer.Data;
  const size_t from = s.SourceBuffer.ReadPosition;
  size_t limit = data.size();
  if (v.FlowingText && !v.CenteredBlock) {
    // A blank wraps once the column passes 200: the stretch stops short of that column.
    if (o.OutputColumn >= kWrapColumn) return 0;
    limit = std::min(limit, from + static_cast<size_t>(kWrapColumn - o.OutputColumn));
  }
  size_t n = FindNotPlain(v, data.data(), from, limit) - from;
  if (n == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data.data()) + from, n);
  if (v.InHeading) {
    v.HeadingText.append(
        text.substr(0, kMaxLineText - std::min(kMaxLineText, v.HeadingText.size())));
    v.HeadingLength += static_cast<int32_t>(n);
  }
  o.OutputColumn += static_cast<int32_t>(n);
  PutEscapedPlainText(run, text);
  run.Links.PreviousLinkChar = static_cast<unsigned char>(text.back());
  ReadLineChars(run, n);
  return n;
}

// Whether the word held back by the link stage consists of plain word characters only.
bool HeldWordIsPlain(const ConversionRun& run) {
  for (char c : run.Links.PendingWord)
    if (run.Convert.PlainChars[static_cast<unsigned char>(c)] != kPlainWordChar) return false;
  return true;
}

// The first three characters of a word that begins with `held` and goes on with `rest`: all that
// its bucket depends on (and its length, when it is shorter).
std::string_view JoinedStart(const std::string& held, std::string_view rest, char (&buffer)[3]) {
  size_t n = 0;
  for (size_t i = 0; i < held.size() && n < 3; ++i) buffer[n++] = held[i];
  for (size_t i = 0; i < rest.size() && n < 3; ++i) buffer[n++] = rest[i];
  return std::string_view(buffer, n);
}

// Takes the plain characters that follow as the loop and the chain would: up to the first
// character that is not plain, a blank that wraps a long line, or a released word that leaves
// plain text (a phrase link, a toggle). A word whose bucket of the keyword dictionary is empty
// cannot link, and its release would write it as it stands right where it ends, before anything
// else happens; so such words and the other plain characters are written together, escaped,
// and only words that may link go through the link stage. Returns the characters taken.
size_t ConvertPlainText(ConversionRun& run) {
  SourceState& s = run.Source;
  OutputState& o = run.Output;
  LinkState& l = run.Links;
  const KeywordDictionary& dict = l.KeywordDictionary;
  const FileBytes& data = s.SourceBuffer.Data;
  const std::array<uint8_t, 256>& plain = run.Convert.PlainChars;
  const bool wraps = run.Convert.FlowingText && !run.Convert.CenteredBlock;
  const bool noKeywords = dict.Entries.empty();
  const size_t start = s.SourceBuffer.ReadPosition;
  const size_t end = data.size();
  auto text = [&](size_t from, size_t to) {
    return std::string_view(reinterpret_cast<const char*>(data.data()) + from, to - from);
  };
  size_t pos = start;
  size_t written = start;  // the characters from here to `pos` are still to be written
  // The word behind the one looked up last: where it ends, whether it may link, and its hash.
  struct {
    size_t Start = NoPosition;
    size_t End = 0;
    bool MayLink = false;
    uint64_t Hash = 0;
  } ahead;
  int32_t column = o.OutputColumn;
  // Brings the output and the reader up to `pos`, before the link stage takes a character.
  auto catchUp = [&]() {
    if (pos > written) {
      PutEscapedPlainText(run, text(written, pos));
      l.PreviousLinkChar = data[pos - 1];
      written = pos;
    }
    o.OutputColumn = column;
    ReadLineChars(run, pos - s.SourceBuffer.ReadPosition);
  };
  auto mayLink = [&](std::string_view word) {
    return !noKeywords && dict.Heads[KeywordHash(word)] != NoEntry;
  };
  // The plain characters from `pos` up to `limit` that can be written as they stand, up to a
  // blank that wraps.
  auto plainStretch = [&](size_t limit) {
    if (!wraps) return FindNotPlain(run.Convert, data.data(), pos, limit);
    // No blank wraps before the output column 200 is reached; behind that the first one does,
    // and the scan stops there, so a long line costs one pass, not one per wrap.
    size_t safe = column >= kWrapColumn
                      ? pos
                      : std::min(limit, pos + static_cast<size_t>(kWrapColumn - column));
    size_t last = FindNotPlain(run.Convert, data.data(), pos, safe);
    if (last < safe) return last;
    while (last < limit && plain[data[last]] != 0 && data[last] != ' ') ++last;
    return last;
  };
  // At the end of a line in running text: the line end takes the full steps, and when the next
  // line starts with a plain letter in the same state of running text, its start is made as the
  // loop would make it and the letter is taken with the text that follows. False when the loop
  // goes on from here.
  auto turnLine = [&]() {
    if (!(pos + 2 < end && data[pos] == CR && data[pos + 1] == LF)) return false;
    catchUp();
    // A phrase link may end with the line (its last word ends it in the hard format).
    if (!InPlainText(run) || (l.LinkEndPosition != NoPosition && l.LinkEndPosition != pos + 2))
      return false;
    NextChar(run);
    if (l.LinkEndPosition == s.SourceBuffer.ReadPosition) {
      WriteIpf(run, ":elink.");  // step A
      l.LinkEndPosition = NoPosition;
    }
    if (run.Driver.WordChars[s.PreviousChar]) {
      // With no word held back, and no stage that takes byte 0 for a character of its own, the
      // flush only leaves its mark with the link stage.
      bool quiet = l.PendingWord.empty() && o.ArtworkIndex[FlushChar] == 0 &&
                   !(o.FootnotesEnabled &&
                     (o.FootnoteBeginChar == FlushChar || o.FootnoteEndChar == FlushChar));
      if (quiet)
        l.PreviousLinkChar = FlushChar;
      else
        PutChar(run, FlushChar);
    }
    o.OutputColumn = 0;  // all that the line end does on its way through the chain here
    pos = written = s.SourceBuffer.ReadPosition;
    // Empty lines: each line end adds its break, and the chain sets the column to 0 again.
    while (pos + 2 < end && data[pos] == CR && data[pos + 1] == LF) {
      NextChar(run);
      pos = written = s.SourceBuffer.ReadPosition;
    }
    column = o.OutputColumn;
    unsigned char c = data[pos];
    if (plain[c] != kPlainWordChar || c == '.' || c == run.Config.Settings.IndentSpace ||
        IsListChar(run, c) || !s.SectionIncluded || l.LinkEndPosition != NoPosition ||
        !l.PendingWord.empty() || o.HighlightPending || o.TextGraphicsMode || o.InFootnote ||
        l.IndexMarkerOpen || run.Convert.InHeading || run.Convert.CollectingDotLine)
      return false;
    if (!StartPlainLineAtOnce(run)) {
      LineStart(run, c);
      if (!run.Convert.AtLineStart) return false;
      BeginLineText(run);
    }
    column = o.OutputColumn;
    return true;
  };
  do {
    while (pos < end) {
      if (l.LinkEndPosition != NoPosition) {
        // Inside a phrase link the link stage writes every character as it stands. When the
        // character that ended the phrase is read, the loop closes the link first (step A).
        size_t close = l.LinkEndPosition > pos ? l.LinkEndPosition - 1 : end;
        size_t last = plainStretch(std::min(close, end));
        column = static_cast<int32_t>(column + static_cast<int>(last - pos));
        pos = last;
        if (pos != close || pos == end || plain[data[pos]] == 0) break;
        catchUp();
        WriteIpf(run, ":elink.");
        l.LinkEndPosition = NoPosition;
        continue;
      }
      if (noKeywords && l.PendingWord.empty()) {
        // No word can link: everything up to the first character that is not plain, or up to a
        // blank that wraps, is written as it stands.
        size_t last = plainStretch(end);
        column = static_cast<int32_t>(column + static_cast<int>(last - pos));
        pos = last;
        break;
      }
      unsigned char c = data[pos];
      uint8_t kind = plain[c];
      if (kind == 0) break;
      if (kind == kPlainWordChar) {
        const bool readAhead = pos == ahead.Start;
        size_t last = readAhead ? ahead.End : PlainWordEnd(run.Convert, data.data(), pos + 1, end);
        std::string_view chars = text(pos, last);
        auto n = static_cast<int>(last - pos);
        // A word character that is not plain (a toggle or control code among the letters) would
        // still belong to the word: only a word that ends here is known whole.
        const bool whole = last == end || !run.Driver.WordChars[data[last]];
        char first3[3];
        if (whole && !l.PendingWord.empty() && HeldWordIsPlain(run) &&
            !mayLink(JoinedStart(l.PendingWord, chars, first3))) {
          // The word began before (the first character of a line) and cannot link: what is held
          // is written now, the rest with the text that follows.
          catchUp();
          PutEscapedPlainText(run, l.PendingWord);
          l.PendingWord.clear();
          column = static_cast<int32_t>(column + n);
          pos = last;
          continue;
        }
        if (!l.PendingWord.empty()) {
          // The word began before: it is held back with the rest.
          catchUp();
          PutLinkWordChars(run, chars);
          column = static_cast<int32_t>(column + n);
          pos = written = last;
          continue;
        }
        // A word that cannot link is written with the text around it; a word that may is
        // looked up once here, for the link stage.
        LinkWordLookup found;
        if (whole && (readAhead ? ahead.MayLink : mayLink(chars))) {
          uint64_t hash = readAhead ? ahead.Hash : TextHash(chars);
          // The word behind the blank is read now, and its remembered lookup asked for, so that
          // it is at hand when the loop comes to that word.
          if (last + 1 < end && plain[data[last]] == kPlainChar &&
              plain[data[last + 1]] == kPlainWordChar) {
            ahead.Start = last + 1;
            ahead.End = PlainWordEnd(run.Convert, data.data(), last + 2, end);
            std::string_view next = text(ahead.Start, ahead.End);
            ahead.MayLink = mayLink(next);
            if (ahead.MayLink) {
              ahead.Hash = TextHash(next);
              PrefetchLinkWord(l.KeywordDictionary, next, ahead.Hash);
            }
          }
          found = LookUpLinkWord(l.KeywordDictionary, run.Config.Settings.EndingList, chars, hash);
        }
        if (whole && found.PhraseBefore()) {
          // The words that follow in the line may continue a phrase: decided here from the
          // bytes when they show them.
          LinkWordLookup phrase;
          size_t phraseEnd = last;
          InLinePhrase decided = DecideInLinePhrase(run, chars, found, phrase, phraseEnd);
          if (decided == InLinePhrase::NoLink) {
            column = static_cast<int32_t>(column + n);
            pos = last;
            continue;
          }
          if (decided == InLinePhrase::WordLink) found.Flags &= ~LinkWordLookup::kPhraseBefore;
          // The phrase, its end tag and the character behind it in one go, unless a blank among
          // them wraps the line.
          auto behind = static_cast<int32_t>(column + static_cast<int>(phraseEnd - pos) + 1);
          if (decided == InLinePhrase::Phrase && !(wraps && behind > kWrapColumn)) {
            column = behind;
            o.OutputColumn = column;
            PutInLinePhraseLink(run, text(pos, phraseEnd), data[phraseEnd], phrase,
                                text(written, pos));
            pos = written = phraseEnd + 1;
            continue;
          }
        }
        if (whole && CannotLink(run, found)) {
          column = static_cast<int32_t>(column + n);
          pos = last;
          continue;
        }
        if (last < end && plain[data[last]] == kPlainChar) {
          // The word and the plain character that ends it, unless that is a wrapping blank.
          unsigned char ending = data[last];
          auto next = static_cast<int32_t>(column + n + 1);
          if (!(ending == ' ' && next > kWrapColumn && wraps)) {
            const std::string_view before = text(written, pos);
            column = next;
            o.OutputColumn = column;
            pos = written = last + 1;
            if (whole && !found.PhraseBefore() && !found.StopExternal()) {
              // A link to a panel, decided already: the reader need not stand behind it. The
              // text in front of the word is written with it.
              PutPanelLinkWord(run, chars, ending, found, before);
              continue;
            }
            if (!before.empty()) PutEscapedPlainText(run, before);
            // The link decision may read ahead for a phrase, so the reader stands behind it.
            ReadLineChars(run, pos - s.SourceBuffer.ReadPosition);
            PutLinkWord(run, chars, ending, found);
            if (o.HighlightPending) break;
            continue;
          }
        }
        if (whole && last < end && data[last] == CR && !found.PhraseBefore()) {
          // A word that ends its line: the line end releases it next, before anything else is
          // written, and no phrase can start with it; so it is released here, with the text in
          // front of it.
          const std::string_view before = text(written, pos);
          column = static_cast<int32_t>(column + n);
          o.OutputColumn = column;
          pos = written = last;
          PutLineEndWord(run, chars, found, before);
          continue;
        }
        catchUp();
        PutLinkWordChars(run, chars);
        column = static_cast<int32_t>(column + n);
        pos = written = last;
        continue;
      }
      auto next = static_cast<int32_t>(column + 1);
      if (c == ' ' && next > kWrapColumn && wraps)
        break;  // the wrap of a long line: the full chain
      if (!l.PendingWord.empty()) {
        catchUp();
        column = next;
        o.OutputColumn = column;
        pos = written = pos + 1;
        ReadLineChars(run, pos - s.SourceBuffer.ReadPosition);
        PutLinkChar(run, c);
        if (!InPlainText(run)) break;
        continue;
      }
      column = next;
      ++pos;
    }
  } while (turnLine());
  catchUp();
  return pos - start;
}

// The rest of a dot line, up to its line end, taken at once: the steps A to D have nothing to do
// for its characters and E appends them to the dot line. Stops short of the end of a phrase link
// (step A writes its end tag) and of the character that makes the line too long (E reports it).
size_t CollectDotLineText(ConversionRun& run) {
  SourceState& s = run.Source;
  const FileBytes& data = s.SourceBuffer.Data;
  size_t from = s.SourceBuffer.ReadPosition;
  if (from >= data.size() || s.DotLine.size() >= kMaxLineText) return 0;
  size_t limit = std::min(data.size(), from + (kMaxLineText - s.DotLine.size()));
  size_t linkEnd = run.Links.LinkEndPosition;
  if (linkEnd != NoPosition && linkEnd > from) limit = std::min(limit, linkEnd - 1);
  const auto* begin = reinterpret_cast<const char*>(data.data());
  const void* cr = std::memchr(begin + from, CR, limit - from);
  size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - begin) : limit;
  s.DotLine.append(begin + from, end - from);
  ReadLineChars(run, end - from);
  return end - from;
}

void CloseDocument(ConversionRun& run) {
  // A heading line as the last line has an empty title, which the IPF compiler does not take.
  if (run.Convert.InHeading && run.Convert.HeadingLength == 0)
    ReportSourceError(run, Msg::HeadingMissing, Error);
  // Nothing stays open at the end: the IPF compiler takes no highlighted phrase, block or
  // footnote across the end of the document (an open line block makes it loop forever).
  CheckOpenToggles(run);
  PutChar(run, FlushChar);
  CloseHighlightPhrase(run);
  LineEnd(run);
  // The end tag of a centred block gets a line of its own: ".br" is a control word only at the
  // start of a line.
  if (CloseOpenBlocks(run)) EndIpfLine(run);
  CloseLineBlock(run);
  CloseAllLists(run);
  ReleaseIndexTags(run, true);
  WriteIpf(run, ".br\r\n");
  WriteFootnoteBodies(run);
  WriteIpf(run, ":euserdoc.\r\n");
  OutputState& o = run.Output;
  if (!o.DocumentHasText) ReportSourceError(run, Msg::NoTextInDocument, Error);
}

}  // namespace

void ConversionLoop(ConversionRun& run) {
  SourceState& s = run.Source;
  ConvertState& v = run.Convert;
  LinkState& l = run.Links;
  const bool star = run.Config.Settings.StarFormat;
  const bool soft = run.Config.Settings.SourceFormat == SourceFormat::Soft;
  run.Convert.PlainCharsMarked = false;  // marked afresh for the settings of this run
  MarkPlainChars(run);
  NumberToggleChars(run);
  while (!AtEndOfSource(run)) {
    if (!star && v.PlainTextAtOnce && InPlainText(run) && ConvertPlainText(run) > 0) continue;
    if (!star && v.PlainTextAtOnce && InUnlinkedText(run) && ConvertUnlinkedText(run) > 0) continue;
    if (!star && v.PlainTextAtOnce && v.CollectingDotLine && s.CurrentChar != CR &&
        CollectDotLineText(run) > 0)
      continue;
    NextChar(run);

    // A. The end of a phrase link.
    if (l.LinkEndPosition == s.SourceBuffer.ReadPosition && s.SectionIncluded) {
      WriteIpf(run, ":elink.");
      l.LinkEndPosition = NoPosition;
    }

    // B. Line end.
    if (s.CurrentChar == CR) {
      if (v.CollectingDotLine) {
        if (!s.DotLine.empty()) {
          ExecuteDotCommand(run);
          MarkPlainChars(run);
        }
        --s.LineBreakCount;  // the dot line's own line end does not count
        v.CollectingDotLine = false;
        s.DotLine.clear();
      } else if (s.SectionIncluded) {
        if (v.AtLineStart && !run.Output.TextGraphicsMode && v.ListChar != CR &&
            v.IndentCount > 0) {
          StartPlainLine(run);
          v.AtLineStart = false;
        }
        if (star && s.PreviousChar == '-' && PeekChar(run) != '.') {
          s.CurrentChar = 0;  // hyphen at the line end: the next line continues this one
        } else if (run.Driver.WordChars[s.PreviousChar]) {
          PutChar(run, FlushChar);
        }
        ReleaseWaitingIndexTags(run);  // the line end ends the word run
      }
    }
    unsigned char c = s.CurrentChar;

    // C. Heading title. (A hyphen-joined line end, now 0, carries no text.)
    if (v.InHeading) {
      if (c == CR && s.LineBreakCount == 0 && !star) {
        AppendHeadingChar(v, ' ');
      } else if (c != CR && c != 0 && !v.CollectingDotLine && !(c == '.' && s.PreviousChar == CR)) {
        AppendHeadingChar(v, c);
      }
    }

    // D. Line start.
    if (s.PreviousChar == CR && c != CR) LineStart(run, c);

    // E. The character itself.
    if (v.CollectingDotLine) {
      if (s.DotLine.size() >= kMaxLineText) {
        ReportSourceError(run, Msg::DotLineTooLong, Error);
        FatalStop(run);
      }
      s.DotLine.push_back(static_cast<char>(c));
    } else if (c == '.' && s.PreviousChar == CR) {
      if (soft && !IsSentenceEnd(s.SecondPreviousChar) && s.SectionIncluded) AddLineBreaks(run, 1);
      v.CollectingDotLine = true;
    } else if (s.SectionIncluded) {
      ConvertTextChar(run, c);
    }
  }
  // The end of the source ends a last dot line that has no line end of its own, as a line end
  // would: the first two passes have seen its command (a heading line there is a panel).
  if (v.CollectingDotLine) {
    ++s.LineNumber;
    if (!s.DotLine.empty()) ExecuteDotCommand(run);
    v.CollectingDotLine = false;
    s.DotLine.clear();
    if (s.SectionIncluded) ConvertTextChar(run, CR);
  }
  CloseDocument(run);
  ForgetToggleNumbers(run);
}
