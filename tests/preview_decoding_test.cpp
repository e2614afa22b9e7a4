// Tests of how the preview reads the bytes of an IPF file: the symbols of the IPF language (the
// whole table against the IPF compiler's own files when they are there), the code pages of the
// book and of font tags, double-byte text of code page 932, and bytes of no character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "base/code_page.h"
#include "preview/preview_book.h"
#include "preview/text_decoding.h"
#include "tests/preview_support.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CaseName;
using testing_support::Crlf;
using testing_support::ReadBytes;
using testing_support::Warnings;

std::string NoArtwork(const std::string&) { return ""; }

// ---------------------------------------------------------------------------------------------
// The symbol table

// The folder of the IPF compiler's language and code page tables: WIPFC as run-wipfc sets it,
// else the compiler beside the project (shared/tools/wipfc/helper next to the source tree).
fs::path CompilerTables() {
  if (const char* dir = std::getenv("WIPFC"); dir && *dir) return dir;
  return fs::path(QUORLIX_SOURCE_DIR) / ".." / "shared" / "tools" / "wipfc" / "helper";
}

// The lines of one of the compiler's symbol files: the character (one byte, or UTF-8 in
// enti0000.txt) and "&name.".
std::map<std::string, std::string> SymbolFile(const fs::path& file) {
  std::map<std::string, std::string> symbols;
  for (const std::string& line : testing_support::TextLines(ReadBytes(file))) {
    size_t amp = line.find('&', 1);  // the character itself may be "&"
    if (line.empty() || amp == std::string::npos || line.back() != '.') continue;
    symbols[line.substr(amp + 1, line.size() - amp - 2)] = line.substr(0, amp);
  }
  return symbols;
}

