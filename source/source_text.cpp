// The reading of a file's bytes as code page 850 text with CR LF line ends. One scan tells
// whether anything is to be done; a CR LF code page 850 file is read as it stands. Otherwise the
// text is converted in parts, one per processor, each part twice: measured first (which also
// tells whether a guessed UTF-8 text is valid), then written where its measure puts it.
#include "source/source_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/code_page.h"
#include "diagnostics/messages.h"
#include "base/platform.h"
#include "state/run.h"

namespace {

constexpr char32_t kReplacementChar = 0xFFFD;
// A text shorter than two parts of this size is converted in one.
constexpr size_t kPartBytes = size_t{4} << 20;
// How much of a mapped file is converted before its pages are given back.
constexpr size_t kReleaseStep = size_t{1} << 20;

// The code page 850 byte of each code point that has one: U+0080 to U+07FF, and the box
// drawing and block characters from U+2000 on (0: none).
struct Cp850Forms {
  std::array<unsigned char, 0x800> Low{};
  std::array<unsigned char, 0x600> High{};
};

constexpr Cp850Forms MakeCp850Forms() {
  Cp850Forms f{};
  for (int b = 128; b < 256; ++b) {
    char32_t cp = kCp850UpperHalf[b - 128];
    if (cp < 0x800)
      f.Low[cp] = static_cast<unsigned char>(b);
    else
      f.High[cp - 0x2000] = static_cast<unsigned char>(b);
  }
  return f;
}

constexpr Cp850Forms kCp850Forms = MakeCp850Forms();

// The code page 850 byte of a code point of U+0080 or above, 0 where the code page has none.
constexpr unsigned char Cp850Form(char32_t cp) {
  if (cp < 0x800) return kCp850Forms.Low[cp];
  if (cp >= 0x2000 && cp < 0x2600) return kCp850Forms.High[cp - 0x2000];
  return 0;
}

constexpr bool EveryUpperByteHasItsForm() {
  for (int b = 128; b < 256; ++b)
    if (Cp850Form(Cp850ToUnicode(static_cast<unsigned char>(b))) != b) return false;
  return true;
}
static_assert(EveryUpperByteHasItsForm(),
              "the code page 850 table maps two bytes to one character");

// The length of the UTF-8 sequence at in[p] (p < end, in[p] above 127) and its code point; 0
// where the bytes there are no valid sequence: a continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence that `end` cuts short.
inline unsigned DecodeUtf8(const unsigned char* in, size_t p, size_t end, char32_t& cp) {
  const unsigned char b = in[p];
  auto follows = [&](size_t k) { return p + k < end && (in[p + k] & 0xC0) == 0x80; };
  if (b < 0xC2) return 0;  // a continuation byte, or C0 and C1, which start only overlong forms
  if (b < 0xE0) {
    if (!follows(1)) return 0;
    cp = static_cast<char32_t>((b & 0x1F) << 6 | (in[p + 1] & 0x3F));
    return 2;
  }
  if (b < 0xF0) {
    if (!follows(1) || !follows(2)) return 0;
    const unsigned char b1 = in[p + 1];
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0)) return 0;
    cp = static_cast<char32_t>((b & 0x0F) << 12 | (b1 & 0x3F) << 6 | (in[p + 2] & 0x3F));
    return 3;
  }
  if (b < 0xF5) {
    if (!follows(1) || !follows(2) || !follows(3)) return 0;
    const unsigned char b1 = in[p + 1];
    if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90)) return 0;
    cp = static_cast<char32_t>((b & 0x07) << 18 | (b1 & 0x3F) << 12 | (in[p + 2] & 0x3F) << 6 |
                               (in[p + 3] & 0x3F));
    return 4;
  }
  return 0;
}

enum class Utf8Form : uint8_t {
  None,     // the bytes are code page 850 already
  Strict,   // guessed: the first byte that is no part of valid UTF-8 ends the attempt
  Lenient,  // asked for: such a byte is read as U+FFFD
};

struct TextForm {
  Utf8Form Utf8 = Utf8Form::None;
  bool Lf = false;  // every LF becomes CR LF
};

// One part of the text, converted on a thread of its own.
struct TextPart {
  size_t Begin = 0;  // the bytes read
  size_t End = 0;
  size_t OutBegin = 0;  // where its text goes in the text read, and how long it is
  size_t OutSize = 0;
  size_t Invalid = NoPosition;  // Utf8Form::Strict: the first byte that is no part of UTF-8
  std::vector<UnmappedChar> Unmapped;
};

struct Conversion {
  const unsigned char* In = nullptr;
  TextForm Form;
  std::vector<TextPart> Parts;
  unsigned char* Out = nullptr;
  const FileBytes* File = nullptr;
};

