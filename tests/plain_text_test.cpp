// Plain running text taken a stretch at a time must give exactly the bytes of the road of one
// character at a time through the conversion loop and the output chain. Random documents mix
// the characters that end the stretches (toggles, escapes, index markers, footnotes, inline
// artwork, tabs, control codes, long lines that wrap) with keywords, phrases and endings, in
// the hard and the soft format.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

namespace {

using testing_support::RunFixture;
using namespace std::string_literals;

struct Outcome {
  std::string Ipf;
  std::string Console;
  int Code;
};

// `letters` are the letter characters added to A-Z, a-z and 0-9.
Outcome Convert(SourceFormat format, const std::string& source, bool atOnce,
                const std::string& letters, const std::string& toggles) {
  RunFixture f(format);
  ConversionRun& run = *f;
  run.Config.Settings.EndingList[0] = "s";
  run.Config.Settings.EndingList[1] = "es";
  run.Config.Settings.LetterChars = letters;
  run.Config.Settings.ToggleChars = toggles;
  BuildWordChars(run);
  run.Convert.PlainTextAtOnce = atOnce;
  f.Source(source);
  int code = f.StopCode([&] { RunPasses(run); });
  return {f.Ipf, f.Console, code};
}

// With `keywords` off the document defines no keyword and marks nothing for the index, so that
// the dictionary stays empty.

// With `keywords` off the document defines no keyword and marks nothing for the index, so that
// the dictionary stays empty.
std::string RandomDocument(std::mt19937& rng, bool keywords) {
  // clang-format off
  static const std::vector<std::string> kWords = {
      "file", "files", "File", "link", "links", "data", "datei", "dateien", "tool", "tools",
      "of", "a", "it", "the", "system", "box", "boxes", "plan", "\x84rger", "m\x94ve", "x",
      "yy", "panel", "word", "key", "da~ta", "t\x01ool", "file system", "files, system",
      "data box", "data. box", "data box plan", "data boxes, plan", "data box planes",
      "data box:plan"};
  static const std::vector<std::string> kPieces = {
      " ", " ", " ", ", ", ". ", ": ", "; ", "&", "\xFA", "@", "~", "|", "{", "}", "[", "]",
      "\t", "^", "^:", "<", ">", "#", "%", "-", "*", "!", "?", "\x1A", std::string(1, '\0'),
      "\n", "\r", "  ", "(", ")", "> ", "% ", "@ ", "@", "<", "~", "\x01"};
  static const std::vector<std::string> kLines = {
      ".1", ".2", ".3", ".SW file", ".SW file system", ".SW link", ".SW data box", ".SW data box plan", ".SW tool", ".SW da~ta", ".SW t\x01ool",
      ".SV Anna Plan", ".FU <>", ".FU", ".ST #", ".ST ^", ".BT % art", ".BT %", ".FM OFF",
      ".FM ON", ".OC ON", ".OC OFF", ".SF a", "", "", "- item", "  * sub"};
  // clang-format on
  std::uniform_int_distribution<int> percent(0, 99);
  std::string doc;
  int lines = 20 + static_cast<int>(rng() % 60);
  for (int i = 0; i < lines; ++i) {
    if (rng() % 400 == 0) {
      doc += ".SW " + std::string(240 + rng() % 30, 'a');  // near the longest dot line
    } else if (percent(rng) < 25) {
      const std::string& command = kLines[rng() % kLines.size()];
      if (!keywords && command.starts_with(".S")) continue;
      doc += command;
      if (command.size() == 2 && command[1] >= '1' && command[1] <= '3')
        doc += "\r\nTitle " + kWords[rng() % kWords.size()];
    } else {
      int length =
          percent(rng) < 10 ? 200 + static_cast<int>(rng() % 120) : static_cast<int>(rng() % 90);
      std::string line;
      while (static_cast<int>(line.size()) < length) {
        line += kWords[rng() % kWords.size()];
        std::string piece = percent(rng) < 70 ? " " : kPieces[rng() % kPieces.size()];
        if (!keywords && piece.find_first_of("^#") != std::string::npos) piece = " ";
        line += piece;
      }
      doc += line;
    }
    doc += "\r\n";
  }
  return doc;
}

TEST(PlainText, AtOnceGivesTheBytesOfOneCharacterAtATime) {
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    std::mt19937 rng(format == SourceFormat::Hard ? 11 : 12);
    for (int n = 0; n < 400; ++n) {
      std::string doc = RandomDocument(rng, n % 4 != 0);
      // Now and then a toggle character and a control code count as letters too, so that a word
      // goes on past a character that is not plain, or the list characters, so that a line can
      // start with a letter that makes it a list item.
      // Every fourth document has the ASCII letters and digits alone for its letters, every
      // eighth with a letter among the toggle characters.
      std::string letters = n % 4 == 3   ? ""
                            : n % 3 == 0 ? "\x84\x94~\x01"
                            : n % 3 == 1 ? "\x84\x94-*"
                                         : "\x84\x94";
      std::string toggles = n % 8 == 7 ? "@~|{}[x" : "@~|{}[]";
      Outcome slow = Convert(format, doc, false, letters, toggles);
      Outcome fast = Convert(format, doc, true, letters, toggles);
      ASSERT_EQ(fast.Code, slow.Code) << "document " << n;
      ASSERT_EQ(fast.Console, slow.Console) << "document " << n;
      ASSERT_EQ(fast.Ipf, slow.Ipf) << "document " << n << ":\n"
                                    << testing_support::FirstDifference(slow.Ipf, fast.Ipf);
    }
  }
}

