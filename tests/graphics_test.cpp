// Text graphics blocks and window layouts: the box-drawing filter over whole
// lines as PutChar sees them, the start and end of a block, the layout table
// that .WA builds and the attributes written for its windows.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "config/ini_line.h"
#include "headings/window_layout.h"
#include "ipf/index_tags.h"
#include "output/char_output.h"
#include "output/text_graphics.h"
#include "state/run.h"
#include "tests/test_support.h"

namespace {

// A fresh run whose IPF file and console are strings.
struct TestRun {
  // By the time the body runs both strings exist, so their addresses can be handed over. The run
  // writes through these pointers from then on, so a TestRun has to stay where it was built.
  TestRun() : Run(std::make_unique<ConversionRun>()) {
    OpenMemoryOutput(Run->Output.IpfOutput, &Ipf);
    Run->Driver.Console.Capture = &Console;
  }
  // Lets a test write `*t` wherever a function of the program takes the run.
  ConversionRun& operator*() { return *Run; }
  std::unique_ptr<ConversionRun> Run;
  std::string Ipf;
  std::string Console;
};

// The start tags of a run that has no LineStandardFont set: a Courier font of its own and no
// colour tag.
constexpr std::string_view kCourierStart = ":cgraphic.:font facename=Courier size=12x1.";

// The lines of a block as PutChar receives them, each followed by its line end; returns what
// they wrote to the IPF file behind the start tags.
std::string DrawLines(TestRun& t, std::string_view args, const std::vector<std::string>& lines) {
  // An argument character that is not there becomes 0. With "+*" the third call gives 0 for the
  // mark, which means no double lines.
  auto arg = [&](size_t i) { return i < args.size() ? static_cast<unsigned char>(args[i]) : 0; };
  StartTextGraphics(*t, arg(0), arg(1), arg(2));
  // The start tags are already in Ipf here. Remembering the length lets the return value leave
  // them out, so the cases compare drawn lines only.
  size_t start = t.Ipf.size();
  for (const std::string& line : lines) {
    for (char c : line) PutChar(*t, static_cast<unsigned char>(c));
    // CR alone is sent, yet Rows expects CR LF: the output side adds the LF.
    PutChar(*t, CR);
  }
  return t.Ipf.substr(start);
}

// Lines of drawn bytes, each followed by CR LF.
std::string Rows(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& r : rows) out += r + "\r\n";
  return out;
}

// Source and Drawn hold lines without their ends. DrawLines sends the CR after each source line,
// and Rows adds CR LF to each drawn one, so both must describe the same number of lines.
struct DrawCase {
  const char* Name;
  const char* Args;  // the argument characters of .LI
  std::vector<std::string> Source;
  std::vector<std::string> Drawn;
};

