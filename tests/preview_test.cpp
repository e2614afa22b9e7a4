// Tests of the preview: IPF in, HTML out. The panel text of each case stands in a small book
// of two panels; the HTML fragment must appear in the first panel's page text, and the
// warnings (line and text) must be exactly those listed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>

#include "preview/preview_book.h"
#include "preview/site_files.h"
#include "preview/site_pages.h"
#include "tests/preview_support.h"
#include "tests/test_support.h"

namespace {

using testing_support::CaseName;
using testing_support::Crlf;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::Warnings;
using testing_support::WriteBytes;

// Artwork that the tests pretend lies beside the book.
std::string TestArtwork(const std::string& name) {
  // The empty string is the answer for a file that is not there, and it is what gives the cases
  // their placeholder and their "not found" warning. The comparison is exact, so the name
  // "logo.bmp." with a full stop swallowed by an unclosed quote counts as missing too.
  return name == "logo.bmp" ? "artwork/logo.bmp" : "";
}

// The panel text stands on line 3 and after.
std::string Book(const std::string& panelText) {
  return Crlf(":userdoc.\n:h1 res=1.First\n" + panelText +
              "\n:h1 res=2 global id=h2.Second\nText\n:euserdoc.\n");
}

// ---------------------------------------------------------------------------------------------
// What Quorlix writes, and the common IPF tags beyond that

struct RenderCase {
  // Goes through CaseName into the name of the test. GoogleTest wants those names unique within a
  // suite, so two cases must not differ only in characters that CaseName drops or replaces.
  const char* Name;
  // Bytes above 7F are written as hex escapes in code page 850, while the expected HTML is UTF-8.
  // A hex escape takes every hex digit that follows it, so a literal must be split before a letter
  // from a to f: "\xE1" "e" is two characters, "\xE1e" would be one escape.
  const char* PanelText;  // LF line ends; the book is written with CR LF
  // Looked for anywhere in the text, so it does not say what stands before or after it. A case
  // that must pin the start of a paragraph has to include the opening tag.
  const char* Html;       // a fragment of the first panel's text
};

const RenderCase kRenderCases[] = {
    {"symbols are decoded", "Version 1&per.2 a&colon.b c&amp.d e&dot.f &odq.q&cdq. &lbrk.x&rbrk.",
     "Version 1.2 a:b c&amp;d e\u00B7f \u201Cq\u201D [x]"},
    {"accented letters as symbols", "&Ae.rger &ue.ber &Beta. &ea.t&ea.",
     "\u00C4rger \u00FCber \u00DF \u00E9t\u00E9"},
    {"code page 850 letters become UTF-8",
     "Gr\x81\xE1"
     "e \x8E\x99\x9A \xB7",
     "Gr\u00FC\u00DFe \u00C4\u00D6\u00DC \u00C0"},
    {"line ends flow, .br breaks, :p. starts a paragraph after an empty line",
     "one\ntwo\n.br\nthree\n:p.\nfour", "<p>one\ntwo\n<br>\nthree\n</p>\n<p class=\"gap\">four"},
    {"a .br with nothing before it on the line adds no empty line",
     ".br\n\n.br\nText\n.br\n.br\nEnd", "<p>Text\n<br>\nEnd"},
    {"runs of blanks and blanks that begin a line are kept", "a  b\n.br\n  Two",
     "<p>a&nbsp; b\n<br>\n&nbsp;&nbsp;Two"},
    {"a line block keeps its lines; the line end after :lines. adds none",
     "Flow:lines.\nLine one\n\nLine two:elines.\nAfter",
     "<p>Flow</p>\n<div class=\"lines\">Line one\n\nLine two</div>\n<p>After"},
    {"a centred block", ":lines align=center.\nmid:elines.",
     "<div class=\"lines\" style=\"text-align:center\">mid</div>"},
    {"the line end before :elines. ends the last line only", ":lines.\nA\nB\n:elines.",
     "<div class=\"lines\">A\nB</div>"},
    {"a left margin in characters", "Top\n:lm margin=4.\n.br\nFour\n:lm margin=1.\n.br\nBack",
     "<p>Top\n</p>\n<p style=\"margin-left:3ch;\">Four\n</p>\n<p>Back"},
    {"compact lists nest and close with their own end tags",
     ":ul compact.\n:li.\none\n:ol compact.\n:li.\ntwo\n:eol.\n:eul.",
     "<ul class=\"compact\">\n<li><p>one\n</p>\n<ol class=\"compact\">\n<li><p>two\n</p>\n</li>\n"
     "</ol>\n</li>\n</ul>"},
    {"a list without compact", ":ul.\n:li.\nx\n:eul.", "<ul>\n<li><p>x\n</p>\n</li>\n</ul>"},
    {"a link to a panel by res", "Read the :link reftype=hd res=2.notes:elink.&per.",
     "Read the <a class=\"link\" href=\"2.html\">notes</a>."},
    {"a link to a panel by its global id", "go :link reftype=hd refid=h2.there:elink.",
     "go <a class=\"link\" href=\"2.html\">there</a>"},
    {"a link that opens a window names the window",
     ":link reftype=hd res=2 vpx=right vpy=bottom vpcx=60% vpcy=70%.Deep :elink.",
     "<a class=\"link\" href=\"2.html\" title=\"opens in a window at right bottom, 60% wide, 70% "
     "high\">Deep </a>"},
    {"a link into another book is labelled and not followed",
     "the :link reftype=hd refid=h12 database='other.inf'.manual:elink.",
     "<a class=\"external\" title=\"panel h12 of the book other.inf\">manual<span "
     "class=\"book-label\">other.inf</span></a>"},
    {"a program link is shown, not followed",
     ":link reftype=launch object='view.exe' data='/r notes.txt'.viewer:elink.",
     "<a class=\"launch\" title=\"starts view.exe /r notes.txt\">viewer<span "
     "class=\"launch-label\">view.exe</span></a>"},
    {"a footnote leaves a link in the text and goes to the footnotes",
     "Text\n:link refid=fn1 reftype=fn.*:elink.\nmore\n:fn id=fn1.:p.\nfirst\n:efn.",
     "<p>Text\n<a class=\"fnlink\" href=\"#fn1\">*</a>\nmore"},
    {"highlighted phrases",
     ":hp1.i:ehp1. :hp2.b:ehp2. :hp3.bi:ehp3. :hp4.blue:ehp4. :hp9.pink:ehp9.",
     "<span class=\"hp1\">i</span> <span class=\"hp2\">b</span> <span class=\"hp3\">bi</span> "
     "<span class=\"hp4\">blue</span> <span class=\"hp9\">pink</span>"},
    {"a phrase over a list item is closed and opened again around the list",
     ":hp2.bold\n:ul compact.\n:li.\nitem:ehp2. plain\n:eul.",
     "<p><span class=\"hp2\">bold\n</span></p>\n<ul class=\"compact\">\n<li><p><span "
     "class=\"hp2\">item</span> plain"},
    {"a font switch lasts until the next one",
     "Go\n:font facename=Helv size=8x5.:color fc=default bc=default.\nsmall\n:font "
     "facename=default size=0x0.:color fc=default bc=default.\nend",
     "<span class=\"font\" style=\"font-family:Helvetica, Arial, "
     "sans-serif;font-size:8pt;\">small\n"
     "</span>end"},
    {"colours", ":color fc=red bc=yellow.warm:color fc=default bc=default. plain",
     "<span style=\"color:#ff0000;background-color:#ffff00;\">warm</span> plain"},
    {"text graphics: code page 437 box bytes in a fixed-pitch block",
     "Box:cgraphic.:font facename=Courier size=12x1.\n\xD5\xCD\xD1\xCD\xB8\n\xB3 \xB3 \xB3\n"
     "\xC0\xC4\xC1\xC4\xD9\n:ecgraphic.\n:font facename=default size=0x0.\nAfter",
     "<p>Box</p>\n<pre class=\"cgraphic\">\u2552\u2550\u2564\u2550\u2555\n\u2502 \u2502 \u2502\n"
     "\u2514\u2500\u2534\u2500\u2518</pre>\n<p>After"},
    {"letters in text graphics stay code page 850", ":cgraphic.\n\x81\x8E &per.\n:ecgraphic.",
     "<pre class=\"cgraphic\">\u00FC\u00C4 .</pre>"},
    {"a font with code page 437 shows its bytes in that code page",
     ":font facename=Courier size=10x6 codepage=437.\xB7\xD5", "\u2556\u2552"},
    {"inline artwork beside the book", "See\n:artwork runin name='logo.bmp'.\nhere",
     "See\n<img class=\"artwork\" src=\"artwork/logo.bmp\" alt=\"logo.bmp\">\nhere"},
    {"centred artwork stands on its own line", ":artwork align=center name='logo.bmp'.",
     "<span class=\"artwork-block\" style=\"text-align:center\"><img class=\"artwork\" "
     "src=\"artwork/logo.bmp\" alt=\"logo.bmp\"></span>"},
    {"an artwork with a link",
     ":artwork runin name='logo.bmp'.\n:artlink.\n:link reftype=hd "
     "res=2.:eartlink.\nnext",
     "<a class=\"link\" href=\"2.html\"><img class=\"artwork\" src=\"artwork/logo.bmp\" "
     "alt=\"logo.bmp\"></a>"},
    {"tags are read in any case, as verbatim lines write them", "one\n:P.\ntwo",
     "<p>one\n</p>\n<p class=\"gap\">two"},
    {"a heading reference shows the title", "See :hdref res=2..",
     "See <a class=\"link\" href=\"2.html\">Second</a>."},
    {"a centred control word line", ".ce In the middle\nText",
     "<p class=\"ce\">In the middle</p>\n<p>Text"},
    {"a comment line shows nothing", ".* remark\nText", "<p>Text"},
    {"a definition list", ":dl compact.\n:dt.term\n:dd.meaning\n:edl.",
     "<dl class=\"compact\" "
     "style=\"--tsize:10ch\">\n<dt><p>term\n</p>\n</dt>\n<dd><p>meaning\n</p>\n"
     "</dd>\n</dl>"},
    {"a table", ":table cols='5 5'.\n:row.\n:c.a\n:c.b\n:etable.",
     "<table class=\"ipf-table\">\n<tr><td><p>a\n</p>\n</td><td><p>b\n</p>\n</td></tr></table>"},
    {"a note", ":note.Mind the gap.", "<p><span class=\"note-label\">Note:</span> Mind the gap."},
    {"an example keeps its lines in a fixed-pitch font", ":xmp.\n  x = 1\n:exmp.",
     "<pre class=\"xmp\">  x = 1</pre>"},
    {"index entries and the control area show nothing",
     ":i1 id=i1.apple\n:i2 refid=i1.pie\nA "
     "pie\n:ctrldef.\n:ctrl ctrlid=new1 controls='ESC' coverpage.\n:ectrldef.",
     "<p>A pie\n</p>"},
};

// Has no state of its own; it only ties the parameter type to the suite, so that each table row
// runs and fails as a separate test.
class RenderTest : public ::testing::TestWithParam<RenderCase> {};

// Runs one row: the fragment is wrapped by Book, read with the pretended artwork, and then both
// the HTML and the absence of warnings are checked, so a row that renders well but warns still
// fails.
TEST_P(RenderTest, WritesTheHtml) {
  const RenderCase& c = GetParam();
  PreviewBook book = ReadPreviewBook(Book(c.PanelText), TestArtwork);
  // Must stop the test here, since the next check indexes the first panel. The count of two also
  // shows that nothing in the panel text swallowed the second heading, as an unclosed tag or quote
  // could.
  ASSERT_EQ(book.Panels.size(), 2u);
  EXPECT_NE(book.Panels[0].Body.find(c.Html), std::string::npos)
      << c.Name << "\nexpected fragment:\n"
      << c.Html << "\npanel text:\n"
      << book.Panels[0].Body;
  // Compared with the empty text and not searched, so a newly added warning that hits ordinary
  // input shows up here in every row it touches.
  EXPECT_EQ(Warnings(book), "") << c.Name;
}

// The lambda gets GoogleTest's parameter info, whose param member is the row. Without it the tests
// would be named by their number, and inserting a row would rename all those after it.
INSTANTIATE_TEST_SUITE_P(Preview, RenderTest, ::testing::ValuesIn(kRenderCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

// ---------------------------------------------------------------------------------------------
// Bad input: readable output and one warning per problem

struct BadCase {
  const char* Name;
  // Brings its own :userdoc. and headings, so that a case can leave them out or end in the middle
  // of a block. Line numbers in the expected warnings therefore count from the first line of this
  // text, with no offset.
  const char* Ipf;       // the whole file, LF line ends
  // An empty string is found in any text, so a row with "" here checks the warnings alone.
  const char* Html;      // a fragment of the first panel's text (or of the front matter)
  // The complete list in the order reported, each line with its line end; "" demands that there is
  // no warning. Two problems on one line give two entries.
  const char* Warnings;  // "line: text" lines
};

const BadCase kBadCases[] = {
    {"an unknown tag is shown as text", ":userdoc.\n:h1 res=1.A\n:foo bar=1.Text\n:euserdoc.",
     "<p>:foo bar=1.Text", "3: unknown tag \":foo.\" shown as text\n"},
    {"a colon before a word without a full stop is text",
     ":userdoc.\n:h1 res=1.A\nSetup:Basics\n:euserdoc.", "<p>Setup:Basics", ""},
    {"an unknown symbol is shown as written", ":userdoc.\n:h1 res=1.A\nR&xy.D\n:euserdoc.",
     "R&amp;xy.D", "3: unknown symbol \"&xy.\"\n"},
    {"an unknown control word", ":userdoc.\n:h1 res=1.A\n.:abc\nText\n:euserdoc.", "<p>Text",
     "3: unknown control word \".:abc\"\n"},
    {"a list left open is closed at the next heading",
     ":userdoc.\n:h1 res=1.A\n:ul compact.\n:li.\nitem\n:h1 res=2.B\nText\n:euserdoc.",
     "<li><p>item\n</p>\n</li>\n</ul>",
     "6: \":ul.\" of line 3 is not closed at the end of the panel\n"},
    {"a closing tag without its list", ":userdoc.\n:h1 res=1.A\nText\n:eul.\nMore\n:euserdoc.",
     "<p>Text\nMore", "4: \":eul.\" without an open \":ul.\"\n"},
    {"a list closed by the end tag of another kind",
     ":userdoc.\n:h1 res=1.A\n:ul.\n:li.\nx\n:eol.\nAfter\n:euserdoc.", "</ul>\n<p>After",
     "6: \":eol.\" closes the \":ul.\" of line 3\n"},
    {"a block closed around a list still open in it",
     ":userdoc.\n:h1 res=1.A\n:nt.\n:ul.\n:li.\nx\n:ent.\n:euserdoc.", "</ul>\n</div>",
     "7: \":ul.\" of line 4 is not closed before \":ent.\"\n"},
    {"a list in a line block is left out, its text stays",
     ":userdoc.\n:h1 res=1.A\n:lines.\n:ul.\n:li.x\n:elines.\n:euserdoc.",
     "<div class=\"lines\">\nx</div>",
     "4: \":ul.\" is not allowed in \":lines.\" of line 3: the compiler leaves it out\n"
     "5: \":li.\" is not allowed in \":lines.\" of line 3: the compiler leaves it out\n"},
    {"a phrase left open at the next heading",
     ":userdoc.\n:h1 res=1.A\n:hp2.bold\n:h1 res=2.B\nText\n:ehp2.\n:euserdoc.",
     "<span class=\"hp2\">bold\n</span></p>",
     "4: \":hp2.\" of line 3 is not closed at the end of the panel\n"
     "6: \":ehp2.\" without \":hp2.\"\n"},
    {"an end of phrase of another number",
     ":userdoc.\n:h1 res=1.A\n:hp2.x:ehp3.y:ehp2.\n:euserdoc.", "<span class=\"hp2\">xy</span>",
     "3: \":ehp3.\" without \":hp3.\"\n"},
    {"a link end without a link and a link inside a link",
     ":userdoc.\n:h1 res=1.A\nx:elink.\n:link reftype=hd res=1.a :link reftype=hd res=1.b:elink.\n"
     ":euserdoc.",
     "<a class=\"link\" href=\"1.html\">a </a><a class=\"link\" href=\"1.html\">b</a>",
     "3: \":elink.\" without \":link.\"\n4: link inside the link of line 4\n"},
    {"a link to a panel the book does not have",
     ":userdoc.\n:h1 res=1.A\n:link reftype=hd res=9.gone:elink.\n:euserdoc.",
     "<a class=\"link broken\" title=\"the target panel is not in the book\">gone</a>",
     "3: link to panel res=9, which the book does not have\n"},
    {"a link to a footnote the book does not have",
     ":userdoc.\n:h1 res=1.A\n:link reftype=fn refid=fn7.*:elink.\n:euserdoc.",
     "<a class=\"fnlink\" href=\"#fn7\">*</a>",
     "3: link to footnote \"fn7\", which the book does not have\n"},
    {"a tag without its full stop takes the next line into its attributes",
     ":userdoc.\n:h1 res=1.A\n:hp2\nbold:ehp2.\n:euserdoc.", "",
     "4: \"bold:ehp2\" is read as an attribute of the tag :hp2 of line 3, which has no full stop "
     "before it\n5: \":hp2.\" of line 3 is not closed at the end of the panel\n"},
    {"a quoted value never closed",
     ":userdoc.\n:h1 res=1.A\n:artwork runin name='logo.bmp.\nText\n:euserdoc.",
     "artwork logo.bmp.</span>\nText",
     "3: quoted value of \"name\" in :artwork. not closed before the end of the file\n"
     "3: artwork file \"logo.bmp.\" not found beside the book\n"},
    {"a missing artwork file gets a placeholder, reported once",
     ":userdoc.\n:h1 res=1.A\n:artwork name='gone.bmp'.\n:artwork runin name='gone.bmp'.\n"
     ":euserdoc.",
     "<span class=\"artwork-missing\">artwork gone.bmp</span>",
     "3: artwork file \"gone.bmp\" not found beside the book\n"},
    {"a footnote not ended in its panel",
     ":userdoc.\n:h1 res=1.A\nx\n:link refid=fn1 reftype=fn.*:elink.\n:fn id=fn1.\nnote\n"
     ":h1 res=2.B\nText\n:euserdoc.",
     "<a class=\"fnlink\" href=\"#fn1\">*</a>",
     "7: footnote \"fn1\" of line 5 is not ended by \":efn.\"\n"},
    {"a footnote begun inside a footnote ends the first one",
     ":userdoc.\n:h1 res=1.A\nbefore\n:fn id=fn1.\none\n:fn id=fn2.\ntwo\n:efn.\n:euserdoc.",
     "<p>before", "6: footnote \"fn2\" begins inside footnote \"fn1\", which is ended here\n"},
    {"what follows a footnote up to the next heading is not in the book",
     ":userdoc.\n:h1 res=1.A\nText\n:fn id=fn1.\none\n:efn.\n\n.* note\nlost\n:i1.lost too\n"
     ":fn id=fn2.\ntwo\n:efn.\n:p.also lost\n:h1 res=2.B\nkept\n:euserdoc.",
     "<p>Text\n</p>\n",
     "9: text and tags behind the \":efn.\" of line 6 up to the next heading are not in the "
     "compiled book\n"},
    {"an end of footnote without a footnote", ":userdoc.\n:h1 res=1.A\nx\n:efn.\ny\n:euserdoc.",
     "<p>x\ny", "4: \":efn.\" without \":fn.\"\n"},
    {"a list item outside a list", ":userdoc.\n:h1 res=1.A\nx\n:li.\ny\n:euserdoc.",
     "<p>x\n</p>\n<p class=\"gap\">y", "4: \":li.\" outside a list\n"},
    {"text in a list before its first item",
     ":userdoc.\n:h1 res=1.A\n:ul.\nstray\nmore\n:li.\nitem\n:eul.\n:euserdoc.",
     "<ul>\n<li><p>stray\nmore\n</p>\n</li>\n<li><p>item",
     "4: text in \":ul.\" before its first \":li.\"\n"},
    {"text before the first heading is shown before the contents",
     ":userdoc.\nLoose text\n:h1 res=1.A\nText\n:euserdoc.", "<p>Text",
     "2: text before the first heading belongs to no panel\n"},
    {"a file without its frame", ":h1 res=1.A\nText", "<p>Text",
     "1: the file does not begin with \":userdoc.\"\n2: the file does not end with "
     "\":euserdoc.\"\n"},
    {"two panels with one res number",
     ":userdoc.\n:h1 res=1.A\nText\n:h1 res=1.B\nMore\n:euserdoc.", "<p>Text",
     "4: a second panel with res=1, shown as 1-2.html\n"},
    {"a heading whose line ends at its full stop takes the next line as its title",
     ":userdoc.\n:h1 res=1.\nText\n:euserdoc.", "", ""},
    {"a line block left open at the end of the file", ":userdoc.\n:h1 res=1.A\n:lines.\nA\nB\n",
     "<div class=\"lines\">A\nB</div>",
     "5: \":lines.\" of line 3 is not closed at the end of the panel\n5: the file does not end "
     "with \":euserdoc.\"\n"},
    {"an index entry outside a panel", ":userdoc.\n:i1.loose\n:h1 res=1.A\nText\n:euserdoc.",
     "<p>Text", "2: \":i1.\" outside a panel\n"},
    {"a second-level entry without its first-level entry",
     ":userdoc.\n:h1 res=1.A\n:i2 refid=i9.pie\nText\n:euserdoc.", "<p>Text",
     "3: \":i2.\" refers to \"i9\", which no \":i1.\" has\n"},
};

class BadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, ShowsWhatItCanAndWarnsOncePerProblem) {
  const BadCase& c = GetParam();
  PreviewBook book = ReadPreviewBook(Crlf(c.Ipf), TestArtwork);
  // The cases have different numbers of panels, so only the one that is indexed below is asked
  // for. Each row must therefore contain at least one heading.
  ASSERT_FALSE(book.Panels.empty()) << c.Name;
  EXPECT_NE(book.Panels[0].Body.find(c.Html), std::string::npos)
      << c.Name << "\nexpected fragment:\n"
      << c.Html << "\npanel text:\n"
      << book.Panels[0].Body;
  // Compares the whole text, so an extra, a missing or a reordered warning fails the case.
  // Rewording a warning means changing the rows that quote it.
  EXPECT_EQ(Warnings(book), c.Warnings) << c.Name;
}

// CaseName must give distinct names within this table only; the same name in the render table does
// no harm, since the suite is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Preview, BadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

// ---------------------------------------------------------------------------------------------
// The pages around the panels

TEST(PreviewPages, TheContentsAreATreeOfTheHeadingLevels) {
  // The book has one panel for each reason to be treated differently: toc=12 lists levels 1 and 2,
  // which leaves out the :h3 panel, and res=4 is hidden although its level is listed.
  PreviewBook book = ReadPreviewBook(
      Crlf(":userdoc.\n:docprof toc=12.\n:title.Guide:Basics &amp. more\n:h1 res=1.One\nx\n"
           ":h2 res=2.One a\nx\n:h3 res=3.Deep\nx\n:h2 res=4 hide.Hidden\nx\n:h1 res=5.Two\nx\n"
           ":euserdoc.\n"),
      TestArtwork);
  std::string html = ContentsPageHtml(book, "guide.IPF");
  // The title passes through two notations: the IPF symbol &amp. is decoded to a plain ampersand,
  // which is then escaped again for HTML. The colon in "Guide:Basics" begins no tag and stays
  // text.
  EXPECT_NE(html.find("<title>Guide:Basics &amp; more</title>"), std::string::npos);
  // Level 3 is not listed by :docprof, the hidden panel not at all.
  EXPECT_NE(html.find("\n<ul>\n<li><a href=\"1.html\">One</a>\n<ul>\n<li><a href=\"2.html\">One "
                      "a</a></li>\n</ul>\n</li>\n<li><a href=\"5.html\">Two</a></li>\n</ul>\n"),
            std::string::npos)
      << html;
  // The second argument is the position in Panels, counted from 0, and not the res number: 2 is
  // the third heading, which here has res=3. Though missing from the contents, the panel has a
  // page, and its path is made of the headings above it.
  std::string deep = PanelPageHtml(book, 2, "guide.IPF");
  EXPECT_NE(deep.find("<a href=\"1.html\">One</a> &#8250; <a href=\"2.html\">One a</a> &#8250; "
                      "<span class=\"here\">Deep</span>"),
            std::string::npos)
      << deep;
  // The neighbours follow the order of the headings in the book and not the contents list. That is
  // why the next page is 4.html, the hidden panel.
  EXPECT_NE(deep.find("<a rel=\"prev\" href=\"2.html\">"), std::string::npos);
  EXPECT_NE(deep.find("<a rel=\"next\" href=\"4.html\">"), std::string::npos);
}

TEST(PreviewPages, TheIndexIsSortedWithItsSecondLevelEntries) {
  PreviewBook book = ReadPreviewBook(
      Crlf(":userdoc.\n:h1 res=1.Fruit\n:i1 id=i3.plum\n:i2 refid=i3.jam\n:i1.Apple\n"
           ":i1.\x84pfel\nx\n:h1 res=2.Cakes\n:i2 refid=i3.cake\n:i1.apple\nx\n:euserdoc.\n"),
      TestArtwork);
  std::string html = BookIndexPageHtml(book, "guide.IPF");
  // The search text starts with the closing bracket of the link tag, so that it meets the visible
  // term only. The search is sensitive to case, which keeps "Apple" and "apple" apart.
  size_t apple = html.find(">Apple</a>");
  size_t apple2 = html.find(">apple</a>");
  // Its sort key is "apfel", and since f comes before p it stands before "apple". Sorted by its
  // UTF-8 bytes it would come after every plain letter, even behind "plum".
  size_t aepfel = html.find(">\u00E4pfel</a>");
  // One fragment for the whole entry, which shows three things at once: the sub-entries lie inside
  // their parent, they are sorted ("cake" before "jam", though "jam" is written first), and each
  // links to the panel where it was written, not to that of its parent.
  size_t plum = html.find(
      "<li><a href=\"1.html\">plum</a>\n<ul>\n<li><a href=\"2.html\">cake</a>"
      "</li>\n<li><a href=\"1.html\">jam</a></li>\n</ul>\n</li>");
  // These checks must come before the comparisons. A term that is not found has the position npos,
  // the largest size_t, so a missing "plum" would pass as standing last.
  ASSERT_NE(apple, std::string::npos) << html;
  ASSERT_NE(apple2, std::string::npos) << html;
  ASSERT_NE(aepfel, std::string::npos) << html;
  ASSERT_NE(plum, std::string::npos) << html;
  // Accents and case do not change the order; equal keys go by the text.
  EXPECT_LT(aepfel, apple);
  // Both terms have the key "apple", so the text itself decides: the capital A is 0x41 and the
  // small a is 0x61, which puts "Apple" first.
  EXPECT_LT(apple, apple2);
  EXPECT_LT(apple2, plum);
  // Only the presence of the letter headings is checked; where the entries lie below them follows
  // from the order tested above.
  EXPECT_NE(html.find("<h2>A</h2>"), std::string::npos);
  EXPECT_NE(html.find("<h2>P</h2>"), std::string::npos);
}

TEST(PreviewPages, AnIndexTermOfSeveralPanelsListsThemAll) {
  // The two entries have the same text, but only the first has an id. They are to become one term,
  // so entries are joined by what they say and not by their id.
  PreviewBook book = ReadPreviewBook(
      Crlf(":userdoc.\n:h1 res=1.One\n:i1 id=i1.notes\nx\n:h1 res=2.Two\n:i1.notes\nx\n"
           ":euserdoc.\n"),
      TestArtwork);
  // The term itself links to the first panel that has it. The list in brackets then names all its
  // panels by title, the first one included.
  EXPECT_NE(BookIndexPageHtml(book, "b").find(
                "<a href=\"1.html\">notes</a> <span class=\"also\">(<a href=\"1.html\">One</a>, "
                "<a href=\"2.html\">Two</a>)</span>"),
            std::string::npos);
}

TEST(PreviewPages, AWindowLayoutShowsTheDependentWindowsBesideThePanel) {
  // The first window of a three-window layout, as Quorlix writes it.
  PreviewBook book = ReadPreviewBook(
      Crlf(":userdoc.\n:h1 res=1 group=4 x=left y=top width=100% height=30%.Alpha\n"
           ":link reftype=hd res=2 vpx=left vpy=bottom vpcx=40% vpcy=70% auto dependent.\nText\n"
           ":h2 res=2 group=5 x=left y=bottom width=40% height=70%.Sub\n"
           ":link reftype=hd res=3 vpx=right vpy=bottom vpcx=60% vpcy=70% auto dependent.\nText\n"
           ":h3 res=3 group=6.Deep\nDeep text\n:euserdoc.\n"),
      TestArtwork);
  // Panel 1 has a single automatic link of its own, to panel 2. The third window of the page comes
  // from the automatic link inside panel 2, so the page must follow such links onward and not just
  // read this list.
  ASSERT_EQ(book.Panels[0].AutoLinks.size(), 1u);
  std::string html = PanelPageHtml(book, 0, "b");
  // The opened panel takes its size and place from its own heading. Only this window has the id
  // "panel". A position word becomes an offset of 0 on that side: x=left and y=top give left:0 and
  // top:0.
  EXPECT_NE(html.find("<section class=\"window\" id=\"panel\" "
                      "style=\"width:100%;height:30%;left:0;top:0;\">"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<section class=\"window\" style=\"width:40%;height:70%;left:0;bottom:0;\">"),
            std::string::npos);
  // The heading of panel 3 has a group but no position or size, so these numbers can only come
  // from the link in panel 2: vpx=right and vpcx=60% become right:0 and a width of 60%.
  EXPECT_NE(html.find("<section class=\"window\" style=\"width:60%;height:70%;right:0;bottom:0;\">"
                      "\n<h1 class=\"panel-title\"><a href=\"3.html\">Deep</a></h1>"),
            std::string::npos);
  // The note in words repeats the four values of the heading, along with its window group, which
  // has no effect that could be seen in the style.
  EXPECT_NE(html.find("in a window at left top, 100% wide and 30% high (window group 4)"),
            std::string::npos);
  // A panel without a layout is a plain page.
  EXPECT_NE(PanelPageHtml(book, 2, "b").find("<article class=\"panel\" id=\"panel\">"),
            std::string::npos);
}

TEST(PreviewPages, FootnotesArePopUpsOfThePagesThatShowThem) {
  // The body is kept where the footnote begins, so "more" behind :efn. is lost from the panel.
  // This test looks only at where the note itself goes and leaves the warning to other tests.
  PreviewBook book = ReadPreviewBook(
      Book("Text\n:link refid=fn1 reftype=fn.*:elink.\n:fn id=fn1.:p.\nfirst\n:efn.\nmore"),
      TestArtwork);
  std::string first = PanelPageHtml(book, 0, "b");
  // The id must equal the fragment in the link "#fn1". The link stays on its page, so the note has
  // to be written into the same page as the link.
  EXPECT_NE(first.find("<aside class=\"footnote\" id=\"fn1\">\n<a class=\"close\" href=\"#\" "
                       "title=\"close\">&#215;</a>\n<p>first\n</p>\n</aside>"),
            std::string::npos)
      << first;
  // The body is searched for the small-lettered "first"; the panel title "First" would not match
  // in any case, as the search is sensitive to case.
  EXPECT_EQ(book.Panels[0].Body.find("first"), std::string::npos);
  // The second panel has no link to the footnote, so its page must not carry the note.
  EXPECT_EQ(PanelPageHtml(book, 1, "b").find("class=\"footnote\""), std::string::npos);
}

// Quorlix writes the body of a footnote after everything else of its panel: right before the
// next heading tag, or between the closing ".br" and ":euserdoc.". A hand-written book that
// keeps the body where the footnote stands loses what follows it up to the next heading: the
// compiler takes nothing there but further footnotes, and the preview shows it so, with a
// warning.
struct FootnoteLayoutCase {
  // Printed in each failure message, because all rows run inside one test and GoogleTest cannot
  // tell them apart.
  const char* Name;
  const char* BodyInPlace;     // the whole file, LF line ends
  const char* BodyAtPanelEnd;  // the same book with the bodies at the end of their panels
  // Only a part is compared, since a book may give more than one such warning: in the first row
  // the panels each lose text behind a footnote.
  const char* InPlaceWarning;  // a part of the warnings of the book with the bodies in place
  // False only for the row whose footnote begins inside a line block. There :fn. itself is left
  // out as not allowed, so no footnote begins and the text behind it stays.
  bool InPlaceDropsTextAfter;  // whether the text behind a body in place is lost
  struct Shown {
    // Position in Panels, counted from 0 and used for both books, which is why both must have the
    // same number of panels.
    size_t Panel;
    const char* Id;
    // Must be a word that occurs nowhere else in its panel, or the check that the panel text is
    // free of it fails.
    const char* NoteText;   // in the pop-up, never in the panel text
    // Looked for in the panel of both books: required with the body at the panel end, and with the
    // body in place present or missing as InPlaceDropsTextAfter says. It must not occur before the
    // link, or a loss would go unnoticed.
    const char* TextAfter;  // the panel text behind the link
  };
  std::vector<Shown> Footnotes;
};

const FootnoteLayoutCase kFootnoteLayoutCases[] = {
    {"two footnotes before the navigation links, one at the end of the book",
     ":userdoc.\n:h1 res=1.Top\nText\n:link refid=fn1 reftype=fn.*:elink.\n:fn id=fn1.:p.\nfirst\n"
     ":efn.\nmore\n.br\nand\n:link refid=fn2 reftype=fn.*:elink.\n:fn id=fn2.:p.\nsecond\n:efn.\n"
     "done\n:p.\nNext&colon.\n.br\n:link reftype=hd res=2.Last :elink.\n.br\n\n:h1 res=2.Last\n"
     "End\n:link refid=fn3 reftype=fn.*:elink.\n:fn id=fn3.:p.\nthird\n:efn.\ntail\n.br\n"
     ":euserdoc.\n",
     ":userdoc.\n:h1 res=1.Top\nText\n:link refid=fn1 reftype=fn.*:elink.\nmore\n.br\nand\n"
     ":link refid=fn2 reftype=fn.*:elink.\ndone\n:p.\nNext&colon.\n.br\n:link reftype=hd "
     "res=2.Last :elink.\n.br\n\n:fn id=fn1.:p.\nfirst\n:efn.\n:fn id=fn2.:p.\nsecond\n:efn.\n"
     ":h1 res=2.Last\nEnd\n:link refid=fn3 reftype=fn.*:elink.\ntail\n.br\n:fn id=fn3.:p.\n"
     "third\n:efn.\n:euserdoc.\n",
     "8: text and tags behind the \":efn.\" of line 7 up to the next heading",
     true,
     {{0, "fn1", "first", "more"}, {0, "fn2", "second", "done"}, {1, "fn3", "third", "tail"}}},
    {"the artwork link form",
     ":userdoc.\n:h1 res=1.Notes\nAgain\n:artwork runin name='logo.bmp'.\n:artlink.\n"
     ":link refid=fn1 reftype=fn.:eartlink.\n:fn id=fn1.:p.\nsecond\n:efn.\ndone\n.br\n"
     ":euserdoc.\n",
     ":userdoc.\n:h1 res=1.Notes\nAgain\n:artwork runin name='logo.bmp'.\n:artlink.\n"
     ":link refid=fn1 reftype=fn.:eartlink.\ndone\n.br\n:fn id=fn1.:p.\nsecond\n:efn.\n"
     ":euserdoc.\n",
     "10: text and tags behind the \":efn.\" of line 9 up to the next heading",
     true,
     {{0, "fn1", "second", "done"}}},
    {"a body from a line block has no line ends, one line end follows the bodies",
     ":userdoc.\n:h1 res=1.Lines\n:lines.\n\nx:link refid=fn1 reftype=fn.*:elink.:fn id=fn1.:p."
     "in flow:efn.y\nz\n:elines.\n.br\n\n:h1 res=2.Next\nText\n:euserdoc.\n",
     ":userdoc.\n:h1 res=1.Lines\n:lines.\n\nx:link refid=fn1 reftype=fn.*:elink.y\nz\n"
     ":elines.\n.br\n\n:fn id=fn1.:p.in flow:efn.\n:h1 res=2.Next\nText\n:euserdoc.\n",
     "5: \":fn.\" is not allowed in \":lines.\" of line 3: the compiler leaves it out",
     false,
     {{0, "fn1", "in flow", "y\nz"}}},
};

// Reads each book in both layouts. The layout with bodies in place must warn; the one with bodies
// at the panel end must be free of warnings and is the one whose pages are then checked for links
// and notes.
TEST(PreviewPages, FootnotesAtThePanelEndArePopUpsAndTextBehindABodyInPlaceIsDropped) {
  for (const FootnoteLayoutCase& c : kFootnoteLayoutCases) {
    PreviewBook inPlace = ReadPreviewBook(Crlf(c.BodyInPlace), TestArtwork);
    PreviewBook atEnd = ReadPreviewBook(Crlf(c.BodyAtPanelEnd), TestArtwork);
    EXPECT_NE(Warnings(inPlace).find(c.InPlaceWarning), std::string::npos) << c.Name << ":\n"
                                                                           << Warnings(inPlace);
    EXPECT_EQ(Warnings(atEnd), "") << c.Name;
    EXPECT_EQ(atEnd.FrontMatter, "") << c.Name;
    // Guards the indexing below, which uses one panel number for both books.
    ASSERT_EQ(atEnd.Panels.size(), inPlace.Panels.size()) << c.Name;
    // Whether the text is missing is compared with the flag, so the one check covers both
    // directions: text lost where it should stay, and text kept where it should be lost.
    for (const FootnoteLayoutCase::Shown& fn : c.Footnotes)
      EXPECT_EQ(inPlace.Panels[fn.Panel].Body.find(fn.TextAfter) == std::string::npos,
                c.InPlaceDropsTextAfter)
          << c.Name << ", " << fn.Id << ":\n"
          << inPlace.Panels[fn.Panel].Body;
    for (const FootnoteLayoutCase::Shown& fn : c.Footnotes) {
      const std::string& body = atEnd.Panels[fn.Panel].Body;
      std::string page = PanelPageHtml(atEnd, fn.Panel, "b");
      // Made a std::string because the search texts below are joined with +, which does not work
      // on two plain character pointers.
      std::string id = fn.Id;
      EXPECT_NE(body.find("<a class=\"fnlink\" href=\"#" + id + "\">"), std::string::npos)
          << c.Name << ": no link to " << id << " in\n"
          << body;
      // The position is kept so that the next search starts at the note. Stopping when it is
      // missing avoids a second failure that would say nothing new.
      size_t aside = page.find("<aside class=\"footnote\" id=\"" + id + "\">");
      ASSERT_NE(aside, std::string::npos) << c.Name << ": no pop-up " << id << " in\n" << page;
      // Begins at the pop-up, so the same words in the panel text further up the page cannot
      // satisfy the check.
      EXPECT_NE(page.find(fn.NoteText, aside), std::string::npos) << c.Name << ", " << id;
      EXPECT_EQ(body.find(fn.NoteText), std::string::npos) << c.Name << ", " << id << ":\n" << body;
      EXPECT_NE(body.find(fn.TextAfter), std::string::npos) << c.Name << ", " << id << ":\n"
                                                            << body;
    }
  }
}

// A footnote begun inside another: the outer body holds the link to the inner one, and the
// bodies follow in the order the footnotes began.
TEST(PreviewPages, AFootnoteBegunInsideAnotherIsAPopUpOfItsOwn) {
  // The only link to fn2 stands in the body of fn1 and not in the panel text. To show both notes,
  // the page has to take in the links inside footnotes as well.
  PreviewBook book = ReadPreviewBook(
      Crlf(":userdoc.\n:h1 res=1.Notes\nOpen\n:link refid=fn1 reftype=fn.*:elink.\nend\n.br\n"
           ":fn id=fn1.:p.\none\n:link refid=fn2 reftype=fn.*:elink.\nrest\n:efn.\n"
           ":fn id=fn2.:p.\ntwo\n:efn.\n:euserdoc.\n"),
      TestArtwork);
  EXPECT_EQ(Warnings(book), "");
  // The whole text is compared, so neither the words of the two notes nor the link to fn2 may have
  // leaked into the panel.
  EXPECT_EQ(book.Panels[0].Body,
            "<p>Open\n<a class=\"fnlink\" href=\"#fn1\">*</a>\nend\n<br>\n</p>\n");
  // A single fragment runs across both notes, which fixes their order and shows that the second
  // stands beside the first and not inside it.
  EXPECT_NE(PanelPageHtml(book, 0, "b")
                .find("<aside class=\"footnote\" id=\"fn1\">\n<a class=\"close\" href=\"#\" "
                      "title=\"close\">&#215;</a>\n<p>one\n<a class=\"fnlink\" "
                      "href=\"#fn2\">*</a>\nrest\n</p>\n</aside>\n<aside class=\"footnote\" "
                      "id=\"fn2\">\n<a class=\"close\" href=\"#\" title=\"close\">&#215;</a>\n"
                      "<p>two\n</p>\n</aside>\n"),
            std::string::npos)
      << PanelPageHtml(book, 0, "b");
}

TEST(PreviewPages, IndexSortKeyIgnoresCaseAndAccents) {
  EXPECT_EQ(IndexSortKey("\u00C4rger Stra\u00DFe"), "arger strasse");
  EXPECT_EQ(IndexSortKey("Zebra"), "zebra");
}

// ---------------------------------------------------------------------------------------------
// Robustness and the site on disk

// Every IPF file of the golden cases, and every cut of it, gives a preview without a crash,
// with warnings only on lines that the file has.
TEST(PreviewRobustness, GoldenOutputsAndTheirCutsAreShown) {
  // Counts the files really tried. Without it a wrong folder, or a changed layout of the golden
  // cases, would let the loops run over nothing and the test pass.
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QUORLIX_GOLDEN_DIR)) {
    // The extension is compared with its case, and the file must lie directly in a folder named
    // "expected"; other IPF files in the tree are passed over.
    if (entry.path().extension() != ".IPF" || entry.path().parent_path().filename() != "expected")
      continue;
    ++files;
    std::string ipf = ReadBytes(entry.path());
    // One more than the number of line ends, so that text behind the last one has a line too. The
    // bound is that of the whole file and serves for every cut, so for short cuts it is a loose
    // one.
    int lines = 1 + static_cast<int>(std::count(ipf.begin(), ipf.end(), '\n'));
    // Goes from the whole file down in steps of 37 bytes: a file of 100 bytes is read at 100, 63
    // and 26. The test before the subtraction is needed because size_t has no negative values; 26
    // - 37 would wrap to a huge number and the loop would not end.
    for (size_t cut = ipf.size(); cut > 0; cut = cut > 37 ? cut - 37 : 0) {
      // The cut falls anywhere, also inside a tag, a quoted value or between CR and LF. The view
      // copies nothing and points into ipf, which outlives the book read from it.
      PreviewBook book = ReadPreviewBook(std::string_view(ipf).substr(0, cut), TestArtwork);
      for (const PreviewWarning& w : book.Warnings) {
        EXPECT_GE(w.Line, 1) << entry.path() << " cut at " << cut << ": " << w.Text;
        EXPECT_LE(w.Line, lines) << entry.path() << " cut at " << cut << ": " << w.Text;
      }
      // The results are dropped on purpose: it is enough that the pages can be made. The shortest
      // cuts have at most 37 bytes, so a book that ends before its first heading is covered as
      // well.
      ContentsPageHtml(book, "x");
      BookIndexPageHtml(book, "x");
      for (size_t p = 0; p < book.Panels.size(); ++p) PanelPageHtml(book, p, "x");
    }
  }
  // Raise or lower this bound only together with the set of golden files; it needs at least 51 of
  // them.
  EXPECT_GT(files, 50u);
}