// Converts one part: writes its text (kWrite) or only measures it. Bytes that stay as they are
// go 16 at a time where the processor offers it; the write of such a block may run on past the
// byte that ends it, but never past the part's own room, which its measure gave.
template <bool kWrite>
void ConvertPart(const Conversion& c, TextPart& part) {
  const unsigned char* in = c.In;
  const bool utf8 = c.Form.Utf8 != Utf8Form::None;
  const bool lf = c.Form.Lf;
  size_t p = part.Begin;
  const size_t end = part.End;
  unsigned char* o = kWrite ? c.Out + part.OutBegin : nullptr;
  unsigned char* const room = kWrite ? o + part.OutSize : nullptr;
  size_t measured = 0;
  size_t released = p;
  auto put = [&](unsigned char ch) {
    if constexpr (kWrite)
      *o++ = ch;
    else
      ++measured;
  };
  auto skip = [&](size_t n) {
    p += n;
    if constexpr (kWrite)
      o += n;
    else
      measured += n;
  };
#if defined(__SSE2__)
  const __m128i lfs = _mm_set1_epi8(static_cast<char>(LF));
#endif
  while (p < end) {
    if (kWrite && c.File && p - released >= kReleaseStep) {
      ReleaseFilePages(*c.File, released, p);
      released = p;
    }
#if defined(__SSE2__)
    while (p + 16 <= end && (!kWrite || room - o >= 16)) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
      unsigned mask = utf8 ? static_cast<unsigned>(_mm_movemask_epi8(x)) : 0;
      if (lf) mask |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lfs)));
      if constexpr (kWrite) _mm_storeu_si128(reinterpret_cast<__m128i*>(o), x);
      if (mask == 0) {
        skip(16);
        continue;
      }
      skip(static_cast<size_t>(std::countr_zero(mask)));
      break;
    }
    if (p >= end) break;
#endif
    const unsigned char b = in[p];
    if (b == LF && lf) {
      put(CR);
      put(LF);
      ++p;
      continue;
    }
    if (b < 0x80 || !utf8) {
      put(b);
      ++p;
      continue;
    }
    char32_t cp = 0;
    unsigned length = DecodeUtf8(in, p, end, cp);
    if (length == 0) {
      if (c.Form.Utf8 == Utf8Form::Strict) {
        part.Invalid = p;
        break;
      }
      cp = kReplacementChar;
      length = 1;
    }
    unsigned char ch = Cp850Form(cp);
    if (ch == 0) {
      if constexpr (kWrite) part.Unmapped.push_back({static_cast<size_t>(o - c.Out), cp, 0});
      ch = '?';
    }
    put(ch);
    p += length;
  }
  if constexpr (kWrite) {
    if (c.File) ReleaseFilePages(*c.File, released, end);
  } else {
    part.OutSize = measured;
  }
}

void MeasurePart(void* conversion, size_t i) {
  auto& c = *static_cast<Conversion*>(conversion);
  ConvertPart<false>(c, c.Parts[i]);
}

void WritePart(void* conversion, size_t i) {
  auto& c = *static_cast<Conversion*>(conversion);
  ConvertPart<true>(c, c.Parts[i]);
}

// One part per processor, each at least kPartBytes long. A UTF-8 part begins at a byte that
// starts a character, so that no sequence is cut: there the whole text's decoding starts a new
// character too, as no sequence runs on over a byte that is no continuation byte.
std::vector<TextPart> SplitIntoParts(const unsigned char* in, size_t begin, size_t end, bool utf8) {
  const size_t count = std::clamp<size_t>((end - begin) / kPartBytes, 1, ProcessorCount());
  std::vector<TextPart> parts(count);
  size_t at = begin;
  for (size_t i = 0; i + 1 < count; ++i) {
    size_t split = std::max(at, begin + (end - begin) / count * (i + 1));
    while (utf8 && split < end && (in[split] & 0xC0) == 0x80) ++split;
    parts[i].Begin = at;
    parts[i].End = split;
    at = split;
  }
  parts.back().Begin = at;
  parts.back().End = end;
  return parts;
}

// What one scan of the bytes from `begin` on tells: the first byte above 127 (sought only with
// `findHigh`), whether a CR and an LF occur. It stops once nothing more can change the reading.
struct TextScan {
  size_t FirstHigh = NoPosition;
  bool HasCr = false;
  bool HasLf = false;
};

