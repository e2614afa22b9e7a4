// The heading tree and the panel headers that walk it.
#include <gtest/gtest.h>

#include "headings/heading_pass.h"
#include "headings/panel_header.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

using namespace testing_support;

namespace {

// The tree as text: each entry as its number, children in brackets, siblings after a comma.
std::string TreeText(const HeadingTable& t, int32_t e) {
  std::string s;
  for (; e != NoEntry; e = t.Entries[e].NextSibling) {
    if (!s.empty()) s += ",";
    s += std::to_string(t.Entries[e].Number);
    if (t.Entries[e].FirstChild != NoEntry) s += "[" + TreeText(t, t.Entries[e].FirstChild) + "]";
  }
  return s;
}

std::string HeadingsOf(const std::string& levels) {
  std::string text;
  for (char level : levels) {
    text += '.';
    text += level;
    text += "\nTitle\nText.\n";
  }
  return text;
}

struct TreeCase {
  const char* Name;
  std::string Levels;
  std::string Tree;
  std::string Console;  // reports of the pass
};

const TreeCase kTreeCases[] = {
    {"two chapters with sections", "12212", "1[2,3],4[5]", "....."},
    {"a jump makes the deeper heading the first child", "13", "1[2]",
     ".\nline 4: heading level has jumped from 1 to 3\n."},
    {"first heading not at level 1 is still the root", "23", "1[2]",
     "\nline 1: first header has to be .1\n.."},
    // Headings without an attach point follow the heading before them.
    {"a shallower heading after a first heading at level 2", "212", "1,2[3]",
     "\nline 1: first header has to be .1\n..."},
    {"a skipped level used later", "1323", "1[2,3[4]]",
     ".\nline 4: heading level has jumped from 1 to 3\n..."},
    {"a skipped level after a deeper sub-tree", "13243", "1[2,3[4,5]]",
     ".\nline 4: heading level has jumped from 1 to 3\n.."
     "\nline 10: heading level has jumped from 2 to 4\n.."},
};

TEST(HeadingPass, BuildsTheTreeInDocumentOrder) {
  for (const TreeCase& c : kTreeCases) {
    RunFixture f;
    f.Source(Crlf(HeadingsOf(c.Levels)));
    HeadingPass(*f);
    const HeadingTable& t = f.Run->Headings.HeadingTable;
    EXPECT_EQ(TreeText(t, t.Root), c.Tree) << c.Name;
    EXPECT_EQ(f.Console, c.Console) << c.Name;
  }
}

// Every heading line gets the res number of its place in the document, whatever its level.
TEST(PanelHeader, NumbersEveryPanelInDocumentOrder) {
  for (const TreeCase& c : kTreeCases) {
    RunFixture f;
    std::string ipf = f.Convert(HeadingsOf(c.Levels));
    ASSERT_EQ(f.Code, -1) << f.Console;
    for (size_t n = 1; n <= c.Levels.size(); ++n) {
      std::string tag = ":h";
      tag += c.Levels[n - 1];
      tag += " res=" + std::to_string(n) + ".";
      EXPECT_NE(ipf.find(tag), std::string::npos) << c.Name << ": " << tag << "\n" << ipf;
    }
  }
}

TEST(HeadingPass, IgnoresWhatFollowsTheDigitAndFalseHeadingLines) {
  RunFixture f;
  f.Source(Crlf(".12 rest\nTitle\n.7\n .1\n.0\n.2\nSub\n"));
  HeadingPass(*f);
  const HeadingTable& t = f.Run->Headings.HeadingTable;
  EXPECT_EQ(TreeText(t, t.Root), "1[2]");
  EXPECT_EQ(t.Entries[0].TitlePosition, 10u);  // the line after the heading line
}

TEST(HeadingPass, HeadingLineAsLastLineHasItsTitleAtTheEnd) {
  RunFixture f;
  f.Source(Crlf("Text\n.1\n"));
  HeadingPass(*f);
  const HeadingTable& t = f.Run->Headings.HeadingTable;
  ASSERT_EQ(t.Entries.size(), 1u);
  EXPECT_EQ(t.Entries[0].TitlePosition, f.Run->Source.SourceBuffer.Data.size());
}

TEST(PanelHeader, WritesNavigationToSubPanelsAndTheNextPanel) {
  RunFixture f;
  std::string ipf = f.Convert(".1\nOne\nText.\n.2\nA\nx\n.2\nB\ny\n.1\nTwo\nz\n");
  EXPECT_EQ(ipf,
            ":userdoc.\r\n:docprof toc=123456.\r\n"
            "\r\n:h1 res=1.One\r\n\r\n.br\r\nText&per.\r\n"
            ":p.\r\nSubtopics&colon.\r\n.br\r\n"
            ":link reftype=hd res=2.A :elink.\r\n.br\r\n"
            ":link reftype=hd res=3.B :elink.\r\n.br\r\n\r\n"
            ".br\r\nNext&colon.\r\n.br\r\n:link reftype=hd res=4.Two :elink.\r\n.br\r\n\r\n"
            "\r\n.br\r\n\r\n:h2 res=2.A\r\n\r\n.br\r\nx\r\n"
            "\r\n.br\r\n\r\n:h2 res=3.B\r\n\r\n.br\r\ny\r\n"
            "\r\n.br\r\n\r\n:h1 res=4.Two\r\n\r\n.br\r\nz\r\n"
            ".br\r\n:euserdoc.\r\n");
}

TEST(PanelHeader, HeadingDirectlyAfterATitle) {
  RunFixture f;
  std::string ipf = f.Convert(".1\nOne\n.2\nA\nx\n.2\nB\n.1\nTwo\nz\n");
  // The first sub-heading directly below a title is accepted; B is followed by a heading of
  // another level, which is reported (at the heading line's end, so with the next line).
  EXPECT_NE(f.Console.find("\nline 9: running text behind last heading missing\n"),
            std::string::npos)
      << f.Console;
  EXPECT_EQ(f.Console.find("line 4: running text"), std::string::npos) << f.Console;
  // The title line ends at the dot line, the late close adds one, the new panel another.
  EXPECT_NE(ipf.find(":h1 res=1.One\r\n\r\n\r\n\r\n.br\r\nSubtopics&colon."), std::string::npos)
      << ipf;
}

}  // namespace