// Edges are columns counted from 1. In the tab case the bar takes column 1 and the tab fills
// columns 2 to 8; the blank in column 8 meets the right edge and is drawn as the edge, so the
// closing bar lands in column 9 and stays a plain character. In the case with "cd" the literal is
// split because c and d are hex digits and would otherwise be read as part of the escape before
// them.
const DrawCase kDrawCases[] = {
    {"box of two cells",
     "+*",
     {"+--*--+", "|  |  |", "+--*--+"},
     {"\xDA\xC4\xC4\xC2\xC4\xC4\xBF", "\xB3  \xB3  \xB3", "\xC0\xC4\xC4\xC1\xC4\xC4\xD9"}},
    {"middle line from a junction on the left edge to the right edge",
     "+*",
     {"+--*--+", "*--*--*", "+--*--+"},
     {"\xDA\xC4\xC4\xC2\xC4\xC4\xBF", "\xC3\xC4\xC4\xC5\xC4\xC4\xB4",
      "\xC0\xC4\xC4\xC1\xC4\xC4\xD9"}},
    {"double lines: the mark before the top-left corner, written as a blank",
     "+*#",
     {"#+----+", " |    |", " +----+"},
     {" \xC9\xCD\xCD\xCD\xCD\xBB", " \xBA    \xBA", " \xC8\xCD\xCD\xCD\xCD\xBC"}},
    {"a short line is padded up to the open right edge",
     "+*",
     {"+--*--+", "|", "+--*--+"},
     {"\xDA\xC4\xC4\xC2\xC4\xC4\xBF", "\xB3  \xB3  \xB3", "\xC0\xC4\xC4\xC1\xC4\xC4\xD9"}},
    {"a line ending beyond the right edge gets no padding",
     "+*",
     {"+--+", "|  | x", "+--+"},
     {"\xDA\xC4\xC4\xBF", "\xB3  \xB3 x", "\xC0\xC4\xC4\xD9"}},
    {"any character on a box line becomes the line, text inside stays",
     "+*",
     {"+ab+", "|cd|", "+..+"},
     {"\xDA\xC4\xC4\xBF",
      "\xB3"
      "cd\xB3",
      "\xC0\xC4\xC4\xD9"}},
    {"a top line without its closing corner runs on into the next line",
     "+*",
     {"+--", "xy"},
     {"\xDA\xC4\xC4", "\xDA\xC4"}},
    {"a tab becomes blanks through the filter up to column 8",
     "+*",
     {"+------+", "|\t|", "+------+"},
     {"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3      \xB3|", "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9"}},
    {"two boxes side by side: the right one pads the short line",
     "+*",
     {"+-+ +-+", "| |", "+-+ +-+"},
     {"\xDA\xC4\xBF \xDA\xC4\xBF", "\xB3 \xB3 \xB3 \xB3", "\xC0\xC4\xD9 \xC0\xC4\xD9"}},
};

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, DrawsTheBoxCharacters) {
  const DrawCase& c = GetParam();
  // Every case gets its own run, so columns left open by one case, as in the one without a closing
  // corner, cannot reach the next.
  TestRun t;
  EXPECT_EQ(DrawLines(t, c.Args, c.Source), Rows(c.Drawn)) << c.Name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so the descriptive
// text cannot be used as it stands.
std::string DrawCaseName(const ::testing::TestParamInfo<DrawCase>& info) {
  return testing_support::CaseName(info.param.Name);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DrawTest, ::testing::ValuesIn(kDrawCases), DrawCaseName);

// Stops between the side lines and the bottom line to look at the open box, then closes it and
// expects the column table to be empty again.
TEST(TextGraphics, ClosedBoxesLeaveNoStateBehind) {
  TestRun t;
  DrawLines(t, "+*", {"+--*--+", "|  |  |"});
  OutputState& o = t.Run->Output;
  // The top line is seven characters wide, so its right corner stands in column 7. The entries
  // below show the codes of the open columns: 1 for the left edge, 2 for the junction in column 4
  // and 3 for the right edge.
  EXPECT_EQ(o.RightmostEdge, 7);
  EXPECT_EQ(LastRightEdge(*t), 7);
  EXPECT_EQ(o.LineState[1], 1);
  EXPECT_EQ(o.LineState[4], 2);
  EXPECT_EQ(o.LineState[7], 3);
  // The bottom line goes straight to PutChar, because DrawLines would start a new block first and
  // the box under test would no longer be the one being closed.
  for (char ch : std::string("+--*--+")) PutChar(*t, static_cast<unsigned char>(ch));
  PutChar(*t, CR);
  EXPECT_EQ(o.RightmostEdge, 0);
  for (uint8_t s : o.LineState) EXPECT_EQ(s, 0);
}

TEST(TextGraphics, ClosingTheRightmostBoxFallsBackToTheNextRightEdge) {
  TestRun t;
  // The boxes span columns 1 to 3 and 5 to 9. The third line closes only the right one, so the
  // edge must drop from 9 to 3, not to 0, or short lines would lose their padding.
  DrawLines(t, "+*", {"+-+ +---+", "| | |   |", "| | +---+"});
  EXPECT_EQ(t.Run->Output.RightmostEdge, 3);
  EXPECT_EQ(LastRightEdge(*t), 3);
}

TEST(TextGraphics, ToggleCharactersTakeAColumnButAreNotDrawn) {
  TestRun t;
  // Toggles are numbered by their place in this string, from 1, so '^' is toggle 2.
  t.Run->Config.Settings.ToggleChars = "~^{}[]`";
  // Toggle 2 on and off in columns 2 and 3: they reach the escaping stage, which drops them.
  std::string drawn = DrawLines(t, "+*", {"+--+", "|^^|", "+--+"});
  // The source line has four characters, which puts its last bar in column 4 under the right
  // corner. Only the two edges are written, so the drawn line is shorter than the box is wide.
  EXPECT_EQ(drawn, Rows({"\xDA\xC4\xC4\xBF", "\xB3\xB3", "\xC0\xC4\xC4\xD9"}));
  // The first '^' switches the toggle on and the second switches it off, which shows that both
  // really reached the later stage.
  EXPECT_FALSE(t.Run->Output.ToggleState[2]);
}

TEST(TextGraphics, ColumnsBeyondTheTablePassUnchanged) {
  TestRun t;
  // With 255 characters in front, the first corner falls in column 256, just past the table.
  std::string margin(255, 'x');
  // Columns 256 and on keep no state: the corners there open no box.
  std::vector<std::string> lines = {margin + "+--+", margin + "|  |"};
  EXPECT_EQ(DrawLines(t, "+*", lines), Rows(lines));
  EXPECT_EQ(t.Run->Output.RightmostEdge, 0);
}

TEST(TextGraphics, Star4MarkWithoutColumnMakesTheCornerDouble) {
  TestRun t;
  // Compare the '#' mark in kDrawCases, which does take a column and is written as a blank. Here
  // five characters come in on the first line and four go out.
  t.Run->Config.Settings.StarFormat = true;
  // The mark is a control code: it takes no column, so the corner stands in column 1.
  std::string drawn = DrawLines(t, "+*\x01", {"\x01+--+", "|  |", "+--+"});
  EXPECT_EQ(drawn, Rows({"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"}));
}

TEST(TextGraphics, BlankOrMissingMarkMeansNoDoubleLines) {
  // A blank, a CR and 0 must all be stored as 0. Otherwise an ordinary blank or a line end in the
  // text could count as the double-line mark.
  for (unsigned char mark : {static_cast<unsigned char>(' '), CR, static_cast<unsigned char>(0)}) {
    TestRun t;
    StartTextGraphics(*t, '+', '*', mark);
    EXPECT_EQ(t.Run->Output.DoubleLineMark, 0) << int(mark);
  }
}

TEST(TextGraphics, StartWritesTheBlockAndFontTagsWithoutLineEnds) {
  TestRun t;
  // Set beforehand so that the start has something to save: it must move this value to
  // SavedFlowing and then switch flowing off for the block.
  t.Run->Convert.FlowingText = true;
  StartTextGraphics(*t, '+', 0, 0);
  EXPECT_EQ(t.Ipf, kCourierStart);
  EXPECT_TRUE(t.Run->Output.TextGraphicsMode);
  EXPECT_FALSE(t.Run->Convert.FlowingText);
  EXPECT_TRUE(t.Run->Output.SavedFlowing);

  TestRun s;
  // With a standard font for lines chosen, its table entry replaces the Courier default, and its
  // colour attributes add a :color tag. The table is indexed by letter, counted from
  // kFirstFontLetter.
  s.Run->Config.LineStandardFont = 'C';
  s.Run->Config.FontTable['C' - kFirstFontLetter] = {" facename=Courier size=10x6",
                                                     " fc=default bc=default", false};
  StartTextGraphics(*s, '+', 0, 0);
  EXPECT_EQ(s.Ipf, ":cgraphic.:font facename=Courier size=10x6.:color fc=default bc=default.");
}

TEST(TextGraphics, EndReleasesHeldIndexTagsBeforeTheFontSwitch) {
  TestRun t;
  t.Run->Headings.PanelCounter = 1;  // in a panel, where index tags may stand
  StartTextGraphics(*t, '+', 0, 0);
  WriteIndexTag(*t, ":i1.box\r\n");
  // Drops the start tags. It also proves the tag was held: had WriteIndexTag written it at once,
  // it would be lost here and missing from the text compared below.
  t.Ipf.clear();
  EndTextGraphics(*t);
  EXPECT_EQ(t.Ipf,
            ":ecgraphic.\r\n:i1.box\r\n\r\n"
            ":font facename=default size=0x0.:color fc=default bc=default.\r\n");
  // The block began with the run's own FlowingText, and the end has to put that value back.
  EXPECT_TRUE(t.Run->Convert.FlowingText);
  EXPECT_FALSE(t.Run->Output.TextGraphicsMode);
}

// Window layouts. Placements as height, width, anchored left, anchored top.
struct Placement {
  int Height, Width;
  bool Left, Top;
};

// Records are entries 1 to 4 of the layout table. Count is the number of windows, while record 4
// is no window of its own but the placement window 2 takes for a panel without sub-panels.
struct LayoutCase {
  const char* Words;
  int Count;
  Placement Records[4];
};

// In "hori 30 verti 40 I" the lower 70 per cent is split into widths 40 and 60, and record 4 joins
// them again to 100. With III the upper part is split instead, and record 4 repeats record 2.
// Two-window layouts leave record 3 at zero and also repeat record 2. $1E is hexadecimal for 30.
const LayoutCase kLayoutCases[] = {
    {"verti 30",
     2,
     {{100, 30, true, true},
      {100, 70, false, false},
      {0, 0, false, false},
      {100, 70, false, false}}},
    {"hori 25",
     2,
     {{25, 100, true, true},
      {75, 100, false, false},
      {0, 0, false, false},
      {75, 100, false, false}}},
    {"hori 30 verti 40 I",
     3,
     {{30, 100, true, true},
      {70, 40, true, false},
      {70, 60, false, false},
      {70, 100, true, false}}},
    {"verti 30 hori 40 I",
     3,
     {{100, 30, true, true},
      {40, 70, false, true},
      {60, 70, false, false},
      {100, 70, false, true}}},
    {"hori 30 verti 40 III",
     3,
     {{30, 40, true, true}, {30, 60, false, true}, {70, 100, false, false}, {30, 60, false, true}}},
    // Both keywords wait; the values go to hori and verti in that order.
    {"hori verti 30 40",
     3,
     {{30, 40, true, true}, {70, 40, true, false}, {70, 60, false, false}, {70, 40, true, false}}},
    // Outside 10 to 90: reported and used.
    {"hori 5",
     2,
     {{5, 100, true, true},
      {95, 100, false, false},
      {0, 0, false, false},
      {95, 100, false, false}}},
    {"hori $1E",
     2,
     {{30, 100, true, true},
      {70, 100, false, false},
      {0, 0, false, false},
      {70, 100, false, false}}},
};

TEST(WindowLayout, BuildsTheTableOfTheCommand) {
  for (const LayoutCase& c : kLayoutCases) {
    TestRun t;
    // SplitWords leaves the words in the run, where WindowLayoutCommand picks them up, so it has
    // to come first.
    SplitWords(*t, c.Words);
    WindowLayoutCommand(*t);
    const HeadingState& h = t.Run->Headings;
    EXPECT_TRUE(h.WindowLayoutRequested) << c.Words;
    EXPECT_EQ(h.WindowCount, c.Count) << c.Words;
    for (int r = 0; r < 4; ++r) {
      // Entry 0 of the table is not part of a layout; records count from 1.
      const WindowPlacement& p = h.WindowLayout[r + 1];
      const Placement& want = c.Records[r];
      EXPECT_EQ(p.HeightPercent, want.Height) << c.Words << " record " << r + 1;
      EXPECT_EQ(p.WidthPercent, want.Width) << c.Words << " record " << r + 1;
      EXPECT_EQ(p.AtLeft, want.Left) << c.Words << " record " << r + 1;
      EXPECT_EQ(p.AtTop, want.Top) << c.Words << " record " << r + 1;
    }
  }
}

struct RefusedCase {
  const char* Words;
  const char* Report;  // the console text of the report, without the line prefix
};

// Keywords are case-sensitive. A percentage of 0 counts as none given, unlike 5, which is reported
// but used, and 40000 is refused as an unknown word.
const RefusedCase kRefusedCases[] = {
    {"hori 30 40", "in the .WA dot command, per cent values has to be after \"hori\" or \"verti\""},
    {"Hori 30", "unknown parameter \"Hori\" in dot command .WA"},
    {"hori 30 i", "unknown parameter \"i\" in dot command .WA"},
    {"verti 3x", "unknown parameter \"3x\" in dot command .WA"},
    {"hori 0", "more parameters in dot command .WA required"},
    {"I III", "more parameters in dot command .WA required"},
    {"", "more parameters in dot command .WA required"},
    {"hori 40000", "unknown parameter \"40000\" in dot command .WA"},
};

TEST(WindowLayout, AFaultyCommandChangesNothing) {
  for (const RefusedCase& c : kRefusedCases) {
    TestRun t;
    // A valid layout first, so that there is something a faulty command could spoil.
    SplitWords(*t, "verti 20");
    WindowLayoutCommand(*t);
    // Cleared by hand, so that finding it set afterwards could only be the work of the faulty
    // command.
    t.Run->Headings.WindowLayoutRequested = false;
    auto before = t.Run->Headings.WindowLayout;
    t.Console.clear();
    SplitWords(*t, c.Words);
    WindowLayoutCommand(*t);
    const HeadingState& h = t.Run->Headings;
    EXPECT_FALSE(h.WindowLayoutRequested) << c.Words;
    EXPECT_EQ(h.WindowCount, 2) << c.Words;
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(h.WindowLayout[r].WidthPercent, before[r].WidthPercent) << c.Words;
      EXPECT_EQ(h.WindowLayout[r].HeightPercent, before[r].HeightPercent) << c.Words;
    }
    EXPECT_NE(t.Console.find(c.Report), std::string::npos) << c.Words << ": " << t.Console;
  }
}

