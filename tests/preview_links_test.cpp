// Tests of the Links page of the preview: the link report beside the IPF file, read in its text
// and its table form, and the page made from it. The reports are written by hand for a book of
// four panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#include "preview/link_report.h"
#include "preview/preview_book.h"
#include "preview/site_files.h"
#include "preview/site_pages.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Crlf;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The four headings carry res 1 to 4 in order, so a panel's place in the book is its res number
// less one: res 2, "Files", is entry 1. The expected texts below rely on this, as in "panel 2
// "Files" [1]". Adding, removing or reordering a heading changes the bracketed numbers and the
// page names the tests look for.
const char* const kBookIpf =
    ":userdoc.\n:h1 res=1.Introduction\nText\n:h1 res=2.Files\nText\n:h2 res=3.Saving\nText\n"
    ":h1 res=4.Menus\nText\n:euserdoc.\n";

// The book has no artwork, so the callback that would supply it returns an empty string. Each call
// reads a new book, so a test may fill in Links without touching the book of another test.
PreviewBook FourPanels() {
  return ReadPreviewBook(Crlf(kBookIpf), [](const std::string&) { return std::string(); });
}

// The report of the manual's example, in both forms.
const char* const kTextReport =
    "Link report of book.IPF (book.txt)\n"
    "\n"
    "Links made: 7. Keywords and phrases: 5, never linked: 2. Panels: 4, no link leads to 1.\n"
    "\n"
    "KEYWORDS AND PHRASES\n"
    "\"editor\" -> program \"e.exe guide.txt\", line 30\n"
    "  linked 1 time from panel 1 (1)\n"
    "\"file\" -> panel 2 \"Files\", line 9\n"
    "  linked 3 times from panels 1 (2), 3 (1)\n"
    "\"file system\" -> panel 3 \"Saving\", line 21\n"
    "  linked 1 time from panel 1 (1)\n"
    "\"Glossary\" -> book \"other.inf\" panel 12, line 40\n"
    "  never linked\n"
    "\"View menu\" -> panel 4 \"Menus\", line 44\n"
    "  never linked\n"
    "\n"
    "NEVER LINKED\n"
    "\"Glossary\" -> book \"other.inf\" panel 12, line 40\n"
    "\"View menu\" -> panel 4 \"Menus\", line 44\n"
    "\n"
    "PANELS NO LINK LEADS TO\n"
    "panel 4 \"Menus\"\n"
    "\n"
    "ENDING MATCHES\n"
    "\"files\" for \"file\" -> panel 2 \"Files\": 2, in panels 1, 3\n";

// The table has one row for each pair of keyword and linking panel, where the text form has one
// list. "file" therefore stands in two link rows, with counts 2 and 1, and must come out as one
// keyword with two panels. The two ending rows of "files" likewise add up to 1 + 1 = 2, the total
// the text form states outright.
const char* const kTableReport =
    "kind\tkeyword\ttarget\ttitle\tline\tpanel\tpanel title\tcount\tword\n"
    "link\teditor\tprogram e.exe guide.txt\t\t30\t1\tIntroduction\t1\t\n"
    "link\tfile\tpanel 2\tFiles\t9\t1\tIntroduction\t2\t\n"
    "link\tfile\tpanel 2\tFiles\t9\t3\tSaving\t1\t\n"
    "link\tfile system\tpanel 3\tSaving\t21\t1\tIntroduction\t1\t\n"
    "unlinked\tGlossary\tbook other.inf panel 12\t\t40\t\t\t\t\n"
    "unlinked\tView menu\tpanel 4\tMenus\t44\t\t\t\t\n"
    "unreached\t\t\t\t\t4\tMenus\t\t\n"
    "ending\tfile\tpanel 2\tFiles\t9\t1\tIntroduction\t1\tfiles\n"
    "ending\tfile\tpanel 2\tFiles\t9\t3\tSaving\t1\tfiles\n";