TextScan ScanText(const unsigned char* in, size_t begin, size_t size, bool findHigh) {
  TextScan s;
  size_t p = begin;
  bool wantHigh = findHigh;
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8(static_cast<char>(CR));
  const __m128i lfs = _mm_set1_epi8(static_cast<char>(LF));
  // The bytes of a block still sought get their top bit set.
  auto sought = [&](size_t at) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    __m128i m = wantHigh ? x : _mm_setzero_si128();
    if (!s.HasCr) m = _mm_or_si128(m, _mm_cmpeq_epi8(x, crs));
    if (!s.HasLf) m = _mm_or_si128(m, _mm_cmpeq_epi8(x, lfs));
    return m;
  };
  while (p + 16 <= size) {
    // 64 bytes at a time while they hold nothing sought.
    while (p + 64 <= size &&
           _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(sought(p), sought(p + 16)),
                                          _mm_or_si128(sought(p + 32), sought(p + 48)))) == 0)
      p += 64;
    for (size_t blockEnd = std::min(p + 64, size); p + 16 <= blockEnd; p += 16) {
      if (_mm_movemask_epi8(sought(p)) == 0) continue;
      for (size_t i = p; i < p + 16; ++i) {
        if (in[i] >= 0x80 && wantHigh) {
          s.FirstHigh = i;
          wantHigh = false;
        }
        s.HasCr = s.HasCr || in[i] == CR;
        s.HasLf = s.HasLf || in[i] == LF;
      }
      if (s.HasCr && !wantHigh) return s;
    }
  }
#endif
  for (; p < size; ++p) {
    if (in[p] >= 0x80 && wantHigh) {
      s.FirstHigh = p;
      wantHigh = false;
    }
    s.HasCr = s.HasCr || in[p] == CR;
    s.HasLf = s.HasLf || in[p] == LF;
  }
  return s;
}

struct ScanJob {
  const unsigned char* In;
  bool FindHigh;
  std::vector<TextPart> Parts;
  std::vector<TextScan> Scans;
};

void ScanPart(void* job, size_t i) {
  auto& j = *static_cast<ScanJob*>(job);
  j.Scans[i] = ScanText(j.In, j.Parts[i].Begin, j.Parts[i].End, j.FindHigh);
}

// ScanText over the parts of the text at the same time. A part that stops early has found a CR,
// which makes the LFs of every part count for nothing.
TextScan ScanInParts(const unsigned char* in, size_t begin, size_t size, bool findHigh) {
  ScanJob job{in, findHigh, SplitIntoParts(in, begin, size, false), {}};
  job.Scans.resize(job.Parts.size());
  RunInParallel(job.Parts.size(), ScanPart, &job);
  TextScan s;
  for (const TextScan& part : job.Scans) {
    if (s.FirstHigh == NoPosition) s.FirstHigh = part.FirstHigh;
    s.HasCr = s.HasCr || part.HasCr;
    s.HasLf = s.HasLf || part.HasLf;
  }
  return s;
}

bool Contains(std::span<const unsigned char> bytes, std::string_view part) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return text.find(part) != std::string_view::npos;
}

// The line of each unmapped character, counted over the text read as `counting` says.
void NumberLines(std::span<const unsigned char> text, LineCounting counting,
                 std::vector<UnmappedChar>& unmapped) {
  size_t pos = 0;
  int32_t line = 1;
  for (UnmappedChar& u : unmapped) {
    switch (counting) {
      case LineCounting::Reader:
        line +=
            static_cast<int32_t>(std::count(text.begin() + static_cast<ptrdiff_t>(pos),
                                            text.begin() + static_cast<ptrdiff_t>(u.Offset), CR));
        pos = u.Offset;
        break;
      case LineCounting::IniLines:
        for (; pos < u.Offset; ++pos)
          if (text[pos] == CR || (text[pos] == LF && (pos == 0 || text[pos - 1] != CR))) ++line;
        break;
      case LineCounting::Star4Reader:
        // As NextChar reads star4: an escape takes the byte behind it as the character and
        // skips one more; a line end (0D, 8D) skips the byte behind it.
        while (pos < u.Offset) {
          const unsigned char m = text[pos++] & 0x7F;
          if (m == 0x1B) {
            if (pos < text.size() && text[pos] == CR) ++line;
            pos += 2;
          } else if (m == CR) {
            ++line;
            ++pos;
          }
        }
        break;
    }
    u.Line = line;
  }
}

bool StartsWithByteOrderMark(std::span<const unsigned char> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

std::string CodePointDigits(char32_t cp) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string digits;
  for (int shift = 20; shift >= 0; shift -= 4) {
    unsigned d = (cp >> shift) & 0xF;
    if (d != 0 || !digits.empty() || shift < 16) digits.push_back(kDigits[d]);
  }
  return digits;
}

}  // namespace

bool LooksBinary(std::span<const unsigned char> bytes) {
  return !bytes.empty() &&
         std::memchr(bytes.data(), 0, std::min(bytes.size(), kTextTestBytes)) != nullptr;
}