TEST(PreviewSite, WritesThePagesAndCopiesTheArtwork) {
  TempDir dir;
  WriteBytes(dir.Path / "book.IPF",
             Crlf(":userdoc.\n:h1 res=7.Start\n:artwork name='LOGO.BMP'.\n:artwork "
                  "name='gone.bmp'.\n:foo.\n:euserdoc.\n"));
  // Not a real bitmap: the file is only copied byte for byte and never has to be decoded.
  WriteBytes(dir.Path / "logo.bmp", "BM-not-really");
  std::ostringstream warnings;
  PreviewSiteResult result =
      WritePreviewSite((dir.Path / "book.IPF").string(), (dir.Path / "site").string(), warnings);
  // Everything below reads files of the site, so the test stops here if it was not written.
  ASSERT_TRUE(result.Written);
  EXPECT_EQ(result.Panels, 1u);
  std::string book = (dir.Path / "book.IPF").string();
  // Each message begins with the path as it was passed in, then the line, then the word "warning".
  // The found artwork gives no message, so these two lines are all.
  EXPECT_EQ(warnings.str(), book +
                                ":4: warning: artwork file \"gone.bmp\" not found beside the "
                                "book\n" +
                                book + ":5: warning: unknown tag \":foo.\" shown as text\n");
  EXPECT_EQ(ReadBytes(dir.Path / "site" / "artwork" / "logo.bmp"), "BM-not-really");
  // The page is named after the res number of the panel, 7, and not after its position in the
  // book.
  std::string page = ReadBytes(dir.Path / "site" / "7.html");
  // The page uses the name of the file on disk and not the spelling in the book. On a file system
  // that tells case apart, "LOGO.BMP" would not open the copied file.
  EXPECT_NE(page.find("src=\"artwork/logo.bmp\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.Path / "site" / "index.html"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path / "site" / "book-index.html"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path / "site" / "preview.css"));

  // A second run for a book with other panels leaves no page of the first behind.
  WriteBytes(dir.Path / "book.IPF", Crlf(":userdoc.\n:h1 res=8.Other\nx\n:euserdoc.\n"));
  // A fresh stream only because the call needs one; the messages of the second run are not
  // checked.
  std::ostringstream quiet;
  ASSERT_TRUE(
      WritePreviewSite((dir.Path / "book.IPF").string(), (dir.Path / "site").string(), quiet)
          .Written);
  // The same folder is written again, so the page of a panel that no longer exists has to be
  // removed and not merely left unlinked.
  EXPECT_FALSE(std::filesystem::exists(dir.Path / "site" / "7.html"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path / "site" / "8.html"));
}

TEST(PreviewSite, AFileThatCannotBeReadIsAnError) {
  TempDir dir;
  // A folder with the extension of a book exists, so a mere check for existence would let it
  // through; it must fail when it is read.
  std::filesystem::create_directory(dir.Path / "folder.IPF");
  for (const char* name : {"none.IPF", "folder.IPF"}) {
    std::ostringstream warnings;
    PreviewSiteResult result =
        WritePreviewSite((dir.Path / name).string(), (dir.Path / "site").string(), warnings);
    EXPECT_FALSE(result.Written) << name;
    // The error goes to the same stream as the warnings but has no line number, since no line was
    // read. The exact comparison also rules out further messages about an empty book.
    EXPECT_EQ(warnings.str(), (dir.Path / name).string() + ": error: cannot read the file\n");
  }
}

}  // namespace
