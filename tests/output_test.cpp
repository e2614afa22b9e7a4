// The output chain: columns, tabs, the wrap of long flowing lines, the IPF
// symbol escapes, toggle characters and the blank dropped after tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipf/escaping.h"
#include "output/char_output.h"
#include "tests/run_fixture.h"

using namespace testing_support;

namespace {

std::string Put(RunFixture& f, const std::string& text) {
  for (char c : text) PutChar(*f, static_cast<unsigned char>(c));
  PutChar(*f, FlushChar);
  return f.Ipf;
}

TEST(PutChar, TabsGoToTheNextMultipleOfEight) {
  struct {
    std::string Text, Output;
  } cases[] = {{"\tx", std::string(8, ' ') + "x"},
               {"abcde\tx", "abcde   x"},
               {"abcdefgh\tx", "abcdefgh" + std::string(8, ' ') + "x"}};
  for (const auto& c : cases) {
    RunFixture f;
    EXPECT_EQ(Put(f, c.Text), c.Output);
  }
}

TEST(PutChar, ColumnCountsSourceCharactersNotBytesWritten) {
  RunFixture f;
  Put(f, "a.b");
  EXPECT_EQ(f.Run->Output.OutputColumn, 3);
  EXPECT_EQ(f.Ipf, "a&per.b");
  PutChar(*f, CR);
  EXPECT_EQ(f.Run->Output.OutputColumn, 0);
  EXPECT_EQ(f.Ipf, "a&per.b");  // a line end of the source writes nothing here
}

TEST(PutChar, FlushCharacterTakesNoColumnAndWritesNothing) {
  RunFixture f;
  PutChar(*f, FlushChar);
  EXPECT_EQ(f.Run->Output.OutputColumn, 0);
  EXPECT_EQ(f.Ipf, "");
}

TEST(PutChar, ByteTwentySixCountsButIsNeverWritten) {
  RunFixture f;
  EXPECT_EQ(Put(f,
                "a\x1A"
                "b"),
            "ab");
  EXPECT_EQ(f.Run->Output.OutputColumn, 3);
}

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "lorem ";
  return text;
}

TEST(PutChar, BlankAfterColumn200BecomesALineEndAndKeepsTheWords) {
  RunFixture f;
  // 34 words of six columns end at column 204; the blank at 204 is the first after 200.
  std::string text = Words(33) + "lorem ipsum dolor";
  std::string expected = Words(33) + "lorem\r\nipsum dolor";
  EXPECT_EQ(Put(f, text), expected);
  EXPECT_EQ(f.Run->Output.OutputColumn, 204 % 8 + 11);
}

TEST(PutChar, BlankAfterALetterAtColumn201Wraps) {
  RunFixture f;
  // The blank follows a word of 200 letters held back by the link stage; it still ends that
  // word, and the line end takes the blank's place.
  std::string text = std::string(200, 'x') + " next";
  EXPECT_EQ(Put(f, text), std::string(200, 'x') + "\r\nnext");
  EXPECT_EQ(f.Run->Output.OutputColumn, 201 % 8 + 4);
}

TEST(PutChar, LinesAreNotWrappedInBlocks) {
  for (int block = 0; block < 2; ++block) {
    RunFixture f;
    if (block == 0)
      f.Run->Convert.FlowingText = false;
    else
      f.Run->Convert.CenteredBlock = true;
    std::string text = Words(40);
    EXPECT_EQ(Put(f, text), text);
  }
}

TEST(PutChar, Star4ControlCodesTakeNoColumnAndProtectedBlankIsABlank) {
  RunFixture f(SourceFormat::Star4);
  EXPECT_EQ(Put(f, std::string("a\x1C"
                               "b\x02",
                               4)),
            std::string("a b\x02", 4));
  EXPECT_EQ(f.Run->Output.OutputColumn, 2);
}

std::string Escape(RunFixture& f, const std::string& text) {
  for (char c : text) PutEscapedChar(*f, static_cast<unsigned char>(c));
  return f.Ipf;
}

// Plain text in one go must give the bytes of one character at a time, for every length of
// the blocks it is copied in and an escape at every place, also across the pieces of a long text.
TEST(PutEscapedPlainText, GivesTheBytesOfPutEscapedChar) {
  std::vector<std::string> texts;
  auto letters = [](size_t n) {
    std::string t;
    for (size_t i = 0; i < n; ++i) t.push_back(static_cast<char>('a' + i % 26));
    return t;
  };
  for (size_t n = 0; n <= 40; ++n) {
    texts.push_back(letters(n));
    for (size_t k = 0; k < n; ++k) {
      std::string t = letters(n);
      t[k] = "..:&\xFA"[k % 5];
      if (k + 3 < n) t[k + 3] = ':';
      texts.push_back(t);
    }
  }
  std::string longText = letters(200000);
  for (size_t at : {0, 15, 16, 65535, 65536, 65537, 131071, 199999}) longText[at] = '.';
  texts.push_back(longText);
  for (const std::string& text : texts) {
    RunFixture slow, fast;
    PutEscapedPlainText(*fast, text);
    EXPECT_EQ(fast.Ipf, Escape(slow, text))
        << "text of " << text.size() << ": " << text.substr(0, 40);
  }
}

