// Reads the IPF file into the preview book. A first walk over the tokens finds the headings, so
// that every link knows its target page; the second walk writes the HTML of every panel.
//
// IPF nests less strictly than HTML: a highlighted phrase may run over a list, a link over a line
// block. The text of a panel is therefore written through a Flow, which keeps the open block
// elements (lists, line blocks, notes) apart from the open inline elements (phrases, fonts,
// colours, links). Inline elements are closed before a block changes and opened again in front
// of the next text, so the HTML always nests while the reader sees what IPF shows.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "base/code_page.h"
#include "preview/preview_book.h"
#include "preview/text_decoding.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The flow of one panel text or footnote

enum class InlineKind { Highlight, Font, Colour, Link };

struct InlineElement {
  InlineKind Kind = InlineKind::Highlight;
  int Number = 0;  // the phrase number of :hpN.
  std::string Open, Close;
  int Line = 0;
  TextCodePage Page{0, false};         // a font's code page, 0 when it names none
  std::string Foreground, Background;  // a colour's IPF names
};

enum class BlockKind { List, DefinitionList, Preformatted, Note, Table };

struct BlockElement {
  BlockKind Kind = BlockKind::List;
  std::string Tag;  // the IPF tag that opened it: "ul", "lines", "cgraphic" ...
  std::string Close;
  int Line = 0;
  bool ItemOpen = false;  // a list item, definition part or table cell is open
  std::string ItemClose;
  bool RowOpen = false;
  bool StrayTextReported = false;
  size_t Start = 0;  // where the block's content begins in the HTML
  // A definition list: the width of its terms in characters (tsize=), where a description
  // begins beside its term (break=) and where the open term's tag stands in the HTML.
  int TermSize = 10;
  char Break = 'n';  // 'n' none: beside the term; 'f' fit: below a term too wide; 'a' all: below
  size_t TermStart = std::string::npos;
};

// The output state of one text. The first OpenInline entries of Inline stand open in Html, in that
// order, and OpenInline is never greater than Inline.size(); entries beyond it wait for the next
// text.
struct Flow {
  std::string Html;
  std::vector<BlockElement> Blocks;
  std::vector<InlineElement> Inline;
  size_t OpenInline = 0;  // how many of Inline stand open in the HTML now
  bool ParagraphOpen = false;
  bool GapPending = false;  // the next paragraph starts after an empty line (:p.)
  // This speaks of the output line, which goes on over line ends of the IPF file in flowing text,
  // while TextOnLine speaks of the source line.
  bool LineHasContent = false;
  bool TextOnLine = false;   // text has been written from the current line of the IPF file
  bool SkipLineEnd = false;  // the line end right behind the tag that opened a line block
  // It equals Html.size() only as long as nothing has been written after that line end, which is
  // how CloseTopBlock knows that the last line is finished.
  size_t LineEndAt = std::string::npos;  // where the last line end of a line block was written
  // A value of 1 means no indent. The margins belong to the flow, so a new panel or footnote
  // starts again without them.
  int LeftMargin = 1, RightMargin = 1;
  // Offsets into Html around the last image, without its wrapper; EndArtLink inserts the link
  // there afterwards, because the artwork has been written by the time the link is complete.
  size_t ArtworkStart = std::string::npos, ArtworkEnd = std::string::npos;
};

// Only the innermost block counts: a list inside a line block takes flowing text again, and the
// line block's rules return when the list is closed.
bool IsPreformatted(const Flow& f) {
  return !f.Blocks.empty() && f.Blocks.back().Kind == BlockKind::Preformatted;
}

// Closes from the last opened to the first, as HTML nesting demands. The elements stay in Inline,
// so they are still in force and OpenInline brings them back.
void CloseInline(Flow& f) {
  while (f.OpenInline > 0) f.Html += f.Inline[--f.OpenInline].Close;
}

void OpenInline(Flow& f) {
  // The loop starts at the first element not yet written, so calling it before each piece of text
  // is harmless. With a phrase and a link in Inline and OpenInline at 1, only the link is written.
  for (; f.OpenInline < f.Inline.size(); ++f.OpenInline) f.Html += f.Inline[f.OpenInline].Open;
}

// Takes one element out of the open inline elements; those opened after it stay open and are
// written again before the next text.
void RemoveInline(Flow& f, size_t k) {
  while (f.OpenInline > k) f.Html += f.Inline[--f.OpenInline].Close;
  // Elements above k have been closed but not erased. With three open elements and k = 1, the
  // third and second are closed, the second is erased, and the old third, now at index 1, is
  // opened again by the next OpenInline. An element that was never written disappears without
  // leaving HTML.
  f.Inline.erase(f.Inline.begin() + static_cast<std::ptrdiff_t>(k));
}

// The inline elements lie inside the paragraph and must end first. They are closed even when no
// paragraph is open, since preformatted text carries inline elements without one.
void CloseParagraph(Flow& f) {
  CloseInline(f);
  if (f.ParagraphOpen) f.Html += "</p>\n";
  f.ParagraphOpen = false;
  f.LineHasContent = false;
}

// ---------------------------------------------------------------------------------------------
// The reader

struct Reader {
  PreviewBook& Book;
  const ArtworkLookup& Artwork;
  const PreviewOptions& Options;
  Flow Body{};
  Flow Note{};
  bool InFootnote = false;
  std::string FootnoteId{};
  int FootnoteLine = 0;
  // The line of the ":efn." behind which the compiler takes nothing but footnotes up to the
  // next heading (0: none), and whether what it drops there has been reported.
  int FootnoteEndLine = 0;
  bool DropReported = false;
  int Panel = -1;  // the panel being written, -1 before the first heading
  int NextPanel = 0;
  bool UserdocSeen = false, UserdocEnded = false;
  bool StartReported = false, AfterEndReported = false, FrontReported = false;
  bool InArtLink = false;
  std::string ArtLinkOpen{}, ArtLinkClose{};
  bool TitleSeen = false;
  std::map<int, int> PanelByRes{};
  std::map<std::string, int> PanelById{};
  std::set<std::string> MissingArtwork{};
  std::set<std::string> FootnoteIds{};
  std::vector<std::pair<std::string, int>> FootnoteLinks{};  // id and line of every link to one
  int LastLine = 1;
  // The code page of the text where no font names one: the book's, 850 for a number the preview
  // does not know (the command line takes none).
  int BookPage = IsKnownCodePage(Options.CodePage) ? Options.CodePage : 850;
  std::set<int> UndefinedBytesReported{};  // the lines warned of for bytes of no character
};

// Everything that writes text goes through this choice, so setting InFootnote is enough to
// redirect the output. The body flow keeps its open paragraph and phrases meanwhile and goes on
// from there after the footnote.
Flow& Current(Reader& r) { return r.InFootnote ? r.Note : r.Body; }

