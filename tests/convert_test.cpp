// The dot command interpreter, row by row, and the lists and indentation of
// running text.
#include <gtest/gtest.h>

#include "dotcmd/dot_commands.h"
#include "tests/run_fixture.h"

using namespace testing_support;

namespace {

// One table row is one run of the interpreter. The two functions have defaults, so a row that
// cares about text alone stops after its three strings. A row that needs a starting state but no
// check passes nullptr for Check to reach Before.
struct DotCase {
  std::string Line;     // the dot line after its "."
  // Compared as a whole, so an empty string asserts that the command writes nothing.
  std::string Ipf;      // what it writes
  std::string Console;  // what it reports
  // Looks at the state after the command. The default accepts any state, and a nullptr is skipped
  // by the loop.
  std::function<bool(const ConversionRun&)> Check = [](const ConversionRun&) { return true; };
  // Sets up the state before the command. DotLine is stored afterwards, so a value set for it here
  // would be overwritten.
  std::function<void(ConversionRun&)> Before = [](ConversionRun&) {};
};

// Must stay above the table: both are initialised at run time in the order of their definition,
// and the SF and SN rows copy this string.
const std::string kDefaultFont = ":font facename=default size=0x0.:color fc=default bc=default.";

// Rows do not depend on their order, and the same dot line may appear several times with different
// starting states. Neighbouring rows often mark a boundary together: "LM 12" and "LM 123" both
// give margin 12, so a third digit is ignored, while "LM" and "LM x" fall back to 1 and "LM 0"
// keeps its 0.
const DotCase kDotCases[] = {
    {"OC ON", "\r\n:lines align=center.", "",
     [](const ConversionRun& r) {
       return r.Convert.CenteredBlock && r.Source.LineBreakCount == 1;
     }},
    {"oc on", "\r\n:lines align=center.", ""},
    {"OCON", "\r\n:lines align=center.", ""},
    {"OC AN", "\r\n:lines align=center.", ""},
    {"OC ON", "", "", [](const ConversionRun& r) { return r.Convert.CenterPending; },
     [](ConversionRun& r) { r.Convert.InHeading = true; }},
    {"OC ON", "\r\n:elines.\r\n:lines align=center.", "", nullptr,
     [](ConversionRun& r) {
       // Text not flowing and a line block open: the old block has to end with :elines. before the
       // centred one begins. The next row leaves LineBlockOpen alone and expects no end tag, so
       // that flag decides, not FlowingText.
       r.Convert.FlowingText = false;
       r.Convert.LineBlockOpen = true;
     }},
    // A line block entered in a heading title whose panel text has not started: no tag to end.
    {"OC ON", "\r\n:lines align=center.", "", nullptr,
     [](ConversionRun& r) { r.Convert.FlowingText = false; }},
    {"OC OFF", ":elines.", "", [](const ConversionRun& r) { return !r.Convert.CenteredBlock; },
     [](ConversionRun& r) { r.Convert.CenteredBlock = true; }},
    {"OC AUS", ":elines.:lines.", "", nullptr,
     [](ConversionRun& r) {
       // With the text still not flowing, ending the centred block has to open a plain :lines.
       // again. The row before, which leaves FlowingText as it is, expects :elines. alone.
       r.Convert.CenteredBlock = true;
       r.Convert.FlowingText = false;
     }},
    {"OC", "", "\nline 1: unknown dot command .OC\n"},
    {"OC X", "", "\nline 1: unknown dot command .OC\n"},
    {"AM ON", "", "", [](const ConversionRun& r) { return r.Convert.AutoMargin; }},
    {"AM AUS", "", "", [](const ConversionRun& r) { return !r.Convert.AutoMargin; },
     [](ConversionRun& r) { r.Convert.AutoMargin = true; }},
    {"LM 5", "\r\n:lm margin=5.", "",
     [](const ConversionRun& r) { return r.Convert.MarginBase == 5; }},
    {"LM 12", "\r\n:lm margin=12.", ""},
    {"LM", "\r\n:lm margin=1.", ""},
    {"LM x", "\r\n:lm margin=1.", ""},
    {"LM 0", "\r\n:lm margin=0.", ""},
    {"LM 123", "\r\n:lm margin=12.", ""},
    {"LM 5", "", "\nline 1: unknown dot command .LM\n", nullptr,
     [](ConversionRun& r) { r.Config.Settings.StarFormat = true; }},
    {"FU *#", "", "",
     [](const ConversionRun& r) {
       // Both characters are needed to switch footnotes on: "*#" gives '*' as begin and '#' as
       // end, while the next row, with "*" alone, switches them off.
       return r.Output.FootnotesEnabled && r.Output.FootnoteBeginChar == '*' &&
              r.Output.FootnoteEndChar == '#';
     }},
    {"FU *", "", "", [](const ConversionRun& r) { return !r.Output.FootnotesEnabled; },
     [](ConversionRun& r) { r.Output.FootnotesEnabled = true; }},
    {"FT see note", "", "",
     [](const ConversionRun& r) { return r.Output.FootnoteLinkText == "see note"; }},
    {"FT", "", "", [](const ConversionRun& r) { return r.Output.FootnoteLinkText.empty(); }},
    {"TI My Book & more", ":title.My Book & more\r\n",
     "\nline 1: dot command text is written as it stands: write &amp. for & and &colon. for :\n"},
    {"TI My Book &amp. more: Q&amp.A&colon.", ":title.My Book &amp. more: Q&amp.A&colon.\r\n", ""},
    {"TI Note:see", ":title.Note:see\r\n",
     "\nline 1: dot command text is written as it stands: write &amp. for & and &colon. for :\n"},
    // A symbol counts only where the IPF compiler knows its name, in its letter case.
    {"TI Stra&Beta.e", ":title.Stra&Beta.e\r\n", ""},
    {"TI x&q. y&AMP.", ":title.x&q. y&AMP.\r\n",
     "\nline 1: dot command text is written as it stands: write &amp. for & and &colon. for :\n"},
    {"TI", ":title.\r\n", ""},
    {"<>",
     ":ctrldef.\r\n:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' "
     "coverpage.\r\n:ectrldef.\r\n",
     ""},
    {"><",
     ":ctrldef.\r\n:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' "
     "coverpage.\r\n:ectrldef.\r\n",
     ""},
    {"ST #", "", "", [](const ConversionRun& r) { return r.Links.ActiveIndexChar == '#'; }},
    {"IC#", "", "", [](const ConversionRun& r) { return r.Links.ActiveIndexChar == '#'; }},
    {"IZ x", "", "", [](const ConversionRun& r) { return r.Links.ActiveIndexChar == 'x'; }},
    {"ST", "", "", [](const ConversionRun& r) { return r.Links.ActiveIndexChar == 0; }},
    {"AC x", "", ""},
    {"BE", ":elines.\r\n", "",
     [](const ConversionRun& r) { return r.Convert.FlowingText && !r.Convert.LineBlockOpen; },
     [](ConversionRun& r) {
       // An open line block is what makes BE write :elines.; the later BE row without this setup
       // writes nothing.
       r.Convert.FlowingText = false;
       r.Convert.LineBlockOpen = true;
     }},
    {"FM ON", ":elines.\r\n", "", nullptr,
     [](ConversionRun& r) {
       // FM ON ends an open block just as BE does. The row after it sets FlowingText alone and
       // expects flowing text again, but no tag.
       r.Convert.FlowingText = false;
       r.Convert.LineBlockOpen = true;
     }},
    {"FM ON", "", "", [](const ConversionRun& r) { return r.Convert.FlowingText; },
     [](ConversionRun& r) { r.Convert.FlowingText = false; }},
    {"BE", "", "", [](const ConversionRun& r) { return r.Convert.FlowingText; }},
    {"BA", ":lines.", "", [](const ConversionRun& r) { return !r.Convert.FlowingText; }},
    {"FM OFF", ":lines.", ""},
    {"FM AUS", "", "", [](const ConversionRun& r) { return !r.Convert.FlowingText; },
     [](ConversionRun& r) { r.Convert.InHeading = true; }},
    {"FM", "", "\nline 1: unknown dot command .FM\n"},
    {"OL", "", "", [](const ConversionRun& r) { return r.Convert.ListKind == OrderedList; }},
    {"SL", "", "", [](const ConversionRun& r) { return r.Convert.ListKind == OrderedList; }},
    {"UL", "", "", [](const ConversionRun& r) { return r.Convert.ListKind == UnorderedList; },
     [](ConversionRun& r) { r.Convert.ListKind = OrderedList; }},
    {"SF", "\r\n" + kDefaultFont + "\r\n", "",
     [](const ConversionRun& r) { return r.Output.NormalFont == '@' && r.Output.SkipNextBlank; }},
    {"SN B", "\r\n" + kDefaultFont + "\r\n", "\nline 1: Font B not defined in ini file\n",
     [](const ConversionRun& r) { return r.Output.NormalFont == 'B'; }},
    {"SF 3", "", "\nline 1: dot command erroneous\n",
     [](const ConversionRun& r) { return r.Output.NormalFont == '@'; }},
    {"SF ", "", "\nline 1: dot command erroneous\n"},
    {"SA _", "", "\nline 1: Font _ not defined in ini file\n",
     [](const ConversionRun& r) { return r.Output.AlternateFont == '_'; }},
    {"AF", "", "", [](const ConversionRun& r) { return r.Output.AlternateFont == '@'; },
     [](ConversionRun& r) { r.Output.AlternateFont = 'x'; }},
    {"BM logo", "\r\n\r\n:artwork align=center name='logo.BMP'.\r\n", ""},
    {"BM pic.gif", "\r\n\r\n:artwork align=center name='pic.gif'.\r\n", ""},
    {"BT # star", "", "",
     [](const ConversionRun& r) {
       // The first artwork gets slot 1, because index 0 stands for a character without artwork, as
       // the "BT #" row shows. A name without an extension gets ".BMP", so "star" becomes
       // "star.BMP", while "pic.gif" stays as it is.
       return r.Output.ArtworkIndex['#'] == 1 && r.Output.ArtworkNames[1] == "star.BMP";
     }},
    {"BT#pic.gif", "", "",
     [](const ConversionRun& r) { return r.Output.ArtworkNames[1] == "pic.gif"; }},
    {"BT #", "", "", [](const ConversionRun& r) { return r.Output.ArtworkIndex['#'] == 0; },
     [](ConversionRun& r) { r.Output.ArtworkIndex['#'] = 3; }},
    {"BT a x", "", "\nline 1: Error dot command BT\n",
     [](const ConversionRun& r) {
       // The reported error does not prevent the assignment: 'a' still gets slot 1 and "x" becomes
       // "x.BMP".
       return r.Output.ArtworkIndex['a'] == 1 && r.Output.ArtworkNames[1] == "x.BMP";
     }},
    {":p.", "\r\n:p.\r\n", ""},
    {":P. and more", "\r\n:P. and more\r\n", ""},
    {":h1 res=7.Title", "\r\n:h1 res=7.Title\r\n", ""},
    {".:lines.", "\r\n.:lines.\r\n", ""},
    {". a comment", "", ""},
    {"7", "", "\nline 1: unknown dot command .7\n"},
    {"0", "", "\nline 1: unknown dot command .0\n"},
    {"3", "", "", [](const ConversionRun& r) { return r.Headings.PanelCounter == 0; },
     [](ConversionRun& r) { r.Source.SectionIncluded = false; }},
    {"EX db.inf", "", "", [](const ConversionRun& r) { return r.Links.ExternalMode; }},
    {"EXa", "", "", [](const ConversionRun& r) { return !r.Links.ExternalMode; },
     [](ConversionRun& r) { r.Links.ExternalMode = true; }},
    {"xy", "", "\nline 1: unknown dot command .XY\n"},
    {"EN", "", "", [](const ConversionRun& r) { return r.Source.SectionIncluded; },
     [](ConversionRun& r) { r.Source.SectionIncluded = false; }},
};

TEST(ExecuteDotCommand, CarriesOutEveryRow) {
  for (const DotCase& c : kDotCases) {
    // A new fixture for each row, so that flags, fonts and output of one row cannot reach the
    // next.
    RunFixture f;
    ConversionRun& run = *f;
    run.Source.LineNumber = 1;
    run.Driver.LastReportedLine = -100;
    // Calling an empty std::function throws, hence the test here and the one for Check below.
    if (c.Before) c.Before(run);
    run.Source.DotLine = c.Line;
    ExecuteDotCommand(run);
    // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it.
    EXPECT_EQ(f.Ipf, c.Ipf) << "." << c.Line;
    EXPECT_EQ(f.Console, c.Console) << "." << c.Line;
    if (c.Check) {
      EXPECT_TRUE(c.Check(run)) << "." << c.Line;
    }
  }
}

TEST(ExecuteDotCommand, QuietModeSilencesTheUnknownCommandNote) {
  RunFixture f;
  // The same command without quiet mode is the "xy" row of the table, which expects a message.
  f.Run->Driver.QuietMode = true;
  f.Run->Source.DotLine = "XY";
  ExecuteDotCommand(*f);
  EXPECT_EQ(f.Console, "");
}

TEST(DotArgChar, AllowsOneBlankBetweenNameAndArguments) {
  RunFixture f;
  struct {
    std::string Line;
    // Built with an explicit length where it holds zeros: from a plain literal the string would
    // end at the first zero and be shorter than the three characters collected below.
    std::string Args;  // argument characters 1 to 3, 0 where there is none
    std::string Text;
  } cases[] = {{"LI +*=", std::string("+*="), "+*="},
               {"LI+*", std::string("+*\0", 3), "+*"},
               {"LI", std::string("\0\0\0", 3), ""},
               {"LI  x", std::string(" x\0", 3), " x"},
               {"L", std::string("\0\0\0", 3), ""}};
  for (const auto& c : cases) {
    f.Run->Source.DotLine = c.Line;
    std::string args;
    // Arguments count from 1, and a missing one gives 0, so args has three characters for any
    // line. "LI  x" yields ' ', 'x', 0: the first blank separates, the second is already argument
    // 1.
    for (int n = 1; n <= 3; ++n) args.push_back(static_cast<char>(DotArgChar(*f, n)));
    EXPECT_EQ(args, c.Args) << c.Line;
    EXPECT_EQ(DotArgumentText(*f), c.Text) << c.Line;
  }
}

}  // namespace

