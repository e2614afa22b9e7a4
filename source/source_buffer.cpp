// The character reader. Reads past the last byte deliver 0 and only move the
// read position on, so no format can make the reader leave the buffer.
#include "source/source_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "diagnostics/messages.h"
#include "source/source_text.h"
#include "state/run.h"

namespace {

unsigned char ReadRawByte(SourceState& s) {
  SourceBuffer& b = s.SourceBuffer;
  size_t pos = b.ReadPosition++;
  return pos < b.Data.size() ? b.Data[pos] : 0;
}

// The first CR or `stop` byte (NoChar: none) from `pos` on, or `size`. Sixteen bytes are
// tested at a time where the processor offers it.
size_t FindLineEndOrStop(const unsigned char* base, size_t pos, size_t size, int stop) {
  const unsigned char other = stop == NoChar ? CR : static_cast<unsigned char>(stop);
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(static_cast<char>(CR));
  const __m128i st = _mm_set1_epi8(static_cast<char>(other));
  for (; pos + 16 <= size; pos += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos));
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, st));
    if (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0)
      return pos + static_cast<size_t>(std::countr_zero(mask));
  }
#endif
  while (pos < size && base[pos] != CR && base[pos] != other) ++pos;
  return pos;
}

// The break count after a line end (soft and hard formats) that follows `previous` (CR: the
// line was empty), as the format counts it; `saturate` as SaturateBreaks.
[[gnu::always_inline]] inline unsigned CountedBreaks(SourceFormat format, unsigned char previous,
                                                     unsigned breaks, bool saturate) {
  auto addBreak = [&] {  // AddLineBreaks(run, 1)
    breaks = saturate ? std::min(breaks + 1, 255u) : (breaks + 1) & 0xFF;
  };
  if (format == SourceFormat::Hard) {
    addBreak();
  } else {
    // Soft format: a line end counts only after a sentence end; an empty line brings the
    // count to at least 2.
    if (IsSentenceEnd(previous)) addBreak();
    if (previous == CR) {
      if (breaks < 2)
        breaks = 2;
      else
        addBreak();
    }
  }
  return breaks;
}

}  // namespace

// A CR has been read (soft and hard formats): the LF of a CR LF line end goes with it, and the
// line break counts as the format says.
void CountLineEnd(ConversionRun& run) {
  SourceState& s = run.Source;
  // The line end is CR LF; a CR alone still ends the line without losing a character.
  if (PeekChar(run) == LF && !AtEndOfSource(run)) ++s.SourceBuffer.ReadPosition;
  s.LineBreakCount = static_cast<uint8_t>(CountedBreaks(
      run.Config.Settings.SourceFormat, s.PreviousChar, s.LineBreakCount, s.SaturateBreaks));
}

bool IsSentenceEnd(unsigned char c) {
  return c == '.' || c == '!' || c == '?' || c == ':' || c == ';' || c == 0xE3 || c == CR;
}

void AddLineBreaks(ConversionRun& run, unsigned n) {
  SourceState& s = run.Source;
  unsigned sum = s.LineBreakCount + n;
  if (s.SaturateBreaks && sum > 255) sum = 255;
  s.LineBreakCount = static_cast<uint8_t>(sum);
}

void LoadSource(ConversionRun& run, const std::string& name) {
  std::string error;
  // A source that is no text is refused: a device that never ends need not be read for that.
  const bool textOnly =
      run.Driver.RefuseBinarySource && run.Config.Settings.SourceFormat != SourceFormat::Star4;
  if (!MapWholeFile(name, run.Source.SourceBuffer.Data, error, textOnly))
    ReadFailure(run, name, error);
  PrepareSourceText(run, name);
  run.Source.SourceBuffer.ReadPosition = 0;
}

void FreeSource(ConversionRun& run) {
  run.Source.SourceBuffer.Data.clear();
  run.Source.SourceBuffer.Data.shrink_to_fit();
}

void RewindSource(ConversionRun& run) {
  run.Source.SourceBuffer.ReadPosition = 0;
  run.Source.LineNumber = 1;
  run.Driver.LastReportedLine = -100;
}

bool AtEndOfSource(const ConversionRun& run) {
  const SourceBuffer& b = run.Source.SourceBuffer;
  return b.ReadPosition >= b.Data.size();
}

