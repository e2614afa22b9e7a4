// Tokens of the IPF file.
#include "preview/ipf_scanner.h"

namespace {

// A tag that has not found its "." after this many further lines is taken as unterminated.
constexpr int kMaxTagContinuationLines = 3;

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

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Scanner {
  std::string_view Ipf;
  size_t Pos = 0;
  int Line = 1;
  std::vector<IpfToken> Tokens;
  std::vector<PreviewWarning>& Warnings;
};

// Moves over one line end (CR LF, LF or a lone CR) at the position.
void SkipLineEnd(Scanner& s) {
  if (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] == '\r') ++s.Pos;
  if (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] == '\n') ++s.Pos;
  ++s.Line;
}

size_t EndOfLine(std::string_view ipf, size_t pos) {
  while (pos < ipf.size() && !IsLineEnd(ipf[pos])) ++pos;
  return pos;
}

// Reads the attributes of a tag from the position behind its name up to and over its ".".
// Unless singleLine is set the tag may run over further lines. Returns false when no "." came in
// reach; position, line and attributes are then left where the attempt stopped.
bool ReadAttributes(Scanner& s, IpfToken& tag, bool singleLine) {
  int firstLine = s.Line;
  while (true) {
    while (s.Pos < s.Ipf.size() && IsBlank(s.Ipf[s.Pos])) ++s.Pos;
    if (s.Pos >= s.Ipf.size()) return singleLine;
    char c = s.Ipf[s.Pos];
    if (c == '.') {
      ++s.Pos;
      return true;
    }
    if (IsLineEnd(c)) {
      if (singleLine) return true;
      // A tag runs on over a line end only behind an attribute, and never into a line that
      // begins with a tag or a control word.
      if (tag.Attributes.empty() || s.Line - firstLine >= kMaxTagContinuationLines) return false;
      size_t next = s.Pos + (s.Ipf.compare(s.Pos, 2, "\r\n") == 0 ? 2 : 1);
      while (next < s.Ipf.size() && IsBlank(s.Ipf[next])) ++next;
      if (next < s.Ipf.size() && (s.Ipf[next] == ':' || s.Ipf[next] == '.')) return false;
      SkipLineEnd(s);
      continue;
    }
    IpfAttribute attribute;
    size_t nameStart = s.Pos;
    while (s.Pos < s.Ipf.size() && !IsBlank(s.Ipf[s.Pos]) && !IsLineEnd(s.Ipf[s.Pos]) &&
           s.Ipf[s.Pos] != '.' && s.Ipf[s.Pos] != '=')
      ++s.Pos;
    attribute.Name = Lower(s.Ipf.substr(nameStart, s.Pos - nameStart));
    if (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] == '=') {
      ++s.Pos;
      attribute.HasValue = true;
      if (s.Pos < s.Ipf.size() && (s.Ipf[s.Pos] == '\'' || s.Ipf[s.Pos] == '"')) {
        char quote = s.Ipf[s.Pos++];
        size_t valueStart = s.Pos;
        while (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] != quote && !IsLineEnd(s.Ipf[s.Pos])) ++s.Pos;
        attribute.Value = std::string(s.Ipf.substr(valueStart, s.Pos - valueStart));
        if (s.Pos < s.Ipf.size() && s.Ipf[s.Pos] == quote) {
          ++s.Pos;
        } else {  // the tag ends with the line
          s.Warnings.push_back({s.Line, "quoted value of \"" + attribute.Name +
                                            "\" in :" + tag.Name + ". not closed on its line"});
          tag.Attributes.push_back(std::move(attribute));
          return true;
        }
      } else {
        size_t valueStart = s.Pos;
        while (s.Pos < s.Ipf.size() && !IsBlank(s.Ipf[s.Pos]) && !IsLineEnd(s.Ipf[s.Pos]) &&
               s.Ipf[s.Pos] != '.')
          ++s.Pos;
        attribute.Value = std::string(s.Ipf.substr(valueStart, s.Pos - valueStart));
      }
    }
    if (attribute.Name.empty() && !attribute.HasValue) {
      ++s.Pos;  // a stray character such as a lone quote: skip it
      continue;
    }
    tag.Attributes.push_back(std::move(attribute));
  }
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
  size_t attributesStart = s.Pos;
  int startLine = s.Line;
  if (!ReadAttributes(s, tag, false)) {
    s.Pos = attributesStart;
    s.Line = startLine;
    tag.Attributes.clear();
    s.Warnings.push_back({startLine, "tag :" + tag.Name + " is not ended by a full stop"});
    ReadAttributes(s, tag, true);
  }
  if (TagTakesLineText(tag.Name)) {
    size_t end = EndOfLine(s.Ipf, s.Pos);
    tag.Text = std::string(s.Ipf.substr(s.Pos, end - s.Pos));
    s.Pos = end;
  }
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

bool IsIpfTag(std::string_view name) {
  auto digitIn = [](char c, char last) { return c >= '1' && c <= last; };
  if (name.size() == 2 && name[0] == 'h' && digitIn(name[1], '6')) return true;
  std::string_view phrase = name.substr(name.size() == 4 && name[0] == 'e' ? 1 : 0);
  if (phrase.size() == 3 && phrase.substr(0, 2) == "hp" && digitIn(phrase[2], '9')) return true;
  for (std::string_view known : kIpfTags)
    if (known == name) return true;
  return false;
}

bool TagTakesLineText(std::string_view name) {
  return (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') ||
         name == "title" || name == "i1" || name == "i2" || name == "isyn" || name == "icmd" ||
         name == "figcap";
}

const IpfAttribute* FindAttribute(const IpfToken& tag, std::string_view name) {
  for (const IpfAttribute& attribute : tag.Attributes)
    if (attribute.Name == name) return &attribute;
  return nullptr;
}

std::vector<IpfToken> ScanIpf(std::string_view ipf, std::vector<PreviewWarning>& warnings) {
  Scanner s{ipf, 0, 1, {}, warnings};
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
        if (ReadTag(s, nameEnd)) continue;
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
