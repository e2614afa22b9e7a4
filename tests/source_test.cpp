// The character reader in the three source formats, its line break counting,
// look-ahead and dot lines; conditional sections; the reading of UTF-8 text and of LF line
// ends, and the refusal of files that are no text.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/messages.h"
#include "source/conditions.h"
#include "source/source_buffer.h"
#include "source/source_text.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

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

// The link pass takes the runs of lines that the heading pass passed over instead of reading
// them again; entering a run anywhere at a line start, with or without a stop character, and
// with any break count (the soft format's empty lines meeting a count of 255 among them), it
// must leave the reader exactly as reading the lines does. Random lines (letters, sentence
// ends, empty lines, CRs without LF, stop characters, dot lines), one pass recording the runs,
// and every line start of the text as the place the second pass arrives at.
TEST(Reader, LinesTakenFromTheHeadingPassAsReadAgain) {
  std::mt19937 rng(11);
  const std::vector<std::string> pieces = {"ab", "x.", "\r\n", "\r\n", "\r\n", "\r",
                                           " ",  "^",  ".",    "\n",   "w;",   "\r\n.1\r\n"};
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft})
    for (int n = 0; n < 120; ++n) {
      std::string bytes;
      int parts = 1 + static_cast<int>(rng() % 50);
      const auto count = static_cast<uint8_t>(n % 3 == 0 ? 255 - rng() % 8 : rng() % 256);
      for (int i = 0; i < parts; ++i) bytes += pieces[rng() % pieces.size()];
      // The heading pass: the runs between the dot lines, the rest read character by character.
      RunFixture record(format);
      record.Source(bytes);
      SourceState& r = record.Run->Source;
      r.SkippedRuns.Mode = SkippedRuns::Use::Record;
      while (!AtEndOfSource(*record)) {
        if (r.CurrentChar == CR) SkipWholeLines(*record, NoChar);
        NextChar(*record);
      }
      for (size_t at = 0; at < bytes.size(); ++at) {
        if (at > 0 && bytes[at - 1] != '\r' && bytes[at - 1] != '\n') continue;
        for (int stop : {NoChar, static_cast<int>('^')}) {
          RunFixture read(format), taken(format);
          read.Source(bytes);
          taken.Source(bytes);
          for (RunFixture* f : {&read, &taken}) {
            SourceState& s = f->Run->Source;
            s.LineBreakCount = count;
            while (s.SourceBuffer.ReadPosition < at && !AtEndOfSource(**f)) NextChar(**f);
          }
          SourceState& t = taken.Run->Source;
          if (t.SourceBuffer.ReadPosition != at || t.CurrentChar != CR) continue;
          t.SkippedRuns.Runs = r.SkippedRuns.Runs;
          t.SkippedRuns.Mode = SkippedRuns::Use::Replay;
          const size_t readLines = SkipWholeLines(*read, stop);
          const size_t takenLines = SkipWholeLines(*taken, stop);
          const SourceState& s = read.Run->Source;
          ASSERT_EQ(takenLines, readLines) << n << " at " << at;
          ASSERT_EQ(t.SourceBuffer.ReadPosition, s.SourceBuffer.ReadPosition) << n << " at " << at;
          EXPECT_EQ(t.CurrentChar, s.CurrentChar) << n << " at " << at;
          EXPECT_EQ(t.PreviousChar, s.PreviousChar) << n << " at " << at;
          EXPECT_EQ(t.SecondPreviousChar, s.SecondPreviousChar) << n << " at " << at;
          EXPECT_EQ(t.LineBreakCount, s.LineBreakCount) << n << " at " << at;
          EXPECT_EQ(t.LineNumber, s.LineNumber) << n << " at " << at;
        }
      }
    }
}

// The reading of a file's bytes. `Read` is the text the reader then takes (nullopt: the file's
// bytes as they stand); each unmapped character is given as its code point and its line.
struct TextCase {
  const char* Name;
  std::string Bytes;
  std::optional<std::string> Read;
  bool Utf8;
  bool Lf;
  std::vector<std::pair<char32_t, int>> Unmapped = {};
  TextEncoding Encoding = TextEncoding::Guess;
  LineCounting Lines = LineCounting::Reader;
};

const std::string kMark = "\xEF\xBB\xBF";  // the byte order mark