// The example as both forms read it; the text form also names its source document.
const char* const kExampleRead =
    "keyword \"editor\" -> program e.exe guide.txt, line 30: 1 [0] x1\n"
    "keyword \"file\" -> panel 2 \"Files\" [1], line 9: 1 [0] x2, 3 [2] x1\n"
    "keyword \"file system\" -> panel 3 \"Saving\" [2], line 21: 1 [0] x1\n"
    "keyword \"Glossary\" -> book other.inf panel 12, line 40: never linked\n"
    "keyword \"View menu\" -> panel 4 \"Menus\" [3], line 44: never linked\n"
    "unreached 4 \"Menus\" [3]\n"
    "ending \"files\" for \"file\" -> panel 2 \"Files\" [1]: 2 in 1 [0], 3 [2]\n";

// Shows both numbers of a panel: the one written in the report, then in brackets its index in the
// book, or "-" when the index is negative because the book lacks that panel. A title is quoted and
// left out when empty, so panel 3 without a title gives "3 [2]" and an unknown panel 9 called
// "Gone" gives "9 "Gone" [-]".
std::string PanelText(const ReportPanel& p) {
  return std::to_string(p.Res) + (p.Title.empty() ? "" : " \"" + p.Title + "\"") + " [" +
         (p.Panel < 0 ? "-" : std::to_string(p.Panel)) + "]";
}

// Only a panel of this book is shown with its index. For another book just the number is shown,
// since it counts that book's panels and has no place in this one.
std::string TargetText(const ReportTarget& t) {
  switch (t.Kind) {
    case ReportTargetKind::Panel:
      return "panel " + PanelText(t.Panel);
    case ReportTargetKind::Program:
      return "program " + t.Name;
    case ReportTargetKind::OtherBook:
      return "book " + t.Name + " panel " + std::to_string(t.Panel.Res);
    // Breaks to the return after the switch, which also gives a value for a kind without a case
    // here.
    case ReportTargetKind::NoPanel:
      break;
  }
  return "no panel";
}

// The report as one line per record, then its warnings.
std::string Described(const LinkReport& r) {
  // The text is compared whole with the expected one, so a record too many, a lost one or a
  // changed order fails a case just as a wrong field does.
  std::string out;
  for (const ReportKeyword& k : r.Keywords) {
    out += "keyword \"" + k.Text + "\" -> " + TargetText(k.Target) + ", line " +
           std::to_string(k.Line) + ": ";
    // This is asked separately from the list below, so a keyword marked as never linked that still
    // had panels would show both and fail its case.
    if (k.NeverLinked()) out += "never linked";
    for (size_t i = 0; i < k.LinkedFrom.size(); ++i) {
      // The separator goes before each entry but the first, so a list of one panel has no comma
      // and an empty list adds nothing.
      out += i ? ", " : "";
      out += PanelText(k.LinkedFrom[i].Panel) + " x" + std::to_string(k.LinkedFrom[i].Count);
    }
    out += "\n";
  }
  for (const ReportPanel& p : r.Unreached) out += "unreached " + PanelText(p) + "\n";
  // An ending has one total for all its panels and no count for each, unlike the list of a
  // keyword: "2 in 1 [0], 3 [2]" means two matches spread over panels 1 and 3.
  for (const ReportEnding& e : r.Endings) {
    out += "ending \"" + e.Word + "\" for \"" + e.Keyword + "\" -> " + TargetText(e.Target) + ": " +
           std::to_string(e.Count) + " in ";
    for (size_t i = 0; i < e.Panels.size(); ++i) {
      out += i ? ", " : "";
      out += PanelText(e.Panels[i]);
    }
    out += "\n";
  }
  // Warnings come last, in the order the reader gave them. A report read without trouble adds no
  // line here, so the cases that expect none also fail on an unexpected warning.
  for (const PreviewWarning& w : r.Warnings)
    out += "warning " + std::to_string(w.Line) + ": " + w.Text + "\n";
  return out;
}

// ---------------------------------------------------------------------------------------------
// Reading the report

struct ReportCase {
  // Shown when a case fails. The name of the test itself is made from the index of the case.
  const char* Name;
  std::string Lnk;  // as the file holds it
  // The records and warnings in the form Described gives them.
  const char* Read;
};