// A phrase that the conversion writes in one go, placed at each column around the one where a
// long line wraps: the blank inside it, or behind it, may be the one that wraps.
TEST(PlainText, PhrasesAroundTheWrapColumnAsOneCharacterAtATime) {
  int inOneLine = 0, wrapped = 0;
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    for (int column = 180; column <= 205; ++column) {
      std::string line(static_cast<size_t>(column % 2), 'y');
      while (static_cast<int>(line.size()) < column) line += " x";
      std::string doc = ".1\r\nTitle\r\n.SW file system\r\n.SW data\r\n.2\r\nOther\r\n" + line +
                        " file system. data, file  system data\r\n";
      Outcome slow = Convert(format, doc, false, "", "@~|{}[]");
      Outcome fast = Convert(format, doc, true, "", "@~|{}[]");
      if (slow.Ipf.find("file system:elink.") != std::string::npos) ++inOneLine;
      if (slow.Ipf.find("file\r\nsystem:elink.") != std::string::npos) ++wrapped;
      ASSERT_EQ(fast.Ipf, slow.Ipf) << "column " << column << ":\n"
                                    << testing_support::FirstDifference(slow.Ipf, fast.Ipf);
    }
  }
  EXPECT_GT(inOneLine, 20);
  EXPECT_GT(wrapped, 0);
}

// A linked word that ends a line of the hard format is written when the line ends, unless byte 0,
// the flush of the line end, is a footnote character: then the footnote takes the flush first.
TEST(PlainText, LinkedWordsAtTheLineEndAsOneCharacterAtATime) {
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    for (const std::string& footnotes : {".FU <>"s, ".FU "s + '\0' + ">"s, ".FU <"s + '\0'}) {
      std::string doc = ".1\r\nTitle\r\n.SW data\r\n.SW file system\r\n.2\r\nOther\r\n" +
                        footnotes + "\r\nsome data\r\nmore file\r\nsystem, data\r\ndata\r\n";
      Outcome slow = Convert(format, doc, false, "", "@~|{}[]");
      Outcome fast = Convert(format, doc, true, "", "@~|{}[]");
      ASSERT_EQ(fast.Code, slow.Code) << footnotes;
      ASSERT_EQ(fast.Ipf, slow.Ipf) << footnotes << ":\n"
                                    << testing_support::FirstDifference(slow.Ipf, fast.Ipf);
    }
  }
}

// Phrases of three words, whole and broken: by a line end, a toggle character, an index marker,
// a word that does not match or is longer, and at the end of the line or of the source.
TEST(PlainText, LongerPhrasesAsOneCharacterAtATime) {
  const std::string lines[] = {
      "a data box plan b",    "a data box\r\nplan b", "a data box @plan b",   "a data @box plan b",
      "a data box ^plan b",   "a data box plans b",   "a data box planet b",  "a data box. plan b",
      "a data box, boxes b",  "a data box plan",      "data boxes  plans, b", "a data box plan.",
      "a data\r\nbox plan b", "a data box xplan b",   "a data box plan"};
  for (SourceFormat format : {SourceFormat::Hard, SourceFormat::Soft}) {
    // Each line in a panel of its own: a link is written once per panel.
    std::string doc = ".1\r\nTitle\r\n.SW data box plan\r\n.SW data\r\n.SW box\r\n";
    for (const std::string& line : lines) doc += ".2\r\nOther\r\n\r\n" + line + "\r\n";
    doc += "the data box plan";
    Outcome slow = Convert(format, doc, false, "", "@~|{}[]");
    Outcome fast = Convert(format, doc, true, "", "@~|{}[]");
    ASSERT_NE(slow.Ipf.find("res=1.data box plan:elink."), std::string::npos) << slow.Ipf;
    ASSERT_EQ(fast.Ipf, slow.Ipf) << testing_support::FirstDifference(slow.Ipf, fast.Ipf);
  }
}

}  // namespace
