// Tokens of the IPF file.
#include "preview/ipf_scanner.h"

namespace {

// The tags the preview knows, besides :h1. to :h6., :hp1. to :hp9. and their ends.
constexpr std::string_view kIpfTags[] = {
    "acviewport", "artlink",  "artwork",   "c",        "caution", "cgraphic", "color",  "ctrl",
    "ctrldef",    "dd",       "ddf",       "ddhd",     "dl",      "docprof",  "dt",     "dthd",
    "eartlink",   "ecaution", "ecgraphic", "ectrldef", "edl",     "efig",     "efn",    "ehide",
    "elines",     "elink",    "ent",       "eol",      "eparml",  "esl",      "etable", "eul",
    "euserdoc",   "ewarning", "exmp",      "fig",      "figcap",  "fn",       "font",   "hdref",
    "hide",       "i1",       "i2",        "icmd",     "isyn",    "li",       "lines",  "link",
    "lm",         "lp",       "note",      "nt",       "ol",      "p",        "parml",  "pbutton",
    "pd",         "pt",       "rm",        "row",      "sl",      "table",    "title",  "ul",
    "userdoc",    "warning",  "xmp",
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '\'' || c == '"'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

struct Scanner {
  std::string_view Ipf;
  size_t Pos = 0;
  int Line = 1;
  std::vector<IpfToken> Tokens;
  std::vector<PreviewWarning>& Warnings;
  // The last full stop and the last quote of each kind in the file: a tag or a quoted value
  // that starts behind them cannot end, which is known without reading to the end of the file.
  size_t LastFullStop = std::string_view::npos;
  size_t LastQuote[2] = {std::string_view::npos, std::string_view::npos};
};

bool AtEnd(const Scanner& s) { return s.Pos >= s.Ipf.size(); }
char Here(const Scanner& s) { return s.Ipf[s.Pos]; }

// Moves over one line end (CR LF, LF or a lone CR) at the position.
void SkipLineEnd(Scanner& s) {
  if (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] == '\r') ++s.Pos;
  if (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] == '\n') ++s.Pos;
  ++s.Line;
}

// Moves over blanks, and over line ends too unless the tag is read on its first line only.
void SkipSpace(Scanner& s, bool singleLine) {
  while (!AtEnd(s)) {
    if (IsBlank(Here(s))) {
      ++s.Pos;
    } else if (!singleLine && IsLineEnd(Here(s))) {
      SkipLineEnd(s);
    } else {
      break;
    }
  }
}

size_t EndOfLine(std::string_view ipf, size_t pos) {
  while (pos < ipf.size() && !IsLineEnd(ipf[pos])) ++pos;
  return pos;
}

// The tag being read, and the warnings of that reading: they count only when the tag ends.
struct TagReading {
  IpfToken& Tag;
  bool SingleLine = false;  // the tag ends with its first line
  std::vector<PreviewWarning> Warnings{};
};

enum class ValueEnd { Read, EndsTheTag };