const TextCase kTextCases[] = {
    // Line ends.
    {"CR LF code page 850 is read as it stands", "a\r\n\x82\r\n", std::nullopt, false, false},
    {"LF alone: every LF gets its CR, the last one too", "a\n\nb\n", "a\r\n\r\nb\r\n", false, true},
    {"LF alone beside code page 850 letters", "\x82\n\x94", "\x82\r\n\x94", false, true},
    {"one CR anywhere: read as it stands", "a\nb\rc\n", std::nullopt, false, false},
    {"no line end at all", "abc", std::nullopt, false, false},
    {"star4: 8D counts as a CR",
     "a\x8D\nb\n",
     std::nullopt,
     false,
     false,
     {},
     TextEncoding::Guess,
     LineCounting::Star4Reader},
    {"star4 without CR or 8D: every LF gets its CR",
     "a\nb",
     "a\r\nb",
     false,
     true,
     {},
     TextEncoding::Guess,
     LineCounting::Star4Reader},
    {"star4 UTF-8: the letter U+00EC is 8D in code page 850, so the LFs stay",
     "a\xC3\xAC\nb",
     "a\x8D\nb",
     true,
     false,
     {},
     TextEncoding::Guess,
     LineCounting::Star4Reader},
    {"star4 UTF-8: a byte 8D inside a sequence is no line end",
     "a\xC4\x8D\nb",
     "a?\r\nb",
     true,
     true,
     {{0x10D, 1}},
     TextEncoding::Guess,
     LineCounting::Star4Reader},
    {"ini file: its LF line ends stay",
     "a\nb\xC3\xA9",
     "a\nb\x82",
     true,
     false,
     {},
     TextEncoding::Guess,
     LineCounting::IniLines},
    // The guess.
    {"ASCII is no UTF-8", "abc\r\n", std::nullopt, false, false},
    {"UTF-8 with a two-byte letter", "Caf\xC3\xA9\r\n", "Caf\x82\r\n", true, false},
    {"a three-byte box drawing character", "\xE2\x94\x80", "\xC4", true, false},
    {"the byte order mark alone", kMark, "", true, false},
    {"the byte order mark before ASCII", kMark + "ab\r\n", "ab\r\n", true, false},
    {"the byte order mark and LF line ends", kMark + "a\n", "a\r\n", true, true},
    {"a sequence cut at the end: code page 850", "abc\xC3", std::nullopt, false, false},
    {"an overlong form of two bytes: code page 850", "\xC0\xAF", std::nullopt, false, false},
    {"an overlong form of three bytes: code page 850", "\xE0\x80\xAF", std::nullopt, false, false},
    {"an overlong form of four bytes: code page 850", "\xF0\x80\x80\xAF", std::nullopt, false,
     false},
    {"a surrogate: code page 850", "\xED\xA0\x80", std::nullopt, false, false},
    {"a code point above U+10FFFF: code page 850", "\xF4\x90\x80\x80", std::nullopt, false, false},
    {"valid UTF-8, then a code page 850 letter: code page 850", "\xC3\xA9 \x82", std::nullopt,
     false, false},
    {"code page 850 with LF line ends: only the line ends change", "Caf\x82\n", "Caf\x82\r\n",
     false, true},
    {"the highest code point is valid", "a\xF4\x8F\xBF\xBF", "a?", true, false, {{0x10FFFF, 1}}},
    // Characters without a code page 850 form, at their lines.
    {"at their lines",
     "a\r\n\xE2\x80\x94\r\n\r\nx\xF0\x9F\x98\x80",
     "a\r\n?\r\n\r\nx?",
     true,
     false,
     {{0x2014, 2}, {0x1F600, 4}}},
    {"at their lines, LF line ends",
     "a\n\xE2\x80\x94\n\nx\xF0\x9F\x98\x80",
     "a\r\n?\r\n\r\nx?",
     true,
     true,
     {{0x2014, 2}, {0x1F600, 4}}},
    {"a byte order mark inside the text", "a" + kMark, "a?", true, false, {{0xFEFF, 1}}},
    {"the reader counts a CR alone, and no LF beside a CR",
     "a\rb\nc\xE2\x80\x94",
     "a\rb\nc?",
     true,
     false,
     {{0x2014, 2}}},
    {"the ini file counts CR LF, CR and LF",
     "x\r\ny\rz\n\xE2\x80\x94",
     "x\r\ny\rz\n?",
     true,
     false,
     {{0x2014, 4}},
     TextEncoding::Guess,
     LineCounting::IniLines},
    {"star4 counts over an escape and a line end and the bytes they take",
     "a\r\nb\x1B\r\nc\xC3\xAC\n\xE2\x80\x94",
     "a\r\nb\x1B\r\nc\x8D\n?",
     true,
     false,
     {{0x2014, 4}},
     TextEncoding::Guess,
     LineCounting::Star4Reader},
    // The encoding the command line names.
    {"code page 850 asked for keeps UTF-8 bytes and the mark",
     kMark + "Caf\xC3\xA9",
     std::nullopt,
     false,
     false,
     {},
     TextEncoding::Cp850},
    {"UTF-8 asked for, ASCII text: nothing to convert",
     "ab",
     std::nullopt,
     true,
     false,
     {},
     TextEncoding::Utf8},
    {"UTF-8 asked for: each invalid byte is U+FFFD",
     "\x82t\xE9",
     "?t?",
     true,
     false,
     {{0xFFFD, 1}, {0xFFFD, 1}},
     TextEncoding::Utf8},
    {"UTF-8 asked for: a cut sequence gives U+FFFD for each of its bytes",
     "a\xE2\x82",
     "a??",
     true,
     false,
     {{0xFFFD, 1}, {0xFFFD, 1}},
     TextEncoding::Utf8},
    {"UTF-8 asked for: an overlong form",
     "\xC0\xAF",
     "??",
     true,
     false,
     {{0xFFFD, 1}, {0xFFFD, 1}},
     TextEncoding::Utf8},
    {"UTF-8 asked for: a surrogate",
     "\xED\xA0\x80",
     "???",
     true,
     false,
     {{0xFFFD, 1}, {0xFFFD, 1}, {0xFFFD, 1}},
     TextEncoding::Utf8},
    {"a byte order mark: invalid bytes are U+FFFD",
     kMark + "\xC3(",
     "?(",
     true,
     false,
     {{0xFFFD, 1}}},
};