namespace {

std::string Body(const std::string& ipf) {
  // The IPF text between the two opening lines and the closing lines.
  const std::string open = ":userdoc.\r\n:docprof toc=123456.\r\n";
  const std::string close = ".br\r\n:euserdoc.\r\n";
  // A backward search limited to position 0 can match at the very start alone, which makes this a
  // prefix test.
  EXPECT_EQ(ipf.rfind(open, 0), 0u);
  EXPECT_GE(ipf.size(), open.size() + close.size());
  return ipf.substr(open.size(), ipf.size() - open.size() - close.size());
}

// The first line of these documents starts a paragraph: the break count of the first two
// passes carries over into the conversion pass.
TEST(Lists, EachListClosesWithItsOwnEndTag) {
  RunFixture f;
  // The .OL applies to the list opened after it, not to the one already open. "- c" returns to the
  // outer level, so the inner list ends with :eol. first, and the outer one still ends with :eul.
  // although the current kind is now ordered.
  std::string body = Body(f.Convert("x\n- a\n.OL\n  * b\n- c\n"));
  EXPECT_EQ(body,
            "\r\n:p.\r\nx\r\n:ul compact.\r\n:li.\r\na\r\n:ol compact.\r\n:li.\r\nb\r\n"
            ":eol.\r\n:li.\r\nc\r\n:eul.\r\n");
}

TEST(Lists, AnItemTwoLevelsDeeperOpensTwoLists) {
  RunFixture f;
  // The two blanks put the first item at the second level straight away. Both lists open before
  // its single :li., and the unindented "x" has to close both.
  std::string body = Body(f.Convert("x\n  * deep\nx\n"));
  EXPECT_EQ(body,
            "\r\n:p.\r\nx\r\n:ul compact.\r\n:ul compact.\r\n:li.\r\ndeep\r\n"
            ":eul.\r\n:eul.\r\n\r\nx\r\n");
}

TEST(Lists, ALineBlockClosesTheOpenListsFirst) {
  RunFixture f;
  std::string body = Body(f.Convert("x\n- a\n.FM OFF\nb\n"));
  // The tags are searched for as one string, so the test fails if anything stands between the end
  // of the list and the start of the block.
  EXPECT_NE(body.find(":eul.\r\n:lines."), std::string::npos) << body;
}

TEST(Lists, Star4ListOfTwentyOneLevelsKeepsTheTables) {
  RunFixture f(SourceFormat::Star4);
  std::string text = "x\r\n";
  // 21 different list characters, each one column further right, each followed by a
  // protected blank: the 21st cannot open a level and is written as text.
  std::string chars = "abcdefghijklmnopqrstu";
  // Line i starts with i protected blanks, so the third line is two of them, "c", another one and
  // "item". The escape \xA0 ends before "item" because 'i' is not a hexadecimal digit.
  for (size_t i = 0; i < chars.size(); ++i)
    text += std::string(i, '\xA0') + chars[i] + "\xA0item\r\n";
  f.Source(text);
  f.Code = f.StopCode([&] { RunPasses(*f); });
  EXPECT_EQ(f.Code, -1);
  // The levels that did open must have been closed again by the end of the passes.
  EXPECT_EQ(f.Run->Convert.ListDepth, 0);
  // An accepted list character would be replaced by an item tag. Finding "u" in front of the text,
  // with the protected blank written as an ordinary one, shows that the 21st line became plain
  // text.
  EXPECT_NE(f.Ipf.find("u item"), std::string::npos) << f.Ipf;
}

}  // namespace