void Warn(Reader& r, int line, std::string text) {
  r.Book.Warnings.push_back({line, std::move(text)});
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Changes ASCII letters only, whatever the locale, and leaves code page bytes above 127 as they
// are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The whole string must be a number: an empty string, a leading blank or a plus sign fails.
// Trailing characters fail too, but value has been set by then: "12x" returns false and leaves 12,
// so a caller must not rely on value after a failure.
bool ParseNumber(std::string_view s, int& value) {
  if (s.empty()) return false;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size();
}

// A missing attribute and an empty one give the same result here; where the mere presence matters,
// as for compact or auto, HasAttribute is asked instead.
std::string AttributeValue(const IpfToken& tag, std::string_view name) {
  const IpfAttribute* a = FindAttribute(tag, name);
  return a ? a->Value : std::string();
}

bool HasAttribute(const IpfToken& tag, std::string_view name) {
  return FindAttribute(tag, name) != nullptr;
}

// The code page in which the current text is read: that of the innermost font that names one,
// else the book's (Number 0); in a text-graphics block with its box bytes read as code page 437.
TextCodePage CurrentPage(const Flow& f) {
  TextCodePage page{0, false};
  for (size_t i = f.Inline.size(); i > 0; --i)
    if (f.Inline[i - 1].Kind == InlineKind::Font) {
      page.Number = f.Inline[i - 1].Page.Number;
      break;
    }
  for (size_t i = f.Blocks.size(); i > 0; --i)
    if (f.Blocks[i - 1].Tag == "cgraphic") page.GraphicsBoxes = true;
  return page;
}

// Blank is true only for a blank or tab in the source. A character that comes from a symbol is
// never folded by WriteText, even if it looks like a space.
struct DecodedChar {
  char32_t Cp = 0;
  bool Blank = false;
};

std::string HexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Decodes raw bytes character by character in the code page (Number 0: the book's), with the
// IPF symbols. Bytes of no character show as U+FFFD, with one warning for the line.
std::vector<DecodedChar> DecodeText(Reader& r, std::string_view raw, TextCodePage page, int line) {
  if (page.Number == 0) page.Number = r.BookPage;
  std::vector<DecodedChar> out;
  for (size_t i = 0; i < raw.size();) {
    auto c = static_cast<unsigned char>(raw[i]);
    if (c == ' ' || c == '\t') {
      out.push_back({' ', true});
      ++i;
      continue;
    }
    if (c == '&') {
      size_t j = i + 1;
      while (j < raw.size() && j - i <= 12 &&
             ((raw[j] >= 'a' && raw[j] <= 'z') || (raw[j] >= 'A' && raw[j] <= 'Z') ||
              (raw[j] >= '0' && raw[j] <= '9')))
        ++j;
      if (j < raw.size() && raw[j] == '.' && j > i + 1) {
        std::string_view name = raw.substr(i + 1, j - i - 1);
        if (char32_t cp = IpfSymbol(name, r.BookPage)) {
          out.push_back({cp, false});
          i = j + 1;
          continue;
        }
        Warn(r, line, "unknown symbol " + Quoted("&" + std::string(name) + "."));
      }
    }
    ByteChar d = ReadChar(raw.substr(i), page);
    if (d.Undefined && r.UndefinedBytesReported.insert(line).second)
      Warn(r, line,
           "code page " + std::to_string(page.Number) + " has no character for the byte" +
               (d.Size > 1 ? "s " : " ") + HexBytes(raw.substr(i, d.Size)) +
               ", shown as \"\uFFFD\"");
    out.push_back({d.Cp, false});
    i += d.Size;
  }
  return out;
}

// The text of a heading, index entry or title line as plain UTF-8: symbols decoded in the book's
// code page, tags of running text left out, blanks at both ends removed.
std::string LineTextToUtf8(Reader& r, std::string_view raw, int line) {
  std::string stripped;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':') {
      size_t end = i + 1;
      while (end < raw.size() && std::isalnum(static_cast<unsigned char>(raw[end]))) ++end;
      size_t dot = raw.find('.', end);
      if (end > i + 1 && dot != std::string_view::npos &&
          IsIpfTag(Lower(raw.substr(i + 1, end - i - 1)))) {
        i = dot;
        continue;
      }
    }
    stripped.push_back(raw[i]);
  }
  std::string text;
  for (const DecodedChar& d : DecodeText(r, stripped, TextCodePage{r.BookPage, false}, line))
    AppendUtf8(text, d.Cp);
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Escaped(std::string_view utf8) { return HtmlEscape(utf8); }

// An attribute value as UTF-8 escaped for HTML: its bytes in the book's code page (a value
// holds no symbols); the line ends of a quoted value over lines stay line ends.
std::string AttributeHtml(const Reader& r, std::string_view raw) {
  std::string text;
  const TextCodePage page{r.BookPage, false};
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] == '\n' || raw[i] == '\r' || raw[i] == '\t') {
      text += raw[i++];
      continue;
    }
    ByteChar c = ReadChar(raw.substr(i), page);
    AppendUtf8(text, c.Cp);
    i += c.Size;
  }
  return HtmlEscape(text);
}

// ---------------------------------------------------------------------------------------------
// Blocks

const char* WhereText(const Reader& r) {
  // The footnote is asked first, since it may be open within a panel. The answer depends on
  // InFootnote and Panel, so callers must finish a flow before they change either.
  if (r.InFootnote) return "at the end of the footnote";
  return r.Panel < 0 ? "before the first heading" : "at the end of the panel";
}

// Needs at least one open block. It writes the endings from the inside out: text, item, row, then
// the block itself, and leaves the flow ready for a new paragraph.
void CloseTopBlock(Flow& f) {
  BlockElement& b = f.Blocks.back();
  if (b.Kind == BlockKind::Preformatted) {
    // The line end before the closing tag ends the last line; it adds no empty line.
    if (f.Html.size() > b.Start && f.Html.size() == f.LineEndAt) f.Html.pop_back();
    // This comes after the line end has been removed, because the closing tags would lengthen the
    // HTML and the comparison with LineEndAt would no longer hold.
    CloseInline(f);
  } else {
    CloseParagraph(f);
  }
  if (b.ItemOpen) f.Html += b.ItemClose;
  if (b.RowOpen) f.Html += "</tr>";
  f.Html += b.Close;
  f.Blocks.pop_back();
  f.ParagraphOpen = false;
  f.LineHasContent = false;
  f.SkipLineEnd = false;
}

// Phrases and links that are open are closed in front of the block and stay in Inline, so the
// first text inside the block opens them again there.
void OpenBlock(Reader& r, BlockKind kind, const IpfToken& tag, std::string open,
               std::string close) {
  Flow& f = Current(r);
  CloseParagraph(f);
  f.Html += open;
  BlockElement b;
  b.Kind = kind;
  b.Tag = tag.Name;
  b.Close = std::move(close);
  b.Line = tag.Line;
  b.Start = f.Html.size();
  f.Blocks.push_back(std::move(b));
  // Without this, the line end behind a tag such as :xmp. would show as an empty first line, since
  // line ends count in preformatted text.
  f.SkipLineEnd = kind == BlockKind::Preformatted;
  f.LineHasContent = false;
}

bool IsListTag(std::string_view tag) { return tag == "ul" || tag == "ol" || tag == "sl"; }

// Closes the innermost block opened by one of the tags; blocks inside it are closed with it,
// each with a warning.
void CloseBlock(Reader& r, const IpfToken& tag, std::initializer_list<std::string_view> opens) {
  Flow& f = Current(r);
  // After the search k is the position of the matching block counted from 1, so k - 1 is its index
  // and 0 means that none is open; in that case nothing is closed.
  size_t k = f.Blocks.size();
  while (k > 0 && std::find(opens.begin(), opens.end(), f.Blocks[k - 1].Tag) == opens.end()) --k;
  if (k == 0) {
    Warn(r, tag.Line,
         Quoted(":" + tag.Name + ".") + " without an open " +
             Quoted(":" + std::string(*opens.begin()) + "."));
    return;
  }
  // With a :ul. that contains an open :lines., the tag :eul. finds k = 1, so :lines. is reported
  // and closed first and the list is then the innermost block. The reference to the inner block
  // ends with CloseTopBlock, so the warning has to be built before it.
  while (f.Blocks.size() > k) {
    const BlockElement& inner = f.Blocks.back();
    Warn(r, tag.Line,
         Quoted(":" + inner.Tag + ".") + " of line " + std::to_string(inner.Line) +
             " is not closed before " + Quoted(":" + tag.Name + "."));
    CloseTopBlock(f);
  }
  const BlockElement& b = f.Blocks.back();
  // The names can differ only where the caller passes several opening tags, as for lists: :eol. on
  // a :ul. closes it but is reported.
  if ("e" + b.Tag != tag.Name)
    Warn(r, tag.Line,
         Quoted(":" + tag.Name + ".") + " closes the " + Quoted(":" + b.Tag + ".") + " of line " +
             std::to_string(b.Line));
  CloseTopBlock(f);
}

// Opens a list item, definition part or table cell in the innermost block.
void OpenItem(Flow& f, std::string open, std::string close) {
  // Needs an open block. The previous item is closed with the ending stored when it was opened,
  // because a definition list mixes dt and dd; only then is the new ending stored.
  BlockElement& b = f.Blocks.back();
  CloseParagraph(f);
  if (b.ItemOpen) f.Html += b.ItemClose;
  f.Html += open;
  b.ItemOpen = true;
  b.ItemClose = std::move(close);
}

// Makes room for text: in a list, definition list or table whose item has not begun, the text
// gets an item of its own.
void EnsureItem(Reader& r, int line) {
  Flow& f = Current(r);
  if (f.Blocks.empty()) return;
  BlockElement& b = f.Blocks.back();
  if (b.ItemOpen || b.Kind == BlockKind::Preformatted || b.Kind == BlockKind::Note) return;
  // ItemOpen becomes false again only at a :row., so this flag matters for tables, where each new
  // row could bring stray text; one warning is given for the block.
  if (!b.StrayTextReported) {
    std::string first = b.Kind == BlockKind::List             ? ":li."
                        : b.Kind == BlockKind::DefinitionList ? ":dd."
                                                              : ":c.";
    Warn(r, line, "text in " + Quoted(":" + b.Tag + ".") + " before its first " + Quoted(first));
    b.StrayTextReported = true;
  }
  if (b.Kind == BlockKind::List) {
    OpenItem(f, "<li>", "</li>\n");
  } else if (b.Kind == BlockKind::DefinitionList) {
    OpenItem(f, "<dd>", "</dd>\n");
  } else {
    // A cell is valid only inside a row, so a missing row is opened first and marked, which lets
    // CloseTopBlock or the next :row. close it.
    if (!b.RowOpen) f.Html += "<tr>";
    b.RowOpen = true;
    OpenItem(f, "<td>", "</td>");
  }
}

