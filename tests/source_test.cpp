// The character reader in the three source formats, its line break counting,
// look-ahead and dot lines; conditional sections.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "driver/messages.h"
#include "source/conditions.h"
#include "source/source_buffer.h"
#include "tests/run_fixture.h"

using namespace testing_support;

namespace {

struct BreakCase {
  const char* Name;
  SourceFormat Format;
  std::string Bytes;  // ends with the letter "b", the first character of the line looked at
  int Breaks;         // LineBreakCount when "b" is read
  int Line;           // LineNumber when "b" is read
};

const BreakCase kBreakCases[] = {
    {"hard: one line end counts", SourceFormat::Hard, "a\r\nb", 1, 2},
    {"hard: an empty line counts too", SourceFormat::Hard, "a\r\n\r\nb", 2, 3},
    {"soft: after a letter nothing counts", SourceFormat::Soft, "a\r\nb", 0, 2},
    {"soft: after a full stop one", SourceFormat::Soft, "a.\r\nb", 1, 2},
    {"soft: a letter and an empty line give 2", SourceFormat::Soft, "a\r\n\r\nb", 2, 3},
    {"soft: a full stop and an empty line give 3", SourceFormat::Soft, "a.\r\n\r\nb", 3, 3},
    {"soft: each further empty line adds 2", SourceFormat::Soft, "a\r\n\r\n\r\nb", 4, 4},
    {"soft: colon ends a sentence", SourceFormat::Soft, "a:\r\nb", 1, 2},
    {"soft: semicolon ends a sentence", SourceFormat::Soft, "a;\r\nb", 1, 2},
    {"soft: byte E3 ends a sentence", SourceFormat::Soft, "a\xE3\r\nb", 1, 2},
    {"soft: ! and ? end a sentence", SourceFormat::Soft, "a!\r\nc?\r\nb", 2, 3},
    {"hard: a CR alone ends the line and keeps the next character", SourceFormat::Hard, "a\rb", 1,
     2},
    {"hard: LF alone is no line end", SourceFormat::Hard, "a\nb", 0, 1},
    {"star4: 0D counts", SourceFormat::Star4,
     "a\x0D\x0A"
     "b",
     1, 2},
    {"star4: 8D ends the line without counting", SourceFormat::Star4,
     "a\x8D\x0A"
     "b",
     0, 2},
};

class BreakCounting : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakCounting, CountsAtTheNextLine) {
  const BreakCase& c = GetParam();
  RunFixture f(c.Format);
  f.Source(c.Bytes);
  ConversionRun& run = *f;
  while (!AtEndOfSource(run)) NextChar(run);
  EXPECT_EQ(run.Source.CurrentChar, 'b');
  EXPECT_EQ(run.Source.LineBreakCount, c.Breaks);
  EXPECT_EQ(run.Source.LineNumber, c.Line);
}