void NextChar(ConversionRun& run) {
  SourceState& s = run.Source;
  const Settings& set = run.Config.Settings;
  s.SecondPreviousChar = s.PreviousChar;
  s.PreviousChar = s.CurrentChar;
  unsigned char raw = ReadRawByte(s);
  s.CurrentChar = raw;
  if (set.SourceFormat != SourceFormat::Star4) {
    if (raw == CR) CountLineEnd(run);
  } else {
    unsigned char m = raw & 0x7F;
    if (m == 0x1B) {
      s.CurrentChar = ReadRawByte(s);
      ReadRawByte(s);
    } else if (m == 0x0D) {
      if (raw == 0x0D) AddLineBreaks(run, 1);
      s.CurrentChar = CR;
      ReadRawByte(s);
    } else if (raw == 0xA0) {
      s.CurrentChar = set.IndentSpace;
    } else if (raw == 0x0F) {
      s.CurrentChar = ' ';
    } else {
      s.CurrentChar = m;
    }
  }
  if (s.CurrentChar == CR) ++s.LineNumber;
}

size_t SkipLineText(ConversionRun& run, int stop) {
  SourceState& s = run.Source;
  SourceBuffer& b = s.SourceBuffer;
  if (run.Config.Settings.SourceFormat == SourceFormat::Star4 || b.ReadPosition >= b.Data.size())
    return 0;
  size_t n = FindLineEndOrStop(b.Data.data(), b.ReadPosition, b.Data.size(), stop) - b.ReadPosition;
  ReadLineChars(run, n);
  return n;
}

namespace {

// Adds to `breaks` what a line end adds to the break count (modulo 256) after a line whose last
// character is `previous` (CR: the line was empty): what CountedBreaks adds to a count of 2,
// where it is a plain sum. It is not where an empty line of the soft format meets a count of
// 255 (that line lifts the count to 2): such a line is noted in `emptyAt` at the breaks added
// before it.
void CountRunBreak(SourceFormat format, unsigned char previous, uint8_t& breaks,
                   std::array<uint64_t, 4>& emptyAt) {
  if (format == SourceFormat::Soft && previous == CR)
    emptyAt[breaks >> 6] |= uint64_t{1} << (breaks & 63);
  breaks = static_cast<uint8_t>(breaks + CountedBreaks(format, previous, 2, false) - 2);
}

// The link pass at a line start inside a run of lines that the heading pass passed over: the
// rest of the run is taken at once, for reading on would end where the run ends (its lines
// begin with no "."), unless a line of it holds the stop byte, or the break count would meet
// 255 before one of its empty lines (the one place where the count is not a sum). Returns the
// lines taken, 0 when the lines are to be read.
size_t ReplaySkippedRun(SourceState& s, SourceFormat format, int stop) {
  SkippedRuns& memo = s.SkippedRuns;
  SourceBuffer& b = s.SourceBuffer;
  const size_t at = b.ReadPosition;
  const std::vector<SkippedRun>& runs = memo.Runs;
  while (memo.Next < runs.size() && runs[memo.Next].End <= at) ++memo.Next;
  if (memo.Next == runs.size() || s.SaturateBreaks) return 0;
  const SkippedRun& r = runs[memo.Next];
  if (r.Start > at) return 0;
  const unsigned char* base = b.Data.data();
  if (stop != NoChar && std::memchr(base + at, stop, r.End - at) != nullptr) return 0;
  // The lines of the run before the reader, and the breaks they added.
  uint32_t passed = 0;
  uint8_t breaksBefore = 0;
  std::array<uint64_t, 4> unused{};
  for (size_t p = r.Start; p < at;) {
    const void* found = std::memchr(base + p, CR, at - p);
    if (found == nullptr) break;
    const auto cr = static_cast<size_t>(static_cast<const unsigned char*>(found) - base);
    CountRunBreak(format, cr == p ? CR : base[cr - 1], breaksBefore, unused);
    ++passed;
    p = cr + 1 < at && base[cr + 1] == LF ? cr + 2 : cr + 1;
  }
  const uint32_t lines = r.Lines - passed;
  if (lines == 0) return 0;
  const uint8_t count = s.LineBreakCount;
  const auto meets255 = static_cast<uint8_t>(255 - count + breaksBefore);
  if ((r.EmptyAt[meets255 >> 6] >> (meets255 & 63) & 1) != 0) return 0;
  // The previous characters are those of the run's last lines; but for one empty line left,
  // behind which they are the reader's own.
  const bool lastEmptyAlone = lines == 1 && r.Previous == CR;
  s.SecondPreviousChar = lastEmptyAlone ? s.PreviousChar : r.SecondPrevious;
  s.PreviousChar = r.Previous;
  b.ReadPosition = r.End;
  s.CurrentChar = CR;
  s.LineBreakCount = static_cast<uint8_t>(count + r.Breaks - breaksBefore);
  s.LineNumber += static_cast<int32_t>(lines);
  return lines;
}

}  // namespace

