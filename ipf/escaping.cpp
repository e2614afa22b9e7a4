// PutEscapedChar, the fourth stage of the output chain, and its bulk forms: toggle characters
// switch the highlighting and the alternate font, and the four IPF symbol escapes are written
// for ".", ":", "&" and byte 250. Also the escapes alone, for index terms and repeated titles.
#include "ipf/escaping.h"

#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ipf/font_switches.h"
#include "ipf/ipf_writer.h"
#include "state/run.h"

namespace {

// The four IPF symbol escapes.
struct Escape {
  unsigned char Char;
  std::string_view Text;
};
constexpr Escape kEscapeList[] = {
    {'.', "&per."}, {':', "&colon."}, {'&', "&amp."}, {0xFA, "&dot."}};

constexpr std::array<std::string_view, 256> MakeEscapes() {
  std::array<std::string_view, 256> t{};
  for (const Escape& e : kEscapeList) t[e.Char] = e.Text;
  return t;
}
constexpr std::array<std::string_view, 256> kEscapes = MakeEscapes();

// The toggle number of a character (1 to 7), 0 when it is none.
int ToggleNumber(const ConversionRun& run, unsigned char ch) {
  if (run.Output.ToggleNumbersReady) return run.Output.ToggleNumbers[ch];
  const std::string& t = run.Config.Settings.ToggleChars;
  for (size_t k = 0; k < t.size() && k < 7; ++k)
    if (static_cast<unsigned char>(t[k]) == ch) return static_cast<int>(k) + 1;
  return 0;
}

// The escapes padded to eight bytes, so that each is stored with one move.
struct PaddedEscape {
  char Bytes[8];
  uint8_t Length;
};
constexpr std::array<PaddedEscape, 256> MakePaddedEscapes() {
  std::array<PaddedEscape, 256> t{};
  for (const Escape& e : kEscapeList) {
    for (size_t i = 0; i < e.Text.size(); ++i) t[e.Char].Bytes[i] = e.Text[i];
    t[e.Char].Length = static_cast<uint8_t>(e.Text.size());
  }
  return t;
}
constexpr std::array<PaddedEscape, 256> kPaddedEscapes = MakePaddedEscapes();

char* PutEscape(unsigned char c, char* out) {
  std::memcpy(out, kPaddedEscapes[c].Bytes, 8);
  return out + kPaddedEscapes[c].Length;
}

#if defined(__SSE2__)
// The bytes of `x` that need an escape, one bit each.
unsigned EscapeMask(__m128i x) {
  const __m128i dot = _mm_set1_epi8('.');
  const __m128i colon = _mm_set1_epi8(':');
  const __m128i amp = _mm_set1_epi8('&');
  const __m128i bullet = _mm_set1_epi8(static_cast<char>(0xFA));
  __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, dot), _mm_cmpeq_epi8(x, colon)),
                              _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, bullet)));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

template <class T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void Store(char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
#endif

// Writes `text` with its escapes to `out`, which has room for seven bytes per character and
// sixteen more; returns the end of what was written. Where the processor offers it, sixteen
// bytes are copied and tested at a time: stored whole, the store counted only up to the first
// character that needs its escape. A shorter rest of four bytes or more is read as two
// overlapping halves and stored as such when it needs no escape.
char* CopyEscaped(std::string_view text, char* out) {
  const char* p = text.data();
  const char* end = p + text.size();
#if defined(__SSE2__)
  while (end - p >= 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
    unsigned mask = EscapeMask(x);
    if (mask == 0) {
      p += 16;
      out += 16;
      continue;
    }
    auto k = static_cast<size_t>(std::countr_zero(mask));
    out = PutEscape(static_cast<unsigned char>(p[k]), out + k);
    p += k + 1;
  }
  auto rest = static_cast<size_t>(end - p);
  if (rest >= 8) {
    auto a = Load<uint64_t>(p);
    auto b = Load<uint64_t>(end - 8);
    if (EscapeMask(_mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a))) == 0) {
      Store(out, a);
      Store(out + rest - 8, b);
      return out + rest;
    }
  } else if (rest >= 4) {
    auto a = Load<uint32_t>(p);
    auto b = Load<uint32_t>(end - 4);
    if (EscapeMask(_mm_set_epi32(0, 0, static_cast<int>(b), static_cast<int>(a))) == 0) {
      Store(out, a);
      Store(out + rest - 4, b);
      return out + rest;
    }
  }