// Opens a paragraph for flowing text where none is open, and the inline elements in any case.
void EnsureParagraph(Reader& r, int line) {
  Flow& f = Current(r);
  if (!IsPreformatted(f) && !f.ParagraphOpen) {
    // This must run before the paragraph is written, because it may open the list item or cell in
    // which the paragraph has to lie.
    EnsureItem(r, line);
    f.Html += "<p";
    if (f.GapPending) f.Html += " class=\"gap\"";
    // Margins count from 1, so a left margin of 5 becomes margin-left:4ch, and 0 or 1 gives no
    // style. The value is fixed in the opening tag, which is why Margin closes the paragraph
    // before a change.
    if (f.LeftMargin > 1 || f.RightMargin > 1) {
      f.Html += " style=\"";
      if (f.LeftMargin > 1) f.Html += "margin-left:" + std::to_string(f.LeftMargin - 1) + "ch;";
      if (f.RightMargin > 1) f.Html += "margin-right:" + std::to_string(f.RightMargin - 1) + "ch;";
      f.Html += "\"";
    }
    f.Html += ">";
    f.ParagraphOpen = true;
    f.GapPending = false;
    f.LineHasContent = false;
  }
  // The inline elements come after the paragraph tag so that they nest inside it. In preformatted
  // text this is all that happens.
  OpenInline(f);
}

// ---------------------------------------------------------------------------------------------
// Text, line ends and control words

// Text outside any panel is shown before the contents; the first such text is reported.
void NoteFrontText(Reader& r, int line) {
  // Each of the two warnings is given once for the whole book, so a long stretch of such text does
  // not flood the list.
  if (r.Panel < 0 && !r.InFootnote && !r.FrontReported) {
    Warn(r, line, "text before the first heading belongs to no panel");
    r.FrontReported = true;
  }
  if (r.UserdocEnded && !r.AfterEndReported) {
    Warn(r, line, "text after :euserdoc.");
    r.AfterEndReported = true;
  }
}

void WriteText(Reader& r, const IpfToken& token) {
  Flow& f = Current(r);
  std::vector<DecodedChar> chars = DecodeText(r, token.Text, CurrentPage(f), token.Line);
  // Blanks alone are not reported as stray text, but a symbol counts as visible whatever character
  // it gives.
  bool visible = std::any_of(chars.begin(), chars.end(), [](auto& d) { return !d.Blank; });
  if (visible) NoteFrontText(r, token.Line);
  if (IsPreformatted(f)) {
    OpenInline(f);
    for (const DecodedChar& d : chars) AppendHtmlChar(f.Html, d.Cp);
    f.LineHasContent = true;
    f.SkipLineEnd = false;
    return;
  }
  // Flowing text: single blanks may fold with the line ends around them; runs of blanks and
  // blanks that begin an output line are kept, as the viewer keeps them. Blanks that end the
  // text before a tag or the line end fold like a single one.
  for (size_t i = 0; i < chars.size();) {
    if (chars[i].Blank) {
      // Takes the whole run of blanks at once, because how it is written depends on its length and
      // on whether text follows in this token. At the start of an output line, two blanks before
      // "a" become two &nbsp; entities; with nothing after them they are dropped.
      size_t run = 0;
      while (i + run < chars.size() && chars[i + run].Blank) ++run;
      bool textFollows = i + run < chars.size();
      if (!f.LineHasContent) {
        if (textFollows) {
          EnsureParagraph(r, token.Line);
          for (size_t k = 0; k < run; ++k) f.Html += "&nbsp;";
        }
      } else if (f.ParagraphOpen) {
        OpenInline(f);
        // Starts at 1 because the last blank of the run is written as a plain space, where the
        // browser may break the line. Thus "a", two blanks and "b" become "a&nbsp; b", and a run
        // at the end of the token gives just the plain space.
        for (size_t k = 1; textFollows && k < run; ++k) f.Html += "&nbsp;";
        f.Html += " ";
        f.TextOnLine = true;
      }
      i += run;
      continue;
    }
    EnsureParagraph(r, token.Line);
    AppendHtmlChar(f.Html, chars[i].Cp);
    f.LineHasContent = true;
    f.TextOnLine = true;
    ++i;
  }
}

void WriteLineEnd(Reader& r) {
  Flow& f = Current(r);
  if (IsPreformatted(f)) {
    // The flag is used up by one line end, so a second one behind the opening tag does give an
    // empty line. Text in between clears it as well.
    if (f.SkipLineEnd) {
      f.SkipLineEnd = false;
      return;
    }
    f.Html += "\n";
    // Recorded after the newline is added, so that it equals Html.size() until something else is
    // written.
    f.LineEndAt = f.Html.size();
    f.LineHasContent = false;
    return;
  }
  // A line of tags only adds no blank to the text.
  if (f.ParagraphOpen && f.LineHasContent && f.TextOnLine) f.Html += "\n";
  // Only the source line ends here. LineHasContent stays as it is, because the flowing text
  // continues on the same output line.
  f.TextOnLine = false;
}

void LineBreak(Reader& r) {
  Flow& f = Current(r);
  // A break on an output line that is still empty adds nothing, so two breaks in a row act like
  // one and a break never opens a paragraph.
  if (!f.LineHasContent) return;
  if (IsPreformatted(f)) {
    f.Html += "\n";
  } else if (f.ParagraphOpen) {
    f.Html += "<br>\n";
  }
  f.LineHasContent = false;
}

void ParagraphTag(Reader& r) {
  Flow& f = Current(r);
  if (IsPreformatted(f)) {
    // In preformatted text the paragraph is an empty line made of newlines: one ends a line that
    // has content, and one more makes the gap. When the line has already ended, a single newline
    // is enough.
    f.Html += f.LineHasContent ? "\n\n" : "\n";
    f.LineHasContent = false;
    return;
  }
  CloseParagraph(f);
  // The gap is only noted here and written by EnsureParagraph with the next text, so several :p.
  // tags in a row leave one gap and no empty paragraphs.
  f.GapPending = !f.Html.empty();  // no empty line above the first text of a panel or footnote
}

void ControlWord(Reader& r, const IpfToken& word) {
  if (word.Name == "br") {
    LineBreak(r);
  } else if (word.Name == "*") {
    // a comment line
  } else if (word.Name == "ce") {
    Flow& f = Current(r);
    // Tags inside the centred line are left out, so phrases and links in it do not appear in the
    // HTML.
    std::string text = LineTextToUtf8(r, word.Text, word.Line);
    if (!text.empty()) NoteFrontText(r, word.Line);
    if (IsPreformatted(f)) {
      f.Html += Escaped(text) + "\n";
    } else {
      // The centred line is a complete paragraph written directly. ParagraphOpen stays false, so
      // the text after it starts a paragraph of its own.
      CloseParagraph(f);
      EnsureItem(r, word.Line);
      f.Html += "<p class=\"ce\">" + Escaped(text) + "</p>\n";
    }
  } else if (word.Name == "im" || word.Name == "nameit") {
    Warn(r, word.Line,
         "control word " + Quoted("." + word.Name) + " is not followed by the preview");
  } else {
    Warn(r, word.Line, "unknown control word " + Quoted("." + word.Name));
  }
}

// ---------------------------------------------------------------------------------------------
// Inline elements

size_t FindInline(const Flow& f, InlineKind kind, int number = -1) {
  // Searches from the most recently opened element outwards, and a negative number matches any.
  // The result is an index for RemoveInline, so npos has to be ruled out first.
  for (size_t i = f.Inline.size(); i > 0; --i)
    if (f.Inline[i - 1].Kind == kind && (number < 0 || f.Inline[i - 1].Number == number))
      return i - 1;
  return std::string::npos;
}

// Nothing is written yet; the element reaches the HTML with the next text. A phrase that is closed
// before any text therefore leaves no empty span.
void PushInline(Flow& f, InlineElement e) { f.Inline.push_back(std::move(e)); }

void Highlight(Reader& r, const IpfToken& tag, int number) {
  InlineElement e;
  e.Kind = InlineKind::Highlight;
  e.Number = number;
  e.Open = "<span class=\"hp" + std::to_string(number) + "\">";
  e.Close = "</span>";
  e.Line = tag.Line;
  PushInline(Current(r), std::move(e));
}

void EndHighlight(Reader& r, const IpfToken& tag, int number) {
  Flow& f = Current(r);
  size_t k = FindInline(f, InlineKind::Highlight, number);
  if (k == std::string::npos) {
    Warn(r, tag.Line,
         Quoted(":" + tag.Name + ".") + " without " + Quoted(":hp" + std::to_string(number) + "."));
    return;
  }
  // For ":hp1.a:hp2.b:ehp1.c" the index is 0, so both spans are closed, hp1 is erased and hp2 is
  // opened again before "c". The phrases overlap in IPF, yet the spans nest.
  RemoveInline(f, k);
}

