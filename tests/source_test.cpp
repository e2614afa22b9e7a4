// The character reader in the three source formats, its line break counting,
// look-ahead and dot lines.
#include <gtest/gtest.h>

#include "driver/messages.h"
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

}  // namespace