size_t SkipWholeLines(ConversionRun& run, int stop) {
  SourceState& s = run.Source;
  SourceBuffer& b = s.SourceBuffer;
  const SourceFormat format = run.Config.Settings.SourceFormat;
  if (format == SourceFormat::Star4 || s.CurrentChar != CR) return 0;
  if (s.SkippedRuns.Mode == SkippedRuns::Use::Replay)
    if (size_t lines = ReplaySkippedRun(s, format, stop)) return lines;
  const unsigned char* base = b.Data.data();
  const size_t size = b.Data.size();
  const size_t start = b.ReadPosition;
  const bool record = s.SkippedRuns.Mode == SkippedRuns::Use::Record && stop == NoChar;
  SkippedRun kept{};
  // The reader's state is kept in locals over the lines and stored once at the end.
  size_t pos = b.ReadPosition;
  unsigned char previous = s.PreviousChar, second = s.SecondPreviousChar;
  unsigned breaks = s.LineBreakCount;
  size_t lines = 0;
  while (pos < size && base[pos] != '.') {
    size_t cr = FindLineEndOrStop(base, pos, size, stop);
    // The last line has no line end to stop at; a line with the stop character is read.
    if (cr == size || base[cr] != CR) break;
    // The line's characters and its line end, as ReadLineChars and NextChar would read them.
    size_t n = cr - pos;
    if (n == 0) {
      second = previous;
      previous = CR;
    } else {
      second = n >= 2 ? base[cr - 2] : CR;
      previous = base[cr - 1];
    }
    pos = cr + 1;
    // CountLineEnd: the LF of CR LF, and the break as the format counts it.
    if (pos < size && base[pos] == LF) ++pos;
    breaks = CountedBreaks(format, previous, breaks, s.SaturateBreaks);
    if (record) CountRunBreak(format, previous, kept.Breaks, kept.EmptyAt);
    ++lines;
  }
  if (lines > 0) {
    if (record) {
      kept.Start = start;
      kept.End = pos;
      kept.Lines = static_cast<uint32_t>(lines);
      kept.Previous = previous;
      kept.SecondPrevious = second;
      s.SkippedRuns.Runs.push_back(kept);
    }
    b.ReadPosition = pos;
    s.CurrentChar = CR;
    s.PreviousChar = previous;
    s.SecondPreviousChar = second;
    s.LineBreakCount = static_cast<uint8_t>(breaks);
    s.LineNumber += static_cast<int32_t>(lines);
  }
  return lines;
}

void ReadLineChars(ConversionRun& run, size_t n) {
  if (n == 0) return;
  SourceState& s = run.Source;
  SourceBuffer& b = s.SourceBuffer;
  const unsigned char* end = b.Data.data() + b.ReadPosition + n;
  // The history holds the last three characters, some of them from before these.
  s.SecondPreviousChar = n >= 3 ? end[-3] : n == 2 ? s.CurrentChar : s.PreviousChar;
  s.PreviousChar = n >= 2 ? end[-2] : s.CurrentChar;
  s.CurrentChar = end[-1];
  b.ReadPosition += n;
}

unsigned char PeekChar(const ConversionRun& run) {
  const SourceBuffer& b = run.Source.SourceBuffer;
  return b.ReadPosition < b.Data.size() ? b.Data[b.ReadPosition] : 0;
}

void SaveReaderPosition(ConversionRun& run) {
  SourceState& s = run.Source;
  s.Saved = {s.SourceBuffer.ReadPosition, s.CurrentChar,    s.PreviousChar,
             s.SecondPreviousChar,        s.LineBreakCount, s.LineNumber};
}

void RestoreReaderPosition(ConversionRun& run) {
  SourceState& s = run.Source;
  s.SourceBuffer.ReadPosition = s.Saved.ReadPosition;
  s.CurrentChar = s.Saved.CurrentChar;
  s.PreviousChar = s.Saved.PreviousChar;
  s.SecondPreviousChar = s.Saved.SecondPreviousChar;
  s.LineBreakCount = s.Saved.LineBreakCount;
  s.LineNumber = s.Saved.LineNumber;
}

void ReadDotLine(ConversionRun& run) {
  SourceState& s = run.Source;
  s.DotLine.clear();
  int n = 0;
  while (!AtEndOfSource(run) && s.CurrentChar != CR) {
    NextChar(run);
    ++n;
    s.DotLine.push_back(static_cast<char>(s.CurrentChar));
    if (static_cast<size_t>(n) == kMaxLineText) {
      ReportSourceError(run, Msg::DotLineTooLong, Error);
      FatalStop(run);
    }
  }
  if (!s.DotLine.empty() && static_cast<unsigned char>(s.DotLine.back()) == CR)
    s.DotLine.pop_back();
}