// The CSS font family for an OS/2 face name.
std::string FontFamily(std::string_view face) {
  std::string lower = Lower(face);
  if (lower == "helv" || lower == "helvetica") return "Helvetica, Arial, sans-serif";
  if (lower == "tms rmn" || lower == "times new roman") return "'Times New Roman', Times, serif";
  if (lower == "courier" || lower == "system monospaced" || lower == "system vio")
    return "'Courier New', Courier, monospace";
  if (lower == "system proportional") return "sans-serif";
  std::string family;
  // An unlisted face name goes between single quotes inside a style attribute, so quotes, which
  // would end either of them, and markup characters are dropped from it.
  for (char c : face)
    if (c != '\'' && c != '"' && c != '<' && c != '>' && c != '&') family.push_back(c);
  return "'" + family + "', sans-serif";
}

void FontTag(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  size_t k = FindInline(f, InlineKind::Font);
  if (k != std::string::npos) RemoveInline(f, k);
  std::string face = AttributeValue(tag, "facename");
  std::string size = AttributeValue(tag, "size");
  std::string codepage = AttributeValue(tag, "codepage");
  InlineElement e;
  e.Kind = InlineKind::Font;
  e.Line = tag.Line;
  if (!codepage.empty()) {
    int cp = 0;
    if (ParseNumber(codepage, cp) && IsKnownCodePage(cp)) {
      if (cp != r.BookPage) e.Page.Number = cp;
    } else {
      Warn(r, tag.Line,
           "code page " + Quoted(codepage) + " is not known (" + KnownCodePageList() +
               " are); the text stays in code page " + std::to_string(r.BookPage));
    }
  }
  bool inGraphics = CurrentPage(f).GraphicsBoxes;
  std::string style;
  if (!inGraphics) {  // text graphics keep their fixed-pitch font so that the boxes line up
    if (!face.empty() && Lower(face) != "default") style += "font-family:" + FontFamily(face) + ";";
    int height = 0;
    size_t x = size.find_first_of("xX");
    if (ParseNumber(size.substr(0, x), height) && height > 0)
      style += "font-size:" + std::to_string(height) + "pt;";
  }
  if (style.empty() && e.Page.Number == 0) return;  // back to the default font
  e.Open = "<span class=\"font\"" + (style.empty() ? "" : " style=\"" + style + "\"") + ">";
  e.Close = "</span>";
  PushInline(f, std::move(e));
}

// The CSS colour of an IPF colour name, empty for "default" and for names IPF does not know.
std::string CssColour(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kColours[] = {
      {"blue", "#0000ff"},      {"red", "#ff0000"},      {"pink", "#ff00ff"},
      {"green", "#00ff00"},     {"cyan", "#00ffff"},     {"yellow", "#ffff00"},
      {"neutral", "#000000"},   {"brown", "#808000"},    {"darkgray", "#808080"},
      {"darkblue", "#000080"},  {"darkred", "#800000"},  {"darkpink", "#800080"},
      {"darkgreen", "#008000"}, {"darkcyan", "#008080"}, {"black", "#000000"},
      {"palegray", "#cccccc"},  {"white", "#ffffff"},
  };
  std::string lower = Lower(name);
  for (const auto& [ipf, css] : kColours)
    if (ipf == lower) return std::string(css);
  return {};
}

void ColourTag(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  InlineElement e;
  e.Kind = InlineKind::Colour;
  e.Line = tag.Line;
  size_t k = FindInline(f, InlineKind::Colour);
  if (k != std::string::npos) {
    // Copied before RemoveInline erases the element. After fc=red, a tag with only bc=yellow gives
    // red on yellow.
    e.Foreground = f.Inline[k].Foreground;
    e.Background = f.Inline[k].Background;
    RemoveInline(f, k);
  }
  for (const char* name : {"fc", "bc"}) {
    const IpfAttribute* a = FindAttribute(tag, name);
    if (!a) continue;
    // The word "default" is stored like a colour name and so replaces the inherited one; as
    // CssColour returns nothing for it, no style is written.
    std::string value = Lower(a->Value);
    if (value != "default" && CssColour(value).empty())
      Warn(r, tag.Line, "unknown colour " + Quoted(a->Value));
    (name[0] == 'f' ? e.Foreground : e.Background) = value;
  }
  std::string style;
  if (!CssColour(e.Foreground).empty()) style += "color:" + CssColour(e.Foreground) + ";";
  if (!CssColour(e.Background).empty())
    style += "background-color:" + CssColour(e.Background) + ";";
  // With neither colour set the old element has been removed and no new one is needed.
  if (style.empty()) return;
  e.Open = "<span style=\"" + style + "\">";
  e.Close = "</span>";
  PushInline(f, std::move(e));
}

// Returns an index into Book.Panels, or -1 after a warning. When both res and refid are given, res
// alone decides, even if it leads nowhere.
int PanelOfLink(Reader& r, const IpfToken& tag) {
  std::string res = AttributeValue(tag, "res");
  std::string refid = AttributeValue(tag, "refid");
  int number = 0;
  if (!res.empty()) {
    // A value that is not a number is looked up as -1, which cannot be found because CollectPanels
    // enters only positive numbers.
    auto it = r.PanelByRes.find(ParseNumber(res, number) ? number : -1);
    if (it != r.PanelByRes.end()) return it->second;
    Warn(r, tag.Line, "link to panel res=" + res + ", which the book does not have");
    return -1;
  }
  if (!refid.empty()) {
    auto it = r.PanelById.find(refid);
    if (it != r.PanelById.end()) return it->second;
    Warn(r, tag.Line, "link to panel id=" + refid + ", which the book does not have");
    return -1;
  }
  Warn(r, tag.Line, ":link. to a panel without res or refid");
  return -1;
}

// Returns an empty string when the link sets no window values, and LinkHtml then writes no title.
// X 10, Y 20 and a width of 50% without a height give "at 10 20, 50% wide, 100% high".
std::string WindowText(const PanelWindow& w) {
  std::string text;
  if (!w.X.empty() || !w.Y.empty()) text += "at " + w.X + (w.X.empty() ? "" : " ") + w.Y;
  if (!w.Width.empty() || !w.Height.empty())
    text += std::string(text.empty() ? "" : ", ") + (w.Width.empty() ? "100%" : w.Width) +
            " wide, " + (w.Height.empty() ? "100%" : w.Height) + " high";
  return text;
}

PanelWindow LinkWindow(const IpfToken& tag) {
  return {AttributeValue(tag, "vpx"), AttributeValue(tag, "vpy"), AttributeValue(tag, "vpcx"),
          AttributeValue(tag, "vpcy")};
}

// Whether a link's database= names the compiled book itself (BOOK.INF or BOOK.HLP for BOOK.IPF,
// in any letter case, with or without a folder): the viewer then opens a panel of this book.
bool NamesThisBook(const Reader& r, std::string_view database) {
  if (r.Options.BookFile.empty()) return false;
  auto stem = [](std::string_view name) {
    size_t slash = name.find_last_of("/\\:");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string lower = Lower(name);
    size_t dot = lower.rfind('.');
    if (dot != std::string::npos && (lower.substr(dot) == ".inf" || lower.substr(dot) == ".hlp"))
      lower.resize(dot);
    return lower;
  };
  return stem(database) == stem(r.Options.BookFile);
}

