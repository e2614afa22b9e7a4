// Tests of the tag reader of the preview: a tag runs over line ends up to its ".", its
// attributes take the forms that the IPF compiler takes, and where the compiler complains the
// preview warns on the same line. Each book case was compiled once by hand; the tests do not
// need the compiler.
#include "preview/ipf_scanner.h"

#include <gtest/gtest.h>

#include <cctype>

#include "preview/preview_book.h"
#include "tests/preview_support.h"
#include "tests/test_support.h"

namespace {

using testing_support::CaseName;
using testing_support::Crlf;
using testing_support::Warnings;

// The attributes of a tag as "name=value" and "flag", one blank between them.
std::string AttributeList(const IpfToken& tag) {
  std::string out;
  for (const IpfAttribute& a : tag.Attributes) {
    if (!out.empty()) out += " ";
    out += a.Name + (a.HasValue ? "=" + a.Value : "");
  }
  return out;
}

// Every token on a line of its own: its line, its kind and what it holds.
std::string TokenList(const std::vector<IpfToken>& tokens) {
  std::string out;
  for (const IpfToken& t : tokens) {
    out += std::to_string(t.Line) + " ";
    switch (t.Kind) {
      case IpfTokenKind::Text:
        out += "text " + t.Text;
        break;
      case IpfTokenKind::LineEnd:
        out += "line end";
        break;
      case IpfTokenKind::ControlWord:
        out += "." + t.Name + " " + t.Text;
        break;
      case IpfTokenKind::Tag:
        out += ":" + t.Name + "[" + AttributeList(t) + "]";
        if (TagTakesLineText(t.Name)) out += " " + std::to_string(t.TextLine) + ":" + t.Text;
        break;
    }
    out += "\n";
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// The tokens: a tag's line is the line of its ":", what follows it has its own line, and the
// line ends inside a tag give no line end token.

TEST(IpfScanner, ATagOverLineEndsKeepsTheLinesOfTheTokensBehindIt) {
  std::vector<PreviewWarning> warnings;
  std::vector<IpfToken> tokens =
      ScanIpf(Crlf("See :link\nreftype=hd\n\nres=2.notes:elink. now\n:h1\nres=3\n.Title\n"
                   ".br\nend"),
              warnings);
  EXPECT_EQ(TokenList(tokens),
            "1 text See \n"
            "1 :link[reftype=hd res=2]\n"
            "4 text notes\n"
            "4 :elink[]\n"
            "4 text  now\n"
            "4 line end\n"
            "5 :h1[res=3] 7:Title\n"
            "7 line end\n"
            "8 .br \n"
            "9 text end\n");
  EXPECT_EQ(Warnings(warnings), "");
}

// The attribute forms, each read from ":font ... ." on one line or over line ends.
struct AttributeCase {
  const char* Name;
  const char* Tag;         // LF line ends
  const char* Attributes;  // as AttributeList writes them
  const char* After;       // the text token behind the tag
};

const AttributeCase kAttributeCases[] = {
    {"values and flags", ":font facename=Helv size=10x8 codepage=850 hide.x",
     "facename=Helv "
     "size=10x8 codepage=850 hide",
     "x"},
    {"an unquoted value ends at a full stop", ":font facename=a.bmp.", "facename=a", "bmp."},
    {"quoted values take blanks and full stops", ":font facename='Tms Rmn.' size=\"10x8\".x",
     "facename=Tms Rmn. size=10x8", "x"},
    {"one kind of quote stands inside the other", ":font facename=\"it's\" size='a\"b'.x",
     "facename=it's size=a\"b", "x"},
    {"a quoted value keeps its line end", ":font facename='Tms\nRmn' size=10x8.x",
     "facename=Tms\nRmn size=10x8", "x"},
    {"quotes inside a value stay", ":font facename='Helv'x size=a'b c'.y",
     "facename=Helv'x size=a'b c'", "y"},
    {"a name, its value and the full stop on three lines", ":font facename=Helv\nsize=10x8\n.x",
     "facename=Helv size=10x8", "x"},
};

class AttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTest, ReadsTheAttributesAsTheCompilerDoes) {
  const AttributeCase& c = GetParam();
  std::vector<PreviewWarning> warnings;
  std::vector<IpfToken> tokens = ScanIpf(Crlf(c.Tag), warnings);
  ASSERT_GE(tokens.size(), 2u) << c.Name;
  ASSERT_EQ(tokens[0].Kind, IpfTokenKind::Tag) << c.Name;
  EXPECT_EQ(AttributeList(tokens[0]), c.Attributes) << c.Name;
  EXPECT_EQ(tokens[1].Text, c.After) << c.Name;
  EXPECT_EQ(Warnings(warnings), "") << c.Name;
}

INSTANTIATE_TEST_SUITE_P(IpfScanner, AttributeTest, ::testing::ValuesIn(kAttributeCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

TEST(IpfScanner, TheLastOfTwoEqualAttributesIsFound) {
  std::vector<PreviewWarning> warnings;
  std::vector<IpfToken> tokens = ScanIpf(":font size=1x1 size=2x2.", warnings);
  ASSERT_FALSE(tokens.empty());
  ASSERT_NE(FindAttribute(tokens[0], "size"), nullptr);
  EXPECT_EQ(FindAttribute(tokens[0], "size")->Value, "2x2");
}

// ---------------------------------------------------------------------------------------------
// Whole books: the panels (page, title, "hidden" when not in the contents), a fragment of the
// first panel's text and the warnings.

struct BookCase {
  const char* Name;
  const char* Ipf;       // the whole file, LF line ends; it is read with CR LF
  const char* Panels;    // "page title" lines, " hidden" behind a panel not in the contents
  const char* Html;      // a fragment of the first panel's text
  const char* Warnings;  // "line: text" lines
};

const BookCase kBookCases[] = {
    // The compiler takes these without a message.
    {"attributes on the next lines and the full stop at the start of a line",
     ":userdoc.\n:h1 res=1\nx=left\n.Title\nText\n:h1 res=2\nhide\n.Hidden\nMore\n:euserdoc.",
     "1.html Title\n2.html Hidden hidden\n", "<p>Text\n</p>", ""},
    {"a heading tag alone at its line end", ":userdoc.\n:h1\nres=1.Title\nText\n:euserdoc.",
     "1.html Title\n", "<p>Text\n</p>", ""},
    {"a link split over two lines",
     ":userdoc.\n:h1 res=1.One\nSee the :link\nreftype=hd res=2.notes:elink. here.\n"
     ":h1 res=2.Two\nx\n:euserdoc.",
     "1.html One\n2.html Two\n", "<p>See the <a class=\"link\" href=\"2.html\">notes</a> here.\n",
     ""},
    {"a tag split over lines adds no line end to the text",
     ":userdoc.\n:h1 res=1.One\none :hp2\n.two:ehp2.\nthree\n:euserdoc.", "1.html One\n",
     "<p>one <span class=\"hp2\">two</span>\nthree\n</p>", ""},
    {"a blank line inside a tag",
     ":userdoc.\n:h1 res=1.One\n:link reftype=hd\n\nres=2.there:elink.\n:h1 res=2.Two\nx\n"
     ":euserdoc.",
     "1.html One\n2.html Two\n", "<a class=\"link\" href=\"2.html\">there</a>", ""},
    {"a quoted value over a line end",
     ":userdoc.\n:h1 res=1.One\n:link reftype=launch object='view.exe' data='/r\nnotes.txt'."
     "viewer:elink.\n:euserdoc.",
     "1.html One\n", "<a class=\"launch\" title=\"starts view.exe /r\nnotes.txt\">viewer", ""},
    {"double quotes around values with blanks and full stops",
     ":userdoc.\n:h1 res=1.One\n:nt text=\"Mind the gap.\".\nx\n:ent.\n"
     ":link reftype=\"hd\" res=\"1\".back:elink.\n:euserdoc.",
     "1.html One\n", "<p class=\"note-label\">Mind the gap.</p>", ""},
    {"a heading whose line ends at its full stop takes the next line as its title",
     ":userdoc.\n:h1 res=1.\nTitle\nText\n:euserdoc.", "1.html Title\n", "<p>Text\n</p>", ""},
    {"an empty line or a control word before the title is passed over",
     ":userdoc.\n:h1 res=1.\n\nFirst\nText\n:h1 res=2.\n.br\nSecond\nMore\n:euserdoc.",
     "1.html First\n2.html Second\n", "<p>Text\n</p>", ""},
    {"a heading that takes a line of tags as its title has none",
     ":userdoc.\n:h1 res=1.\n:p.\nText\n:euserdoc.", "1.html (no title)\n", "<p>Text\n</p>",
     "2: heading without a title\n"},
    // The compiler complains about these on the same lines.
    {"a symbol in a title is reported on the line of the title",
     ":userdoc.\n:h1\nres=1\n.Title &xx.\nText\n:h1 res=2.\n\nTwo &yy.\nx\n:euserdoc.",
     "1.html Title &xx.\n2.html Two &yy.\n", "<p>Text\n</p>",
     "4: unknown symbol \"&xx.\"\n8: unknown symbol \"&yy.\"\n"},
    {"a line beginning with a colon is read into the tag before it",
     ":userdoc.\n:h1 res=1\n:p.Title text\nBody\n:euserdoc.", "1.html Title text\n",
     "<p>Body\n</p>",
     "3: \":p\" is read as an attribute of the tag :h1 of line 2, which has no full stop before "
     "it\n"},
    {"a heading that swallows the next one has the last res",
     ":userdoc.\n:h1 res=1\n:h2 res=2.Two\nText\n:euserdoc.", "2.html Two\n", "<p>Text\n</p>",
     "3: \":h2\" is read as an attribute of the tag :h1 of line 2, which has no full stop before "
     "it\n"},
    {"blanks around the equals sign leave the name without its value",
     ":userdoc.\n:h1 res = 1.One\nText\n:h1\nres =2.Two\nx\n:euserdoc.",
     "panel-1.html One\npanel-2.html Two\n", "<p>Text\n</p>",
     "2: blank beside \"=\" in :h1.: \"res\" is read without a value\n"
     "5: blank beside \"=\" in :h1.: \"res\" is read without a value\n"},
    {"a blank behind the equals sign leaves the value empty and reads the word on its own",
     ":userdoc.\n:h1 res=1.One\nText\n:h1 res=2 x= hide.Two\nx\n:euserdoc.",
     "1.html One\n2.html Two hidden\n", "<p>Text\n</p>",
     "4: blank beside \"=\" in :h1.: \"x\" is read without a value\n"},
    {"a quoted value closed by a quote of the text behind it",
     ":userdoc.\n:h1 res=1.One\n:nt text='Mind.\nIt's hot.\n:ent.\n:euserdoc.", "1.html One\n",
     "<p class=\"note-label\">Mind.\nIt's</p>\n</div>",
     "4: quoted value of \"text\" in :nt. of line 3 not closed on its line; it ends at a quote on "
     "line 4\n"},
    {"a quoted value never closed ends with its line",
     ":userdoc.\n:h1 res=1.One\n:nt text='Mind\nText\n:ent.\n:euserdoc.", "1.html One\n",
     "<p class=\"note-label\">Mind</p>\n<p>Text\n</p>\n</div>",
     "3: quoted value of \"text\" in :nt. not closed before the end of the file\n"},
    {"a tag not ended before the end of the file ends with its line",
     ":userdoc.\n:h1 res=1.One\nText :hp2\nbold", "1.html One\n",
     "<p>Text \n<span class=\"hp2\">bold</span></p>",
     "3: tag :hp2 is not ended by a full stop\n"
     "4: \":hp2.\" of line 3 is not closed at the end of the panel\n"
     "4: the file does not end with \":euserdoc.\"\n"},
};

class BookTest : public ::testing::TestWithParam<BookCase> {};

std::string PanelList(const PreviewBook& book) {
  std::string out;
  for (const PreviewPanel& p : book.Panels)
    out += p.Page + " " + p.Title + (p.InContents ? "" : " hidden") + "\n";
  return out;
}

TEST_P(BookTest, ShowsTheBookAsTheCompilerReadsIt) {
  const BookCase& c = GetParam();
  PreviewBook book = ReadPreviewBook(Crlf(c.Ipf), [](const std::string&) { return std::string(); });
  EXPECT_EQ(PanelList(book), c.Panels) << c.Name;
  ASSERT_FALSE(book.Panels.empty()) << c.Name;
  EXPECT_NE(book.Panels[0].Body.find(c.Html), std::string::npos)
      << c.Name << "\nexpected fragment:\n"
      << c.Html << "\npanel text:\n"
      << book.Panels[0].Body;
  EXPECT_EQ(Warnings(book.Warnings), c.Warnings) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(IpfScanner, BookTest, ::testing::ValuesIn(kBookCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

}  // namespace
