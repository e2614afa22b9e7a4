// The keyword dictionary and the link pass that fills it: the tolerant comparison of keys and
// words, the buckets, the chain order that decides which entry a word finds, and the panel
// numbers the link pass gives its keywords.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "links/auto_links.h"
#include "links/keyword_dictionary.h"
#include "links/link_pass.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

using namespace testing_support;

namespace {

// Puts the given endings into the first slots in order. Slots behind them keep their default empty
// text, which matters because matching stops at the first empty slot. The index is not checked, so
// a list must not be longer than WordSlots.
WordSlots Endings(std::initializer_list<const char*> endings) {
  WordSlots slots;
  size_t i = 0;
  for (const char* e : endings) slots[i++] = e;
  return slots;
}

// One call of KeywordMatches with its expected result. Key stands for the stored side and Word for
// the word in the text; the two are not interchangeable, since an ending is accepted on the word
// only. Name appears when a case fails.
struct MatchCase {
  const char* Name;
  WordSlots Endings;
  std::string Key, Word;
  bool Matches;
};

// A match ignores the case of the first letter, drops one final vowel and accepts a remainder that
// is a listed ending. "file" becomes "fil", so "files" leaves "es", while "filed" leaves "ed" and
// fails. Just one vowel goes: "datei" becomes "date", so "dateien" leaves "ien". "a" and "E" both
// shrink to nothing and so are equal.
TEST(KeywordMatches, FirstLetterCaseFinalVowelsAndEndings) {
  const WordSlots s_es = Endings({"s", "es"});
  // Characters outside ASCII are written as octal escapes because these end after three digits. In
  // "\207a" the letter a stays a character of its own, whereas a hex escape would swallow it.
  const MatchCase cases[] = {
      {"the same word", s_es, "file", "file", true},
      {"a capital first letter", s_es, "file", "File", true},
      {"the key's final e is dropped, so the ending is es", s_es, "file", "files", true},
      {"an ending behind a key without final vowel", s_es, "link", "links", true},
      {"only the first letter's case is ignored", s_es, "file", "FILE", false},
      {"a remainder that is no ending", s_es, "file", "filed", false},
      {"a word shorter than the key", s_es, "files", "file", false},
      {"inner letters keep their case", s_es, "file", "fiLe", false},
      {"final vowels are dropped on both sides", s_es, "note", "nota", true},
      {"y is a final vowel", s_es, "copy", "cop", true},
      {"a one-letter vowel key matches the other vowel", s_es, "a", "E", true},
      {"datei needs the ending ien for dateien", Endings({"ien"}), "datei", "dateien", true},
      {"en alone does not make up for the dropped i", Endings({"en", "n"}), "datei", "dateien",
       false},
      {"a code page 850 capital is lowered", s_es, "\204rger", "\216rger", true},
      {"a capital that the map leaves alone", s_es, "\207a", "\200a", false},
      {"the ending list stops at its first empty slot", Endings({"s", "", "es"}), "file", "files",
       false},
      {"no endings at all", WordSlots{}, "link", "links", false},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(KeywordMatches(c.Endings, c.Key, c.Word), c.Matches) << c.Name;
}

// Guards the upper end of the ending list. The loop fills every slot with x0, x1 and so on,
// leaving no empty slot to stop the search, so the search has to end at the array size. "linkx29"
// needs the last slot and "linkx30" has no slot.
TEST(KeywordMatches, TheThirtiethEndingCounts) {
  WordSlots endings;
  for (size_t i = 0; i < endings.size(); ++i) endings[i] = "x" + std::to_string(i);
  EXPECT_TRUE(KeywordMatches(endings, "link", "linkx29"));
  EXPECT_FALSE(KeywordMatches(endings, "link", "linkx30"));
}

// The bucket is the first character mod 16, times 16, plus the third character mod 16. For "abc"
// that is 97 mod 16 = 1 and 99 mod 16 = 3, giving 19. Texts under three characters share bucket
// 170. ASCII capitals lie 32 above or below their small letters, so both cases fall into one
// bucket. The umlaut pair is 132 and 142, which gives 4 and 14 and therefore two buckets.
TEST(KeywordHash, FirstAndThirdCharacterModSixteen) {
  const struct {
    std::string Text;
    int Bucket;
  } cases[] = {
      {"", 170},
      {"ab", 170},
      {"abc", 1 * 16 + 3},
      {"Abc", 1 * 16 + 3},
      {"abcdef", 1 * 16 + 3},
      {"\204bc", 4 * 16 + 3},   // a-umlaut
      {"\216bc", 14 * 16 + 3},  // its capital
  };
  for (const auto& c : cases) EXPECT_EQ(KeywordHash(c.Text), c.Bucket) << c.Text;
}

// A fresh run with the endings s and es, set up for the link pass.
struct LinkFixture : RunFixture {
  // These settings are made directly because the tests call AddKeyword without a link pass. Panel
  // 7 is then the panel of each keyword added that way. A real pass counts headings itself, so
  // tests using Pass see panels from 0 upwards instead.
  LinkFixture() {
    Run->Config.Settings.EndingList = Endings({"s", "es"});
    Run->Links.ActiveIndexChar = '^';
    Run->Links.LinkPassPanel = 7;
    Source("");  // line 1 for reports
  }
  KeywordDictionary& Dict() { return Run->Links.KeywordDictionary; }
  // NoEntry as the start makes the search begin at the head of the word's bucket. With an entry
  // number it would begin at that entry, including the entry itself. indexLookup says whether an
  // index-only entry may be the result.
  int32_t Find(const std::string& word, bool indexLookup) {
    return FindKeyword(Dict(), Run->Config.Settings.EndingList, word, NoEntry, indexLookup);
  }
  // Runs the link pass over the text (LF becomes CR LF).
  void Pass(const std::string& text) {
    Source(Crlf(text));
    // The first star gives the fixture and the second applies its own operator, so this passes the
    // same object that the tests write as *f.
    LinkPass(**this);
  }
  // The chain of a bucket as "key+following words/panel" for each entry, separated by "|".
  std::string Chain(const std::string& word) {
    const KeywordDictionary& d = Dict();
    std::string text;
    // Entries are linked by index through Next, in the order a lookup visits them, so the text
    // shows which entry wins. The following words form a second list of the same kind in Words.
    for (int32_t e = d.Heads[KeywordHash(word)]; e != NoEntry; e = d.Entries[e].Next) {
      if (!text.empty()) text += "|";
      text += d.Entries[e].Key;
      for (int32_t w = d.Entries[e].FollowingWords; w != NoEntry; w = d.Words[w].Next)
        text += "+" + d.Words[w].Text;
      text += "/" + std::to_string(d.Entries[e].Panel);
      if (d.Entries[e].IndexOnly) text += "i";
    }
    return text;
  }
};

// Lookup reads a single bucket, so a match by KeywordMatches is not enough. "at" is in 170 but
// "ats" hashes to 1 * 16 + 3 = 19. "toe" and "tos" differ in the third character, while "toes"
// keeps the e and is found.
TEST(KeywordDictionary, ShortKeysAndVowelThirdCharactersStayInTheirBuckets) {
  LinkFixture f;
  AddKeyword(*f, "at", false);
  AddKeyword(*f, "toe", false);
  const WordSlots& endings = f.Run->Config.Settings.EndingList;
  // Both would match, but the words hash to other buckets.
  EXPECT_TRUE(KeywordMatches(endings, "at", "ats"));
  EXPECT_EQ(f.Find("ats", false), NoEntry);
  EXPECT_TRUE(KeywordMatches(endings, "toe", "tos"));
  EXPECT_EQ(f.Find("tos", false), NoEntry);
  EXPECT_EQ(f.Find("At", false), 0);
  EXPECT_EQ(f.Find("toes", false), 1);
}

// A new keyword takes the group of the entry that a lookup finds for it, and GroupCounter rises
// only when there is none. "files" matches "file" by the dropped e and the ending es. New entries
// go to the end of the chain, duplicates included.
TEST(KeywordDictionary, GroupsFollowTheFirstMatchingEntry) {
  LinkFixture f;
  AddKeyword(*f, "File", false);
  AddKeyword(*f, "files", false);  // matches the first entry: its group
  AddKeyword(*f, "file", false);   // the same key again: a second entry in the chain
  AddKeyword(*f, "link", false);
  const KeywordDictionary& d = f.Dict();
  ASSERT_EQ(d.Entries.size(), 4u);
  EXPECT_EQ(d.Entries[0].Key, "file");  // stored with the first letter lowered
  EXPECT_EQ(d.Entries[0].Group, 1);
  EXPECT_EQ(d.Entries[1].Group, 1);
  EXPECT_EQ(d.Entries[2].Group, 1);
  EXPECT_EQ(d.Entries[3].Group, 2);
  EXPECT_EQ(d.Entries[0].Panel, 7);
  EXPECT_EQ(f.Chain("file"), "file/7|files/7|file/7");
  EXPECT_EQ(d.GroupCounter, 2);
}

TEST(FindKeyword, AnIndexOnlyEntryFirstInTheChainHidesLaterOnesFromLinks) {
  LinkFixture f;
  AddKeyword(*f, "alpha", true);
  AddKeyword(*f, "alpha", false);  // the index-only entry is no existing entry for it
  const KeywordDictionary& d = f.Dict();
  EXPECT_EQ(d.Entries[0].Group, 1);
  EXPECT_EQ(d.Entries[1].Group, 2);
  // The lookup ends at the first matching entry. Since that one is index-only, a link lookup gives
  // up there and does not go on to entry 1.
  EXPECT_EQ(f.Find("alpha", false), NoEntry);
  EXPECT_EQ(f.Find("Alpha", true), 0);
  // A link lookup that starts behind the index-only entry finds the later one.
  EXPECT_EQ(FindKeyword(d, f.Run->Config.Settings.EndingList, "alpha", 1, false), 1);
}

// The reverse order of the test above: the link entry comes first and serves both kinds of lookup,
// so the index-only entry behind it is never the result of a search from the head.
TEST(FindKeyword, IndexOnlyEntryBehindALinkEntryIsNotReached) {
  LinkFixture f;
  AddKeyword(*f, "beta", false);
  AddKeyword(*f, "beta", true);  // existing entry found: same group
  EXPECT_EQ(f.Dict().Entries[1].Group, 1);
  EXPECT_EQ(f.Find("beta", false), 0);
  EXPECT_EQ(f.Find("beta", true), 0);
}

// "gamma" and "game" share bucket 7 * 16 + 13 = 125, so the chain is 0, 1, 2. Entry 1 must be
// passed over by comparing keys, not taken as a match because it is in the same chain.
TEST(HasLaterMatch, LooksBehindTheEntryWithIndexLookups) {
  LinkFixture f;
  AddKeyword(*f, "gamma", false);
  AddKeyword(*f, "game", false);  // same bucket, other key
  AddKeyword(*f, "Gamma", true);
  const KeywordDictionary& d = f.Dict();
  const WordSlots& endings = f.Run->Config.Settings.EndingList;
  EXPECT_TRUE(HasLaterMatch(d, endings, 0, "gamma"));  // the index-only entry 2 counts
  EXPECT_FALSE(HasLaterMatch(d, endings, 1, "game"));
  EXPECT_FALSE(HasLaterMatch(d, endings, 2, "gamma"));  // the last entry of the chain
}

// In external mode the panel comes from ExternalPanelNumber instead of LinkPassPanel, and Target
// is an index into ExternalTargets. A program target gets panel 0 even though 9 is set. A panel
// number of 0 on a help document means no .ID came first: this is reported, yet the keyword is
// still added, with panel 1.
TEST(AddKeyword, ExternalTargets) {
  LinkFixture f;
  LinkState& l = f.Run->Links;
  KeywordDictionary& d = f.Dict();
  l.ExternalMode = true;
  d.ExternalTargets = {"tool.exe -x", "other.inf"};
  l.ExternalTarget = 0;
  l.ExternalPanelNumber = 9;
  AddKeyword(*f, "tool", false);
  l.ExternalTarget = 1;
  AddKeyword(*f, "manual", false);
  l.ExternalPanelNumber = 0;
  AddKeyword(*f, "guide", false);
  EXPECT_EQ(d.Entries[0].Target, 0);
  EXPECT_EQ(d.Entries[0].Panel, 0);  // a program has no panel
  EXPECT_EQ(d.Entries[1].Target, 1);
  EXPECT_EQ(d.Entries[1].Panel, 9);
  EXPECT_EQ(d.Entries[2].Panel, 1);
  EXPECT_EQ(f.Console, "\nline 1: external links: use .ID before .IN\n");
}

// The exchange covers panel, target words, group and the two index flags, but not Key or Next.
// Keeping those two leaves the chain intact, so the entries need no relinking: "one/7" with "two"
// and "ones/3i" become "one/3i" and "ones+two/7".
TEST(SwapEntryData, KeysAndChainLinksStay) {
  LinkFixture f;
  AddKeyword(*f, "one", false);
  AddFollowingWord(f.Dict(), "two");
  f.Run->Links.LinkPassPanel = 3;
  AddKeyword(*f, "ones", true);
  KeywordDictionary& d = f.Dict();
  d.Entries[0].Indexed = true;
  d.Entries[1].Group = 5;
  SwapEntryData(d, 0, 1);
  EXPECT_EQ(f.Chain("one"), "one/3i|ones+two/7");
  EXPECT_EQ(d.Entries[0].Group, 5);
  EXPECT_EQ(d.Entries[1].Group, 1);
  EXPECT_FALSE(d.Entries[0].Indexed);
  EXPECT_TRUE(d.Entries[1].Indexed);
  EXPECT_EQ(CountFollowingWords(d, 0), 0);
  EXPECT_EQ(CountFollowingWords(d, 1), 1);
}

// The extension is searched for anywhere in the text, so arguments may follow it, and
// "a.exehelp.inf" counts as a program too. Only all-small and all-capital spellings are known, and
// the dot is required.
TEST(IsProgramName, ExactExtensionSpellingsAnywhere) {
  const struct {
    const char* Text;
    bool Program;
  } cases[] = {{"tool.exe", true},    {"TOOL.EXE", true},
               {"tool.Exe", false},   {"tool.exe input.txt", true},
               {"run.cmd", true},     {"RUN.CMD", true},
               {"x.com", true},       {"X.COM", true},
               {"go.bat", true},      {"GO.BAT", true},
               {"manual.inf", false}, {"tool", false},
               {"exe", false},        {"a.exehelp.inf", true}};
  for (const auto& c : cases) EXPECT_EQ(IsProgramName(c.Text), c.Program) << c.Text;
}

// The chain order decides which entry a word finds first: a longer phrase moves in front of a
// shorter one with a matching first word, with one exchange per keyword.
TEST(PromoteLongerPhrase, ChainOrderAfterTheLinkPass) {
  const struct {
    const char* Name;
    std::string Source;
    std::string Chain;  // of the bucket of "big"
  } cases[] = {
      {"a longer phrase takes the data of the earlier entry", ".1\nT\n.SW big\n.SW big file\n",
       "big+file/1|big/1"},
      {"a shorter one added later stays behind", ".1\nT\n.SW big file\n.SW big\n",
       "big+file/1|big/1"},
      {"one exchange only: the chain is not fully sorted",
       ".1\nT\n.SW big\n.SW big file\n.SW big file size\n", "big+file+size/1|big/1|big+file/1"},
      {"the first entry with fewer words is exchanged",
       ".1\nA\n.SW big file\n.1\nB\n.SW big\n.1\nC\n.SW big file size\n",
       "big+file+size/3|big/2|big+file/1"},
      {"equal counts are passed over", ".1\nT\n.SW big deal\n.SW big file\n",
       "big+deal/1|big+file/1"},
      {"keys that match through an ending", ".1\nT\n.SW bigs\n.SW Big file\n", "bigs+file/1|big/1"},
      {"an index marker phrase", ".1\nT\n.SW big\nSee ^:big top; here.\n", "big+top/1|big/1"},
  };
  for (const auto& c : cases) {
    LinkFixture f;
    f.Pass(c.Source);
    EXPECT_EQ(f.Chain("big"), c.Chain) << c.Name;
  }
}

// The panel the link pass gives a keyword, and what it collects, for the shapes of source that
// could put its heading count out of step with the heading pass.
TEST(LinkPass, KeywordsGetThePanelOfTheHeadingAbove) {
  const struct {
    const char* Name;
    std::string Source;
    std::string Word;
    std::string Chain;
  } cases[] = {
      {"before the first heading", ".SW zero\n.1\nA\n", "zero", "zero/0"},
      {"under the third heading", ".1\nA\n.2\nB\n.2\nC\n.SW key\n", "key", "key/3"},
      {"a heading in an excluded section is not counted",
       ".1\nA\n.IF nodef\n.1\nB\n.EN\n.1\nC\n.SW key\n", "key", "key/2"},
      {"a heading line directly below a heading line", ".1\n.2\nB\n.SW key\n", "key", "key/2"},
      {"a conditional line directly below a heading line",
       ".1\n.IF nodef\nA\n.1\nB\n.EN\n.1\nC\n.SW key\n", "key", "key/2"},
      {"other dot commands below a heading line are its title", ".1\n.SW title\nA\n", "title", ""},
      {"a lone dot line takes nothing of the next line", ".1\nA\n.\n.1\nB\n.SW key\n", "key",
       "key/2"},
      {"an index marker ends at a dot line", ".1\nA\nText ^\n.1\nB\n.SW key\n", "key", "key/2"},
      {"a phrase marker ends at a dot line", ".1\nA\nText ^:open\n.1\nB\n.SW key\n", "key",
       "key/2"},
      {"a marker behind a marker", ".1\nA\n^one^two\n", "two", "two/1"},
      {"a one-word marker takes one word", ".1\nA\nSee ^word here.\n", "word", "word/1"},
      {"a phrase marker runs across a line end", ".1\nA\nSee ^:two \nlines: x\n", "two",
       "two+lines/1"},
      {"the line end itself joins two pieces", ".1\nA\nSee ^:mark\nmore: x\n", "markmore",
       "markmore/1"},
      {"other characters inside a phrase are dropped", ".1\nA\n^:co-op, now;\n", "coop",
       "coop+now/1"},
      {"a name line adds its last word for the index", ".1\nA\n.IT Ada Lovelace\n", "Lovelace",
       "lovelace/1i"},
      {"the keyword line keeps its punctuation", ".1\nA\n.SW a.b, c\n", "a.b,", "a.b,+c/1"},
      {"two blanks give an empty first word", ".1\nA\n.SW  key\n", "", "+key/1"},
      {"markers of an excluded section are not collected", ".1\nA\n.IF x\n^hid\n.EN\n", "hid", ""},
      {"the heading title line is not examined", ".1\n^title\n", "title", ""},
      {"title keywords with the comma reversal", ".DP 2 # ,\n.1\nA\n.2\nLovelace, Ada King\n",
       "Ada", "ada+king+lovelace/2"},
      {"a title keyword from a dot command below the heading line", ".DP 1 #\n.1\n.UL\nTitle\n",
       ".UL", ".UL/1"},
      {".ST changes the index character", ".1\nA\n.ST #\n#new ^old\n", "new", "new/1"},
      {".ST at the line end: no markers", ".1\nA\n.ST\n^old\n", "old", ""},
  };
  for (const auto& c : cases) {
    LinkFixture f;
    f.Pass(c.Source);
    EXPECT_EQ(f.Chain(c.Word), c.Chain) << c.Name;
  }
}

TEST(LinkPass, Reports) {
  const struct {
    const char* Name;
    std::string Source;
    std::string Console;
  } cases[] = {
      {"a name line ending in a blank", ".1\nA\n.IT Ada \n",
       ".\nline 4: at the end of the line .IT space is not allowed\n"},
      {"a keyword line ending in a blank in an external section",
       ".1\nA\n.EX tool.exe\n.IN run \n.EX\n",
       ".\nline 5: at the end of the line .IN space is not allowed when launching programs\n"},
      {"an .EX argument that is neither document nor program", ".EX notes.txt\n",
       "\nline 2: wrong usage of .EX command\n"},
      {"an external section left open", ".EX tool.exe\n.IN run\n",
       "\nline 3: .EX without parameters missing\n"},
      {"a help document keyword before any .ID", ".EX other.inf\n.IN key\n.EX\n",
       "\nline 3: external links: use .ID before .IN\n"},
  };
  for (const auto& c : cases) {
    LinkFixture f;
    // The star stands for the document's name without its extension, so other.inf leads to
    // other.PAN in the same directory.
    f.Run->Config.Settings.PanelIdFileName = "*.PAN";
    TempDir dir;
    // The panel ID file of the other document, empty: found, with no names.
    WriteBytes(dir.Path / "other.PAN", "");
    std::string source = c.Source;
    size_t at = source.find("other.inf");
    // The table cannot know the temporary directory, so the plain name is replaced by the full
    // path before the pass. The 9 is the length of "other.inf".
    if (at != std::string::npos) source.replace(at, 9, (dir.Path / "other.inf").string());
    f.Pass(source);
    EXPECT_EQ(f.Console, c.Console) << c.Name;
  }
}

// The target panels of an external section come from the other document's panel ID file.
TEST(LinkPass, ExternalSectionOfAHelpDocument) {
  LinkFixture f;
  f.Run->Config.Settings.PanelIdFileName = "*.PAN";
  TempDir dir;
  WriteBytes(dir.Path / "other.PAN", "#define Known\t    12\r\n  Later = 13;\r\n");
  std::string doc = (dir.Path / "other.inf").string();
  f.Pass(".1\nA\n.EX " + doc + "\n.ID Missing\n.ID Known \n.IN key\n.ID Later\n.IN more\n.EX\n" +
         ".SW home\n");
  EXPECT_EQ(f.Console, ".\nline 5: Panel ID \"Missing\" not found\n");
  EXPECT_EQ(f.Chain("key"), "key/12");
  EXPECT_EQ(f.Chain("more"), "more/13");
  EXPECT_EQ(f.Chain("home"), "home/1");
  const KeywordDictionary& d = f.Dict();
  ASSERT_EQ(d.ExternalTargets.size(), 1u);
  EXPECT_EQ(d.ExternalTargets[0], doc);
  EXPECT_EQ(d.Entries[0].Target, 0);
  EXPECT_EQ(d.Entries[1].Target, 0);
  EXPECT_EQ(d.Entries[2].Target, NoEntry);
  EXPECT_FALSE(f.Run->Links.ExternalMode);
}

TEST(LinkPass, HelpDocumentWithoutWildcardPanelIdFileStops) {
  LinkFixture f;
  f.Run->Config.Settings.PanelIdFileName = "ids.h";
  int code = f.StopCode([&] { f.Pass(".EX other.inf\n.IN key\n"); });
  EXPECT_NE(code, -1);
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // console begins with the message and allows more text after it.
  EXPECT_EQ(
      f.Console.rfind("\nline 2: in the ini file line \"Panel ID filename\", enter a filename "
                      "with wildcard like *.PAN\n",
                      0),
      0u)
      << f.Console;
}

// The link decision of a word in running text, shown on whole documents.
TEST(PutLinkChar, WhichWordsBecomeLinks) {
  const struct {
    const char* Name;
    std::string Source;
    std::string Expected;  // a piece of the IPF file
  } cases[] = {
      {"a phrase already linked opens no second link",
       ".1\nA\nbig file and big file.\n.1\nB\n.SW big file\n",
       ":link reftype=hd res=2.big file:elink. and big file&per."},
      {"a phrase of the own panel is dropped whole; the next word is looked up alone",
       ".1\nA\n.SW big\n.SW file\nText.\n.1\nB\n.SW big file\nIn big file here.\n",
       "In big :link reftype=hd res=1.file:elink. here&per."},
      {"no links inside a footnote", ".1\nA\n.FU <>\nSee <the set> set.\n.1\nB\n.SW set\n",
       ":fn id=fn1.:p.\r\nthe set\r\n:efn.\r\n"},
      {"no links while the font omits them",
       ".1\nA\n.SF B\nset here.\n.SF\nset there.\n.1\nB\n.SW set\n",
       "set here&per.\r\n:font facename=default size=0x0.:color fc=default "
       "bc=default.\r\n\r\n.br\r\n:link reftype=hd res=2.set:elink. there&per."},
      {"a program target with a trailing blank has a blank for its parameters",
       ".1\nA\nLet us go.\n.EX tool.exe \n.IN go\n.EX\n",
       "Let us :link reftype=launch object='tool.exe' data=' '.go:elink.&per."},
  };
  for (const auto& c : cases) {
    RunFixture f;
    f.Run->Config.Settings.EndingList = Endings({"s", "es"});
    FontEntry& b = f.Run->Config.FontTable['B' - kFirstFontLetter];
    b.FontAttributes = " size=0x0 facename=default";
    b.ColourAttributes = " fc=default bc=default";
    b.OmitLinks = true;
    std::string ipf = f.Convert(c.Source);
    EXPECT_NE(ipf.find(c.Expected), std::string::npos) << c.Name << "\n" << ipf;
  }
}

// With a blank among the ini's letters a lone blank between two punctuation marks is a word, and
// an index marker in front of a blank makes a keyword of it. Behind a font switch the blank is
// dropped, and a link around it would hold no text: none is written, and the keyword still counts
// as linked in that panel. The IPF file is a real file, so the words take the way into its buffer
// that they take in a run.
TEST(PutLinkChar, ALoneBlankIsLinkedOnlyWhereItIsWritten) {
  const std::string program = ".1\nA\n.EX tool.exe\n^ \n.EX\n.1\nB\n";
  const std::string panel = ".1\nA\n^ \nText.\n.1\nB\n";
  const std::string fontSwitch =
      "\r\n:font facename=default size=0x0.:color fc=default bc=default.\r\n";
  const struct {
    const char* Name;
    std::string Source;
    std::string Expected;  // a piece of the IPF file
  } cases[] = {
      {"a program keyword", program + "One. .Two\n",
       "One&per.:link reftype=launch object='tool.exe' data=' '. :elink.&per.Two"},
      {"a program keyword behind a font switch", program + "One@ . .@Two\n",
       "One" + fontSwitch + "&per. &per." + fontSwitch + "Two"},
      {"a panel keyword", panel + "One. .Two\n", "One&per.:link reftype=hd res=1. :elink.&per.Two"},
      {"a panel keyword behind a font switch", panel + "One@ . .@Two\n",
       "One" + fontSwitch + "&per. &per." + fontSwitch + "Two"},
  };
  for (const auto& c : cases) {
    RunFixture f;
    f.Run->Config.Settings.LetterChars = " ";
    BuildWordChars(*f.Run);
    TempDir dir;
    const std::string path = (dir.Path / "doc.IPF").string();
    std::string error;
    ASSERT_TRUE(OpenOutputFile(f.Run->Output.IpfOutput, path, error)) << error;
    f.Convert(c.Source);
    ASSERT_TRUE(CloseOutputFile(f.Run->Output.IpfOutput, error)) << error;
    const std::string ipf = ReadBytes(path);
    EXPECT_NE(ipf.find(c.Expected), std::string::npos) << c.Name << "\n" << ipf;
  }
}

}  // namespace