char32_t Utf8ToCodePoint(const std::string& s) {
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (s.size() == 1) return b(0);
  if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (s.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return 0;
}

// Every name of the compiler's table, with the byte it writes for it, and no other name; the
// character is the byte's where code pages 437 and 850 show the same one beyond ASCII, else the
// one the compiler's table for UTF-8 books gives, and a no-break space for &rbl.
TEST(PreviewSymbols, TheTableIsTheCompilersTable) {
  fs::path dir = CompilerTables();
  if (!fs::exists(dir / "entity.txt") || !fs::exists(dir / "enti0000.txt"))
    GTEST_SKIP() << "the IPF compiler's symbol tables are not there (looked in " << dir
                 << "; WIPFC names the folder)";
  std::map<std::string, std::string> bytes = SymbolFile(dir / "entity.txt");
  std::map<std::string, std::string> utf8 = SymbolFile(dir / "enti0000.txt");
  ASSERT_EQ(bytes.size(), 204u);
  std::set<std::string> ours;
  for (const IpfSymbolEntry& e : IpfSymbols()) {
    std::string name(e.Name);
    ours.insert(name);
    auto it = bytes.find(name);
    if (it == bytes.end()) {
      ADD_FAILURE() << "&" << name << ". is no symbol of the compiler";
      continue;
    }
    ASSERT_EQ(it->second.size(), 1u) << name;
    auto byte = static_cast<unsigned char>(it->second[0]);
    EXPECT_EQ(e.Byte, byte) << "&" << name << ".";
    char32_t in437 = ByteToUnicode(byte, TextCodePage::Cp437);
    char32_t in850 = ByteToUnicode(byte, TextCodePage::Cp850);
    char32_t expected = name == "rbl"                    ? 0x00A0
                        : byte >= 0x80 && in437 == in850 ? in437
                                                         : Utf8ToCodePoint(utf8[name]);
    EXPECT_EQ(IpfSymbol(name), expected) << "&" << name << ".";
  }
  for (const auto& [name, byte] : bytes)
    EXPECT_TRUE(ours.count(name)) << "&" << name << ". of the compiler is missing";
  for (size_t i = 1; i < IpfSymbols().size(); ++i)
    EXPECT_LT(IpfSymbols()[i - 1].Name, IpfSymbols()[i].Name) << "the table is not sorted";

  // In a book of code page 932 the compiler knows the names of its table for that code page.
  if (!fs::exists(dir / "enti0932.txt")) return;
  std::map<std::string, std::string> cp932 = SymbolFile(dir / "enti0932.txt");
  for (const IpfSymbolEntry& e : IpfSymbols())
    EXPECT_EQ(IpfSymbol(e.Name, 932) != 0, cp932.count(std::string(e.Name)) == 1)
        << "&" << e.Name << ". in code page 932";
}

TEST(PreviewSymbols, HandCheckedNames) {
  const std::pair<const char*, char32_t> kNames[] = {
      {"Beta", 0x00DF},  // ß, as German books write it (not the Greek beta)
      {"deg", 0x00B0},
      {"degree", 0x00B0},
      {"pm", 0x00B1},
      {"plusmin", 0x00B1},
      {"le", 0x2264},
      {"ge", 0x2265},
      {"lparen", '('},
      {"rparen", ')'},
      {"cent", 0x00A2},    // byte 9B: ¢ in code page 437, ø in 850
      {"bxul", 0x250C},    // ┌, the same byte in 437 and 850
      {"bx0220", 0x2554},  // ╔
      {"bx1012", 0x2561},  // ╡: byte B5, Á in code page 850
      {"Ae", 0x00C4},
      {"ae", 0x00E4},
      {"rbl", 0x00A0},
      {"mdash", 0x2014},
      {"odq", 0x201C},
      {"rarrow", 0x2192},
      // Names the compiler does not know: other letter cases, and names that look like symbols.
      {"AE", 0},
      {"BETA", 0},
      {"Deg", 0},
      {"ss", 0},
      {"copyr", 0},
      {"regtm", 0},
      {"pound", 0},
      {"lsq", 0},
  };
  for (const auto& [name, cp] : kNames) EXPECT_EQ(IpfSymbol(name), cp) << "&" << name << ".";
  // The compiler's table of code page 932 lacks two of the box pieces.
  EXPECT_EQ(IpfSymbol("bxle"), 0x251Cu);
  EXPECT_EQ(IpfSymbol("bxle", 932), 0u);
  EXPECT_EQ(IpfSymbol("bxlj", 932), 0u);
  EXPECT_EQ(IpfSymbol("bxv", 932), 0x2502u);
}

// ---------------------------------------------------------------------------------------------
// Books read in their code pages

struct DecodingCase {
  const char* Name;
  int CodePage;           // the book's
  const char* PanelText;  // from line 3 on; LF line ends, the book is written with CR LF
  const char* Html;       // a fragment of the panel's text
  const char* Warnings;   // "line: text" lines
};

const DecodingCase kCases[] = {
    {"symbols the preview did not know", 850, "&Beta.e &deg. &pm.1 &le. &ge. &lparen.x&rparen.",
     "\u00DFe \u00B0 \u00B11 \u2264 \u2265 (x)", ""},
    {"box symbols draw a box in text graphics", 850,
     ":cgraphic.\n&bx0220.&bx0202.&bx0212.&bx0022.\n&bx2200.&bx0202.&bx1202.&bx2002.\n"
     ":ecgraphic.",
     "\u2554\u2550\u2564\u2557\n\u255A\u2550\u2567\u255D</pre>", ""},
    {"box symbols in flowing text", 850, "&bxul.&bxh.&bxur. &bx1012.&BOX.&box12.",
     "\u250C\u2500\u2510 \u2561\u2588\u2592", ""},
    {"names the compiler does not know stay as written, one warning each", 850,
     "&ss. &AE. &ss.\n&copyr.", "&amp;ss. &amp;AE. &amp;ss.\n&amp;copyr.",
     "3: unknown symbol \"&ss.\"\n3: unknown symbol \"&AE.\"\n3: unknown symbol \"&ss.\"\n"
     "4: unknown symbol \"&copyr.\"\n"},
    {"a code page 932 line goes by characters", 932,
     "\x93\xFA\x96\x7B\x8C\xEA \x95\x5C\x8E\xA6 \x83\x5C\x83\x74\x83\x67 \xB6\xC5&per.",
     "\u65E5\u672C\u8A9E \u8868\u793A \u30BD\u30D5\u30C8 \uFF76\uFF85.", ""},
    {"code page 932 knows two box symbols less", 932, "&bxv.&bxle.", "\u2502&amp;bxle.",
     "3: unknown symbol \"&bxle.\"\n"},
    {"the control bytes keep their glyphs in code page 932", 932, "\x01\x0E\x7F",
     "\u263A\u266B\u2302", ""},
    {"a code page 852 line", 852,
     "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4 \x9D\xA2"
     "d\xAB",
     "Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144 \u0141\u00F3d\u017A", ""},
    {"a font tag switches the code page until the next font tag", 850,
     "\xA5 :font facename=Courier size=10x6 codepage=852.\xA5 :font facename=default "
     "size=0x0.\xA5",
     "<p>\u00D1 <span class=\"font\" style=\"font-family:'Courier New', Courier, "
     "monospace;font-size:10pt;\">\u0105 </span>\u00D1",
     ""},
    {"a font of code page 932 in a book of code page 850", 850,
     "\x82:font facename=Mincho size=10x10 codepage=932.\x93\xFA:font facename=default "
     "size=0x0.\x82",
     "\u00E9<span class=\"font\" style=\"font-family:'Mincho', sans-serif;font-size:10pt;\">"
     "\u65E5</span>\u00E9",
     ""},
    {"a font of code page 850 in a book of code page 932", 932,
     ":font facename=Courier size=10x6 codepage=850.\x82\x93:font facename=default size=0x0."
     "\x93\xFA",
     "\u00E9\u00F4</span>\u65E5", ""},
    {"a font of the book's own code page adds nothing", 932,
     ":font facename=default size=0x0 codepage=932.\x93\xFA", "<p>\u65E5", ""},
    {"text graphics read the box bytes as code page 437 in code page 932", 932,
     ":cgraphic.\n\xDA\xC4\xBF \x93\xFA\n:ecgraphic.", "\u250C\u2500\u2510 \u65E5</pre>", ""},
    {"an unknown code page in a font tag keeps the book's", 850,
     ":font facename=Courier size=10x6 codepage=1252.\x82\n:font facename=Courier size=10x6 "
     "codepage=x.\x82",
     "monospace;font-size:10pt;\">\u00E9\n",
     "3: code page \"1252\" is not known (437, 850, 852, 932 and 943 are); the text stays in "
     "code page 850\n"
     "4: code page \"x\" is not known (437, 850, 852, 932 and 943 are); the text stays in code "
     "page 850\n"},
    {"bytes of no character: one warning for each line", 932,
     "a\x81 b\x85\x40"
     "c\xA0\n\xFD:hp2.\xFE:ehp2.\nx\x81\n\xF0\x40",
     "a\uFFFD b\uFFFD"
     "c\uFFFD\n\uFFFD<span class=\"hp2\">\uFFFD</span>\nx\uFFFD\n\uFFFD",
     "3: code page 932 has no character for the byte 81, shown as \"\uFFFD\"\n"
     "4: code page 932 has no character for the byte FD, shown as \"\uFFFD\"\n"
     "5: code page 932 has no character for the byte 81, shown as \"\uFFFD\"\n"
     "6: code page 932 has no character for the bytes F0 40, shown as \"\uFFFD\"\n"},
    {"code page 850 text as before", 850,
     "Gr\x81\xE1"
     "e \x8E\x99\x9A \xB7 \x01\x7F",
     "Gr\u00FC\u00DFe \u00C4\u00D6\u00DC \u00C0 \u263A\u2302", ""},
};

class DecodingTest : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(DecodingTest, ShowsTheCharactersOfTheCodePage) {
  const DecodingCase& c = GetParam();
  PreviewOptions options;
  options.CodePage = c.CodePage;
  PreviewBook book = ReadPreviewBook(
      Crlf(":userdoc.\n:h1 res=1.First\n" + std::string(c.PanelText) + "\n:euserdoc.\n"), NoArtwork,
      options);
  ASSERT_EQ(book.Panels.size(), 1u) << c.Name;
  EXPECT_NE(book.Panels[0].Body.find(c.Html), std::string::npos)
      << c.Name << "\nexpected fragment:\n"
      << c.Html << "\npanel text:\n"
      << book.Panels[0].Body;
  EXPECT_EQ(Warnings(book), c.Warnings) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(PreviewDecoding, DecodingTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

// Headings, the title and index entries are read in the book's code page too.
TEST(PreviewDecoding, TitlesAndIndexEntriesAreInTheBooksCodePage) {
  PreviewOptions options;
  options.CodePage = 932;
  PreviewBook book = ReadPreviewBook(Crlf(":userdoc.\n:title.\x93\xFA\x96\x7B\n"
                                          ":h1 res=1.\x95\x5C\x8E\xA6&bxv.\n"
                                          ":i1.\x83\x5C\x83\x74\x83\x67\x81\nText\n:euserdoc.\n"),
                                     NoArtwork, options);
  EXPECT_EQ(book.Title, "\u65E5\u672C");
  ASSERT_EQ(book.Panels.size(), 1u);
  EXPECT_EQ(book.Panels[0].Title, "\u8868\u793A\u2502");
  ASSERT_EQ(book.Index.size(), 1u);
  EXPECT_EQ(book.Index[0].Term, "\u30BD\u30D5\u30C8\uFFFD");
  EXPECT_EQ(Warnings(book),
            "4: code page 932 has no character for the byte 81, shown as "
            "\"\uFFFD\"\n");
}

// A lead byte of code page 932 takes the next byte only when that can be a trail byte; a pair of
// no character takes both bytes.
TEST(PreviewDecoding, ReadCharTakesWholeCharacters) {
  const TextCodePage cp932{932, false};
  struct Read {
    const char* Bytes;
    char32_t Cp;
    size_t Size;
    bool Undefined;
  };
  const Read kReads[] = {
      {"\x93\xFA", 0x65E5, 2, false}, {"\x95\x5C", 0x8868, 2, false}, {"\x81", 0xFFFD, 1, true},
      {"\x81\x7F", 0xFFFD, 1, true},  {"\x81 ", 0xFFFD, 1, true},     {"\x85\x40", 0xFFFD, 2, true},
      {"\xB1", 0xFF71, 1, false},     {"\xA0", 0xFFFD, 1, true},      {"\x80", 0xFFFD, 1, true},
      {"\\", '\\', 1, false},
  };
  for (const Read& r : kReads) {
    ByteChar c = ReadChar(r.Bytes, cp932);
    EXPECT_EQ(c.Cp, r.Cp) << testing::PrintToString(std::string(r.Bytes));
    EXPECT_EQ(c.Size, r.Size) << testing::PrintToString(std::string(r.Bytes));
    EXPECT_EQ(c.Undefined, r.Undefined) << testing::PrintToString(std::string(r.Bytes));
  }
  // Code page 943 is read with the same table; an unknown number as code page 850.
  EXPECT_EQ(ReadChar("\x93\xFA", TextCodePage{943, false}).Cp, 0x65E5u);
  EXPECT_EQ(ReadChar("\x82", TextCodePage{1252, false}).Cp, 0x00E9u);
}

// The example book read in every code page, and every cut of it: a lead byte of code page 932
// may stand at the end of any text, and every warning names a line the file has.
TEST(PreviewDecoding, EveryCutOfTheExampleBookInEveryCodePage) {
  std::string ipf = ReadBytes(fs::path(QUORLIX_SOURCE_DIR) / "examples" / "expected" / "guide.IPF");
  ASSERT_FALSE(ipf.empty());
  int lines = 1 + static_cast<int>(std::count(ipf.begin(), ipf.end(), '\n'));
  for (int page : {437, 850, 852, 932}) {
    PreviewOptions options;
    options.CodePage = page;
    for (size_t cut = ipf.size(); cut > 0; cut = cut > 211 ? cut - 211 : 0) {
      PreviewBook book = ReadPreviewBook(std::string_view(ipf).substr(0, cut), NoArtwork, options);
      for (const PreviewWarning& w : book.Warnings) {
        EXPECT_GE(w.Line, 1) << page << " cut at " << cut << ": " << w.Text;
        EXPECT_LE(w.Line, lines) << page << " cut at " << cut << ": " << w.Text;
      }
    }
  }
}

// quorlix-view refuses a code page it cannot read (exit code 2, naming the known ones).
TEST(PreviewDecoding, TheKnownCodePages) {
  for (int known : {437, 850, 852, 932, 943}) EXPECT_TRUE(IsKnownCodePage(known)) << known;
  for (int unknown : {0, 1, 819, 1200, 1252, 65001}) EXPECT_FALSE(IsKnownCodePage(unknown));
  EXPECT_EQ(KnownCodePageList(), "437, 850, 852, 932 and 943");
}

}  // namespace