TextReading ReadText(std::span<const unsigned char> bytes, const TextRules& rules,
                     const FileBytes* file) {
  TextReading reading;
  const unsigned char* in = bytes.data();
  const size_t size = bytes.size();
  const bool mark = StartsWithByteOrderMark(bytes);
  Conversion c;
  c.In = in;
  c.File = file;
  size_t begin = 0;
  if (rules.Encoding == TextEncoding::Utf8 || (rules.Encoding == TextEncoding::Guess && mark)) {
    c.Form.Utf8 = Utf8Form::Lenient;
    begin = mark ? 3 : 0;
  }
  const TextScan scan = ScanInParts(in, begin, size, rules.Encoding != TextEncoding::Cp850);
  if (rules.Encoding == TextEncoding::Guess && !mark && scan.FirstHigh != NoPosition)
    c.Form.Utf8 = Utf8Form::Strict;
  // In star4, 8D ends a line as CR does; the text read has one where code page 850 text has the
  // byte, or where UTF-8 text has the character U+00EC.
  auto lfLineEnds = [&](bool utf8) {
    if (!rules.LfToCrLf || scan.HasCr || !scan.HasLf) return false;
    if (rules.Lines != LineCounting::Star4Reader) return true;
    return !Contains(bytes, utf8 ? "\xC3\xAC" : "\x8D");
  };
  c.Form.Lf = lfLineEnds(c.Form.Utf8 != Utf8Form::None);
  reading.Utf8 = c.Form.Utf8 == Utf8Form::Lenient;
  if (!c.Form.Lf && begin == 0 && (c.Form.Utf8 == Utf8Form::None || scan.FirstHigh == NoPosition))
    return reading;  // the bytes are the text

  c.Parts = SplitIntoParts(in, begin, size, c.Form.Utf8 != Utf8Form::None);
  RunInParallel(c.Parts.size(), MeasurePart, &c);
  if (c.Form.Utf8 == Utf8Form::Strict) {
    bool valid = std::all_of(c.Parts.begin(), c.Parts.end(),
                             [](const TextPart& part) { return part.Invalid == NoPosition; });
    if (!valid) {
      // Code page 850 after all.
      c.Form = {Utf8Form::None, lfLineEnds(false)};
      if (!c.Form.Lf) return reading;
      for (TextPart& part : c.Parts) part.Invalid = NoPosition;
      RunInParallel(c.Parts.size(), MeasurePart, &c);
    }
  }
  reading.Utf8 = c.Form.Utf8 != Utf8Form::None;
  reading.LfLineEnds = c.Form.Lf;
  size_t total = 0;
  for (TextPart& part : c.Parts) {
    part.OutBegin = total;
    total += part.OutSize;
  }
  reading.Bytes.reset(new unsigned char[total]);  // not cleared: every byte is written
  reading.Size = total;
  c.Out = reading.Bytes.get();
  RunInParallel(c.Parts.size(), WritePart, &c);
  for (TextPart& part : c.Parts)
    reading.Unmapped.insert(reading.Unmapped.end(), part.Unmapped.begin(), part.Unmapped.end());
  NumberLines({reading.Bytes.get(), total}, rules.Lines, reading.Unmapped);
  return reading;
}

void PrepareSourceText(ConversionRun& run, const std::string& name) {
  FileBytes& data = run.Source.SourceBuffer.Data;
  const bool star4 = run.Config.Settings.SourceFormat == SourceFormat::Star4;
  std::span<const unsigned char> bytes(data.data(), data.size());
  // A star4 file is a word processor's and is read as it is.
  if (run.Driver.RefuseBinarySource && !star4 && LooksBinary(bytes)) {
    ShowMessage(run, Msg::NotATextFile, {name});
    FatalStop(run);
  }
  TextRules rules{run.Driver.Encoding, true,
                  star4 ? LineCounting::Star4Reader : LineCounting::Reader};
  TextReading reading = ReadText(bytes, rules, &data);
  if (reading.Bytes) data.adopt(std::move(reading.Bytes), reading.Size);
  ShowReadingNotes(run, reading);
}

void ShowReadingNotes(ConversionRun& run, const TextReading& reading) {
  if (reading.Utf8) ShowMessage(run, Msg::Utf8Read);
  if (reading.LfLineEnds) ShowMessage(run, Msg::LfLineEnds);
  const int32_t line = run.Source.LineNumber;
  for (const UnmappedChar& u : reading.Unmapped) {
    run.Source.LineNumber = u.Line;
    ReportSourceError(run, Msg::NoCp850Form, Error, {CodePointDigits(u.CodePoint)});
  }
  run.Source.LineNumber = line;
}
