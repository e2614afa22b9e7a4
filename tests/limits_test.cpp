// The fixed limits of the converter, each at and beyond its limit: strings of
// 255 characters, ini values of 199, the 30 words of 50 characters, 20 list
// levels, 255 text-graphics columns and artwork characters, the 16-bit panel
// numbers. Then whole runs of the program on bad input, and output files that
// cannot be written or whose run ends in an error stop.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/fonts.h"
#include "config/ini_file.h"
#include "dotcmd/dot_commands.h"
#include "base/platform.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace testing_support;
using namespace std::string_literals;

namespace {

const std::string kFrameStart = ":userdoc.\r\n:docprof toc=123456.\r\n";
const std::string kFrameEnd = ".br\r\n:euserdoc.\r\n";
const std::string kDefaultFont = ":font facename=default size=0x0.:color fc=default bc=default.";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A text of n letters, a to z over and over, so that a cut shows where it was made.
std::string Letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

const char* FormatName(SourceFormat f) {
  return f == SourceFormat::Hard ? "hard" : f == SourceFormat::Soft ? "soft" : "star4";
}

constexpr SourceFormat kFormats[] = {SourceFormat::Hard, SourceFormat::Soft, SourceFormat::Star4};

// A fixture whose settings come from ini lines, as the driver reads them.
struct IniFixture {
  RunFixture Fixture;
  int IniCode = -1;
  explicit IniFixture(const std::vector<std::string>& lines) {
    InitFontTable(*Fixture);
    IniCode = Fixture.StopCode([&] { ReadIniLines(*Fixture, lines); });
    BuildWordChars(*Fixture);
    Fixture.Console.clear();
  }
  const Settings& S() { return Fixture.Run->Config.Settings; }
};

// ---------------------------------------------------------------------------
// Dot lines: 255 characters after the "." in every pass.

struct DotLineCase {
  const char* Name;
  std::string Line;        // the source line, "." included
  const char* Stops;       // the phase message of the pass that stops the run, or nullptr
  const char* NotReached;  // the phase message of the pass after it, or nullptr
};

const DotLineCase kDotLineCases[] = {
    {"a command line of 255 characters", ".TI" + Letters(253), nullptr, nullptr},
    {"a command line of 256 characters", ".TI" + Letters(254), "Writing IPF file", nullptr},
    {"a heading line of 255 characters", ".1" + Letters(254), nullptr, nullptr},
    {"a heading line of 256 characters", ".1" + Letters(255), "Writing IPF file", nullptr},
    {"an .IF line read by the heading pass, 255", ".IF " + Letters(252), nullptr, nullptr},
    {"an .IF line read by the heading pass, 256", ".IF " + Letters(253), "Indexing headings",
     "Indexing links"},
    {"a .DP line read by the link pass, 255", ".DP" + std::string(253, ' '), nullptr, nullptr},
    {"a .DP line read by the link pass, 256", ".DP" + std::string(254, ' '), "Indexing links",
     "Writing IPF file"},
};

TEST(Limits, DotLinesHold255CharactersInEveryPass) {
  for (SourceFormat format : kFormats) {
    for (const DotLineCase& c : kDotLineCases) {
      RunFixture f(format);
      f.Convert(".1\nTitle\nText.\n" + c.Line + "\n.EN\nMore text.\n");
      std::string what = std::string(c.Name) + ", " + FormatName(format);
      if (c.Stops == nullptr) {
        EXPECT_EQ(f.Code, -1) << what << "\n" << f.Console;
        EXPECT_EQ(Count(f.Console, "dot command exceeds line"), 0u) << what;
        EXPECT_TRUE(EndsWith(f.Ipf, kFrameEnd)) << what;
        continue;
      }
      EXPECT_EQ(f.Code, ExitErrorStop) << what;
      EXPECT_EQ(Count(f.Console, "dot command exceeds line"), 1u) << what << "\n" << f.Console;
      // The report stands in the pass that read the line, and no later pass began.
      EXPECT_LT(f.Console.find(c.Stops), f.Console.find("dot command exceeds line")) << what;
      if (c.NotReached) {
        EXPECT_EQ(f.Console.find(c.NotReached), std::string::npos) << what;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Argument texts of dot commands: at most 199 characters.

struct ArgumentCase {
  std::string Line;      // the dot line after its "."
  std::string Expected;  // what it writes
  std::string Console = "";
};

// (A title is written whole, but the IPF compiler takes at most 47 characters.)
const std::string kLongTitle = "\nline 0: Title longer than 47 characters\n";
const ArgumentCase kArgumentCases[] = {
    {"TI " + Letters(199), ":title." + Letters(199) + "\r\n", kLongTitle},
    {"TI " + Letters(200), ":title." + Letters(199) + "\r\n", kLongTitle},
    // Without the blank the argument text starts right behind the name.
    {"TI" + Letters(253), ":title." + Letters(199) + "\r\n", kLongTitle},
    // The bitmap name is cut first; ".BMP" is added to the cut name.
    {"BM " + Letters(250), "\r\n\r\n:artwork align=center name='" + Letters(199) + ".BMP'.\r\n"},
};

TEST(Limits, ArgumentTextsHold199Characters) {
  for (const ArgumentCase& c : kArgumentCases) {
    RunFixture f;
    f.Run->Source.DotLine = c.Line;
    ExecuteDotCommand(*f);
    EXPECT_EQ(f.Ipf, c.Expected) << c.Line.substr(0, 3) << " " << c.Line.size();
    EXPECT_EQ(f.Console, c.Console);
  }
}

// .BT keeps 200 characters of its file name, ".BMP" included.
TEST(Limits, ArtworkNamesHold200Characters) {
  const std::pair<size_t, std::string> cases[] = {
      {196, Letters(196) + ".BMP"},
      {197, (Letters(197) + ".BMP").substr(0, 200)},
      // The 199 characters behind the "#" begin with the blank that is removed.
      {199, (Letters(198) + ".BMP").substr(0, 200)},
      {250, (Letters(198) + ".BMP").substr(0, 200)},
  };
  for (const auto& [length, name] : cases) {
    RunFixture f;
    f.Run->Source.DotLine = "BT # " + Letters(length);
    ExecuteDotCommand(*f);
    ASSERT_EQ(f.Run->Output.ArtworkCount, 1) << length;
    EXPECT_EQ(f.Run->Output.ArtworkNames[1], name) << length;
  }
}

// ---------------------------------------------------------------------------
// Words held back by the link stage have no length limit; no character is lost.

TEST(Limits, LongWordsAreWrittenWholeAndStillLink) {
  for (size_t length : {255u, 256u, 5000u}) {
    RunFixture f;
    std::string word = Letters(length);
    f.Convert(".1\nTitle\nA " + word + " b.\n");
    // The blank behind the word stands beyond column 200 and becomes the line end.
    EXPECT_NE(f.Ipf.find("A " + word + "\r\nb&per."), std::string::npos) << length;
  }
  // A keyword as long as its dot line allows (the dot line "SW", a blank and 252 letters).
  RunFixture f;
  std::string key = Letters(252);
  f.Convert(".1\nOne\nUse " + key + " here.\n.1\nTwo\n.SW " + key + "\nText.\n");
  EXPECT_EQ(f.Code, -1) << f.Console;
  EXPECT_NE(f.Ipf.find(":link reftype=hd res=2." + key + ":elink."), std::string::npos) << f.Ipf;
  // An index marker of 300 letters makes an index entry of the whole word.
  RunFixture g;
  std::string term = Letters(300);
  g.Convert(".1\nOne\nSee ^" + term + " here.\n");
  EXPECT_NE(g.Ipf.find(":i1 id=i1." + term + "\r\n"), std::string::npos) << g.Ipf;
  EXPECT_NE(g.Ipf.find("See " + term + ":i1 id=i1."), std::string::npos);
}

// ---------------------------------------------------------------------------
// Heading titles: the collected title keeps 255 characters, the count goes on.

struct TitleCase {
  size_t Length;
  bool Warning;          // "last heading has too much chars ..."
  size_t RepeatedChars;  // how much of the title the repeated title holds
};

// The collected title holds the title and the first character of the following text line,
// which the repetition takes off again; from 255 characters on the cut takes the title's own.
const TitleCase kTitleCases[] = {
    {253, false, 253}, {254, true, 254}, {255, true, 254}, {256, true, 254}, {400, true, 254},
};

TEST(Limits, HeadingTitlesKeep255CharactersAndWarnBeyond) {
  for (const TitleCase& c : kTitleCases) {
    RunFixture f;
    std::string title = Letters(c.Length);
    f.Convert(".DP\n.1\n" + title + "\nText.\n");
    EXPECT_EQ(f.Code, -1) << c.Length;
    // The tag carries the whole title.
    EXPECT_NE(f.Ipf.find(":h1 res=1." + title + "\r\n"), std::string::npos) << c.Length;
    EXPECT_EQ(Count(f.Console,
                    "line 4: last heading has too much chars or is not seperated "
                    "from running text"),
              c.Warning ? 1u : 0u)
        << c.Length << "\n"
        << f.Console;
    std::string repeated =
        "\r\n.br\r\n" + kDefaultFont + "\r\n" + title.substr(0, c.RepeatedChars) + "\r\n.br\r\n";
    EXPECT_NE(f.Ipf.find(repeated), std::string::npos) << c.Length;
  }
}

// A link title is read again from the source up to the first line break that counts; it ends
// where the panel's own title ends at the latest, before the next heading line. In the soft
// format a line end without a sentence end does not count, so without that end the title of
// every link would run on over all the headings that follow.
TEST(Limits, LinkTitlesEndBeforeTheNextHeadingLine) {
  RunFixture f(SourceFormat::Soft);
  f.Convert(".1\nA\n\nText.\n.2\nB\n.2\nC\n\nMore.\n");
  EXPECT_NE(f.Ipf.find(":h2 res=2.B\r\n"), std::string::npos) << f.Ipf;
  EXPECT_NE(f.Ipf.find(":link reftype=hd res=2.B :elink.\r\n.br\r\n"
                       ":link reftype=hd res=3.C  :elink."),
            std::string::npos)
      << f.Ipf;
  // A heading line directly below a heading line is no title, in any format.
  for (SourceFormat format : kFormats) {
    RunFixture g(format);
    g.Convert(".1\nA\n\nText.\n.2\n.3\nC\n\nMore.\n");
    EXPECT_NE(g.Ipf.find(":link reftype=hd res=2.:elink."), std::string::npos)
        << FormatName(format) << "\n"
        << g.Ipf;
  }
}

// ---------------------------------------------------------------------------
// Ini values: lines of 255 characters, values of 199, and the shorter settings.

struct IniValueCase {
  const char* Key;   // the start of the line it replaces
  std::string Line;  // the line as written
  std::function<std::string(const Settings&)> Get;
  std::string Expected;
};

std::string SubCaption(const Settings& s) { return s.SubLinkCaption; }

const IniValueCase kIniValueCases[] = {
    {"link to sub", "link to sub = " + Letters(199), SubCaption, Letters(199)},
    {"link to sub", "link to sub = " + Letters(200), SubCaption, Letters(199)},
    // The line is cut to 255 characters before the value is taken: 142 are left here.
    {"link to sub", "link to sub" + std::string(100, ' ') + "= " + Letters(200), SubCaption,
     Letters(142)},
    {"link to next", "link to next = " + Letters(250),
     [](const Settings& s) { return s.NextLinkCaption; }, Letters(199)},
    {"list chars", "list chars = -*+=!#$%&()<>?/;,'\"_`01234",
     [](const Settings& s) { return s.ListChars; }, "-*+=!#$%&()<>?/;,'\"_"},
    {"letter", "letter = " + std::string(100, '\x84'),
     [](const Settings& s) { return s.LetterChars; }, std::string(80, '\x84')},
    {"helptable", "helptable filename = " + Letters(120),
     [](const Settings& s) { return s.HelpTableFileName; }, Letters(100)},
    {"Panel ID", "Panel ID filename = " + Letters(120),
     [](const Settings& s) { return s.PanelIdFileName; }, Letters(100)},
    // The subtable number is read from the first 30 characters of the value.
    {"Help Subtable", "Help Subtable Start ID =    " + std::string(27, ' ') + "12",
     [](const Settings& s) { return std::to_string(s.SubtableStartId); }, "12"},
    {"Help Subtable", "Help Subtable Start ID =    " + std::string(28, ' ') + "12",
     [](const Settings& s) { return std::to_string(s.SubtableStartId); }, "1"},
};

TEST(Limits, IniValuesHold199CharactersAndTheShorterSettingsTheirOwn) {
  for (const IniValueCase& c : kIniValueCases) {
    IniFixture f(WithIniLine(CompleteIniLines(), c.Key, c.Line));
    EXPECT_EQ(f.IniCode, -1) << c.Line << "\n" << f.Fixture.Console;
    EXPECT_EQ(c.Get(f.S()), c.Expected) << c.Line;
  }
}

// ---------------------------------------------------------------------------
// The 30 word slots of 50 characters, as their users see them.

TEST(Limits, TheThirtiethEndingCountsAndTheThirtyFirstIsDropped) {
  std::string endings;
  for (int i = 1; i <= 31; ++i) endings += "q" + std::to_string(i) + " ";
  IniFixture f(WithIniLine(CompleteIniLines(), "ending", "ending = " + endings));
  ASSERT_EQ(f.IniCode, -1) << f.Fixture.Console;
  EXPECT_EQ(f.S().EndingList[29], "q30");
  RunFixture& r = f.Fixture;
  r.Convert(".1\nOne\nlinkq30 linkq31.\n.1\nTwo\n.SW link\nText.\n");
  EXPECT_NE(r.Ipf.find(":link reftype=hd res=2.linkq30:elink. linkq31&per."), std::string::npos)
      << r.Ipf;

  // A thirtieth ending of 51 characters keeps its first 50: the word with those links, the word
  // with all 51 does not.
  std::string thirty;
  for (int i = 1; i <= 29; ++i) thirty += "q" + std::to_string(i) + " ";
  IniFixture g(
      WithIniLine(CompleteIniLines(), "ending", "ending = " + thirty + std::string(51, 'z')));
  ASSERT_EQ(g.IniCode, -1);
  EXPECT_EQ(g.S().EndingList[29], std::string(50, 'z'));
  RunFixture& s = g.Fixture;
  s.Convert(".1\nOne\nlink" + std::string(50, 'z') + " link" + std::string(51, 'z') +
            ".\n.1\nTwo\n.SW link\nText.\n");
  EXPECT_NE(s.Ipf.find(":link reftype=hd res=2.link" + std::string(50, 'z') + ":elink. link" +
                       std::string(51, 'z') + "&per."),
            std::string::npos)
      << s.Ipf;
}

TEST(Limits, HelpIdentifiersHold50Characters) {
  RunFixture f;
  std::string mainId = std::string(51, 'm');
  f.Convert(".1\nOne\n.RC " + mainId + "," + std::string(60, 's') + "\n.RC " +
            std::string(49, 'w') + ",\nText.\n");
  ASSERT_EQ(f.Code, -1) << f.Console;
  const auto& items = f.Run->HelpRes.HelpItemList;
  ASSERT_EQ(items.size(), 2u);
  // The comma behind the 51st character is lost with it; behind the 49th it is dropped.
  EXPECT_EQ(items[0].Name, std::string(50, 'm'));
  ASSERT_EQ(items[0].SubItems.size(), 1u);
  EXPECT_EQ(items[0].SubItems[0].Name, std::string(50, 's'));
  EXPECT_EQ(items[1].Name, std::string(49, 'w'));
  EXPECT_TRUE(items[1].SubItems.empty());
}

// ---------------------------------------------------------------------------
// Twenty list levels.

TEST(Limits, TwentyListLevelsOpenAndCloseBalanced) {
  // Soft and hard: the twenty characters of "list chars" are levels 1 to 20; the ini value keeps
  // no 21st.
  const std::string chars = "-*+=!#$%&()<>?/;,'\"_";
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    IniFixture f(WithIniLine(CompleteIniLines(FormatName(format)), "list chars",
                             "list chars = " + chars + "`"));
    ASSERT_EQ(f.S().ListChars, chars);
    std::string text = ".1\nOne\nx\n";
    for (size_t i = 0; i < chars.size(); ++i) text += chars.substr(i, 1) + " item.\n";
    text += "` item.\n\nEnd.\n";
    RunFixture& r = f.Fixture;
    r.Convert(text);
    EXPECT_EQ(r.Code, -1) << r.Console;
    EXPECT_EQ(Count(r.Ipf, ":ul compact."), 20u) << FormatName(format);
    EXPECT_EQ(Count(r.Ipf, ":eul."), 20u) << FormatName(format);
    EXPECT_NE(r.Ipf.find("` item&per."), std::string::npos) << FormatName(format);
  }
  // Star4: each new list character opens the next level; a 21st opens none and is text.
  for (size_t levels : {20u, 21u}) {
    RunFixture f(SourceFormat::Star4);
    std::string text = ".1\r\nOne\r\nx\r\n";
    for (size_t i = 0; i < levels; ++i)
      text += std::string(i, '\xA0') + static_cast<char>('a' + i) + "\xA0item\r\n";
    text += "end\r\n";
    f.Source(text);
    f.Code = f.StopCode([&] { RunPasses(*f); });
    EXPECT_EQ(f.Code, -1);
    EXPECT_EQ(Count(f.Ipf, ":ul compact."), 20u) << levels;
    EXPECT_EQ(Count(f.Ipf, ":eul."), 20u) << levels;
  }
}

// ---------------------------------------------------------------------------
// Text graphics: states for columns 1 to 255.

// The lines of a text-graphics block in the IPF file, without the block's tags.
std::string GraphicsBlock(const std::string& ipf) {
  const std::string start = ":cgraphic.:font facename=Courier size=12x1.\r\n";
  size_t from = ipf.find(start);
  size_t to = ipf.find(":ecgraphic.");
  if (from == std::string::npos || to == std::string::npos) return "<no block>";
  return ipf.substr(from + start.size(), to - from - start.size());
}

TEST(Limits, TextGraphicsDrawUpToColumn255) {
  // A box whose right edge stands in column 255 is drawn whole, the short line padded to it.
  RunFixture f;
  std::string m(249, ' ');
  f.Convert(".1\nOne\nText.\n.LI +*\n" + m + "+----+\n" + m + "!\n" + m + "+----+\n.LI\nEnd.\n");
  EXPECT_EQ(GraphicsBlock(f.Ipf), m + "\xDA\xC4\xC4\xC4\xC4\xBF\r\n" + m + "\xB3    \xB3\r\n" + m +
                                      "\xC0\xC4\xC4\xC4\xC4\xD9\r\n");
  EXPECT_EQ(f.Run->Output.RightmostEdge, 0);

  // One column further the right corner stands in column 256: it stays as written.
  RunFixture g;
  std::string n(250, ' ');
  g.Convert(".1\nOne\nText.\n.LI +*\n" + n + "+----+\n.LI\nEnd.\n");
  EXPECT_EQ(GraphicsBlock(g.Ipf), n + "\xDA\xC4\xC4\xC4\xC4+\r\n");
  EXPECT_EQ(g.Run->Output.RightmostEdge, 0);

  // A line of 1,000 columns: the first 255 are drawn, the rest pass unchanged and complete.
  RunFixture h;
  h.Convert(".1\nOne\nText.\n.LI +*\n+" + std::string(998, '-') + "+\n.LI\nEnd.\n");
  EXPECT_EQ(GraphicsBlock(h.Ipf),
            "\xDA" + std::string(254, '\xC4') + std::string(744, '-') + "+\r\n");
}

// The output column counts on past 32,767: a long text-graphics line gets no padding, and in
// flowing text the blank behind a long word still becomes the line end.
TEST(Limits, LinesBeyond32767ColumnsKeepTheirColumn) {
  RunFixture f;
  f.Convert(".1\nOne\nText.\n.LI +*\n" + std::string(40000, 'x') + "\n.LI\nEnd.\n");
  EXPECT_EQ(GraphicsBlock(f.Ipf), std::string(40000, 'x') + "\r\n");
  RunFixture g;
  g.Convert(".1\nOne\n" + std::string(40000, 'x') + " b.\n");
  EXPECT_NE(g.Ipf.find(std::string(40000, 'x') + "\r\nb&per."), std::string::npos);
}

// ---------------------------------------------------------------------------
// Inline artwork: 255 definitions, the 256th is refused.

TEST(Limits, TwoHundredFiftyFiveArtworkDefinitions) {
  RunFixture f;
  std::string text;
  for (int i = 1; i <= 256; ++i) text += ".BT # a" + std::to_string(i) + "\n";
  f.Convert(text + ".1\nOne\nx#y\n");
  EXPECT_EQ(f.Code, -1);
  EXPECT_EQ(f.Run->Output.ArtworkCount, 255);
  EXPECT_EQ(f.Console.find("\nline 257: Error dot command BT\n"), f.Console.find("\nline "))
      << f.Console;
  EXPECT_EQ(Count(f.Console, "Error dot command BT"), 1u);
  EXPECT_NE(f.Ipf.find("x\r\n:artwork runin name='a255.BMP'.\r\ny"), std::string::npos) << f.Ipf;
}

// ---------------------------------------------------------------------------
// Counters: footnote numbers go on past 65535; panel numbers are 16-bit and wrap.

TEST(Limits, FootnoteNumbersDoNotWrap) {
  RunFixture f;
  std::string notes;
  for (int i = 0; i < 70000; ++i) notes += "<n>";
  f.Convert(".FU <>\n.1\nOne\n" + notes + "\n");
  EXPECT_EQ(f.Code, -1);
  EXPECT_EQ(f.Console.find("line"), std::string::npos) << f.Console.substr(0, 500);
  EXPECT_EQ(Count(f.Ipf, ":fn id=fn"), 70000u);
  EXPECT_NE(f.Ipf.find(":link refid=fn65536 reftype=fn.*:elink.\r\n"), std::string::npos);
  EXPECT_NE(f.Ipf.find(":fn id=fn65536.:p."), std::string::npos);
  EXPECT_NE(f.Ipf.find(":fn id=fn70000.:p."), std::string::npos);
}

// 70,002 headings in groups of a chapter and two sections. Heading n is panel n modulo 65536,
// in the heading tags and in every generated link: the walk over the heading tree keeps step
// across the wrap.
TEST(Limits, SeventyThousandHeadingsWrapThePanelNumbers) {
  const int groups = 23334;
  const int headings = 3 * groups;
  std::string text;
  text.reserve(static_cast<size_t>(groups) * 40);
  for (int g = 0; g < groups; ++g) {
    text += g == 0 ? ".1\nA\nSee zebra.\n" : ".1\nA\nText a.\n";
    text += ".2\nB\nText b.\n.2\nC\nText c.\n";
  }
  text += ".SW zebra\n";
  RunFixture f;
  f.Convert(text);
  ASSERT_EQ(f.Code, -1);
  const auto& entries = f.Run->Headings.HeadingTable.Entries;
  ASSERT_EQ(entries.size(), static_cast<size_t>(headings));
  EXPECT_EQ(entries[65534].Number, 65535);
  EXPECT_EQ(entries[65535].Number, 0);
  EXPECT_EQ(entries[headings - 1].Number, headings % 65536);

  // The res numbers of the heading tags and of the links, in the order of the IPF file.
  std::vector<int> tags, links;
  const std::string res = " res=";
  for (size_t at = f.Ipf.find(res); at != std::string::npos; at = f.Ipf.find(res, at + 1)) {
    bool tag = at >= 3 && f.Ipf.compare(at - 3, 2, ":h") == 0;
    bool link = at >= 16 && f.Ipf.compare(at - 16, 16, ":link reftype=hd") == 0;
    ASSERT_TRUE(tag || link) << f.Ipf.substr(at - 16, 30);
    (tag ? tags : links).push_back(std::stoi(f.Ipf.substr(at + res.size(), 6)));
  }
  std::vector<int> expectedTags, expectedLinks;
  for (int n = 1; n <= headings; ++n) expectedTags.push_back(n % 65536);
  expectedLinks.push_back(headings % 65536);  // zebra, defined under the last heading
  for (int g = 0; g < groups; ++g) {
    int chapter = 3 * g + 1;
    expectedLinks.push_back((chapter + 1) % 65536);
    expectedLinks.push_back((chapter + 2) % 65536);
    if (g + 1 < groups) expectedLinks.push_back((chapter + 3) % 65536);
  }
  EXPECT_EQ(tags, expectedTags);
  EXPECT_EQ(links, expectedLinks);
}

// ---------------------------------------------------------------------------
// The font table: letters "A" to "z", attributes of 90 and colours of 30 characters.

TEST(Limits, FontTableHoldsTheLettersAToZ) {
  std::vector<std::string> lines = CompleteIniLines();
  lines.push_back("font A = Tms_Rmn");
  lines.push_back("font z = red");
  // Six face names make 144 characters of attributes: the field keeps 90, with no room left for
  // the size that completes it.
  lines.push_back(
      "font B = Aaaaaaaaaaaaaa Bbbbbbbbbbbbbb Cccccccccccccc Dddddddddddddd "
      "Eeeeeeeeeeeeee Ffffffffffffff");
  lines.push_back("font C = red blue green yellow");
  IniFixture f(lines);
  ASSERT_EQ(f.IniCode, -1) << f.Fixture.Console;
  const auto& table = f.Fixture.Run->Config.FontTable;
  EXPECT_EQ(table['A' - kFirstFontLetter].FontAttributes, " facename='Tms Rmn' size=0x0");
  EXPECT_EQ(table['z' - kFirstFontLetter].ColourAttributes, " fc=red bc=default");
  const std::string& b = table['B' - kFirstFontLetter].FontAttributes;
  EXPECT_EQ(b.size(), kFontAttributesLimit);
  EXPECT_EQ(b.substr(0, 25), " facename=Aaaaaaaaaaaaaa ");
  const std::string& c = table['C' - kFirstFontLetter].ColourAttributes;
  EXPECT_EQ(c, std::string(" fc=red fc=blue fc=green fc=yellow").substr(0, kColourAttributesLimit));

  RunFixture& r = f.Fixture;
  r.Convert(".1\nOne\n.SF z\nText.\n.SF {\nMore.\n");
  EXPECT_NE(r.Ipf.find(":font size=0x0 facename=default.:color fc=red bc=default."),
            std::string::npos)
      << r.Ipf;
  EXPECT_NE(r.Console.find("\nline 6: dot command erroneous\n"), std::string::npos) << r.Console;
  EXPECT_EQ(Count(r.Console, "line "), 1u) << r.Console;

  // "@" is the default font and "{" lies beyond "z": both are refused.
  for (const char* line : {"font @ = red", "font { = red"}) {
    std::vector<std::string> refused = CompleteIniLines();
    refused.push_back(line);
    IniFixture g(refused);
    EXPECT_EQ(g.IniCode, ExitErrorStop) << line;
  }
}

// ---------------------------------------------------------------------------
// Whole runs of the program.

// What a run of the program in a fresh folder left behind.
struct ProgramResult {
  ProcessResult Process;
  double Seconds = 0;
  bool IpfWritten = false;
  std::string Ipf;
  std::vector<std::string> Files;  // every file left in the folder, sorted
};

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ProgramResult RunProgram(const TempDir& dir, const std::vector<std::string>& args) {
  ProgramResult r;
  auto start = std::chrono::steady_clock::now();
  r.Process = RunQuorlix(dir.Path, args);
  r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.IpfWritten = fs::exists(dir.Path / "doc.IPF");
  if (r.IpfWritten) r.Ipf = ReadBytes(dir.Path / "doc.IPF");
  r.Files = FilesIn(dir.Path);
  return r;
}

ProgramResult ConvertBytes(const std::string& source, const std::string& ini) {
  TempDir dir;
  WriteBytes(dir.Path / "doc.txt", source);
  WriteBytes(dir.Path / "doc.INI", ini);
  return RunProgram(dir, {"doc.txt"});
}

// Unoptimised and sanitized builds run the program several times slower.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr double kSlowBuild = 5;
#else
constexpr double kSlowBuild = 1;
#endif

// An orderly end: exit 0 with a complete IPF file, or exit 1 after an error stop with no file;
// nothing on stderr, no temporary file left, and no more than a second per 64 KiB of input.
void ExpectOrderly(const ProgramResult& r, size_t inputBytes, const std::string& what) {
  const ProcessResult& p = r.Process;
  EXPECT_TRUE(p.ExitCode == 0 || p.ExitCode == 1) << what << ": exit " << p.ExitCode;
  EXPECT_EQ(p.Stderr, "") << what;
  if (p.ExitCode == 0) {
    EXPECT_TRUE(EndsWith(p.Stdout, "\nsuccessful creation of IPF file\n")) << what;
    EXPECT_EQ(r.Ipf.substr(0, kFrameStart.size()), kFrameStart) << what;
    EXPECT_TRUE(EndsWith(r.Ipf, kFrameEnd)) << what;
    EXPECT_EQ(r.Files, (std::vector<std::string>{"doc.INI", "doc.IPF", "doc.txt"})) << what;
  } else {
    EXPECT_TRUE(EndsWith(p.Stdout, "\n\n")) << what;
    EXPECT_FALSE(r.IpfWritten) << what;
    EXPECT_EQ(r.Files, (std::vector<std::string>{"doc.INI", "doc.txt"})) << what;
  }
  double allowed = kSlowBuild * std::max(1.0, static_cast<double>(inputBytes) / 65536.0);
  EXPECT_LT(r.Seconds, allowed) << what << ": " << inputBytes << " bytes";
}

// A bad source in one of the three formats, with what the run must give.
struct BadSource {
  const char* Name;
  std::function<std::string()> Bytes;
  int Exit;  // 0 or 1; -1 when either is an orderly end
  std::function<void(const ProgramResult&, SourceFormat)> Check = nullptr;
};

std::string Repeat(const std::string& s, size_t n) {
  std::string r;
  r.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// A source with LF line ends only converts as its CR LF twin does, with one note more.
void ExpectReadAsCrLf(const ProgramResult& r, const std::string& lf, SourceFormat format) {
  ProgramResult twin = ConvertBytes(Crlf(lf), IniFile(CompleteIniLines(FormatName(format))));
  EXPECT_EQ(r.Ipf, twin.Ipf) << FirstDifference(twin.Ipf, r.Ipf);
  EXPECT_EQ(Count(r.Process.Stdout, "\nLF line ends read as CR LF\n"), 1u);
}

const BadSource kBadSources[] = {
    {"an empty source", [] { return std::string(); }, 0,
     [](const ProgramResult& r, SourceFormat) {
       EXPECT_EQ(r.Ipf, kFrameStart + "\r\n" + kFrameEnd);
     }},
    {"NUL bytes in text, title and dot line",
     [] {
       return Repeat(".1\r\nTi\0tle\r\nText \0\0 more.\r\n.TI a\0b\r\n\0.2\r\nx\0y\r\n"s, 300);
     },
     -1,
     [](const ProgramResult& r, SourceFormat format) {
       // A soft or hard source with a NUL byte is no text file; a star4 file may hold them.
       if (format != SourceFormat::Star4) {
         EXPECT_EQ(r.Process.ExitCode, 1);
         EXPECT_NE(r.Process.Stdout.find("\nnot a text file: doc.txt\n"), std::string::npos);
         return;
       }
       EXPECT_EQ(r.Process.ExitCode, 0);
       // A NUL byte of running text is the flush character: it ends a word and writes nothing.
       EXPECT_EQ(Count(r.Ipf, "Text  more&per."), 300u);
       EXPECT_EQ(Count(r.Ipf, "xy"), 300u);
       EXPECT_EQ(Count(r.Ipf, ":title.a"s + '\0' + "b"), 300u);
     }},
    {"no line end at all", [] { return Repeat("word ", 12000); }, 0,
     [](const ProgramResult& r, SourceFormat) { EXPECT_EQ(Count(r.Ipf, "word"), 12000u); }},
    {"LF-only line ends, text first", [] { return Repeat("Text line.\n- item\n\n", 3000); }, 0,
     [](const ProgramResult& r, SourceFormat format) {
       ExpectReadAsCrLf(r, Repeat("Text line.\n- item\n\n", 3000), format);
     }},
    {"LF-only line ends, heading first", [] { return Repeat(".1\nTitle\nText line.\n", 3000); }, 0,
     [](const ProgramResult& r, SourceFormat format) {
       ExpectReadAsCrLf(r, Repeat(".1\nTitle\nText line.\n", 3000), format);
     }},
    {"CR-only line ends", [] { return Repeat(".1\rTitle\rText line.\r- item\r\r", 2000); }, 0,
     nullptr},
    {"a single line of 1 MiB with blanks",
     [] { return ".1\r\nTitle\r\n" + Repeat("abcdefghi ", 104858).substr(0, 1 << 20) + "\r\n"; }, 0,
     [](const ProgramResult& r, SourceFormat) { EXPECT_EQ(Count(r.Ipf, "abcdefghi"), 104857u); }},
    {"a single line of 1 MiB without blanks",
     [] { return ".1\r\nTitle\r\n" + std::string(1 << 20, 'x') + "\r\n"; }, 0,
     [](const ProgramResult& r, SourceFormat) {
       EXPECT_NE(r.Ipf.find(std::string(1 << 20, 'x')), std::string::npos);
     }},
    {"70,000 headings",
     [] {
       std::string s;
       for (int i = 1; i <= 70000; ++i) s += ".1\r\nT" + std::to_string(i) + "\r\n\r\nText.\r\n";
       return s;
     },
     0,
     [](const ProgramResult& r, SourceFormat) {
       EXPECT_EQ(Count(r.Ipf, ":h1 res="), 70000u);
       EXPECT_NE(r.Ipf.find(":h1 res=65535.T65535\r\n"), std::string::npos);
       EXPECT_NE(r.Ipf.find(":h1 res=0.T65536\r\n"), std::string::npos);
       EXPECT_NE(r.Ipf.find(":h1 res=4464.T70000\r\n"), std::string::npos);
     }},
    {"64 KiB of headings directly below headings",
     [] { return ".1\r\n" + Repeat(".1\r\n.2\r\n.3\r\n.4\r\n.5\r\n.6\r\n", 2730); }, 0,
     [](const ProgramResult& r, SourceFormat) {
       // No title reaches into a heading line below it: there is no text at all.
       EXPECT_EQ(Count(r.Ipf, "&per."), 0u);
     }},
    {"lists nested 300 blanks deep",
     [] {
       std::string s = ".1\r\nTitle\r\nText.\r\n";
       for (int i = 0; i < 300; ++i) s += std::string(i, ' ') + "- item\r\n";
       for (int i = 300; i > 0; --i) s += std::string(i, ' ') + "* item\r\n";
       for (int i = 0; i < 30; ++i)
         s += std::string(i, '\xA0') + static_cast<char>('A' + i) + "\xA0item\r\n";
       return s + "\r\nEnd.\r\n";
     },
     0,
     [](const ProgramResult& r, SourceFormat format) {
       // Every end tag closes an open list, at most 20 are open at once, none is left open.
       int depth = 0, deepest = 0, lowest = 0;
       for (size_t at = r.Ipf.find(':'); at != std::string::npos; at = r.Ipf.find(':', at + 1)) {
         if (r.Ipf.compare(at, 12, ":ul compact.") == 0 ||
             r.Ipf.compare(at, 12, ":ol compact.") == 0)
           deepest = std::max(deepest, ++depth);
         else if (r.Ipf.compare(at, 5, ":eul.") == 0 || r.Ipf.compare(at, 5, ":eol.") == 0)
           lowest = std::min(lowest, --depth);
       }
       EXPECT_EQ(depth, 0);
       EXPECT_EQ(lowest, 0);
       EXPECT_EQ(deepest, format == SourceFormat::Star4 ? 20 : 2);
     }},
    {"a text-graphics line of 1,000 columns",
     [] {
       return ".1\r\nTitle\r\nText.\r\n.LI +*\r\n+" + std::string(998, '-') + "+\r\n|" +
              std::string(998, ' ') + "|\r\n+" + std::string(998, '-') + "+\r\n.LI\r\nEnd.\r\n";
     },
     0,
     [](const ProgramResult& r, SourceFormat) {
       EXPECT_NE(r.Ipf.find("\xDA" + std::string(254, '\xC4') + std::string(744, '-') + "+\r\n"),
                 std::string::npos);
     }},
    {"64 KiB of random bytes", [] { return RandomBytes(65536, 7); }, -1, nullptr},
};

TEST(BadInput, EverySourceEndsInAnOrderlyWay) {
  for (SourceFormat format : kFormats) {
    for (const BadSource& c : kBadSources) {
      std::string source = c.Bytes();
      std::string what = std::string(c.Name) + ", " + FormatName(format);
      ProgramResult r = ConvertBytes(source, IniFile(CompleteIniLines(FormatName(format))));
      ExpectOrderly(r, source.size(), what);
      if (c.Exit >= 0) {
        EXPECT_EQ(r.Process.ExitCode, c.Exit) << what << "\n" << r.Process.Stdout;
      }
      if (c.Check) {
        SCOPED_TRACE(what);
        c.Check(r, format);
      }
    }
  }
}

// A last line without its line end converts as it would with one: the first two passes see a
// dot command there, so the conversion pass carries it out too (a heading line there is a panel
// that links lead to).
TEST(BadInput, TheLastLineNeedsNoLineEnd) {
  const std::string texts[] = {
      ".1\nA\nx.\n.2\nB\ny.\n.1", ".1\nA\nText.\n.TI The title", ".1\nA\nText without an end",
      ".1\nA\nText.\n- item",     ".1\nA\nText.\n.SW text",
  };
  for (SourceFormat format : kFormats) {
    for (const std::string& text : texts) {
      RunFixture with(format), without(format);
      with.Convert(text + "\n");
      without.Convert(text);
      EXPECT_EQ(without.Code, with.Code) << text;
      EXPECT_EQ(without.Ipf, with.Ipf) << FormatName(format) << ": " << text << "\n"
                                       << FirstDifference(with.Ipf, without.Ipf);
    }
  }
}

// Soft and hard sources read a file with CR-only line ends as one with CR LF.
TEST(BadInput, CrOnlyLineEndsReadAsCrLf) {
  std::string text = ".1\nTitle\nText line.\n- item\n  * deeper\n\n.2\nSub\nMore.\n";
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    std::string cr = text;
    for (char& c : cr)
      if (c == '\n') c = '\r';
    std::string ini = IniFile(CompleteIniLines(FormatName(format)));
    ProgramResult a = ConvertBytes(Crlf(text), ini);
    ProgramResult b = ConvertBytes(cr, ini);
    EXPECT_EQ(a.Process.ExitCode, 0);
    EXPECT_EQ(b.Ipf, a.Ipf) << FormatName(format) << ": " << FirstDifference(a.Ipf, b.Ipf);
  }
}

struct BadIni {
  const char* Name;
  std::string Bytes;
  int Exit;
  std::string Stdout;  // the whole console, or empty when only its end is checked
};

const BadIni kBadInis[] = {
    {"an empty ini file", "", 1, "Quorlix 2.00\nini file incomplete\n\n"},
    {"an ini file of one line", "settings\r\n", 1, "Quorlix 2.00\nini file incomplete\n\n"},
    {"NUL bytes in ini lines", "first\r\nlanguage = english\0x\r\n\0\r\n"s, 1,
     "Quorlix 2.00\nReading ini file\nError in ini file line:\n\"\0\"\ncorrect input: function = "
     "value!\n\nini file incomplete\n\n"s},
    {"64 KiB of random bytes", RandomBytes(65536, 12345), 1, ""},
    {"NUL bytes as letter, list and toggle characters",
     // (star4: a soft or hard source with NUL bytes would be refused as no text file)
     IniFile(
         WithIniLine(WithIniLine(WithIniLine(CompleteIniLines("star4"), "letter", "letter = x\0"s),
                                 "list chars", "list chars = \0-*"s),
                     "toggle", "toggle = \0~|{}[]"s)),
     0, ""},
};

TEST(BadInput, EveryIniFileEndsInAnOrderlyWay) {
  const std::string source = Crlf(".1\nTitle\n\0 item\nText \0 more.\n.2\nSub\nx\0y\n"s);
  for (const BadIni& c : kBadInis) {
    ProgramResult r = ConvertBytes(source, c.Bytes);
    ExpectOrderly(r, c.Bytes.size(), c.Name);
    EXPECT_EQ(r.Process.ExitCode, c.Exit) << c.Name << "\n" << r.Process.Stdout;
    if (!c.Stdout.empty()) {
      EXPECT_EQ(r.Process.Stdout, c.Stdout) << c.Name;
    }
    if (c.Exit == 1) {
      EXPECT_TRUE(EndsWith(r.Process.Stdout, "ini file incomplete\n\n")) << c.Name;
    }
  }
}

// The ten condition names of the command line, each cut to 30 characters.
TEST(BadInput, TenDefinitionsOfThirtyCharacters) {
  TempDir dir;
  std::string name31 = Letters(31);
  WriteBytes(dir.Path / "doc.txt", Crlf(".1\nTitle\n.IF d9\nNine.\n.IF " + name31.substr(0, 30) +
                                        "\nThirty.\n.IF " + name31 + "\nThirtyone.\n.EN\nEnd.\n"));
  WriteBytes(dir.Path / "doc.INI", IniFile(CompleteIniLines()));
  std::vector<std::string> args;
  for (int i = 1; i <= 9; ++i) args.push_back("#d" + std::to_string(i));
  args.push_back("#" + name31);
  args.push_back("doc.txt");
  ProgramResult r = RunProgram(dir, args);
  EXPECT_EQ(r.Process.ExitCode, 0) << r.Process.Stdout;
  EXPECT_NE(r.Ipf.find("Nine&per."), std::string::npos);
  EXPECT_NE(r.Ipf.find("Thirty&per."), std::string::npos);
  EXPECT_EQ(r.Ipf.find("Thirtyone"), std::string::npos);
  EXPECT_NE(r.Process.Stdout.find("definition \"" + name31 + "\" skipped\n"), std::string::npos)
      << r.Process.Stdout;
}

// ---------------------------------------------------------------------------
// Safe output files.

struct OutputFolder {
  TempDir Dir;
  explicit OutputFolder(const std::string& source, const std::vector<std::string>& ini) {
    WriteBytes(Dir.Path / "doc.txt", Crlf(source));
    WriteBytes(Dir.Path / "doc.INI", IniFile(ini));
  }
  void Older(const std::string& name) { WriteBytes(Dir.Path / name, "older " + name); }
  std::string Read(const std::string& name) { return ReadBytes(Dir.Path / name); }
};

// Runs the program as a user who may not write into `dir`: as root (where permissions do not
// bite) the child gives up its rights before it starts the program.
ProcessResult RunWithoutWriteRights(const fs::path& dir, const std::vector<std::string>& args,
                                    bool& skipped) {
  skipped = false;
  TempDir outputs;
  fs::path out = outputs.Path / "stdout";
  fs::path err = outputs.Path / "stderr";
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(outputs.Path, fs::perms::all);
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(125);
    std::vector<std::string> argStrings{QUORLIX_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    char lcAll[] = "LC_ALL=C";
    char* envp[] = {lcAll, nullptr};
    ::execve(QUORLIX_BINARY, argv.data(), envp);
    ::_exit(127);
  }
  ProcessResult result;
  int status = 0;
  ::waitpid(pid, &status, 0);
  fs::permissions(dir, fs::perms::owner_all);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (result.ExitCode >= 125 && result.ExitCode <= 127) skipped = true;
  result.Stdout = ReadBytes(out);
  result.Stderr = ReadBytes(err);
  return result;
}

// A source that another program shortens while it is read: the lost bytes end the run as a
// failed read would, with exit code 2 and one line, and no temporary output file stays behind.
TEST(SafeOutput, SourceShortenedDuringTheRunEndsAsAFailedRead) {
  TempDir dir;
  fs::path source = dir.Path / "doc.txt";
  WriteBytes(source, std::string(size_t{1} << 20, 'a'));
  fs::path err = dir.Path / "stderr";
  pid_t pid = ::fork();
  if (pid == 0) {
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (e < 0) ::_exit(126);
    ::dup2(e, 2);
    OutputFile ipf;
    FileBytes bytes;
    std::string error;
    if (!OpenOutputFile(ipf, (dir.Path / "doc.IPF").string(), error) ||
        !MapWholeFile(source.string(), bytes, error) || bytes.Mapping == nullptr)
      ::_exit(125);
    if (::truncate(source.c_str(), 0) != 0) ::_exit(124);
    volatile unsigned char last = bytes[bytes.size() - 1];
    (void)last;
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadBytes(err), "quorlix: cannot read " + source.string() +
                                ": the file was shortened during the run\n");
  for (const auto& entry : fs::directory_iterator(dir.Path))
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

TEST(SafeOutput, UnwritableFolderGivesExitTwoAndOneLine) {
  OutputFolder f("Text.\n", CompleteIniLines());
  bool skipped = false;
  ProcessResult r = RunWithoutWriteRights(f.Dir.Path, {"doc.txt"}, skipped);
  if (skipped) GTEST_SKIP() << "no user without write rights to run as";
  EXPECT_EQ(r.ExitCode, 2) << r.Stdout;
  EXPECT_EQ(r.Stderr, "quorlix: cannot create doc.IPF: Permission denied\n");
  EXPECT_EQ(r.Stdout.find("press any key"), std::string::npos);
  EXPECT_EQ(FilesIn(f.Dir.Path), (std::vector<std::string>{"doc.INI", "doc.txt"}));
}

// A generated file whose folder is a file cannot be created: exit 2 and the one line, also for
// the root user. Older files stay, and nothing temporary is left.
TEST(SafeOutput, FolderThatIsAFileGivesExitTwo) {
  {
    OutputFolder f(".1\nTitle\nText.\n.ID first\n",
                   WithIniLine(CompleteIniLines(), "Panel ID", "Panel ID filename = sub/ids.h"));
    WriteBytes(f.Dir.Path / "sub", "a file");
    f.Older("doc.IPF");
    ProgramResult r = RunProgram(f.Dir, {"doc.txt"});
    EXPECT_EQ(r.Process.ExitCode, 2);
    EXPECT_EQ(r.Process.Stderr, "quorlix: cannot create sub/ids.h: Not a directory\n");
    EXPECT_EQ(f.Read("doc.IPF"), "older doc.IPF");
    EXPECT_EQ(r.Files, (std::vector<std::string>{"doc.INI", "doc.IPF", "doc.txt", "sub"}));
  }
  {
    // The help table is written after the IPF file has been completed, which then waits for
    // the end of the run and is never put in place.
    OutputFolder f(".1\nTitle\nText.\n.RC main\n", WithIniLine(CompleteIniLines(), "helptable",
                                                               "helptable filename = sub/help.rc"));
    WriteBytes(f.Dir.Path / "sub", "a file");
    f.Older("doc.IPF");
    ProgramResult r = RunProgram(f.Dir, {"doc.txt"});
    EXPECT_EQ(r.Process.ExitCode, 2);
    EXPECT_EQ(r.Process.Stderr, "quorlix: cannot create sub/help.rc: Not a directory\n");
    EXPECT_EQ(f.Read("doc.IPF"), "older doc.IPF");
    EXPECT_EQ(r.Files, (std::vector<std::string>{"doc.INI", "doc.IPF", "doc.txt", "sub"}));
  }
}

// An error stop during the conversion pass leaves every older generated file untouched and no
// temporary file behind.
TEST(SafeOutput, ErrorStopKeepsOlderFilesAndLeavesNoTemporaryFile) {
  struct StopCase {
    const char* Name;
    std::string Source;
    std::vector<std::string> Ini;
    const char* Report;
  };
  const StopCase cases[] = {
      {"a faulty panel ID file name at .ID", ".1\nTitle\nText.\n.RC main\n.ID first\nMore.\n",
       WithIniLine(CompleteIniLines(), "Panel ID", "Panel ID filename = ids*.h"),
       "line 6: wrong Panel ID filename in Ini file"},
      // The panel ID file is open (as a temporary file) when the run stops.
      {"a dot line too long after .ID and .RC",
       ".1\nTitle\nText.\n.RC main\n.ID first\n.TI" + Letters(300) + "\nMore.\n",
       CompleteIniLines(), "line 6: dot command exceeds line"},
  };
  for (const StopCase& c : cases) {
    OutputFolder f(c.Source, c.Ini);
    for (const char* name : {"doc.IPF", "doc.PAN", "doc.RC"}) f.Older(name);
    ProgramResult r = RunProgram(f.Dir, {"doc.txt"});
    EXPECT_EQ(r.Process.ExitCode, 1) << c.Name;
    EXPECT_NE(r.Process.Stdout.find(std::string("\n") + c.Report + "\n"), std::string::npos)
        << c.Name << "\n"
        << r.Process.Stdout;
    for (const char* name : {"doc.IPF", "doc.PAN", "doc.RC"})
      EXPECT_EQ(f.Read(name), std::string("older ") + name) << c.Name;
    EXPECT_EQ(r.Files,
              (std::vector<std::string>{"doc.INI", "doc.IPF", "doc.PAN", "doc.RC", "doc.txt"}))
        << c.Name;
  }
}

// The files of a run are one set. A stop in the help table phase comes after the IPF file and
// the panel ID file are complete: they wait for the end of the run, so the older files of all
// three stay as they were, and no temporary file is left.
TEST(SafeOutput, StopAtTheHelpTableKeepsEveryOlderFile) {
  OutputFolder f(".1\nTitle\nText.\n.RC main\n.ID first\n",
                 WithIniLine(CompleteIniLines(), "helptable", "helptable filename = help*.rc"));
  for (const char* name : {"doc.IPF", "doc.PAN", "help.rc"}) f.Older(name);
  ProgramResult r = RunProgram(f.Dir, {"doc.txt"});
  EXPECT_EQ(r.Process.ExitCode, 1);
  EXPECT_NE(r.Process.Stdout.find("wrong helptable filename in Ini file"), std::string::npos);
  for (const char* name : {"doc.IPF", "doc.PAN", "help.rc"})
    EXPECT_EQ(f.Read(name), std::string("older ") + name);
  EXPECT_EQ(r.Files,
            (std::vector<std::string>{"doc.INI", "doc.IPF", "doc.PAN", "doc.txt", "help.rc"}));
}

// A generated file that is the source, the ini file or the IPF file under another name is
// refused before anything is put in place: the name is compared as a file, not as a spelling.
TEST(SafeOutput, GeneratedFilesAreComparedAsFiles) {
  struct Case {
    const char* Name;
    const char* TableName;  // the help table file of the ini
    const char* Link;       // a symbolic link made to doc.txt first, or none
  };
  const Case cases[] = {
      {"the source with ./ before it", "./doc.txt", nullptr},
      {"the source through a folder and ..", "sub/../doc.txt", nullptr},
      {"a link to the source", "book.txt", "book.txt"},
      {"the ini file with ./", "./doc.INI", nullptr},
      {"the IPF file with ./", "./doc.IPF", nullptr},
  };
  for (const Case& c : cases) {
    OutputFolder f(".1\nTitle\nText.\n.RC main\n",
                   WithIniLine(CompleteIniLines(), "helptable",
                               std::string("helptable filename = ") + c.TableName));
    fs::create_directory(f.Dir.Path / "sub");
    if (c.Link) fs::create_symlink("doc.txt", f.Dir.Path / c.Link);
    const std::string source = f.Read("doc.txt");
    const std::string ini = f.Read("doc.INI");
    ProgramResult r = RunProgram(f.Dir, {"doc.txt"});
    EXPECT_EQ(r.Process.ExitCode, 1) << c.Name;
    EXPECT_NE(r.Process.Stdout.find("wrong helptable filename in Ini file"), std::string::npos)
        << c.Name << "\n"
        << r.Process.Stdout;
    EXPECT_EQ(f.Read("doc.txt"), source) << c.Name;
    EXPECT_EQ(f.Read("doc.INI"), ini) << c.Name;
    EXPECT_FALSE(r.IpfWritten) << c.Name;
  }
}

// Inputs that are not regular files: a pipe is read once, so its text is converted; a device
// that never ends is refused as no text, or ends at the size that is read of such a file.
TEST(SafeOutput, InputsThatAreNoRegularFiles) {
  OutputFolder f(".1\nTitle\nText from a pipe.\n", CompleteIniLines());
  const std::string text = f.Read("doc.txt");
  fs::rename(f.Dir.Path / "doc.txt", f.Dir.Path / "file.txt");
  ASSERT_EQ(::mkfifo((f.Dir.Path / "doc.txt").c_str(), 0644), 0);
  std::thread writer([&] {
    int fd = ::open((f.Dir.Path / "doc.txt").c_str(), O_WRONLY);
    if (fd < 0) return;
    ssize_t ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
    ::close(fd);
  });
  ProgramResult r = RunProgram(f.Dir, {"doc.txt", "doc.INI"});
  writer.join();
  EXPECT_EQ(r.Process.ExitCode, 0) << r.Process.Stdout << r.Process.Stderr;
  EXPECT_NE(r.Ipf.find("Text from a pipe&per."), std::string::npos) << r.Ipf;

  // A soft or hard source: its first bytes show that it is no text.
  OutputFolder zero("", CompleteIniLines());
  ProgramResult soft = RunProgram(zero.Dir, {"/dev/zero", "doc.INI"});
  EXPECT_EQ(soft.Process.ExitCode, 1);
  EXPECT_NE(soft.Process.Stdout.find("\nnot a text file: /dev/zero\n"), std::string::npos)
      << soft.Process.Stdout;
  // A star4 source may hold bytes 0: it is read up to the size read of such a file, and no more.
  OutputFolder star("", WithIniLine(CompleteIniLines(), "source format", "source format = star4"));
  ProgramResult star4 = RunProgram(star.Dir, {"/dev/zero", "doc.INI"});
  EXPECT_EQ(star4.Process.ExitCode, 2);
  EXPECT_EQ(star4.Process.Stderr, "quorlix: /dev/zero: file too large\n");
  EXPECT_EQ(FilesIn(star.Dir.Path), (std::vector<std::string>{"doc.INI", "doc.txt"}));
}

// A source that is there but cannot be read is no missing file: exit 2 with the system's reason.
TEST(SafeOutput, UnreadableSourceGivesExitTwoAndTheReason) {
  OutputFolder f(".1\nTitle\nText.\n", CompleteIniLines());
  fs::permissions(f.Dir.Path / "doc.txt", fs::perms::owner_write);
  bool skipped = false;
  ProcessResult r = RunWithoutWriteRights(f.Dir.Path, {"doc.txt"}, skipped);
  if (skipped) GTEST_SKIP() << "no user without the rights of the owner to run as";
  EXPECT_EQ(r.ExitCode, 2) << r.Stdout;
  EXPECT_EQ(r.Stderr, "quorlix: cannot read doc.txt: Permission denied\n");
}

// Killed in the middle of writing, the run leaves no temporary file: it has no name until the
// end of the run (and SIGTERM, SIGINT and SIGHUP remove a named one).
TEST(SafeOutput, KilledRunLeavesNoTemporaryFile) {
  std::string text = ".1\nTitle\n";
  for (int i = 0; i < 400000; ++i) text += "A line of running text with some words in it.\n";
  for (int signal : {SIGKILL, SIGTERM}) {
    OutputFolder f(text, CompleteIniLines());
    const std::string folder = fs::canonical(f.Dir.Path).string();
    pid_t pid = ::fork();
    if (pid == 0) {
      int null = ::open("/dev/null", O_RDWR);
      if (null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      char binary[] = QUORLIX_BINARY;
      char source[] = "doc.txt";
      char* argv[] = {binary, source, nullptr};
      char lcAll[] = "LC_ALL=C";
      char* envp[] = {lcAll, nullptr};
      ::execve(QUORLIX_BINARY, argv, envp);
      ::_exit(127);
    }
    // Wait until the IPF file is being written: a file of the folder is open for writing.
    bool writing = false;
    for (int i = 0; i < 20000 && !writing; ++i) {
      std::error_code ec;
      for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind(folder + "/", 0) == 0 && target.find("doc.txt") == std::string::npos &&
            target.find("doc.INI") == std::string::npos)
          writing = true;
      }
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!writing) GTEST_SKIP() << "the run ended before it could be caught writing";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
    EXPECT_EQ(FilesIn(f.Dir.Path), (std::vector<std::string>{"doc.INI", "doc.txt"}))
        << "signal " << signal;
  }
}

// Out of memory is a failed run like any other: exit 2 and one line, no file left behind.
TEST(SafeOutput, OutOfMemoryGivesExitTwoAndOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#else
  OutputFolder f("", WithIniLine(CompleteIniLines(), "source format", "source format = star4"));
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    int err = ::open((f.Dir.Path / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null < 0 || err < 0 || ::chdir(f.Dir.Path.c_str()) != 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    // Room for the program, not for a device read into memory.
    rlimit limit{size_t{256} << 20, size_t{256} << 20};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
    char binary[] = QUORLIX_BINARY;
    char source[] = "/dev/zero";
    char ini[] = "doc.INI";
    char* argv[] = {binary, source, ini, nullptr};
    char lcAll[] = "LC_ALL=C";
    char* envp[] = {lcAll, nullptr};
    ::execve(QUORLIX_BINARY, argv, envp);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (code >= 125 && code <= 127) GTEST_SKIP() << "the address space could not be limited";
  EXPECT_EQ(code, 2);
  EXPECT_EQ(f.Read("stderr"), "quorlix: out of memory\n");
  EXPECT_EQ(FilesIn(f.Dir.Path), (std::vector<std::string>{"doc.INI", "doc.txt", "stderr"}));
#endif
}

// A file of several full buffers, written by the background thread while the next one fills:
// every byte arrives in order, through each way into the buffer.
TEST(SafeOutput, ManyFullBuffersArriveWholeAndInOrder) {
  TempDir dir;
  fs::path path = dir.Path / "doc.IPF";
  OutputFile file;
  std::string error;
  ASSERT_TRUE(OpenOutputFile(file, path.string(), error)) << error;
  std::string expected;
  std::mt19937 random(7);
  while (expected.size() < (size_t{9} << 20)) {
    std::string piece(random() % 3000, '\0');
    for (char& c : piece) c = static_cast<char>('a' + random() % 26);
    switch (random() % 3) {
      case 0:
        OutputBytes(file, piece);
        break;
      case 1:
        for (char c : piece) OutputByte(file, c);
        break;
      default: {
        char* out = ReserveOutput(file, piece.size());
        ASSERT_NE(out, nullptr);
        std::memcpy(out, piece.data(), piece.size());
        CommitOutput(file, out + piece.size());
      }
    }
    expected += piece;
  }
  ASSERT_TRUE(CloseOutputFile(file, error)) << error;
  EXPECT_TRUE(ReadBytes(path) == expected);
  for (const auto& entry : fs::directory_iterator(dir.Path))
    EXPECT_EQ(entry.path().filename(), "doc.IPF");
}

// A write that fails in the background thread fails the close, which names the system's reason
// and leaves neither the file nor its temporary file behind.
TEST(SafeOutput, AFailedBackgroundWriteFailsTheClose) {
  TempDir dir;
  fs::path path = dir.Path / "doc.IPF";
  OutputFile file;
  std::string error;
  ASSERT_TRUE(OpenOutputFile(file, path.string(), error)) << error;
  // The file's descriptor now reads, so every write to it fails.
  int readOnly = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(readOnly, 0);
  ASSERT_GE(::dup2(readOnly, file.Fd), 0);
  ::close(readOnly);
  OutputBytes(file, std::string(size_t{5} << 20, 'x'));
  EXPECT_FALSE(CloseOutputFile(file, error));
  EXPECT_EQ(error, std::strerror(EBADF));
  EXPECT_TRUE(fs::is_empty(dir.Path));
}

}  // namespace