const std::string kTextHead = "Link report of book.IPF (book.txt)\r\n\r\n";
const std::string kTableHead =
    "kind\tkeyword\ttarget\ttitle\tline\tpanel\tpanel title\tcount\tword\r\n";

const ReportCase kReportCases[] = {
    {"the text form", Crlf(kTextReport), kExampleRead},
    {"the table form", Crlf(kTableReport), kExampleRead},
    {"LF line ends and an end-of-file byte", std::string(kTextReport) + "\x1A", kExampleRead},
    {"doubled quotes in texts",
     kTextHead + "KEYWORDS AND PHRASES\r\n"
                 "\"say \"\"hi\"\"\" -> panel 1 \"A \"\"quoted\"\" title\", line 5\r\n"
                 "  linked 1 time from panel 2 (1)\r\n"
                 "\"\"\"\" -> program \"say.exe \"\"x, line 3\"\"\", line 6\r\n"
                 "  never linked\r\n",
     "keyword \"say \"hi\"\" -> panel 1 \"A \"quoted\" title\" [0], line 5: 2 [1] x1\n"
     "keyword \"\"\" -> program say.exe \"x, line 3\", line 6: never linked\n"},
    {"code page 850 letters and a keyword without a panel",
     kTextHead + "KEYWORDS AND PHRASES\r\n\"Gr\x81\xE1"
                 "e\" -> no panel, line 3   \r\n  never linked\r\n",
     "keyword \"Gr\u00FC\u00DFe\" -> no panel, line 3: never linked\n"},
    {"an ending in one panel, and one of a keyword without a panel",
     kTextHead +
         "ENDING MATCHES\r\n\"menus\" for \"menu\" -> panel 4 \"Menus\": 1, in panel 2\r\n" +
         "\"tiles\" for \"tile\" -> no panel: 3, in panels 1, 2, 3\r\n",
     "ending \"menus\" for \"menu\" -> panel 4 \"Menus\" [3]: 1 in 2 [1]\n"
     "ending \"tiles\" for \"tile\" -> no panel: 3 in 1 [0], 2 [1], 3 [2]\n"},
    {"table rows without their empty last columns; an ending takes its keyword's target",
     kTableHead + "link\tfile\tpanel 2\tFiles\t9\tpanel 1\tIntroduction\t2\r\n" +
         "unreached\t\t\t\t\t3\tSaving\r\nending\tfile\t\t\t\t1\t\t2\tfiles\r\n",
     "keyword \"file\" -> panel 2 \"Files\" [1], line 9: 1 [0] x2\n"
     "unreached 3 \"Saving\" [2]\n"
     "ending \"files\" for \"file\" -> panel 2 \"Files\" [1]: 2 in 1 [0]\n"},
    {"a panel number the book does not have is kept and reported once",
     kTextHead + "KEYWORDS AND PHRASES\r\n\"old\" -> panel 9 \"Gone\", line 4\r\n" +
         "  linked 2 times from panels 9 (1), 1 (1)\r\n\r\nPANELS NO LINK LEADS "
         "TO\r\n" +
         "panel 8 \"Lost\"\r\n",
     "keyword \"old\" -> panel 9 \"Gone\" [-], line 4: 9 [-] x1, 1 [0] x1\n"
     "unreached 8 \"Lost\" [-]\n"
     "warning 4: panel 9 is not in the book; shown without a link\n"
     "warning 8: panel 8 is not in the book; shown without a link\n"},
    {"lists of panels wrapped over lines",
     kTextHead + "KEYWORDS AND PHRASES\r\n\"file\" -> panel 2 \"Files\", line 9\r\n" +
         "  linked 4 times from panels 1 (2),\r\n    3 (1),\r\n    4 (1)\r\n\r\n" +
         "ENDING MATCHES\r\n\"files\" for \"file\" -> panel 2 \"Files\": 3, in panels 1,\r\n" +
         "    3, 4\r\n",
     "keyword \"file\" -> panel 2 \"Files\" [1], line 9: 1 [0] x2, 3 [2] x1, 4 [3] x1\n"
     "ending \"files\" for \"file\" -> panel 2 \"Files\" [1]: 3 in 1 [0], 3 [2], 4 [3]\n"},
    {"malformed lines of the text form are reported and skipped",
     "Link report of book.IPF\r\n"
     "Links made: 1.\r\n"
     "stray words\r\n"
     "KEYWORDS AND PHRASES\r\n"
     "  linked 1 time from panel 1 (1)\r\n"
     "\"open -> panel 1 \"Introduction\", line 2\r\n"
     "  linked 1 time from panel 2 (1)\r\n"
     "\"neg\" -> panel 1 \"Introduction\", line -2\r\n"
     "\"good\" -> panel 2 \"Files\", line 7\r\n"
     "  linked 1 time from panel 1 (x)\r\n"
     "  linked 4 times from panels 3 (4)\r\n"
     "PANELS NO LINK LEADS TO\r\n"
     "panel four \"Menus\"\r\n"
     "ENDING MATCHES\r\n"
     "\"goods\" for \"good\" -> panel 2 \"Files\": 1, in panels\r\n",
     "keyword \"good\" -> panel 2 \"Files\" [1], line 7: 3 [2] x4\n"
     "warning 1: not the first line of a link report, skipped: \"Link report of book.IPF\"\n"
     "warning 3: not a line of the head of a link report, skipped: \"stray words\"\n"
     "warning 5: a panel it was linked from without its keyword, skipped: \"  linked 1 time from "
     "panel 1 (1)\"\n"
     "warning 6: not a keyword line, skipped: \"\"open -> panel 1 \"Introduction\", line 2\"\n"
     "warning 8: not a keyword line, skipped: \"\"neg\" -> panel 1 \"Introduction\", line -2\"\n"
     "warning 10: not a line of the panels it was linked from, skipped: \"  linked 1 time from "
     "panel 1 (x)\"\n"
     "warning 13: not a panel line, skipped: \"panel four \"Menus\"\"\n"
     "warning 15: not an ending match line, skipped: \"\"goods\" for \"good\" -> panel 2 "
     "\"Files\": 1, in panels\"\n"},
    {"malformed rows of the table form are reported and skipped",
     kTableHead + "link\tfile\tpanel 2\tFiles\t9\t1\tIntroduction\tmany\t\r\n" +
         "linked\tfile\tpanel 2\tFiles\t9\t1\tIntroduction\t1\t\r\n" +
         "unlinked\tfile\tpanel two\tFiles\t9\t\t\t\t\r\n" +
         "unlinked\t\tpanel 2\tFiles\t9\t\t\t\t\r\n" +
         "unreached\t\t\t\t\t4\tMenus\t\t\textra\r\n" +
         "unlinked\tView menu\tpanel 4\tMenus\t44\r\n",
     "keyword \"View menu\" -> panel 4 \"Menus\" [3], line 44: never linked\n"
     "warning 2: not a row of the link table, skipped: "
     "\"link\tfile\tpanel 2\tFiles\t9\t1\tIntroduction\tmany\t\"\n"
     "warning 3: not a row of the link table, skipped: "
     "\"linked\tfile\tpanel 2\tFiles\t9\t1\tIntroduction\t1\t\"\n"
     "warning 4: not a row of the link table, skipped: \"unlinked\tfile\tpanel "
     "two\tFiles\t9\t\t\t\t\"\n"
     "warning 5: not a row of the link table, skipped: \"unlinked\t\tpanel 2\tFiles\t9\t\t\t\t\"\n"
     "warning 6: not a row of the link table, skipped: "
     "\"unreached\t\t\t\t\t4\tMenus\t\t\textra\"\n"},
};

