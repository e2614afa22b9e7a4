// Tests of the preview on constructs of hand-written IPF books: definition lists with their
// term width and break, links naming this same book, and what the compiler leaves out (the
// text behind a footnote in a panel, block tags inside a line block).
#include <gtest/gtest.h>

#include <string>

#include "preview/preview_book.h"
#include "tests/preview_support.h"
#include "tests/test_support.h"

namespace {

using testing_support::Crlf;
using testing_support::Warnings;

std::string NoArtwork(const std::string&) { return {}; }

// A book whose first panel holds the text (from line 3 on), then a second panel.
PreviewBook Read(const std::string& panelText, const PreviewOptions& options = {}) {
  return ReadPreviewBook(
      Crlf(":userdoc.\n:h1 res=1.First\n" + panelText + "\n:h1 res=2.Second\nkept\n:euserdoc.\n"),
      NoArtwork, options);
}

struct Case {
  const char* Name;
  const char* PanelText;  // LF line ends
  const char* Body;       // the first panel's whole HTML
  const char* Warnings;
};

const Case kCases[] = {
    {"a definition list takes its term width; break=fit puts a wide term's description below",
     ":dl tsize=5 break=fit compact.\n:dt.ab\n:dd.one\n:dt.abcdefg\n:dd.two\n:edl.",
     "<dl class=\"compact\" style=\"--tsize:5ch\">\n<dt><p>ab\n</p>\n</dt>\n<dd><p>one\n</p>\n"
     "</dd>\n<dt class=\"apart\"><p>abcdefg\n</p>\n</dt>\n<dd><p>two\n</p>\n</dd>\n</dl>\n",
     ""},
    {"break=all, and a parameter list, whose descriptions stand below their terms unless told",
     ":dl break=all.\n:dt.a\n:dd.b\n:edl.\n:parml.\n:pt.c\n:pd.d\n:eparml.\n:parml break=none."
     "\n:pt.e\n:pd.f\n:eparml.",
     "<dl class=\"break-all\" style=\"--tsize:10ch\">\n<dt><p>a\n</p>\n</dt>\n<dd><p>b\n</p>\n"
     "</dd>\n</dl>\n<dl class=\"break-all\" style=\"--tsize:10ch\">\n<dt><p>c\n</p>\n</dt>\n<dd>"
     "<p>d\n</p>\n</dd>\n</dl>\n<dl style=\"--tsize:10ch\">\n<dt><p>e\n</p>\n</dt>\n<dd><p>f\n"
     "</p>\n</dd>\n</dl>\n",
     ""},
    {"a term of a heading row is measured with its class",
     ":dl tsize=3 break=fit.\n:dthd.Long term\n:ddhd.Meaning\n:edl.",
     "<dl style=\"--tsize:3ch\">\n<dt class=\"apart head\"><p>Long term\n</p>\n</dt>\n<dd "
     "class=\"head\"><p>Meaning\n</p>\n</dd>\n</dl>\n",
     ""},
    {"a term width or break the compiler does not know",
     ":dl tsize=wide break=some.\n:dt.a\n:dd.b\n:edl.",
     "<dl style=\"--tsize:10ch\">\n<dt><p>a\n</p>\n</dt>\n<dd><p>b\n</p>\n</dd>\n</dl>\n",
     "3: tsize=wide of \":dl.\" is no width in characters; 10 is taken\n"
     "3: break=some of \":dl.\" is none of none, fit and all\n"},
    // (A line that held only a tag left out stays a line, as every line of such a block.)
    {"a paragraph or list inside an example is left out, phrases are kept",
     ":xmp.\nline\n:p.more\n:ul.\n:li.item\n:hp2.b:ehp2.\n:exmp.",
     "<pre class=\"xmp\">line\nmore\n\nitem\n<span class=\"hp2\">b</span></pre>\n",
     "5: \":p.\" is not allowed in \":xmp.\" of line 3: the compiler leaves it out\n"
     "6: \":ul.\" is not allowed in \":xmp.\" of line 3: the compiler leaves it out\n"
     "7: \":li.\" is not allowed in \":xmp.\" of line 3: the compiler leaves it out\n"},
    {"a text graphic inside a text graphic is left out, its end ends the outer one",
     ":cgraphic.\nA\n:cgraphic.\nB\n:ecgraphic.\nC",
     "<pre class=\"cgraphic\">A\n\nB</pre>\n<p>C\n</p>\n",
     "5: \":cgraphic.\" is not allowed in \":cgraphic.\" of line 3: the compiler leaves it out\n"},

    {"running text read into a tag that lost its full stop is left out, with a warning",
     ":hp2\nThis is bold.\n:ehp2.\nAfter", "<p>After\n</p>\n",
     "4: \"this\" is no attribute of \":hp2.\" of line 3: the compiler leaves it out (a full "
     "stop missing?)\n"},
    {"a tag that takes no attributes at all", ":p\nsome words.\nAfter", "<p>After\n</p>\n",
     "4: \"some\" is no attribute of \":p.\" of line 3: the compiler leaves it out (a full stop "
     "missing?)\n"},
    {"the words a tag takes without a value",
     ":ol verycompact.\n:li.x\n:eol.\n:link reftype=hd res=2 viewport dependent.y:elink.",
     "<ol>\n<li><p>x\n</p>\n</li>\n</ol>\n<p><a class=\"link\" href=\"2.html\">y</a>\n</p>\n", ""},
};

class RealBookTest : public ::testing::TestWithParam<Case> {};

TEST_P(RealBookTest, ShowsWhatTheCompiledBookShows) {
  const Case& c = GetParam();
  PreviewBook book = Read(c.PanelText);
  ASSERT_EQ(book.Panels.size(), 2u) << c.Name;
  EXPECT_EQ(book.Panels[0].Body, c.Body) << c.Name;
  EXPECT_EQ(Warnings(book), c.Warnings) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Preview, RealBookTest, ::testing::ValuesIn(kCases));

// Behind the :efn. of a footnote in a panel the compiler takes nothing but more footnotes up to
// the next heading: no text, no tags, no index entry.
TEST(PreviewRealBooks, WhatFollowsAFootnoteUpToTheNextHeadingIsNotShown) {
  PreviewBook book = Read(
      "Text\n:fn id=fn1.\none\n:efn.\n\n.* note\nlost\n:i1.lost too\n:fn id=fn2.\ntwo\n:efn.\n"
      ":p.also lost\n:link reftype=hd res=2.lost link:elink.");
  EXPECT_EQ(book.Panels[0].Body, "<p>Text\n</p>\n");
  EXPECT_EQ(book.Panels[1].Body, "<p>kept\n</p>\n");
  EXPECT_TRUE(book.Index.empty());
  ASSERT_EQ(book.Footnotes.size(), 2u);
  EXPECT_EQ(book.Footnotes[1].Id, "fn2");
  EXPECT_EQ(Warnings(book),
            "9: text and tags behind the \":efn.\" of line 6 up to the next heading are not in "
            "the compiled book\n");
}

// A link whose database= names this same book opens the panel here; another book stays
// external.
TEST(PreviewRealBooks, ALinkIntoThisSameBookIsFollowed) {
  PreviewOptions options;
  options.BookFile = "guide.INF";
  struct LinkCase {
    const char* Database;
    bool Local;
  };
  const LinkCase cases[] = {
      {"guide.inf", true}, {"GUIDE.HLP", true},  {"C:\\books\\Guide.inf", true},
      {"guide", true},     {"other.inf", false}, {"guide.inf.bak", false}};
  for (const LinkCase& c : cases) {
    PreviewBook book = Read(
        std::string(":link reftype=hd res=2 database='") + c.Database + "'.there:elink.", options);
    bool local = book.Panels[0].Body.find("<a class=\"link\" href=\"2.html\">there</a>") !=
                 std::string::npos;
    EXPECT_EQ(local, c.Local) << c.Database << ":\n" << book.Panels[0].Body;
    EXPECT_EQ(Warnings(book), "") << c.Database;
  }
  // Not told the book's name, every database= is another book.
  PreviewBook unnamed = Read(":link reftype=hd res=2 database='guide.inf'.there:elink.");
  EXPECT_NE(unnamed.Panels[0].Body.find("class=\"external\""), std::string::npos);
}

// Attribute values shown in the pages (a note's label, another book's name, a program) are
// read in the book's code page.
TEST(PreviewRealBooks, AttributeValuesAreReadInTheBooksCodePage) {
  PreviewOptions options;
  options.CodePage = 932;
  PreviewBook book = Read(
      ":nt text='\x93\xFA\x96\x7B'.x\n:ent.\n:link reftype=launch object='\x83\x65.exe'.run:elink.",
      options);
  EXPECT_NE(book.Panels[0].Body.find("<p class=\"note-label\">\u65E5\u672C</p>"), std::string::npos)
      << book.Panels[0].Body;
  EXPECT_NE(book.Panels[0].Body.find("starts \u30C6.exe"), std::string::npos)
      << book.Panels[0].Body;
  EXPECT_EQ(Warnings(book), "");
}

}  // namespace