// The opening and closing HTML of a link; false when the link tag is an automatic one.
bool LinkHtml(Reader& r, const IpfToken& tag, std::string& open, std::string& close) {
  std::string reftype = Lower(AttributeValue(tag, "reftype"));
  close = "</a>";
  if (reftype == "hd" && HasAttribute(tag, "database") &&
      !NamesThisBook(r, AttributeValue(tag, "database"))) {
    std::string book = AttributeHtml(r, AttributeValue(tag, "database"));
    std::string target = AttributeHtml(r, AttributeValue(tag, "refid"));
    open = "<a class=\"external\" title=\"panel " + target + " of the book " + book + "\">";
    close = "<span class=\"book-label\">" + book + "</span></a>";
    return true;
  }
  if (reftype == "hd") {
    int panel = PanelOfLink(r, tag);
    if (HasAttribute(tag, "auto")) {
      if (r.Panel < 0)
        Warn(r, tag.Line, "automatic link outside a panel");
      else if (panel >= 0)
        r.Book.Panels[static_cast<size_t>(r.Panel)].AutoLinks.push_back({panel, LinkWindow(tag)});
      return false;
    }
    if (panel < 0) {
      open = "<a class=\"link broken\" title=\"the target panel is not in the book\">";
      return true;
    }
    std::string window = WindowText(LinkWindow(tag));
    open = "<a class=\"link\" href=\"" + r.Book.Panels[static_cast<size_t>(panel)].Page + "\"" +
           (window.empty() ? "" : " title=\"opens in a window " + window + "\"") + ">";
    return true;
  }
  if (reftype == "fn") {
    std::string id = AttributeValue(tag, "refid");
    r.FootnoteLinks.emplace_back(id, tag.Line);
    if (r.Panel >= 0) r.Book.Panels[static_cast<size_t>(r.Panel)].Footnotes.push_back(id);
    open = "<a class=\"fnlink\" href=\"#" + Escaped(id) + "\">";
    return true;
  }
  if (reftype == "launch") {
    std::string object = AttributeHtml(r, AttributeValue(tag, "object"));
    std::string data = AttributeHtml(r, AttributeValue(tag, "data"));
    open =
        "<a class=\"launch\" title=\"starts " + object + (data.empty() ? "" : " " + data) + "\">";
    close = "<span class=\"launch-label\">" + object + "</span></a>";
    return true;
  }
  if (reftype == "inform") {
    open = "<a class=\"inform\" title=\"sends the message " + Escaped(AttributeValue(tag, "res")) +
           " to the program\">";
    return true;
  }
  Warn(r, tag.Line, "link of unknown reftype " + Quoted(AttributeValue(tag, "reftype")));
  open = "<a class=\"link broken\">";
  return true;
}

void LinkTag(Reader& r, const IpfToken& tag) {
  std::string open, close;
  if (!LinkHtml(r, tag, open, close)) return;
  // The link belongs to the image, not to the text that follows, so nothing is pushed and no
  // :elink. is expected. If several links stand here, the last one is kept.
  if (r.InArtLink) {  // the link of the artwork before :artlink.
    r.ArtLinkOpen = open;
    r.ArtLinkClose = close;
    return;
  }
  Flow& f = Current(r);
  size_t k = FindInline(f, InlineKind::Link);
  if (k != std::string::npos) {
    Warn(r, tag.Line, "link inside the link of line " + std::to_string(f.Inline[k].Line));
    // HTML anchors cannot nest, so the earlier link ends here, and the next :elink. closes the new
    // one.
    RemoveInline(f, k);
  }
  InlineElement e;
  e.Kind = InlineKind::Link;
  e.Open = open;
  e.Close = close;
  e.Line = tag.Line;
  PushInline(f, std::move(e));
}

void EndLink(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  size_t k = FindInline(f, InlineKind::Link);
  if (k == std::string::npos) {
    Warn(r, tag.Line, "\":elink.\" without \":link.\"");
    return;
  }
  RemoveInline(f, k);
}

// ---------------------------------------------------------------------------------------------
// Artwork and footnotes

void ArtworkTag(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  std::string name = AttributeValue(tag, "name");
  std::string src = name.empty() ? std::string() : r.Artwork(name);
  std::string shownName = AttributeHtml(r, name);
  std::string image;
  if (src.empty()) {
    if (r.MissingArtwork.insert(name).second)
      Warn(r, tag.Line, "artwork file " + Quoted(name) + " not found beside the book");
    image = "<span class=\"artwork-missing\">artwork " + shownName + "</span>";
  } else {
    image = "<img class=\"artwork\" src=\"" + Escaped(src) + "\" alt=\"" + shownName + "\">";
  }
  NoteFrontText(r, tag.Line);
  if (HasAttribute(tag, "runin")) {
    EnsureParagraph(r, tag.Line);
    f.ArtworkStart = f.Html.size();
    f.Html += image;
    f.ArtworkEnd = f.Html.size();
    f.LineHasContent = true;
    f.TextOnLine = true;
    return;
  }
  std::string align = Lower(AttributeValue(tag, "align"));
  if (align != "center" && align != "right") align = "left";
  if (IsPreformatted(f)) {
    CloseInline(f);
  } else {
    CloseParagraph(f);
    EnsureItem(r, tag.Line);
  }
  f.Html += "<span class=\"artwork-block\" style=\"text-align:" + align + "\">";
  f.ArtworkStart = f.Html.size();
  f.Html += image;
  f.ArtworkEnd = f.Html.size();
  f.Html += "</span>\n";
  f.SkipLineEnd = IsPreformatted(f);
}

void EndArtLink(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  r.InArtLink = false;
  if (f.ArtworkStart == std::string::npos || f.ArtworkEnd > f.Html.size()) {
    Warn(r, tag.Line, "\":eartlink.\" without an artwork before it");
    return;
  }
  if (r.ArtLinkOpen.empty()) {
    Warn(r, tag.Line, "\":artlink.\" without a link");
    return;
  }
  // The later position is filled first. Inserting at ArtworkStart would move the image and make
  // ArtworkEnd point to the wrong place.
  f.Html.insert(f.ArtworkEnd, r.ArtLinkClose);
  f.Html.insert(f.ArtworkStart, r.ArtLinkOpen);
  // Clearing the offsets means that another :eartlink. needs a new artwork before it and cannot
  // wrap this image twice.
  f.ArtworkStart = f.ArtworkEnd = std::string::npos;
}

// Closes what is still open in a flow at its end, with a warning for each element that
// should have been closed by a tag.
void FinishFlow(Reader& r, Flow& f, int line) {
  while (!f.Blocks.empty()) {
    const BlockElement& b = f.Blocks.back();
    Warn(r, line,
         Quoted(":" + b.Tag + ".") + " of line " + std::to_string(b.Line) + " is not closed " +
             WhereText(r));
    CloseTopBlock(f);
  }
  // Fonts and colours are left out of the warnings, since no tag closes them; they are in force
  // until another such tag or the end of the flow.
  for (const InlineElement& e : f.Inline) {
    if (e.Kind == InlineKind::Highlight)
      Warn(r, line,
           Quoted(":hp" + std::to_string(e.Number) + ".") + " of line " + std::to_string(e.Line) +
               " is not closed " + WhereText(r));
    if (e.Kind == InlineKind::Link)
      Warn(r, line, "link of line " + std::to_string(e.Line) + " is not closed " + WhereText(r));
  }
  // This must come before the list is cleared, because closing the open elements reads their
  // endings from Inline.
  CloseParagraph(f);
  f.Inline.clear();
}

void EndFootnote(Reader& r, int line) {
  // InFootnote must still be set here, so that the warnings name the footnote as the place. The
  // flow is replaced afterwards, which also resets its margins.
  FinishFlow(r, r.Note, line);
  r.Book.Footnotes.push_back({r.FootnoteId, r.Note.Html, r.FootnoteLine});
  r.InFootnote = false;
  r.Note = Flow{};
}

void FootnoteTag(Reader& r, const IpfToken& tag) {
  std::string id = AttributeValue(tag, "id");
  if (r.InFootnote) {
    Warn(r, tag.Line,
         "footnote " + Quoted(id) + " begins inside footnote " + Quoted(r.FootnoteId) +
             ", which is ended here");
    EndFootnote(r, tag.Line);
  }
  if (id.empty()) Warn(r, tag.Line, "footnote without an id");
  // A repeated id is reported, but its text is still added to the book's footnotes, and an empty
  // id is never entered into the set.
  if (!id.empty() && !r.FootnoteIds.insert(id).second)
    Warn(r, tag.Line, "a second footnote with the id " + Quoted(id));
  r.InFootnote = true;
  r.FootnoteId = id;
  r.FootnoteLine = tag.Line;
  if (r.Panel >= 0) r.Book.Panels[static_cast<size_t>(r.Panel)].Footnotes.push_back(id);
}

// ---------------------------------------------------------------------------------------------
// Panels

void FinishPanel(Reader& r, int line) {
  // An unfinished footnote is ended first, because its text lies in a flow of its own. After that
  // InFootnote is false and the remaining warnings speak of the panel.
  if (r.InFootnote) {
    Warn(r, line,
         "footnote " + Quoted(r.FootnoteId) + " of line " + std::to_string(r.FootnoteLine) +
             " is not ended by \":efn.\"");
    EndFootnote(r, line);
  }
  r.InArtLink = false;
  FinishFlow(r, r.Body, line);
  if (r.Panel < 0)
    r.Book.FrontMatter += r.Body.Html;
  else
    r.Book.Panels[static_cast<size_t>(r.Panel)].Body = r.Body.Html;
  // A fresh flow keeps phrases, margins and artwork positions of one panel from reaching the next.
  r.Body = Flow{};
}

void HeadingTag(Reader& r, const IpfToken& tag) {
  // The finished text goes to the panel that r.Panel still names, so this has to happen before the
  // number moves on. At the first heading it is -1 and the text becomes front matter. The title
  // needs no work, since CollectPanels has already read it.
  FinishPanel(r, tag.Line);
  r.Panel = r.NextPanel++;
}

