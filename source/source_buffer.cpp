// The character reader. Reads past the last byte deliver 0 and only move the
// read position on, so no format can make the reader leave the buffer.
#include "source/source_buffer.h"

#include <cstring>

#include "driver/messages.h"
#include "driver/run.h"

namespace {

unsigned char ReadRawByte(SourceState& s) {
  SourceBuffer& b = s.SourceBuffer;
  size_t pos = b.ReadPosition++;
  return pos < b.Data.size() ? b.Data[pos] : 0;
}

}  // namespace

// A CR has been read (soft and hard formats): the LF of a CR LF line end goes with it, and the
// line break counts as the format says.
void CountLineEnd(ConversionRun& run) {
  SourceState& s = run.Source;
  // The line end is CR LF; a CR alone still ends the line without losing a character.
  if (PeekChar(run) == LF && !AtEndOfSource(run)) ++s.SourceBuffer.ReadPosition;
  if (run.Config.Settings.SourceFormat == SourceFormat::Hard) {
    AddLineBreaks(run, 1);
  } else {
    // Soft format: a line end counts only after a sentence end; an empty line brings the
    // count to at least 2.
    if (IsSentenceEnd(s.PreviousChar)) AddLineBreaks(run, 1);
    if (s.PreviousChar == CR) {
      if (s.LineBreakCount < 2)
        s.LineBreakCount = 2;
      else
        AddLineBreaks(run, 1);
    }
  }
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
  if (!MapWholeFile(name, run.Source.SourceBuffer.Data, error))
    AbnormalStop(run, "cannot read " + name, error);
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
  const unsigned char* from = b.Data.data() + b.ReadPosition;
  const unsigned char* end = b.Data.data() + b.Data.size();
  auto* cr = static_cast<const unsigned char*>(std::memchr(from, CR, end - from));
  if (cr) end = cr;
  if (stop != NoChar && end > from) {
    auto* at = static_cast<const unsigned char*>(std::memchr(from, stop, end - from));
    if (at) end = at;
  }
  auto n = static_cast<size_t>(end - from);
  ReadLineChars(run, n);
  return n;
}

size_t SkipWholeLines(ConversionRun& run, int stop) {
  SourceState& s = run.Source;
  SourceBuffer& b = s.SourceBuffer;
  if (run.Config.Settings.SourceFormat == SourceFormat::Star4 || s.CurrentChar != CR) return 0;
  const unsigned char* base = b.Data.data();
  const size_t size = b.Data.size();
  size_t lines = 0;
  while (b.ReadPosition < size && base[b.ReadPosition] != '.') {
    const unsigned char* from = base + b.ReadPosition;
    auto* cr = static_cast<const unsigned char*>(std::memchr(from, CR, size - b.ReadPosition));
    if (!cr) break;  // the last line: no line end to stop at
    if (stop != NoChar && std::memchr(from, stop, static_cast<size_t>(cr - from))) break;
    // The line's characters and its line end, as ReadLineChars and NextChar would read them.
    auto n = static_cast<size_t>(cr - from);
    if (n == 0) {
      s.SecondPreviousChar = s.PreviousChar;
      s.PreviousChar = s.CurrentChar;
    } else {
      s.SecondPreviousChar = n >= 2 ? cr[-2] : s.CurrentChar;
      s.PreviousChar = cr[-1];
    }
    s.CurrentChar = CR;
    b.ReadPosition += n + 1;
    CountLineEnd(run);
    ++s.LineNumber;
    ++lines;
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
    if (n == 255) {
      ReportSourceError(run, Msg::DotLineTooLong, Error);
      FatalStop(run);
    }
  }
  if (!s.DotLine.empty() && static_cast<unsigned char>(s.DotLine.back()) == CR)
    s.DotLine.pop_back();
}