#endif
  for (; p < end; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (kPaddedEscapes[c].Length != 0)
      out = PutEscape(c, out);
    else
      *out++ = static_cast<char>(c);
  }
  return out;
}

// Copies a text that needs no escape to `out`, which has room for it and sixteen more bytes;
// returns the end of what was written. A short text goes as two overlapping halves.
char* CopyPlain(std::string_view text, char* out) {
  const char* p = text.data();
  size_t n = text.size();
  if (n >= 8 && n <= 16) {
    Store(out, Load<uint64_t>(p));
    Store(out + n - 8, Load<uint64_t>(p + n - 8));
  } else if (n >= 4 && n < 8) {
    Store(out, Load<uint32_t>(p));
    Store(out + n - 4, Load<uint32_t>(p + n - 4));
  } else {
    std::memcpy(out, p, n);
  }
  return out + n;
}

// Whether the text written holds more than blanks, in a panel: then the document has text.
void NoteDocumentText(ConversionRun& run, std::string_view text) {
  if (run.Headings.PanelCounter != 0 && text.find_first_not_of(' ') != std::string_view::npos)
    run.Output.DocumentHasText = true;
}

}  // namespace

void WriteIpfEscaped(ConversionRun& run, std::string_view text) {
  for (char c : text) {
    auto ch = static_cast<unsigned char>(c);
    if (!kEscapes[ch].empty())
      WriteIpf(run, kEscapes[ch]);
    else
      OutputByte(run.Output.IpfOutput, c);
  }
}

void AppendIpfEscaped(std::string& line, std::string_view text) {
  for (char c : text) {
    auto ch = static_cast<unsigned char>(c);
    if (!kEscapes[ch].empty())
      line += kEscapes[ch];
    else
      line += c;
  }
}

void NumberToggleChars(ConversionRun& run) {
  OutputState& o = run.Output;
  o.ToggleNumbersReady = false;
  for (int c = 0; c < 256; ++c)
    o.ToggleNumbers[c] = static_cast<uint8_t>(ToggleNumber(run, static_cast<unsigned char>(c)));
  o.ToggleNumbersReady = true;
}

void ForgetToggleNumbers(ConversionRun& run) { run.Output.ToggleNumbersReady = false; }

void PutEscapedText(ConversionRun& run, std::string_view text) {
  // Between toggle characters and bytes 26 the text is written as plain text is: the escapes
  // and the blanks come out as PutEscapedChar writes them, but for the line end that a blank
  // makes while the column stage wraps the line.
  if (run.Output.WrapBlank) {
    for (char c : text) PutEscapedChar(run, static_cast<unsigned char>(c));
    return;
  }
  auto special = [&](unsigned char c) { return c == CtrlZ || ToggleNumber(run, c) != 0; };
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && !special(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) {
      PutEscapedPlainText(run, text.substr(i, j - i));
      i = j;
    } else {
      PutEscapedChar(run, static_cast<unsigned char>(text[i++]));
    }
  }
}

void PutEscapedPlainText(ConversionRun& run, std::string_view text) {
  OutputState& o = run.Output;
  const std::string_view whole = text;
  // Of the blanks only the first can be dropped: every character written clears the flag.
  if (!text.empty() && text[0] == ' ' && o.SkipNextBlank && !o.TextGraphicsMode)
    text.remove_prefix(1);
  // An escape is at most seven bytes long, and a block of sixteen is stored whole; a long text
  // goes in pieces.
  constexpr size_t kPiece = size_t{1} << 16;
  while (!text.empty()) {
    std::string_view piece = text.substr(0, kPiece);
    if (char* out = ReserveOutput(o.IpfOutput, piece.size() * 7 + 16))
      CommitOutput(o.IpfOutput, CopyEscaped(piece, out));
    else
      WriteIpfEscaped(run, piece);  // a writer without a buffer
    text.remove_prefix(piece.size());
  }
  o.SkipNextBlank = false;
  if (!run.Convert.InHeading) {
    o.NoTextSinceHeading = false;
    if (!o.DocumentHasText) NoteDocumentText(run, whole);
  }
}