void IndexTag(Reader& r, const IpfToken& tag) {
  PreviewIndexEntry entry;
  entry.Term = LineTextToUtf8(r, tag.Text, tag.TextLine);
  entry.Panel = r.Panel;
  entry.Second = tag.Name == "i2";
  entry.Id = AttributeValue(tag, "id");
  entry.RefId = AttributeValue(tag, "refid");
  entry.Line = tag.Line;
  if (r.Panel < 0) {
    Warn(r, tag.Line, Quoted(":" + tag.Name + ".") + " outside a panel");
    return;
  }
  if (entry.Term.empty()) Warn(r, tag.Line, Quoted(":" + tag.Name + ".") + " without a text");
  if (entry.Second && entry.RefId.empty()) Warn(r, tag.Line, "\":i2.\" without refid");
  r.Book.Index.push_back(std::move(entry));
}

void NoteBlock(Reader& r, const IpfToken& tag, const char* cssClass, const char* label) {
  std::string text = AttributeValue(tag, "text");
  OpenBlock(r, BlockKind::Note, tag, std::string("<div class=\"") + cssClass + "\">", "</div>\n");
  Current(r).Html += "<p class=\"note-label\">" +
                     (text.empty() ? std::string(label) : AttributeHtml(r, text)) + "</p>\n";
}

void ListTag(Reader& r, const IpfToken& tag) {
  std::string cls = HasAttribute(tag, "compact") ? " class=\"compact\"" : "";
  if (tag.Name == "ol") {
    OpenBlock(r, BlockKind::List, tag, "<ol" + cls + ">\n", "</ol>\n");
  } else if (tag.Name == "sl") {
    OpenBlock(r, BlockKind::List, tag,
              "<ul class=\"simple" + std::string(cls.empty() ? "" : " compact") + "\">\n",
              "</ul>\n");
  } else {
    OpenBlock(r, BlockKind::List, tag, "<ul" + cls + ">\n", "</ul>\n");
  }
}

void ItemTag(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  // Only the innermost block counts: inside a :lines. block within a list the tag is reported too.
  // The item then acts as a new paragraph, so its text stays separate.
  if (f.Blocks.empty() || f.Blocks.back().Kind != BlockKind::List) {
    Warn(r, tag.Line, "\":li.\" outside a list");
    ParagraphTag(r);
    return;
  }
  OpenItem(f, "<li>", "</li>\n");
}

// A definition list (:dl.) or parameter list (:parml.): its terms take `tsize` characters
// (10 unless given) and each description begins beside its term (break=none, the default of
// :dl.), below a term wider than that (break=fit) or always below (break=all, the default of
// :parml.). The style sheet places them; the width is a property of the list.
void DefinitionListTag(Reader& r, const IpfToken& tag) {
  int termSize = 10;
  std::string tsize = AttributeValue(tag, "tsize");
  if (!tsize.empty() && (!ParseNumber(tsize, termSize) || termSize < 0 || termSize > 250)) {
    Warn(r, tag.Line,
         "tsize=" + tsize + " of " + Quoted(":" + tag.Name + ".") +
             " is no width in characters; 10 is taken");
    termSize = 10;
  }
  std::string breakValue = Lower(AttributeValue(tag, "break"));
  char breakMode = tag.Name == "parml" ? 'a' : 'n';
  if (breakValue == "none" || breakValue == "fit" || breakValue == "all")
    breakMode = breakValue[0];
  else if (HasAttribute(tag, "break"))
    Warn(r, tag.Line,
         "break=" + breakValue + " of " + Quoted(":" + tag.Name + ".") +
             " is none of none, fit and all");
  std::string cls = HasAttribute(tag, "compact") ? "compact" : "";
  if (breakMode == 'a') cls += cls.empty() ? "break-all" : " break-all";
  OpenBlock(r, BlockKind::DefinitionList, tag,
            "<dl" + (cls.empty() ? "" : " class=\"" + cls + "\"") +
                " style=\"--tsize:" + std::to_string(termSize) + "ch\">\n",
            "</dl>\n");
  BlockElement& b = Current(r).Blocks.back();
  b.TermSize = termSize;
  b.Break = breakMode;
}

// The characters a reader sees of a stretch of HTML: tags left out, a character reference
// one character, UTF-8 counted by characters.
size_t VisibleLength(std::string_view html) {
  size_t n = 0;
  for (size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<') {
      size_t end = html.find('>', i);
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '&') {
      size_t end = html.find(';', i);
      if (end != std::string_view::npos) i = end;
      ++n;
    } else if (c != '\n' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++n;
    }
  }
  return n;
}

void DefinitionTag(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  if (f.Blocks.empty() || f.Blocks.back().Kind != BlockKind::DefinitionList) {
    Warn(r, tag.Line, Quoted(":" + tag.Name + ".") + " outside a definition list");
    ParagraphTag(r);
    return;
  }
  bool term = tag.Name == "dt" || tag.Name == "pt" || tag.Name == "dthd";
  bool head = tag.Name == "dthd" || tag.Name == "ddhd";
  std::string cls = head ? " class=\"head\"" : "";
  BlockElement& b = f.Blocks.back();
  if (term) {
    OpenItem(f, "<dt" + cls + ">", "</dt>\n");
    b.TermStart = f.Html.rfind("<dt");
    return;
  }
  // With break=fit a term wider than the list's term width puts its description below it.
  if (b.Break == 'f' && b.TermStart != std::string::npos &&
      VisibleLength(std::string_view(f.Html).substr(b.TermStart)) >
          static_cast<size_t>(b.TermSize)) {
    constexpr std::string_view kClassed = "<dt class=\"";
    if (f.Html.compare(b.TermStart, kClassed.size(), kClassed) == 0)
      f.Html.insert(b.TermStart + kClassed.size(), "apart ");
    else
      f.Html.insert(b.TermStart + 3, " class=\"apart\"");
  }
  b.TermStart = std::string::npos;
  OpenItem(f, "<dd" + cls + ">", "</dd>\n");
}

void TableCellTag(Reader& r, const IpfToken& tag) {
  Flow& f = Current(r);
  if (f.Blocks.empty() || f.Blocks.back().Kind != BlockKind::Table) {
    Warn(r, tag.Line, Quoted(":" + tag.Name + ".") + " outside a table");
    ParagraphTag(r);
    return;
  }
  BlockElement& b = f.Blocks.back();
  if (tag.Name == "row") {
    CloseParagraph(f);
    if (b.ItemOpen) f.Html += b.ItemClose;
    // The new row has no cell yet. Text that comes before the first :c. then gets a cell from
    // EnsureItem.
    b.ItemOpen = false;
    if (b.RowOpen) f.Html += "</tr>\n";
    f.Html += "<tr>";
    b.RowOpen = true;
    return;
  }
  // A cell without a :row. before it opens the first row itself. Later cells stay in that row
  // until a :row. closes it.
  if (!b.RowOpen) {
    f.Html += "<tr>";
    b.RowOpen = true;
  }
  OpenItem(f, "<td>", "</td>");
}

void Margin(Reader& r, const IpfToken& tag, bool left) {
  Flow& f = Current(r);
  int margin = 1;
  std::string value = AttributeValue(tag, "margin");
  // Values from 0 to 250 are accepted; anything else, a missing value included, is reported and
  // leaves the old margin in force.
  if (!ParseNumber(value, margin) || margin < 0 || margin > 250) {
    Warn(r, tag.Line, "margin " + Quoted(value) + " is not a number of characters");
    return;
  }
  if (!IsPreformatted(f)) CloseParagraph(f);
  (left ? f.LeftMargin : f.RightMargin) = margin;
}

void LinesTag(Reader& r, const IpfToken& tag) {
  std::string align = Lower(AttributeValue(tag, "align"));
  std::string style;
  if (align == "center" || align == "right") style = " style=\"text-align:" + align + "\"";
  // The same form serves :lines. and :fig.; OpenBlock stores the name of the tag, so each is
  // closed by its own ending tag.
  OpenBlock(r, BlockKind::Preformatted, tag, "<div class=\"lines\"" + style + ">", "</div>\n");
}

void HeadingReference(Reader& r, const IpfToken& tag) {
  int panel = PanelOfLink(r, tag);
  NoteFrontText(r, tag.Line);
  EnsureParagraph(r, tag.Line);
  Flow& f = Current(r);
  if (panel < 0) {
    f.Html += "<span class=\"link broken\">(missing heading)</span>";
  } else {
    // The first walk has filled in every title and page, so a reference to a heading further down
    // the file works as well.
    const PreviewPanel& p = r.Book.Panels[static_cast<size_t>(panel)];
    f.Html += "<a class=\"link\" href=\"" + p.Page + "\">" + Escaped(p.Title) + "</a>";
  }
  f.LineHasContent = true;
  f.TextOnLine = true;
}