// A title or a released word in one go: the bytes and the state of one character at a time,
// around toggle characters, byte 26 and blanks, from every state that changes what a blank does.
TEST(PutEscapedText, GivesTheBytesAndStateOfPutEscapedChar) {
  const std::vector<std::string> texts = {
      "",      " ",       "  x",  "Topic 12 Name", " a|b ~c|",         "|",   "| x",
      "x| |y", "a\x1A b", "\x1A", " \x1A ",        "3.14 a:b&c\xFA d", "~ ~", "end. "};
  struct Start {
    bool SkipNextBlank, TextGraphicsMode, InHeading, WrapBlank;
  };
  const Start starts[] = {{false, false, false, false}, {true, false, false, false},
                          {true, true, false, false},   {true, false, true, false},
                          {false, false, false, true},  {true, false, false, true}};
  for (const std::string& text : texts) {
    for (const Start& s : starts) {
      RunFixture slow, fast;
      for (RunFixture* f : {&slow, &fast}) {
        OutputState& o = f->Run->Output;
        o.SkipNextBlank = s.SkipNextBlank;
        o.TextGraphicsMode = s.TextGraphicsMode;
        o.WrapBlank = s.WrapBlank;
        o.NoTextSinceHeading = true;
        f->Run->Convert.InHeading = s.InHeading;
      }
      PutEscapedText(*fast, text);
      const std::string expected = Escape(slow, text);
      const OutputState& a = fast.Run->Output;
      const OutputState& b = slow.Run->Output;
      SCOPED_TRACE("text \"" + text + "\", skip " + std::to_string(s.SkipNextBlank) +
                   ", graphics " + std::to_string(s.TextGraphicsMode) + ", heading " +
                   std::to_string(s.InHeading) + ", wrap " + std::to_string(s.WrapBlank));
      EXPECT_EQ(fast.Ipf, expected);
      EXPECT_EQ(a.ToggleState, b.ToggleState);
      EXPECT_EQ(a.HighlightPending, b.HighlightPending);
      EXPECT_EQ(a.SkipNextBlank, b.SkipNextBlank);
      EXPECT_EQ(a.NoTextSinceHeading, b.NoTextSinceHeading);
    }
  }
}

// A linked word with the text in front of it in one go: the bytes and the flags of the text
// written first, then the word; the blank that follows a tag is still dropped once.
TEST(PutEscapedPlainWord, WritesTheTextInFrontAsPlainTextFirst) {
  const std::string longText(1500, 'x');
  const std::vector<std::string> befores = {"", " ", "  ", " a.b ", "x:", " " + longText};
  struct Word {
    std::string Text;
    bool Words;
  };
  const Word words[] = {{"word", false}, {"a.b", true}, {" word", true}};
  for (const std::string& before : befores) {
    for (const Word& w : words) {
      for (int start = 0; start < 4; ++start) {
        RunFixture apart, together;
        for (RunFixture* f : {&apart, &together}) {
          f->Run->Output.SkipNextBlank = (start & 1) != 0;
          f->Run->Output.TextGraphicsMode = (start & 2) != 0;
        }
        if (!before.empty()) PutEscapedPlainText(*apart, before);
        PutEscapedPlainWord(*apart, ":link.", w.Text, true, ' ', w.Words);
        PutEscapedPlainWord(*together, ":link.", w.Text, true, ' ', w.Words, before);
        SCOPED_TRACE("before \"" + before.substr(0, 8) + "\" (" + std::to_string(before.size()) +
                     "), word \"" + w.Text + "\", start " + std::to_string(start));
        EXPECT_EQ(together.Ipf, apart.Ipf);
        EXPECT_EQ(together.Run->Output.SkipNextBlank, apart.Run->Output.SkipNextBlank);
        EXPECT_EQ(together.Run->Output.NoTextSinceHeading, apart.Run->Output.NoTextSinceHeading);
      }
    }
  }
}

TEST(PutEscapedChar, WritesTheFourSymbolEscapesEverywhere) {
  RunFixture f;
  EXPECT_EQ(Escape(f,
                   "3.14 a:b&c\xFA"
                   "d \x84\x01"),
            "3&per.14 a&colon.b&amp.c&dot.d \x84\x01");
}

TEST(PutEscapedChar, ToggleCharactersSwitchAndWriteNothing) {
  RunFixture f;
  EXPECT_EQ(Escape(f, "a|b|"), "ab");
  EXPECT_FALSE(f.Run->Output.ToggleState[3]);
  EXPECT_TRUE(f.Run->Output.HighlightPending);
  Escape(f, "~");
  EXPECT_TRUE(f.Run->Output.ToggleState[2]);
}

TEST(PutEscapedChar, DropsOneBlankAfterATag) {
  RunFixture f;
  f.Run->Output.SkipNextBlank = true;
  EXPECT_EQ(Escape(f, "  x"), " x");
  // In text graphics no blank is dropped.
  RunFixture g;
  g.Run->Output.SkipNextBlank = true;
  g.Run->Output.TextGraphicsMode = true;
  EXPECT_EQ(Escape(g, " x"), " x");
}

TEST(PutEscapedChar, TextClearsTheNoTextMarkOutsideHeadings) {
  RunFixture f;
  f.Run->Convert.InHeading = true;
  Escape(f, "t");
  EXPECT_TRUE(f.Run->Output.NoTextSinceHeading);
  f.Run->Convert.InHeading = false;
  Escape(f, "t");
  EXPECT_FALSE(f.Run->Output.NoTextSinceHeading);
}

}  // namespace