// Reads an attribute value at the position. It ends at a blank, a line end or a "." outside
// quotes. A quote opens a part that takes blanks, full stops and line ends (a line end as LF)
// up to the same quote; a value that begins with a quote loses it, and a quote at its end with
// it: 'a b' is a b, 'a'b is a'b, a'b c' is a'b c'. A quote that no later quote closes is read
// to the end of its line, where the tag then ends.
ValueEnd ReadValue(Scanner& s, TagReading& t, const IpfAttribute& attribute, std::string& value) {
  size_t start = s.Pos;
  int startLine = s.Line;
  char quote = 0;
  int quoteLine = 0;
  bool quoteRanOn = false;  // the open quote has run over a line end
  value.clear();
  while (!AtEnd(s)) {
    char c = Here(s);
    if (quote == 0) {
      if (IsBlank(c) || IsLineEnd(c) || c == '.') break;
      if (IsQuote(c)) {
        size_t closing = s.LastQuote[c == '"'];
        if (!t.SingleLine && (closing == std::string_view::npos || closing <= s.Pos)) {
          t.Warnings.push_back({s.Line, "quoted value of " + Quoted(attribute.Name) +
                                            " in :" + t.Tag.Name +
                                            ". not closed before the end of the file"});
          s.Pos = start;
          s.Line = startLine;
          t.SingleLine = true;
          ReadValue(s, t, attribute, value);
          return ValueEnd::EndsTheTag;
        }
        quote = c;
        quoteLine = s.Line;
        quoteRanOn = false;
      }
      value.push_back(c);
      ++s.Pos;
      continue;
    }
    if (c == quote) {
      value.push_back(c);
      ++s.Pos;
      quote = 0;
      // Closed on a later line and followed by more of the value: most likely the quote that
      // opened the value was never closed, and a quote of the text behind it has been taken.
      if (quoteRanOn && !AtEnd(s) && !IsBlank(Here(s)) && !IsLineEnd(Here(s)) && Here(s) != '.')
        t.Warnings.push_back({s.Line, "quoted value of " + Quoted(attribute.Name) + " in :" +
                                          t.Tag.Name + ". of line " + std::to_string(quoteLine) +
                                          " not closed on its line; it ends at a quote on line " +
                                          std::to_string(s.Line)});
      continue;
    }
    if (IsLineEnd(c)) {
      if (t.SingleLine) break;
      value.push_back('\n');
      SkipLineEnd(s);
      quoteRanOn = true;
      continue;
    }
    value.push_back(c);
    ++s.Pos;
  }
  if (!value.empty() && IsQuote(value.front())) {
    value.erase(0, 1);
    if (!value.empty() && IsQuote(value.back())) value.pop_back();
  }
  return ValueEnd::Read;
}

// Reads the attributes of a tag from the position behind its name up to and over its ".". The
// tag runs over line ends (blank lines too) unless it is read on its first line only. Returns
// false when the end of the file comes first.
bool ReadAttributes(Scanner& s, TagReading& t) {
  if (!t.SingleLine && (s.LastFullStop == std::string_view::npos || s.LastFullStop < s.Pos))
    return false;
  while (true) {
    SkipSpace(s, t.SingleLine);
    if (AtEnd(s)) return t.SingleLine;
    char c = Here(s);
    if (c == '.') {
      ++s.Pos;
      return true;
    }
    if (IsLineEnd(c)) return true;  // read on its first line only: the tag ends here
    IpfAttribute attribute;
    int nameLine = s.Line;
    size_t nameStart = s.Pos;
    while (!AtEnd(s) && !IsBlank(Here(s)) && !IsLineEnd(Here(s)) && Here(s) != '.' &&
           Here(s) != '=')
      ++s.Pos;
    std::string_view written = s.Ipf.substr(nameStart, s.Pos - nameStart);
    attribute.Name = Lower(written);
    attribute.Line = nameLine;
    // A tag or a word with a colon can only be here when the tag before it has lost its ".".
    if (written.find(':') != std::string_view::npos)
      t.Warnings.push_back({nameLine, Quoted(written) + " is read as an attribute of the tag :" +
                                          t.Tag.Name + " of line " + std::to_string(t.Tag.Line) +
                                          ", which has no full stop before it"});
    size_t behindName = s.Pos;
    SkipSpace(s, t.SingleLine);
    bool spaced = s.Pos != behindName;
    if (AtEnd(s) || Here(s) != '=') {
      t.Tag.Attributes.push_back(std::move(attribute));
      continue;
    }
    ++s.Pos;  // the "="
    bool spacedAfter = !AtEnd(s) && (IsBlank(Here(s)) || IsLineEnd(Here(s)));
    if (attribute.Name.empty()) {
      t.Warnings.push_back({nameLine, "\"=\" without an attribute name in :" + t.Tag.Name + "."});
    } else if (spaced || spacedAfter) {
      t.Warnings.push_back({nameLine, "blank beside \"=\" in :" + t.Tag.Name + ".: " +
                                          Quoted(attribute.Name) + " is read without a value"});
    }
    // Blanks before the "=" leave the name alone and drop the "=" with the word behind it; a
    // blank only behind it gives the name an empty value, and the word behind is read on its own.
    if (spaced || attribute.Name.empty()) {
      SkipSpace(s, t.SingleLine);
      std::string dropped;
      ValueEnd end = ReadValue(s, t, attribute, dropped);
      if (!attribute.Name.empty()) t.Tag.Attributes.push_back(std::move(attribute));
      if (end == ValueEnd::EndsTheTag) return true;
      continue;
    }
    attribute.HasValue = true;
    ValueEnd end = spacedAfter ? ValueEnd::Read : ReadValue(s, t, attribute, attribute.Value);
    t.Tag.Attributes.push_back(std::move(attribute));
    if (end == ValueEnd::EndsTheTag) return true;
  }
}