// The number n of :hpn. or :ehpn., or 0.
int PhraseNumber(std::string_view name, std::string_view prefix) {
  // "hp2" with the prefix "hp" gives 2. "hp0" and "hp12" give 0, and Tag then goes on to treat
  // them as other names.
  if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return 0;
  char d = name.back();
  return d >= '1' && d <= '9' ? d - '0' : 0;
}

// The tags that the compiler takes inside an example, a text graphic or a line block: phrases,
// links, fonts, colours, margins, hidden text, artwork and heading references. Others (a
// paragraph, a list, a note, another block, an index entry, a footnote) it leaves out, with
// their attributes; their text stays where it stands.
bool TakenInLineBlock(std::string_view name) {
  if (PhraseNumber(name, "hp") != 0 || PhraseNumber(name, "ehp") != 0) return true;
  constexpr std::string_view kTaken[] = {"link",    "elink",   "font",     "color",
                                         "lm",      "rm",      "hide",     "ehide",
                                         "artwork", "artlink", "eartlink", "hdref"};
  for (std::string_view taken : kTaken)
    if (taken == name) return true;
  return false;
}

// The line block (:xmp., :cgraphic., :lines.) a tag stands in, or null.
const BlockElement* LineBlockOf(const Flow& f) {
  if (f.Blocks.empty()) return nullptr;
  const BlockElement& b = f.Blocks.back();
  return b.Tag == "xmp" || b.Tag == "cgraphic" || b.Tag == "lines" ? &b : nullptr;
}

// The words a tag takes without a value (the compiler's flags); any other word without a value
// it leaves out with a warning. Such a word is most often running text read into a tag that
// lost its full stop.
const std::vector<std::string_view>& FlagsOf(std::string_view name) {
  static const std::vector<std::string_view> kNone,
      kHeading = {"clear", "global", "hide", "noprint", "nosearch", "viewport"},
      kLink = {"auto", "child", "dependent", "split", "viewport"}, kArtwork = {"fit", "runin"},
      kCompact = {"compact"}, kList = {"compact", "verycompact"}, kGlobal = {"global"},
      kControl = {"coverpage"};
  if (IsHeadingTag(name)) return kHeading;
  if (name == "link") return kLink;
  if (name == "artwork") return kArtwork;
  if (name == "dl" || name == "parml") return kCompact;
  if (name == "ol" || name == "sl" || name == "ul") return kList;
  if (name == "i1" || name == "i2") return kGlobal;
  if (name == "ctrl") return kControl;
  return kNone;
}

// A word that the tag does not take (the compiler leaves it out with a warning), once a tag:
// often the text behind a tag whose full stop is missing. Not for a tag whose reading the tag
// reader has reported already (a word with a colon, a blank beside "=", a quote).
void CheckTagWords(Reader& r, const IpfToken& tag) {
  if (tag.Reported) return;
  const std::vector<std::string_view>& flags = FlagsOf(tag.Name);
  for (const IpfAttribute& a : tag.Attributes) {
    if (a.HasValue || a.Name.empty() || a.Name.find(':') != std::string::npos) continue;
    if (std::find(flags.begin(), flags.end(), a.Name) != flags.end()) continue;
    Warn(r, a.Line != 0 ? a.Line : tag.Line,
         Quoted(a.Name) + " is no attribute of " + Quoted(":" + tag.Name + ".") + " of line " +
             std::to_string(tag.Line) + ": the compiler leaves it out (a full stop missing?)");
    return;
  }
}

void Tag(Reader& r, const IpfToken& tag) {
  const std::string& n = tag.Name;
  CheckTagWords(r, tag);
  // Headings and the end of the book close what is open, as everywhere (with a warning).
  if (const BlockElement* b = LineBlockOf(Current(r)); b != nullptr && n != "e" + b->Tag &&
                                                       !TakenInLineBlock(n) && !IsHeadingTag(n) &&
                                                       n != "euserdoc") {
    Warn(r, tag.Line,
         Quoted(":" + n + ".") + " is not allowed in " + Quoted(":" + b->Tag + ".") + " of line " +
             std::to_string(b->Line) + ": the compiler leaves it out");
    return;
  }
  if (int hp = PhraseNumber(n, "hp")) return Highlight(r, tag, hp);
  if (int hp = PhraseNumber(n, "ehp")) return EndHighlight(r, tag, hp);
  if (IsHeadingTag(n)) return HeadingTag(r, tag);
  if (n == "userdoc") {
    if (r.UserdocSeen) Warn(r, tag.Line, "a second \":userdoc.\"");
    r.UserdocSeen = true;
  } else if (n == "euserdoc") {
    r.UserdocEnded = true;
  } else if (n == "docprof") {
    std::string toc = AttributeValue(tag, "toc");
    if (!toc.empty()) r.Book.ContentsLevels = toc;
  } else if (n == "title") {
    if (r.TitleSeen) Warn(r, tag.Line, "a second \":title.\"; the first one is kept");
    if (!r.TitleSeen) r.Book.Title = LineTextToUtf8(r, tag.Text, tag.TextLine);
    r.TitleSeen = true;
  } else if (n == "ctrldef" || n == "ectrldef" || n == "ctrl" || n == "pbutton" || n == "hide" ||
             n == "ehide" || n == "isyn" || n == "icmd") {
    // The control area, buttons and synonyms change nothing that the pages show.
  } else if (n == "i1" || n == "i2") {
    IndexTag(r, tag);
  } else if (n == "p" || n == "lp") {
    ParagraphTag(r);
  } else if (n == "note") {
    ParagraphTag(r);
    std::string text = AttributeValue(tag, "text");
    EnsureParagraph(r, tag.Line);
    Current(r).Html += "<span class=\"note-label\">" +
                       (text.empty() ? std::string("Note:") : AttributeHtml(r, text)) + "</span> ";
  } else if (n == "nt") {
    NoteBlock(r, tag, "note", "Note:");
  } else if (n == "caution") {
    NoteBlock(r, tag, "caution", "CAUTION:");
  } else if (n == "warning") {
    NoteBlock(r, tag, "warning", "Warning:");
  } else if (n == "ent") {
    CloseBlock(r, tag, {"nt"});
  } else if (n == "ecaution") {
    CloseBlock(r, tag, {"caution"});
  } else if (n == "ewarning") {
    CloseBlock(r, tag, {"warning"});
  } else if (n == "lines" || n == "fig") {
    LinesTag(r, tag);
  } else if (n == "elines") {
    CloseBlock(r, tag, {"lines"});
  } else if (n == "efig") {
    CloseBlock(r, tag, {"fig"});
  } else if (n == "figcap") {
    Flow& f = Current(r);
    if (!IsPreformatted(f)) CloseParagraph(f);
    f.Html +=
        "<span class=\"figcap\">" + Escaped(LineTextToUtf8(r, tag.Text, tag.TextLine)) + "</span>";
  } else if (n == "xmp") {
    OpenBlock(r, BlockKind::Preformatted, tag, "<pre class=\"xmp\">", "</pre>\n");
  } else if (n == "exmp") {
    CloseBlock(r, tag, {"xmp"});
  } else if (n == "cgraphic") {
    OpenBlock(r, BlockKind::Preformatted, tag, "<pre class=\"cgraphic\">", "</pre>\n");
  } else if (n == "ecgraphic") {
    CloseBlock(r, tag, {"cgraphic"});
  } else if (n == "ul" || n == "ol" || n == "sl") {
    ListTag(r, tag);
  } else if (n == "eul" || n == "eol" || n == "esl") {
    // The closing tag of another kind still closes the innermost list, with a warning.
    std::string own = n.substr(1);
    std::initializer_list<std::string_view> lists = {"ul", "ol", "sl"};
    Flow& f = Current(r);
    bool anyList = std::any_of(f.Blocks.begin(), f.Blocks.end(),
                               [](const BlockElement& b) { return IsListTag(b.Tag); });
    if (!anyList) {
      Warn(r, tag.Line, Quoted(":" + n + ".") + " without an open " + Quoted(":" + own + "."));
    } else {
      CloseBlock(r, tag, lists);
    }
  } else if (n == "li") {
    ItemTag(r, tag);
  } else if (n == "dl" || n == "parml") {
    DefinitionListTag(r, tag);
  } else if (n == "edl") {
    CloseBlock(r, tag, {"dl"});
  } else if (n == "eparml") {
    CloseBlock(r, tag, {"parml"});
  } else if (n == "dt" || n == "dd" || n == "dthd" || n == "ddhd" || n == "pt" || n == "pd") {
    DefinitionTag(r, tag);
  } else if (n == "table") {
    OpenBlock(r, BlockKind::Table, tag, "<table class=\"ipf-table\">\n", "</table>\n");
  } else if (n == "etable") {
    CloseBlock(r, tag, {"table"});
  } else if (n == "row" || n == "c") {
    TableCellTag(r, tag);
  } else if (n == "lm" || n == "rm") {
    Margin(r, tag, n == "lm");
  } else if (n == "font") {
    FontTag(r, tag);
  } else if (n == "color") {
    ColourTag(r, tag);
  } else if (n == "link") {
    LinkTag(r, tag);
  } else if (n == "elink") {
    EndLink(r, tag);
  } else if (n == "hdref") {
    HeadingReference(r, tag);
  } else if (n == "artwork") {
    ArtworkTag(r, tag);
  } else if (n == "artlink") {
    r.InArtLink = true;
    r.ArtLinkOpen.clear();
    r.ArtLinkClose.clear();
  } else if (n == "eartlink") {
    EndArtLink(r, tag);
  } else if (n == "fn") {
    FootnoteTag(r, tag);
  } else if (n == "efn") {
    if (!r.InFootnote) {
      Warn(r, tag.Line, "\":efn.\" without \":fn.\"");
    } else {
      EndFootnote(r, tag.Line);
      if (r.Panel >= 0) r.FootnoteEndLine = tag.Line;
    }
  } else if (n == "acviewport" || n == "ddf") {
    Warn(r, tag.Line, Quoted(":" + n + ".") + " is not shown by the preview");
  } else {
    Warn(r, tag.Line, "unknown tag " + Quoted(":" + n + "."));
  }
}