// Holds no state; it only ties the table of cases to the test below.
class LinkReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(LinkReportTest, ReadsTheRecords) {
  const ReportCase& c = GetParam();
  // The panel numbers are looked up in a book made for this case alone, and the result is turned
  // into text before that book is gone.
  EXPECT_EQ(Described(ReadLinkReport(c.Lnk, FourPanels())), c.Read) << c.Name;
}

// The test names must be made of letters, digits and underscores, so the index is used in place of
// the case's sentence. A case put in the middle of the table renames those after it.
INSTANTIATE_TEST_SUITE_P(PreviewLinks, LinkReportTest, ::testing::ValuesIn(kReportCases),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

// Every cut of either form is read without a crash, with warnings only on lines it has.
TEST(PreviewLinks, EveryCutOfAReportIsRead) {
  // One book serves all cuts. Its report is replaced on each round, so nothing of a longer or
  // shorter cut remains when the page is made.
  PreviewBook book = FourPanels();
  // Both texts live until the loop ends, which the views cut from them below depend on.
  for (const std::string& lnk : {Crlf(kTextReport), Crlf(kTableReport)}) {
    // The cut moves by single bytes, from the empty report to the whole one, so it also falls
    // inside quotes, between CR and LF and in the middle of numbers.
    for (size_t cut = 0; cut <= lnk.size(); ++cut) {
      std::string_view part = std::string_view(lnk).substr(0, cut);
      book.Links = ReadLinkReport(part, book);
      // The last line needs no line end, hence the 1: "a\nb" has one LF and two lines. After a
      // final LF this also allows the empty line behind it, and an empty report has the range 1 to
      // 1.
      int lines = 1 + static_cast<int>(std::count(part.begin(), part.end(), '\n'));
      for (const PreviewWarning& w : book.Links->Warnings) {
        EXPECT_GE(w.Line, 1) << "cut at " << cut << ": " << w.Text;
        EXPECT_LE(w.Line, lines) << "cut at " << cut << ": " << w.Text;
      }
      // The result is not looked at. The call is there because half a report can leave records
      // such as a keyword with no panels, and the page must still be made from them.
      LinksPageHtml(book, "b");
    }
  }
}

// The name comes from the parentheses in the first line of the text form. The table begins with
// its column names and has no place for it, so the name stays empty, which changes a heading of
// the page.
TEST(PreviewLinks, TheTextFormNamesItsSourceDocument) {
  EXPECT_EQ(ReadLinkReport(Crlf(kTextReport), FourPanels()).SourceName, "book.txt");
  EXPECT_EQ(ReadLinkReport(Crlf(kTableReport), FourPanels()).SourceName, "");
}

// ---------------------------------------------------------------------------------------------
// The page

PreviewBook WithReport(const std::string& lnk) {
  // The book has to be read before the report, since the report's panel numbers are turned into
  // indexes of this book's panels.
  PreviewBook book = FourPanels();
  book.Links = ReadLinkReport(lnk, book);
  return book;
}

TEST(PreviewLinks, ThePageListsTheKeywordsWithLinksToTheirPanels) {
  // The report sits in the book's Links, so the page needs just the book and the name to show in
  // its title.
  std::string html = LinksPageHtml(WithReport(Crlf(kTextReport)), "book.IPF");
  EXPECT_NE(html.find("<title>Links - book.IPF</title>"), std::string::npos);
  EXPECT_NE(html.find("<h1 class=\"panel-title\">Links</h1>"), std::string::npos);
  // The name of the source document goes into the heading of the line column when the report gives
  // one.
  EXPECT_NE(html.find("<th>Line in book.txt</th>"), std::string::npos) << html;
  // The link leads to "2.html", named after the res number 2 and not after the index 1. The counts
  // in parentheses belong to the linking panel before them: two links from panel 1 and one from
  // panel 3.
  EXPECT_NE(html.find("<tr><td class=\"keyword\">file</td><td><a href=\"2.html\">Files</a></td>"
                      "<td class=\"number\">9</td><td class=\"linked-from\"><a "
                      "href=\"1.html\">Introduction</a>&nbsp;<span class=\"count\">(2)</span>, "
                      "<a href=\"3.html\">Saving</a>&nbsp;<span class=\"count\">(1)</span>"
                      "</td></tr>\n"),
            std::string::npos)
      << html;
  // A program and another book are named, not linked.
  EXPECT_NE(html.find("<td class=\"keyword\">editor</td><td>program <span "
                      "class=\"command\">e.exe guide.txt</span></td>"),
            std::string::npos);
  // A row never linked has a class of its own and a label in place of the list of panels, so it
  // differs both for the style sheet and in the plain text.
  EXPECT_NE(html.find("<tr class=\"never-linked\"><td class=\"keyword\">Glossary</td><td>panel 12 "
                      "of the book <span class=\"command\">other.inf</span></td><td "
                      "class=\"number\">40</td><td class=\"linked-from\"><span "
                      "class=\"never-label\">never linked</span></td></tr>"),
            std::string::npos)
      << html;
  // The class marks the keyword, not its target: panel 4 is in the book, so the row still has a
  // working link.
  EXPECT_NE(html.find("<tr class=\"never-linked\"><td class=\"keyword\">View menu</td><td><a "
                      "href=\"4.html\">Menus</a></td>"),
            std::string::npos);
  EXPECT_NE(html.find("<ul class=\"unreached\">\n<li><a href=\"4.html\">Menus</a></li>\n</ul>"),
            std::string::npos);
  // The word found in the text comes first, then the keyword it matched. The panels are listed
  // without counts, since only the total of 2 is known.
  EXPECT_NE(html.find("<tr><td class=\"keyword\">files</td><td class=\"keyword\">file</td><td><a "
                      "href=\"2.html\">Files</a></td><td class=\"number\">2</td><td><a "
                      "href=\"1.html\">Introduction</a>, <a href=\"3.html\">Saving</a></td></tr>"),
            std::string::npos);
  // The 5 links are the sum of the counts of the keywords: 1 for "editor", 2 + 1 for "file" and 1
  // for "file system". The head of the text report says 7, so this also checks that the page does
  // not repeat that number, which the table form could not supply.
  EXPECT_NE(html.find("<p class=\"links-summary\">5 links made. 5 keywords and phrases, 2 never "
                      "linked. 1 panel no link leads to.</p>"),
            std::string::npos)
      << html;
  // The page is the same from the table form, but for the source line's heading.
  std::string fromTable = LinksPageHtml(WithReport(Crlf(kTableReport)), "book.IPF");
  EXPECT_NE(fromTable.find("<th>Line</th>"), std::string::npos);
  // Compares everything from the first plain table row to the end of the page. Heading cells are
  // th and so lie before that point unless a later table has its own. If a page had no such row,
  // substr would throw and the test would fail instead of comparing nothing.
  EXPECT_EQ(fromTable.substr(fromTable.find("<tr><td")), html.substr(html.find("<tr><td")));
}

TEST(PreviewLinks, PanelsTheBookDoesNotHaveAreShownWithoutALink) {
  // Panel 9 has a title with angle brackets and panel 8 has none, so the test covers both the
  // escaping of report text and the form with the number alone.
  PreviewBook book = WithReport(
      Crlf(kTextHead + "KEYWORDS AND PHRASES\n\"old\" -> panel 9 \"Gone <now>\", line 4\n"
                       "  linked 1 time from panel 8 (1)\n"));
  std::string html = LinksPageHtml(book, "b");
  EXPECT_NE(html.find("<td><span class=\"missing-panel\" title=\"the book has no panel 9\">panel 9 "
                      "&quot;Gone &lt;now&gt;&quot;</span></td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<span class=\"missing-panel\" title=\"the book has no panel 8\">panel "
                      "8</span>&nbsp;"),
            std::string::npos)
      << html;
  // The span could be right while a link to the panel stood elsewhere, so the whole page is
  // searched for the file name.
  EXPECT_EQ(html.find("9.html"), std::string::npos);
}

TEST(PreviewLinks, TheOtherPagesLinkToThePageOnlyWithAReport) {
  PreviewBook without = FourPanels();
  PreviewBook with = WithReport(Crlf(kTextReport));
  // Begins with the end of the Index link, so the Links entry must follow directly after it and
  // not just occur somewhere in the page.
  const std::string bar = "\">Index</a>\n<a href=\"links.html\">Links</a>\n";
  // The tuples must all be of one type to form the list; the names do not prevent this, as each
  // becomes a const char* whatever its length. The Links page has no counterpart without a report,
  // so its last field is an empty string, in which the second check finds nothing.
  for (const auto& [page, withLinks, withoutLinks] :
       {std::tuple{"contents", ContentsPageHtml(with, "b"), ContentsPageHtml(without, "b")},
        std::tuple{"index", BookIndexPageHtml(with, "b"), BookIndexPageHtml(without, "b")},
        std::tuple{"panel", PanelPageHtml(with, 2, "b"), PanelPageHtml(without, 2, "b")},
        std::tuple{"links", LinksPageHtml(with, "b"), std::string()}}) {
    EXPECT_NE(withLinks.find(bar), std::string::npos) << page << "\n" << withLinks;
    EXPECT_EQ(withoutLinks.find("links.html"), std::string::npos) << page;
  }
}

// ---------------------------------------------------------------------------------------------
// The site on disk

// Every file of the folder by name.
std::map<std::string, std::string> SiteFiles(const fs::path& folder) {
  // The key is the path below the folder, which lets two sites in different places be compared
  // directly. The map sorts by it, so the order in which the file system lists the entries has no
  // effect.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
  return files;
}

TEST(PreviewLinks, TheSiteShowsTheReportBesideTheBook) {
  TempDir dir;
  WriteBytes(dir.Path / "guide.IPF", Crlf(kBookIpf));
  // The extension in another letter case; one line that cannot be read.
  WriteBytes(dir.Path / "guide.lnk", Crlf(std::string(kTextReport) + "\"x\" -> nowhere\n"));
  // The site writer sends its messages to this stream, so the test can compare their exact text.
  std::ostringstream warnings;
  PreviewSiteResult result =
      WritePreviewSite((dir.Path / "guide.IPF").string(), (dir.Path / "site").string(), warnings);
  ASSERT_TRUE(result.Written);
  // The one warning is for the line added to the report; the rest of it must be read without
  // complaint.
  EXPECT_EQ(result.Warnings, 1u);
  EXPECT_EQ(warnings.str(), (dir.Path / "guide.lnk").string() +
                                ":26: warning: not an ending match line, skipped: \"\"x\" -> "
                                "nowhere\"\n");
  std::string links = ReadBytes(dir.Path / "site" / "links.html");
  EXPECT_NE(links.find("<tr class=\"never-linked\">"), std::string::npos);
  EXPECT_NE(ReadBytes(dir.Path / "site" / "index.html").find("<a href=\"links.html\">Links</a>"),
            std::string::npos);
  // The rule for rows never linked belongs to the report: it must be here now and gone again in
  // the second half of the test.
  EXPECT_NE(ReadBytes(dir.Path / "site" / "preview.css").find("tr.never-linked td { background:"),
            std::string::npos);

  // Without the report the site is the one a book without a report always had: no page, no
  // link to it and no rule for it, also where an earlier preview left the page behind.
  fs::remove(dir.Path / "guide.lnk");
  // Both runs below write to this one stream, so a single comparison shows that a missing report
  // causes no warning in either.
  std::ostringstream quiet;
  // Writes over the site made above, which still holds links.html and the longer style sheet.
  ASSERT_TRUE(
      WritePreviewSite((dir.Path / "guide.IPF").string(), (dir.Path / "site").string(), quiet)
          .Written);
  // The same book in an empty folder gives the site to compare with.
  ASSERT_TRUE(
      WritePreviewSite((dir.Path / "guide.IPF").string(), (dir.Path / "fresh").string(), quiet)
          .Written);
  EXPECT_EQ(quiet.str(), "");
  std::map<std::string, std::string> site = SiteFiles(dir.Path / "site");
  // Names and bytes must both agree, so a page left over from the first run or a style sheet not
  // written again would show as a difference.
  EXPECT_EQ(site, SiteFiles(dir.Path / "fresh"));
  EXPECT_FALSE(site.count("links.html"));
  // The style sheet on disk must be the basic text exactly, with nothing added for the report.
  EXPECT_EQ(site.at("preview.css"), StyleSheetText());
  // Looks through each file of the site, so a link to the absent page would be found on panel
  // pages as well as on the contents and index.
  for (const auto& [name, bytes] : site)
    EXPECT_EQ(bytes.find("links.html"), std::string::npos) << name;
}

}  // namespace