INSTANTIATE_TEST_SUITE_P(Reader, BreakCounting, ::testing::ValuesIn(kBreakCases),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

std::string ReadAll(RunFixture& f) {
  std::string chars;
  ConversionRun& run = *f;
  while (!AtEndOfSource(run)) {
    NextChar(run);
    chars.push_back(static_cast<char>(run.Source.CurrentChar));
  }
  return chars;
}

TEST(Reader, Star4TurnsBytesIntoCharacters) {
  RunFixture f(SourceFormat::Star4);
  // E1 loses bit 7; A0 is the protected blank; 0F a blank; an escape delivers the byte behind
  // it and skips the next one; 9B is an escape too.
  f.Source("\xE1\xA0\x0F\x1Bxy\x9Bzwq");
  EXPECT_EQ(ReadAll(f), std::string("a\x1C xzq"));
}

TEST(Reader, HighBytesPassUnchangedInSoftAndHard) {
  RunFixture f(SourceFormat::Soft);
  f.Source("\x84\xE1\xFA");
  EXPECT_EQ(ReadAll(f), "\x84\xE1\xFA");
}

TEST(Reader, ReadsPastTheEndDeliverZero) {
  RunFixture f(SourceFormat::Star4);
  f.Source("a\x1B");  // the escape wants two more bytes than the file has
  std::string chars = ReadAll(f);
  EXPECT_EQ(chars, std::string("a\0", 2));
  EXPECT_TRUE(AtEndOfSource(*f));
}

TEST(Reader, EmptySourceIsAtItsEndAtOnce) {
  RunFixture f;
  f.Source("");
  EXPECT_TRUE(AtEndOfSource(*f));
}

TEST(Reader, RestoreContinuesExactlyWhereItWas) {
  RunFixture f(SourceFormat::Hard);
  f.Source("ab\r\ncd\r\nef");
  ConversionRun& run = *f;
  NextChar(run);
  SaveReaderPosition(run);
  for (int i = 0; i < 6; ++i) NextChar(run);
  EXPECT_EQ(run.Source.LineNumber, 3);
  RestoreReaderPosition(run);
  EXPECT_EQ(run.Source.CurrentChar, 'a');
  EXPECT_EQ(run.Source.LineNumber, 1);
  EXPECT_EQ(run.Source.LineBreakCount, 0);
  NextChar(run);
  EXPECT_EQ(run.Source.CurrentChar, 'b');
}

TEST(Reader, RewindShowsTheFirstWarningOfThePassAgain) {
  RunFixture f;
  f.Source("x");
  ConversionRun& run = *f;
  run.Driver.LastReportedLine = 1;
  RewindSource(run);
  EXPECT_EQ(run.Driver.LastReportedLine, -100);
  EXPECT_EQ(run.Source.LineNumber, 1);
}

TEST(Reader, ConversionPassCountDoesNotWrap) {
  RunFixture f(SourceFormat::Hard);
  std::string bytes = "a";
  for (int i = 0; i < 300; ++i) bytes += "\r\n";
  bytes += "b";
  f.Source(bytes);
  ConversionRun& run = *f;
  run.Source.SaturateBreaks = true;
  while (!AtEndOfSource(run)) NextChar(run);
  EXPECT_EQ(run.Source.LineBreakCount, 255);
  // The first two passes count modulo 256.
  f.Source(bytes);
  run.Source.LineBreakCount = 0;
  run.Source.SaturateBreaks = false;
  while (!AtEndOfSource(run)) NextChar(run);
  EXPECT_EQ(run.Source.LineBreakCount, 300 % 256);
}

// ReadDotLine collects the characters after the current one; with the line end that makes
// 254 reads for 253 characters, and the 255th read stops the run.
TEST(Reader, DotLineOf253CharactersIsRead) {
  RunFixture f;
  f.Source("." + std::string(253, 'x') + "\r\nnext");
  ConversionRun& run = *f;
  NextChar(run);
  EXPECT_EQ(f.StopCode([&] { ReadDotLine(run); }), -1);
  EXPECT_EQ(run.Source.DotLine, std::string(253, 'x'));
  NextChar(run);
  EXPECT_EQ(run.Source.CurrentChar, 'n');
}

TEST(Reader, DotLineOf254CharactersStopsTheRun) {
  RunFixture f;
  f.Source("." + std::string(254, 'x') + "\r\n");
  ConversionRun& run = *f;
  NextChar(run);
  EXPECT_EQ(f.StopCode([&] { ReadDotLine(run); }), ExitErrorStop);
  EXPECT_NE(f.Console.find("line 2: dot command exceeds line"), std::string::npos) << f.Console;
}

TEST(Reader, DotLineAtLineEndStaysEmpty) {
  RunFixture f;
  f.Source("\r\nx");
  ConversionRun& run = *f;
  NextChar(run);
  ReadDotLine(run);
  EXPECT_EQ(run.Source.DotLine, "");
  EXPECT_EQ(run.Source.CurrentChar, CR);
}

// Conditional sections. The first two passes hand over the command letters they have just
// read and let the rest of the line be read here; the conversion pass hands over the whole
// dot line. Both forms skip exactly one character after the letters.
struct ConditionCase {
  const char* Name;
  std::string Line;  // the dot line without its "."
  bool Included;
  std::string Reported;  // the first-pass message, without its line end
};

const ConditionCase kConditionCases[] = {
    {"a given name is found", "IF demo", true, "definition \"demo\" detected"},
    {"a name that was not given", "IF other", false, "definition \"other\" skipped"},
    {"the name is lower-cased", "IF DEMO", true, "definition \"demo\" detected"},
    {"any one character after the letters is skipped", "IFxdemo", true,
     "definition \"demo\" detected"},
    {"a second blank belongs to the name", "IF  demo", false, "definition \" demo\" skipped"},
    {"code page 850 capitals are lower-cased",
     "IF \x8E"
     "rger",
     true, "definition \"\x84rger\" detected"},
    {"the name is cut to 99 characters", "IF " + std::string(120, 'n'), false,
     "definition \"" + std::string(99, 'n') + "\" skipped"},
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {
 protected:
  void Define(ConversionRun& run) {
    run.Driver.DefinitionNames[0] = "demo";
    run.Driver.DefinitionNames[1] = "\x84rger";
  }
};

TEST_P(Conditions, FirstPassReadsTheRestOfTheLineAndReports) {
  const ConditionCase& c = GetParam();
  RunFixture f;
  ConversionRun& run = *f;
  Define(run);
  f.Source("." + c.Line + "\r\nnext");
  for (int i = 0; i < 3; ++i) NextChar(run);  // the dot and the two command letters
  run.Source.SectionIncluded = !c.Included;
  run.Source.FirstPassActive = true;
  EXPECT_TRUE(ConditionalCommand(run, "IF", true));
  EXPECT_EQ(run.Source.SectionIncluded, c.Included) << c.Name;
  EXPECT_EQ(f.Console, c.Reported + "\n") << c.Name;
  NextChar(run);
  EXPECT_EQ(run.Source.CurrentChar, 'n') << c.Name << ": the line is consumed";
}

TEST_P(Conditions, ConversionPassTakesTheWholeLineSilently) {
  const ConditionCase& c = GetParam();
  RunFixture f;
  ConversionRun& run = *f;
  Define(run);
  run.Source.DotLine = c.Line;
  run.Source.SectionIncluded = !c.Included;
  EXPECT_TRUE(ConditionalCommand(run, "IF", false));
  EXPECT_EQ(run.Source.SectionIncluded, c.Included) << c.Name;
  EXPECT_EQ(f.Console, "") << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Sections, Conditions, ::testing::ValuesIn(kConditionCases),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(Sections, ElseAndEndReadNothingAndOtherCommandsChangeNothing) {
  RunFixture f;
  ConversionRun& run = *f;
  f.Source(".WA hori 30\r\n");
  for (int i = 0; i < 3; ++i) NextChar(run);
  size_t position = run.Source.SourceBuffer.ReadPosition;
  // The heading pass offers every dot line; only IF reads the rest of it.
  EXPECT_FALSE(ConditionalCommand(run, "WA", true));
  EXPECT_FALSE(ConditionalCommand(run, "1\r", true));
  EXPECT_TRUE(run.Source.SectionIncluded);
  EXPECT_TRUE(ConditionalCommand(run, "EL", true));
  EXPECT_FALSE(run.Source.SectionIncluded);
  EXPECT_TRUE(ConditionalCommand(run, "EL", true));
  EXPECT_TRUE(run.Source.SectionIncluded);
  run.Source.SectionIncluded = false;
  EXPECT_TRUE(ConditionalCommand(run, "EN", true));
  EXPECT_TRUE(run.Source.SectionIncluded);
  EXPECT_EQ(run.Source.SourceBuffer.ReadPosition, position);
  EXPECT_EQ(f.Console, "");
}

TEST(Sections, EmptyDefinitionSlotsNeverMatchAnEmptyName) {
  RunFixture f;
  ConversionRun& run = *f;
  run.Source.DotLine = "IF";
  EXPECT_TRUE(ConditionalCommand(run, "IF", false));
  EXPECT_FALSE(run.Source.SectionIncluded);
  EXPECT_FALSE(IsDefined(run, ""));
}

TEST(Sections, ASecondIfReplacesTheFirstAndOneEndEndsBoth) {
  RunFixture f;
  ConversionRun& run = *f;
  run.Driver.DefinitionNames[0] = "a";
  std::string ipf =
      f.Convert(".1\nTop\nzero\n.IF a\none\n.IF b\ntwo\n.EN\nthree\n.IF b\nfour\n.IF a\nfive\n");
  EXPECT_EQ(f.Code, -1);
  for (const char* shown : {"zero", "one", "three", "five"})
    EXPECT_NE(ipf.find(shown), std::string::npos) << shown << "\n" << ipf;
  for (const char* hidden : {"two", "four"})
    EXPECT_EQ(ipf.find(hidden), std::string::npos) << hidden << "\n" << ipf;
}

// Whole lines passed over at once leave the reader exactly as reading them character by
// character does: position, the last three characters, the line number and the break count,
// which wraps in the first two passes and stops at 255 in the conversion pass. Random lines of
// letters, sentence ends, empty lines (runs long enough to pass 255 breaks), CRs without LF,
// stop characters and dot lines.
TEST(Reader, WholeLinesSkippedAsCharacterByCharacter) {
  std::mt19937 rng(5);
  const std::vector<std::string> pieces = {"ab", "x.", "a!", "q:", "\r\n", "\r\n", "\r\n",
                                           "\r", " ",  "^",  ".",  "\n",   "w;"};
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    for (int n = 0; n < 300; ++n) {
      std::string bytes;
      int parts = 1 + static_cast<int>(rng() % 60);
      for (int i = 0; i < parts; ++i) {
        if (rng() % 20 == 0) bytes += std::string(2 * (100 + rng() % 200), '\r');
        std::string p = pieces[rng() % pieces.size()];
        if (p == "\r" && rng() % 2) p = "\r\n\r\n";
        bytes += p;
      }
      const bool saturate = n % 2 == 1;
      const int stop = n % 3 == 0 ? NoChar : '^';
      RunFixture fast(format), slow(format);
      fast.Source(bytes);
      slow.Source(bytes);
      for (RunFixture* f : {&fast, &slow}) {
        (**f).Source.SaturateBreaks = saturate;
        (**f).Source.LineBreakCount = static_cast<uint8_t>(n % 4 == 0 ? 0 : rng() % 256);
      }
      slow.Run->Source.LineBreakCount = fast.Run->Source.LineBreakCount;
      size_t lines = SkipWholeLines(*fast, stop);
      // The same lines read one character at a time.
      const SourceState& f = fast.Run->Source;
      SourceState& s = slow.Run->Source;
      for (size_t k = 0; k < lines; ++k) {
        do NextChar(*slow);
        while (s.CurrentChar != CR);
      }
      ASSERT_EQ(f.SourceBuffer.ReadPosition, s.SourceBuffer.ReadPosition) << n;
      EXPECT_EQ(f.CurrentChar, s.CurrentChar) << n;
      EXPECT_EQ(f.PreviousChar, s.PreviousChar) << n;
      EXPECT_EQ(f.SecondPreviousChar, s.SecondPreviousChar) << n;
      EXPECT_EQ(f.LineBreakCount, s.LineBreakCount) << n;
      EXPECT_EQ(f.LineNumber, s.LineNumber) << n;
      // It stops before a dot line, a line with the stop character, and the last line.
      size_t at = f.SourceBuffer.ReadPosition;
      const std::string rest = bytes.substr(at);
      if (lines > 0 || at < bytes.size()) {
        bool stopped =
            rest.empty() || rest[0] == '.' || rest.find('\r') == std::string::npos ||
            (stop != NoChar && rest.substr(0, rest.find('\r')).find('^') != std::string::npos);
        EXPECT_TRUE(stopped) << n;
      }
    }
  }
}

}  // namespace