// ---------------------------------------------------------------------------------------------
// The first walk: headings, their pages and their tree

std::string SafeFileName(std::string_view id) {
  // Different ids can give the same name, as "a.b" and "a b" both become "a_b"; CollectPanels
  // makes the pages distinct afterwards.
  std::string out;
  for (char c : id)
    out.push_back(((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_')
                      ? c
                      : '_');
  return out;
}

void CollectPanels(Reader& r, const std::vector<IpfToken>& tokens) {
  std::vector<int> openLevels;  // panels on the path from the top to the current heading
  std::set<std::string> pages;
  for (const IpfToken& t : tokens) {
    if (t.Kind != IpfTokenKind::Tag) continue;
    if (t.Name == "docprof" && !AttributeValue(t, "toc").empty())
      r.Book.ContentsLevels = AttributeValue(t, "toc");
    if (!IsHeadingTag(t.Name)) continue;
    PreviewPanel p;
    p.Level = t.Name[1] - '0';
    p.Line = t.Line;
    std::string res = AttributeValue(t, "res");
    if (!res.empty() && (!ParseNumber(res, p.Res) || p.Res <= 0)) {
      Warn(r, t.Line, "res=" + res + " is not a panel number");
      p.Res = 0;
    }
    p.Id = AttributeValue(t, "id");
    p.Title = LineTextToUtf8(r, t.Text, t.TextLine);
    if (p.Title.empty()) {
      Warn(r, t.Line, "heading without a title");
      p.Title = "(no title)";
    }
    int group = 0;
    if (ParseNumber(AttributeValue(t, "group"), group)) p.Group = group;
    p.Window = {AttributeValue(t, "x"), AttributeValue(t, "y"), AttributeValue(t, "width"),
                AttributeValue(t, "height")};
    p.InContents = !HasAttribute(t, "hide");
    int index = static_cast<int>(r.Book.Panels.size());
    if (p.Res > 0) {
      p.Page = std::to_string(p.Res) + ".html";
      if (!r.PanelByRes.emplace(p.Res, index).second) {
        for (int k = 2; pages.count(p.Page); ++k)
          p.Page = std::to_string(p.Res) + "-" + std::to_string(k) + ".html";
        Warn(r, t.Line, "a second panel with res=" + res + ", shown as " + p.Page);
      }
    } else if (!p.Id.empty()) {
      p.Page = "id-" + SafeFileName(p.Id) + ".html";
    } else {
      p.Page = "panel-" + std::to_string(index + 1) + ".html";
    }
    for (int k = 2; pages.count(p.Page); ++k)
      p.Page = "panel-" + std::to_string(index + 1) + "-" + std::to_string(k) + ".html";
    pages.insert(p.Page);
    if (!p.Id.empty() && !r.PanelById.emplace(p.Id, index).second)
      Warn(r, t.Line, "a second panel with id=" + p.Id);
    while (!openLevels.empty() &&
           r.Book.Panels[static_cast<size_t>(openLevels.back())].Level >= p.Level)
      openLevels.pop_back();
    p.Parent = openLevels.empty() ? -1 : openLevels.back();
    openLevels.push_back(index);
    r.Book.Panels.push_back(std::move(p));
  }
  for (PreviewPanel& p : r.Book.Panels)
    if (r.Book.ContentsLevels.find(static_cast<char>('0' + p.Level)) == std::string::npos)
      p.InContents = false;
}

// Behind the ":efn." of a footnote in a panel the compiler takes nothing but further footnotes
// up to the next heading: what stands there is not in the compiled book. Tells whether the
// token is such, reporting the first of each stretch.
bool DroppedAfterFootnote(Reader& r, const IpfToken& t) {
  if (r.FootnoteEndLine == 0 || r.InFootnote) return false;
  switch (t.Kind) {
    case IpfTokenKind::LineEnd:
      return true;
    case IpfTokenKind::Text:
      if (t.Text.find_first_not_of(" \t") == std::string::npos) return true;
      break;
    case IpfTokenKind::ControlWord:
      if (t.Name == "*") return true;
      break;
    case IpfTokenKind::Tag:
      if (IsHeadingTag(t.Name) || t.Name == "euserdoc") {
        r.FootnoteEndLine = 0;
        r.DropReported = false;
        return false;
      }
      if (t.Name == "fn") return false;
      break;
  }
  if (!r.DropReported)
    Warn(r, t.Line,
         "text and tags behind the \":efn.\" of line " + std::to_string(r.FootnoteEndLine) +
             " up to the next heading are not in the compiled book");
  r.DropReported = true;
  return true;
}

}  // namespace

PreviewBook ReadPreviewBook(std::string_view ipf, const ArtworkLookup& artwork,
                            const PreviewOptions& options) {
  PreviewBook book;
  std::vector<IpfToken> tokens = ScanIpf(ipf, book.Warnings);
  Reader r{book, artwork, options};
  CollectPanels(r, tokens);
  for (const IpfToken& t : tokens) {
    r.LastLine = t.Line;
    bool blank =
        t.Kind == IpfTokenKind::LineEnd ||
        (t.Kind == IpfTokenKind::Text && t.Text.find_first_not_of(" \t") == std::string::npos) ||
        (t.Kind == IpfTokenKind::ControlWord && t.Name == "*");
    if (!r.UserdocSeen && !r.StartReported && !blank &&
        !(t.Kind == IpfTokenKind::Tag && t.Name == "userdoc")) {
      Warn(r, t.Line, "the file does not begin with \":userdoc.\"");
      r.StartReported = true;
    }
    if (DroppedAfterFootnote(r, t)) continue;
    switch (t.Kind) {
      case IpfTokenKind::Text:
        WriteText(r, t);
        break;
      case IpfTokenKind::LineEnd:
        WriteLineEnd(r);
        break;
      case IpfTokenKind::ControlWord:
        ControlWord(r, t);
        break;
      case IpfTokenKind::Tag:
        Tag(r, t);
        break;
    }
  }
  FinishPanel(r, r.LastLine);
  if (!r.UserdocEnded && !tokens.empty())
    Warn(r, r.LastLine, "the file does not end with \":euserdoc.\"");
  for (const auto& [id, line] : r.FootnoteLinks)
    if (!r.FootnoteIds.count(id))
      Warn(r, line, "link to footnote " + Quoted(id) + ", which the book does not have");
  std::set<std::string> indexIds;
  for (const PreviewIndexEntry& e : book.Index)
    if (!e.Second && !e.Id.empty()) indexIds.insert(e.Id);
  for (const PreviewIndexEntry& e : book.Index)
    if (e.Second && !e.RefId.empty() && !indexIds.count(e.RefId))
      Warn(r, e.Line, "\":i2.\" refers to " + Quoted(e.RefId) + ", which no \":i1.\" has");
  std::stable_sort(
      book.Warnings.begin(), book.Warnings.end(),
      [](const PreviewWarning& a, const PreviewWarning& b) { return a.Line < b.Line; });
  return book;
}

// Returns the index of the first panel with this number, the same one that links by number reach,
// or -1. The number should be positive, since a panel whose res was rejected holds 0.
int FindPanelByRes(const PreviewBook& book, int res) {
  for (size_t i = 0; i < book.Panels.size(); ++i)
    if (book.Panels[i].Res == res) return static_cast<int>(i);
  return -1;
}