// Whether the text holds nothing but blanks.
bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (!IsBlank(c) && c != 26) return false;
  return true;
}

bool IsControlWordLine(std::string_view line) { return !line.empty() && line[0] == '.'; }

// Moves from the position over the rest of its line and the line end.
void SkipRestOfLine(Scanner& s) {
  s.Pos = EndOfLine(s.Ipf, s.Pos);
  if (!AtEnd(s)) SkipLineEnd(s);
}

// Takes the text of a tag whose text runs to its line end, from the position behind its ".".
// A heading whose line holds nothing but blanks behind its "." takes its title from a later line,
// as the IPF compiler does: from the next line, or, when the line end comes right behind the "."
// and the next line is empty or a control word (which is then left out), from the line after
// that. A control word line where the title would stand leaves the heading without a title.
void ReadLineText(Scanner& s, IpfToken& tag) {
  size_t end = EndOfLine(s.Ipf, s.Pos);
  if (IsHeadingTag(tag.Name) && end < s.Ipf.size() &&
      IsBlankText(s.Ipf.substr(s.Pos, end - s.Pos))) {
    bool lineEndBehindStop = end == s.Pos;
    SkipRestOfLine(s);
    std::string_view next = s.Ipf.substr(s.Pos, EndOfLine(s.Ipf, s.Pos) - s.Pos);
    if (lineEndBehindStop && !AtEnd(s) && (next.empty() || IsControlWordLine(next)))
      SkipRestOfLine(s);
    end = EndOfLine(s.Ipf, s.Pos);
    if (IsControlWordLine(s.Ipf.substr(s.Pos, end - s.Pos))) end = s.Pos;
  }
  tag.TextLine = s.Line;
  for (char c : s.Ipf.substr(s.Pos, end - s.Pos))
    if (c != 26) tag.Text.push_back(c);
  s.Pos = end;
}

// Reads a tag whose ":" stands at the position and whose name has been checked. A colon and a
// word that is no tag the preview knows stay text, so that nothing of the file disappears;
// that is reported when it looks like a tag, with a "." on its line. Then nothing is read
// and the result is false.
bool ReadTag(Scanner& s, size_t nameEnd) {
  IpfToken tag;
  tag.Kind = IpfTokenKind::Tag;
  tag.Line = s.Line;
  tag.Name = Lower(s.Ipf.substr(s.Pos + 1, nameEnd - s.Pos - 1));
  if (!IsIpfTag(tag.Name)) {
    size_t end = EndOfLine(s.Ipf, nameEnd);
    if (s.Ipf.substr(nameEnd, end - nameEnd).find('.') != std::string_view::npos)
      s.Warnings.push_back({s.Line, "unknown tag \":" + tag.Name + ".\" shown as text"});
    return false;
  }
  s.Pos = nameEnd;
  TagReading reading{tag};
  if (!ReadAttributes(s, reading)) {
    // No "." before the end of the file: the tag ends with its first line, so that the rest of
    // the file is still shown.
    s.Pos = nameEnd;
    s.Line = tag.Line;
    tag.Attributes.clear();
    reading.Warnings.clear();
    reading.Warnings.push_back({tag.Line, "tag :" + tag.Name + " is not ended by a full stop"});
    reading.SingleLine = true;
    ReadAttributes(s, reading);
  }
  s.Warnings.insert(s.Warnings.end(), reading.Warnings.begin(), reading.Warnings.end());
  tag.Reported = !reading.Warnings.empty();
  if (TagTakesLineText(tag.Name)) ReadLineText(s, tag);
  s.Tokens.push_back(std::move(tag));
  return true;
}