void PutEscapedPlainWord(ConversionRun& run, std::string_view linkStart, std::string_view word,
                         bool closeLink, int end, bool words, std::string_view before) {
  OutputState& o = run.Output;
  constexpr std::string_view kLinkEnd = ":elink.";
  // The text in front goes in the same go when it is short.
  constexpr size_t kShortBefore = 1024;
  if (before.size() > kShortBefore) {
    PutEscapedPlainText(run, before);
    before = {};
  }
  // Room as for the text, the word and its end character alone, and for the tags.
  char* out = ReserveOutput(o.IpfOutput, before.size() * 7 + linkStart.size() +
                                             (word.size() + 1) * 7 + 16 + kLinkEnd.size());
  if (!out || (!word.empty() && word[0] == ' ')) {
    if (!before.empty()) PutEscapedPlainText(run, before);
    WriteIpf(run, linkStart);
    PutEscapedPlainText(run, word);
    if (closeLink) WriteIpf(run, kLinkEnd);
    if (end != NoChar) {
      const char c = static_cast<char>(end);
      PutEscapedPlainText(run, std::string_view(&c, 1));
    }
    return;
  }
  if (!before.empty()) {
    // As PutEscapedPlainText: of the blanks only the first can be dropped.
    if (before[0] == ' ' && o.SkipNextBlank && !o.TextGraphicsMode) before.remove_prefix(1);
    out = CopyEscaped(before, out);
  }
  if (size_t n = linkStart.size(); n >= 16 && n <= 32) {
    // A tag as two overlapping halves of sixteen bytes, copied without a call.
    std::memcpy(out, linkStart.data(), 16);
    std::memcpy(out + n - 16, linkStart.data() + n - 16, 16);
    out += n;
  } else if (n != 0) {  // (an empty tag may have no bytes at all to copy from)
    std::memcpy(out, linkStart.data(), n);
    out += n;
  }
  // A word of ASCII letters and digits alone holds no character with an escape. The word clears
  // the flag that drops a blank, so `end` is written as it is.
  out = run.Convert.PlainWordCharsAlnum && !words ? CopyPlain(word, out) : CopyEscaped(word, out);
  if (closeLink) {
    std::memcpy(out, kLinkEnd.data(), kLinkEnd.size());
    out += kLinkEnd.size();
  }
  if (end != NoChar) {
    const auto c = static_cast<unsigned char>(end);
    if (kPaddedEscapes[c].Length != 0)
      out = PutEscape(c, out);
    else
      *out++ = static_cast<char>(c);
  }
  CommitOutput(o.IpfOutput, out);
  o.SkipNextBlank = false;
  if (!run.Convert.InHeading) {
    o.NoTextSinceHeading = false;
    if (!o.DocumentHasText) NoteDocumentText(run, word);
    if (!o.DocumentHasText) NoteDocumentText(run, before);
  }
}

void PutEscapedChar(ConversionRun& run, unsigned char ch) {
  OutputState& o = run.Output;
  int k = ToggleNumber(run, ch);
  if (k != 0) {
    if (o.TogglesLeftOut) return;
    o.ToggleState[k] = !o.ToggleState[k];
    o.HighlightPending = true;
    if (k == 1) WriteFontSwitch(run, o.ToggleState[1] ? o.AlternateFont : o.NormalFont);
    return;
  }
  if (!kEscapes[ch].empty()) {
    WriteIpf(run, kEscapes[ch]);
  } else if (ch == ' ') {
    if (o.WrapBlank) {
      EndIpfLine(run);
    } else if (!(o.SkipNextBlank && !o.TextGraphicsMode)) {
      WriteRawChar(run, ' ');
    }
  } else {
    WriteRawChar(run, ch);
  }
  o.SkipNextBlank = false;
  if (!run.Convert.InHeading) {
    o.NoTextSinceHeading = false;
    if (!o.DocumentHasText && ch != ' ' && run.Headings.PanelCounter != 0) o.DocumentHasText = true;
  }
}