std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::string TextOf(const TextReading& r) {
  return std::string(reinterpret_cast<const char*>(r.Bytes.get()), r.Size);
}

class TextReadings : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextReadings, GiveTheTextTheReaderTakes) {
  const TextCase& c = GetParam();
  const TextRules rules{c.Encoding, c.Lines != LineCounting::IniLines, c.Lines};
  TextReading r = ReadText(Bytes(c.Bytes), rules);
  EXPECT_EQ(r.Utf8, c.Utf8) << c.Name;
  EXPECT_EQ(r.LfLineEnds, c.Lf) << c.Name;
  if (!c.Read) {
    EXPECT_EQ(r.Bytes, nullptr) << c.Name;
  } else {
    ASSERT_NE(r.Bytes, nullptr) << c.Name;
    EXPECT_EQ(TextOf(r), *c.Read) << c.Name;
  }
  std::vector<std::pair<char32_t, int>> unmapped;
  for (const UnmappedChar& u : r.Unmapped) {
    unmapped.emplace_back(u.CodePoint, u.Line);
    ASSERT_LT(u.Offset, r.Size) << c.Name;
    EXPECT_EQ(r.Bytes[u.Offset], '?') << c.Name;
  }
  EXPECT_EQ(unmapped, c.Unmapped) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(TextReading, TextReadings, ::testing::ValuesIn(kTextCases),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

// A text big enough to be converted in parts (given two processors or more) reads as it would
// in one: no sequence is cut where a part begins, and lines are numbered over the whole text.
// The text is read from 14 starts, so that the ends of the parts fall on every byte of a piece.
TEST(TextReading, BigTextsConvertInPartsAsAWhole) {
  const std::string piece =
      "\xC3\xA9\xE2\x94\x80"
      "a\n";  // é, a box line, a, LF: 7 bytes
  const size_t pieces = (size_t{9} << 20) / piece.size();
  const size_t starts = 2 * piece.size();
  std::string text(starts, 'x'), read(starts, 'x');
  text.reserve(starts + pieces * piece.size() + 3);
  read.reserve(starts + pieces * 5 + 1);
  for (size_t i = 0; i < pieces; ++i) {
    text += piece;
    read +=
        "\x82\xC4"
        "a\r\n";
  }
  text += "\xE2\x80\x94";  // a dash, on the last line
  read += "?";
  const TextRules rules{TextEncoding::Guess, true, LineCounting::Reader};
  for (size_t start = 0; start < starts; ++start) {
    TextReading r = ReadText(Bytes(text).subspan(start), rules);
    ASSERT_TRUE(r.Utf8 && r.LfLineEnds) << start;
    std::string got = TextOf(r);
    ASSERT_TRUE(got == read.substr(start)) << start << FirstDifference(read.substr(start), got);
    ASSERT_EQ(r.Unmapped.size(), 1u) << start;
    EXPECT_EQ(r.Unmapped[0].Offset, read.size() - 1 - start);
    EXPECT_EQ(r.Unmapped[0].Line, static_cast<int32_t>(pieces) + 1);
  }

  // One byte that is no UTF-8, in the last part: the whole text is code page 850.
  text.replace(text.size() - 3, 3, "\x82");
  TextReading cp850 = ReadText(Bytes(text), rules);
  EXPECT_FALSE(cp850.Utf8);
  EXPECT_TRUE(cp850.LfLineEnds);
  EXPECT_EQ(cp850.Size, text.size() + pieces);
  EXPECT_TRUE(cp850.Unmapped.empty());
}

// A big source is converted straight from its mapped file, whose pages are given back on the
// way, and the converted text's own pages are given back in parts when it is freed.
TEST(TextReading, ABigMappedSourceIsConvertedAsItIsLoaded) {
  std::string text, read;
  for (int i = 0; text.size() < (size_t{20} << 20); ++i) {
    std::string line = "Line " + std::to_string(i) + " caf\xC3\xA9 \xE2\x94\x80\n";
    text += line;
    read += "Line " + std::to_string(i) + " caf\x82 \xC4\r\n";
  }
  TempDir dir;
  WriteBytes(dir.Path / "doc.txt", text);
  RunFixture f;
  EXPECT_EQ(f.StopCode([&] { LoadSource(*f, (dir.Path / "doc.txt").string()); }), -1);
  EXPECT_EQ(f.Console, "UTF-8 text read as code page 850\nLF line ends read as CR LF\n");
  const FileBytes& data = f.Run->Source.SourceBuffer.Data;
  EXPECT_TRUE(std::string(data.begin(), data.end()) == read);
  FreeSource(*f);
  EXPECT_TRUE(data.empty());
}

// The refusal of a source that is no text file: only where the driver asks for it, in the soft
// and hard formats, for a NUL byte in the first 64 KiB.
struct RefusalCase {
  const char* Name;
  SourceFormat Format;
  bool Refuse;  // RefuseBinarySource
  size_t NulAt;
  bool Refused;
};

const RefusalCase kRefusals[] = {
    {"a hard source", SourceFormat::Hard, true, 10, true},
    {"a soft source", SourceFormat::Soft, true, 0, true},
    {"at the last byte of the first 64 KiB", SourceFormat::Hard, true, 65535, true},
    {"behind the first 64 KiB", SourceFormat::Hard, true, 65536, false},
    {"a star4 file is read as it is", SourceFormat::Star4, true, 10, false},
    {"a run that does not ask refuses nothing", SourceFormat::Hard, false, 10, false},
};

class SourceRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SourceRefusals, StopOnlyWhereTheyShould) {
  const RefusalCase& c = GetParam();
  RunFixture f(c.Format);
  f.Run->Driver.RefuseBinarySource = c.Refuse;
  std::string bytes(70000, 'x');
  bytes[c.NulAt] = '\0';
  f.Source(bytes);
  int code = f.StopCode([&] { PrepareSourceText(*f, "doc.txt"); });
  if (c.Refused) {
    EXPECT_EQ(code, ExitErrorStop) << c.Name;
    EXPECT_EQ(f.Console.substr(0, 25), "not a text file: doc.txt\n") << c.Name;
  } else {
    EXPECT_EQ(code, -1) << c.Name;
    EXPECT_EQ(f.Console, "") << c.Name;
    EXPECT_EQ(f.Run->Source.SourceBuffer.Data.size(), bytes.size()) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(TextReading, SourceRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

// The notes come in their order, the reports in the language of the ini file; the reader then
// takes the converted text, and its line number is left as it was.
TEST(TextReading, SourceNotesComeInOrderAndTheReaderTakesTheText) {
  for (Language language : {Language::English, Language::German}) {
    RunFixture f;
    f.Run->Config.Settings.Language = language;
    f.Source("Caf\xC3\xA9\n\xE2\x80\x94\n");
    f.Run->Source.LineNumber = 1;
    EXPECT_EQ(f.StopCode([&] { PrepareSourceText(*f, "doc.txt"); }), -1);
    if (language == Language::English)
      EXPECT_EQ(f.Console,
                "UTF-8 text read as code page 850\nLF line ends read as CR LF\n\n"
                "line 2: Character U+2014 has no code page 850 form\n");
    else
      EXPECT_EQ(f.Console,
                "UTF-8-Text als Codepage 850 gelesen\nLF-Zeilenenden als CR LF gelesen\n\n"
                "Zeile 2: Zeichen U+2014 fehlt in Codepage 850\n");
    const FileBytes& data = f.Run->Source.SourceBuffer.Data;
    EXPECT_EQ(std::string(data.begin(), data.end()), "Caf\x82\r\n?\r\n");
    EXPECT_EQ(f.Run->Source.LineNumber, 1);
  }
}

}  // namespace