// Reads a control word line, whose "." stands at the position, with its line end.
void ReadControlWord(Scanner& s) {
  IpfToken word;
  word.Kind = IpfTokenKind::ControlWord;
  word.Line = s.Line;
  size_t end = EndOfLine(s.Ipf, s.Pos);
  size_t p = s.Pos + 1;
  if (p < end && s.Ipf[p] == '*') {
    word.Name = "*";
    ++p;
  } else {
    size_t nameStart = p;
    while (p < end && !IsBlank(s.Ipf[p])) ++p;
    word.Name = Lower(s.Ipf.substr(nameStart, p - nameStart));
    if (p < end) ++p;
  }
  word.Text = std::string(s.Ipf.substr(p, end - p));
  s.Pos = end;
  s.Tokens.push_back(std::move(word));
  if (s.Pos < s.Ipf.size()) SkipLineEnd(s);
}

}  // namespace

bool IsHeadingTag(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool IsIpfTag(std::string_view name) {
  if (IsHeadingTag(name)) return true;
  std::string_view phrase = name.substr(name.size() == 4 && name[0] == 'e' ? 1 : 0);
  if (phrase.size() == 3 && phrase.substr(0, 2) == "hp" && phrase[2] >= '1' && phrase[2] <= '9')
    return true;
  for (std::string_view known : kIpfTags)
    if (known == name) return true;
  return false;
}

bool TagTakesLineText(std::string_view name) {
  return IsHeadingTag(name) || name == "title" || name == "i1" || name == "i2" || name == "isyn" ||
         name == "icmd" || name == "figcap";
}

const IpfAttribute* FindAttribute(const IpfToken& tag, std::string_view name) {
  for (size_t i = tag.Attributes.size(); i > 0; --i)
    if (tag.Attributes[i - 1].Name == name) return &tag.Attributes[i - 1];
  return nullptr;
}

std::vector<IpfToken> ScanIpf(std::string_view ipf, std::vector<PreviewWarning>& warnings) {
  Scanner s{ipf, 0, 1, {}, warnings};
  s.LastFullStop = ipf.rfind('.');
  s.LastQuote[0] = ipf.rfind('\'');
  s.LastQuote[1] = ipf.rfind('"');
  std::string text;
  int textLine = 1;
  auto flushText = [&] {
    if (text.empty()) return;
    IpfToken token;
    token.Kind = IpfTokenKind::Text;
    token.Line = textLine;
    token.Text = std::move(text);
    s.Tokens.push_back(std::move(token));
    text.clear();
  };
  bool atLineStart = true;
  while (s.Pos < ipf.size()) {
    char c = ipf[s.Pos];
    if (c == 26) {  // the end-of-file mark of text files
      ++s.Pos;
      continue;
    }
    if (IsLineEnd(c)) {
      flushText();
      IpfToken lineEnd;
      lineEnd.Kind = IpfTokenKind::LineEnd;
      lineEnd.Line = s.Line;
      s.Tokens.push_back(std::move(lineEnd));
      SkipLineEnd(s);
      atLineStart = true;
      continue;
    }
    if (atLineStart && c == '.') {
      ReadControlWord(s);
      continue;
    }
    atLineStart = false;
    if (c == ':' && s.Pos + 1 < ipf.size() && IsAsciiLetter(ipf[s.Pos + 1])) {
      size_t nameEnd = s.Pos + 1;
      while (nameEnd < ipf.size() && IsAsciiAlnum(ipf[nameEnd])) ++nameEnd;
      if (nameEnd >= ipf.size() || ipf[nameEnd] == '.' || IsBlank(ipf[nameEnd]) ||
          IsLineEnd(ipf[nameEnd])) {
        size_t colon = s.Pos;
        flushText();
        if (ReadTag(s, nameEnd)) {
          // A heading may have taken lines for its title and stop in front of a control word.
          atLineStart = IsLineEnd(ipf[s.Pos - 1]);
          continue;
        }
        s.Pos = colon;
      }
    }
    if (text.empty()) textLine = s.Line;
    text.push_back(c);
    ++s.Pos;
  }
  flushText();
  return s.Tokens;
}