TEST(WindowLayout, PercentOutsideTheRangeIsReportedAndUsed) {
  TestRun t;
  SplitWords(*t, "hori 5");
  WindowLayoutCommand(*t);
  EXPECT_NE(t.Console.find("per cent values in dot command .WA should be between 10 and 90"),
            std::string::npos);
  // The value is kept as given, not moved up to 10.
  EXPECT_EQ(t.Run->Headings.WindowLayout[1].HeightPercent, 5);
}

TEST(WindowLayout, AttributesInPanelAndLinkForm) {
  TestRun t;
  HeadingState& h = t.Run->Headings;
  // Entry 0 has a sub-heading (entry 1), entry 1 has none.
  h.HeadingTable.Entries.resize(2);
  h.HeadingTable.Entries[0].FirstChild = 1;
  SplitWords(*t, "hori 30 verti 40 I");
  WindowLayoutCommand(*t);
  EXPECT_EQ(WindowAttributes(*t, 0, 1, WindowForm::Panel), "");  // no group active yet
  // A layout that has been requested gives no attributes until this flag is set as well.
  h.WindowLayoutActive = true;
  EXPECT_EQ(WindowAttributes(*t, 0, 1, WindowForm::Panel), " x=left y=top width=100% height=30%");
  EXPECT_EQ(WindowAttributes(*t, 0, 1, WindowForm::Link), " vpx=left vpy=top vpcx=100% vpcy=30%");
  // Window 2: a panel with sub-panels keeps window 2, one without takes record 4.
  EXPECT_EQ(WindowAttributes(*t, 0, 2, WindowForm::Link), " vpx=left vpy=bottom vpcx=40% vpcy=70%");
  // Entry 1 has no sub-heading, so window 2 uses record 4 and takes the full width of 40 + 60,
  // where entry 0 above got 40.
  EXPECT_EQ(WindowAttributes(*t, 1, 2, WindowForm::Link),
            " vpx=left vpy=bottom vpcx=100% vpcy=70%");
  // Only window 2 is treated specially: window 3 keeps its own record even for a panel without
  // sub-panels.
  EXPECT_EQ(WindowAttributes(*t, 1, 3, WindowForm::Panel),
            " x=right y=bottom width=60% height=70%");
}

}  // namespace
