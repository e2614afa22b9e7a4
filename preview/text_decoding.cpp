// Code pages and IPF symbols of the preview.
#include "preview/text_decoding.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "base/code_page.h"
#include "preview/code_page_tables.h"

namespace {

// Code page 437, bytes 128 to 255.
constexpr std::array<char32_t, 128> kCp437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The glyphs of the control bytes 0 to 31, the same in every code page.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0xFFFD, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// The symbols of the IPF language: the 204 names of the IPF compiler's table (entity.txt of
// wipfc), with the byte it writes for each in a single-byte book and the character the preview
// shows. That character is
//  - the byte's character when code pages 437 and 850 read the byte as the same character and it
//    is no ASCII character nor control byte: what the reader sees in either code page. Letters,
//    "±", "°" ...; and three names for which the compiler's table of UTF-8 books (enti0000.txt)
//    gives another character: &Beta. is "ß" (byte E1; German books write it for ß; enti0000 has
//    "β"), &mu. is the micro sign "µ" (E6; enti0000 has the Greek "μ") and &sqbul. is "■" (FE;
//    enti0000 has "▪");
//  - else the character that enti0000.txt gives the name. For the bytes that 437 and 850 read
//    differently the compiler's bytes are those of code page 437 (9B is &cent., ¢ in 437 and ø in
//    850; F3 is &le., ≤ in 437 and ¾ in 850; B5 is &bx1012., a box piece in 437 and Á in 850):
//    enti0000 agrees with 437 there, but for &nearly. (F7, "≈" in 437, enti0000 "≅", shown "≅")
//    and &bullet. (F9, "∙" in 437, enti0000 "•", shown "•"). For the names whose byte is an ASCII
//    or control stand-in enti0000 gives the character meant: &mdash. and &emdash. "—", &ndash.
//    and &endash. "–", &dash. and &hyphen. "‐", &minus. "−", &odq. "“", &cdq. "”", &osq. "‘",
//    &csq. "’", &and. "∧", &similar. "∼", &splitvbar. "¦", &Alpha. "Α", &rarrow. "→", &larrow.
//    "←", &uarrow. "↑", &darrow. "↓", &rahead. "►", &lahead. "◄", &house. "⌂";
//  - &rbl., the required blank: a no-break space. Both tables give a blank; the compiler keeps
//    it inside the word.
// Accented letters follow one scheme: a acute, c circumflex, e diaeresis, g grave, o ring,
// t tilde after the letter (&ue. is u with diaeresis). tests/preview_decoding_test.cpp checks
// the table against the compiler's files when they are there.
constexpr IpfSymbolEntry kSymbols[] = {
    {"AElig", 0x92, 0x00C6},     {"Ae", 0x8E, 0x00C4},        {"Alpha", 0x41, 0x0391},
    {"Ao", 0x8F, 0x00C5},        {"BOX", 0xDB, 0x2588},       {"BOXBOT", 0xDC, 0x2584},
    {"BOXLEFT", 0xDD, 0x258C},   {"BOXRIGHT", 0xDE, 0x2590},  {"BOXTOP", 0xDF, 0x2580},
    {"Beta", 0xE1, 0x00DF},      {"Cc", 0x80, 0x00C7},        {"Ea", 0x90, 0x00C9},
    {"Gamma", 0xE2, 0x0393},     {"Lsterling", 0x9C, 0x00A3}, {"Nt", 0xA5, 0x00D1},
    {"Oe", 0x99, 0x00D6},        {"Omega", 0xEA, 0x03A9},     {"Phi", 0xE8, 0x03A6},
    {"Sigma", 0xE4, 0x03A3},     {"Theta", 0xE9, 0x0398},     {"Ue", 0x9A, 0x00DC},
    {"aa", 0xA0, 0x00E1},        {"ac", 0x83, 0x00E2},        {"ae", 0x84, 0x00E4},
    {"aelig", 0x91, 0x00E6},     {"ag", 0x85, 0x00E0},        {"alpha", 0xE0, 0x03B1},
    {"amp", 0x26, 0x0026},       {"and", 0x5E, 0x2227},       {"angstrom", 0x8F, 0x00C5},
    {"ao", 0x86, 0x00E5},        {"apos", 0x27, 0x0027},      {"asterisk", 0x2A, 0x002A},
    {"atsign", 0x40, 0x0040},    {"aus", 0xA6, 0x00AA},       {"box12", 0xB1, 0x2592},
    {"box14", 0xB0, 0x2591},     {"box34", 0xB2, 0x2593},     {"bsl", 0x5C, 0x005C},
    {"bslash", 0x5C, 0x005C},    {"bullet", 0xF9, 0x2022},    {"bx0012", 0xB8, 0x2555},
    {"bx0021", 0xB7, 0x2556},    {"bx0022", 0xBB, 0x2557},    {"bx0120", 0xD6, 0x2553},
    {"bx0121", 0xD2, 0x2565},    {"bx0202", 0xCD, 0x2550},    {"bx0210", 0xD5, 0x2552},
    {"bx0212", 0xD1, 0x2564},    {"bx0220", 0xC9, 0x2554},    {"bx0222", 0xCB, 0x2566},
    {"bx1002", 0xBE, 0x255B},    {"bx1012", 0xB5, 0x2561},    {"bx1200", 0xD4, 0x2558},
    {"bx1201", 0xD0, 0x2568},    {"bx1202", 0xCF, 0x2567},    {"bx1210", 0xC6, 0x255E},
    {"bx1212", 0xD8, 0x256A},    {"bx2001", 0xBD, 0x255C},    {"bx2002", 0xBC, 0x255D},
    {"bx2020", 0xBA, 0x2551},    {"bx2021", 0xB6, 0x2562},    {"bx2022", 0xB9, 0x2563},
    {"bx2100", 0xD3, 0x2559},    {"bx2120", 0xC7, 0x255F},    {"bx2121", 0xD7, 0x256B},
    {"bx2200", 0xC8, 0x255A},    {"bx2202", 0xCA, 0x2569},    {"bx2220", 0xCC, 0x2560},
    {"bx2222", 0xCE, 0x256C},    {"bxas", 0xC1, 0x2534},      {"bxbj", 0xC1, 0x2534},
    {"bxcj", 0xC5, 0x253C},      {"bxcr", 0xC5, 0x253C},      {"bxde", 0xC2, 0x252C},
    {"bxh", 0xC4, 0x2500},       {"bxle", 0xC3, 0x251C},      {"bxlj", 0xC3, 0x251C},
    {"bxll", 0xC0, 0x2514},      {"bxlr", 0xD9, 0x2518},      {"bxri", 0xB4, 0x2524},
    {"bxrj", 0xB4, 0x2524},      {"bxtj", 0xC2, 0x252C},      {"bxul", 0xDA, 0x250C},
    {"bxur", 0xBF, 0x2510},      {"bxv", 0xB3, 0x2502},       {"caret", 0x5E, 0x005E},
    {"cc", 0x87, 0x00E7},        {"cdq", 0x22, 0x201D},       {"cdqf", 0xAF, 0x00BB},
    {"cent", 0x9B, 0x00A2},      {"colon", 0x3A, 0x003A},     {"comma", 0x2C, 0x002C},
    {"csq", 0x27, 0x2019},       {"darrow", 0x19, 0x2193},    {"dash", 0x2D, 0x2010},
    {"deg", 0xF8, 0x00B0},       {"degree", 0xF8, 0x00B0},    {"delta", 0xEB, 0x03B4},
    {"divide", 0xF6, 0x00F7},    {"dollar", 0x24, 0x0024},    {"dot", 0xFA, 0x00B7},
    {"ea", 0x82, 0x00E9},        {"ec", 0x88, 0x00EA},        {"ee", 0x89, 0x00EB},
    {"eg", 0x8A, 0x00E8},        {"emdash", 0x2D, 0x2014},    {"endash", 0x2D, 0x2013},
    {"epsilon", 0xEE, 0x03B5},   {"eq", 0x3D, 0x003D},        {"eqsym", 0x3D, 0x003D},
    {"equals", 0x3D, 0x003D},    {"fnof", 0x9F, 0x0192},      {"frac12", 0xAB, 0x00BD},
    {"frac14", 0xAC, 0x00BC},    {"ge", 0xF2, 0x2265},        {"gesym", 0xF2, 0x2265},
    {"grave", 0x60, 0x0060},     {"gt", 0x3E, 0x003E},        {"gtsym", 0x3E, 0x003E},
    {"house", 0x7F, 0x2302},     {"hyphen", 0x2D, 0x2010},    {"ia", 0xA1, 0x00ED},
    {"ic", 0x8C, 0x00EE},        {"identical", 0xF0, 0x2261}, {"ie", 0x8B, 0x00EF},
    {"ig", 0x8D, 0x00EC},        {"infinity", 0xEC, 0x221E},  {"intbot", 0xF5, 0x2321},
    {"intersect", 0xEF, 0x2229}, {"inttop", 0xF4, 0x2320},    {"inve", 0xAD, 0x00A1},
    {"invq", 0xA8, 0x00BF},      {"lahead", 0x11, 0x25C4},    {"larrow", 0x11, 0x2190},
    {"lbrace", 0x7B, 0x007B},    {"lbracket", 0x5B, 0x005B},  {"lbrc", 0x7B, 0x007B},
    {"lbrk", 0x5B, 0x005B},      {"le", 0xF3, 0x2264},        {"lesym", 0xF3, 0x2264},
    {"lnot", 0xAA, 0x00AC},      {"lnotrev", 0xA9, 0x2310},   {"lor", 0x7C, 0x007C},
    {"lpar", 0x28, 0x0028},      {"lparen", 0x28, 0x0028},    {"lt", 0x3C, 0x003C},
    {"ltsym", 0x3C, 0x003C},     {"mdash", 0x2D, 0x2014},     {"minus", 0x2D, 0x2212},
    {"mu", 0xE6, 0x00B5},        {"ndash", 0x2D, 0x2013},     {"nearly", 0xF7, 0x2245},
    {"notsym", 0xAA, 0x00AC},    {"nt", 0xA4, 0x00F1},        {"numsign", 0x23, 0x0023},
    {"oa", 0xA2, 0x00F3},        {"oc", 0x93, 0x00F4},        {"odq", 0x22, 0x201C},
    {"odqf", 0xAE, 0x00AB},      {"oe", 0x94, 0x00F6},        {"og", 0x95, 0x00F2},
    {"osq", 0x60, 0x2018},       {"ous", 0xA7, 0x00BA},       {"per", 0x2E, 0x002E},
    {"percent", 0x25, 0x0025},   {"period", 0x2E, 0x002E},    {"phi", 0xED, 0x03C6},
    {"pi", 0xE3, 0x03C0},        {"plus", 0x2B, 0x002B},      {"plusmin", 0xF1, 0x00B1},
    {"pm", 0xF1, 0x00B1},        {"rahead", 0x10, 0x25BA},    {"rarrow", 0x10, 0x2192},
    {"rbl", 0x20, 0x00A0},       {"rbrace", 0x7D, 0x007D},    {"rbracket", 0x5D, 0x005D},
    {"rbrc", 0x7D, 0x007D},      {"rbrk", 0x5D, 0x005D},      {"rpar", 0x29, 0x0029},
    {"rparen", 0x29, 0x0029},    {"semi", 0x3B, 0x003B},      {"sigma", 0xE5, 0x03C3},
    {"similar", 0x7E, 0x223C},   {"slash", 0x2F, 0x002F},     {"slr", 0x2F, 0x002F},
    {"splitvbar", 0x7C, 0x00A6}, {"sqbul", 0xFE, 0x25A0},     {"sqrt", 0xFB, 0x221A},
    {"sup2", 0xFD, 0x00B2},      {"supn", 0xFC, 0x207F},      {"tau", 0xE7, 0x03C4},
    {"tilde", 0x7E, 0x007E},     {"ua", 0xA3, 0x00FA},        {"uarrow", 0x18, 0x2191},
    {"uc", 0x96, 0x00FB},        {"ue", 0x81, 0x00FC},        {"ug", 0x97, 0x00F9},
    {"us", 0x5F, 0x005F},        {"vbar", 0x7C, 0x007C},      {"xclam", 0x21, 0x0021},
    {"xclm", 0x21, 0x0021},      {"ye", 0x98, 0x00FF},        {"yen", 0x9D, 0x00A5},
};

// The names that the compiler's table for code page 932 (enti0932.txt) lacks.
constexpr std::string_view kNotInCp932[] = {"bxle", "bxlj"};

// The code point of a single byte from 128 on in a single-byte code page (or of a single byte
// of code page 932), 0 where the code page leaves it undefined.
char32_t UpperByte(unsigned char byte, const TextCodePage& page) {
  bool box = byte >= 0xB0 && byte <= 0xDF;
  if (page.GraphicsBoxes && box) return kCp437Upper[byte - 128];
  switch (page.Number) {
    case 437:
      return kCp437Upper[byte - 128];
    case 852:
      return kCp852Upper[byte - 128];
    case 932:
    case 943:
      return kCp932SingleUpper[byte - 128];
    default:
      return Cp850ToUnicode(byte);
  }
}

bool IsDoubleBytePage(int number) { return number == 932 || number == 943; }

}  // namespace

bool IsKnownCodePage(int number) {
  return number == 437 || number == 850 || number == 852 || IsDoubleBytePage(number);
}

std::string KnownCodePageList() { return "437, 850, 852, 932 and 943"; }

ByteChar ReadChar(std::string_view bytes, TextCodePage page) {
  auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte < 32) return {kControlGlyphs[byte], 1, false};
  if (byte == 127) return {0x2302, 1, false};
  if (byte < 128) return {byte, 1, false};
  if (IsDoubleBytePage(page.Number) && IsCp932LeadByte(byte)) {
    if (bytes.size() < 2 || !IsCp932TrailByte(static_cast<unsigned char>(bytes[1])))
      return {0xFFFD, 1, true};
    char32_t cp = Cp932Pair(byte, static_cast<unsigned char>(bytes[1]));
    return cp ? ByteChar{cp, 2, false} : ByteChar{0xFFFD, 2, true};
  }
  char32_t cp = UpperByte(byte, page);
  return cp ? ByteChar{cp, 1, false} : ByteChar{0xFFFD, 1, true};
}

char32_t ByteToUnicode(unsigned char byte, TextCodePage page) {
  char c = static_cast<char>(byte);
  ByteChar read = ReadChar(std::string_view(&c, 1), page);
  return read.Cp;
}

std::span<const IpfSymbolEntry> IpfSymbols() { return kSymbols; }

char32_t IpfSymbol(std::string_view name, int bookCodePage) {
  const IpfSymbolEntry* end = std::end(kSymbols);
  const IpfSymbolEntry* found =
      std::lower_bound(std::begin(kSymbols), end, name,
                       [](const IpfSymbolEntry& e, std::string_view n) { return e.Name < n; });
  if (found == end || found->Name != name) return 0;
  if (IsDoubleBytePage(bookCodePage) &&
      std::find(std::begin(kNotInCp932), std::end(kNotInCp932), name) != std::end(kNotInCp932))
    return 0;
  return found->Cp;
}

// The counterpart of HtmlEscape for a single decoded character, such as the result of
// ByteToUnicode or IpfSymbol. Both must escape the same four characters, so a change to one
// belongs in the other too.
void AppendHtmlChar(std::string& html, char32_t cp) {
  switch (cp) {
    case '&':
      html += "&amp;";
      return;
    case '<':
      html += "&lt;";
      return;
    case '>':
      html += "&gt;";
      return;
    case '"':
      // Escaped so that the text can also stand in an attribute. The single quote is left alone,
      // which means attributes must be written with double quotes.
      html += "&quot;";
      return;
    default:
      AppendUtf8(html, cp);
  }
}

// Goes byte by byte, which does not harm UTF-8, because the bytes of a longer sequence are 128 or
// above and cannot equal one of the four characters. It must be applied once only: a second call
// would turn "&lt;" into "&amp;lt;".
std::string HtmlEscape(std::string_view utf8) {
  std::string html;
  for (char c : utf8) {
    // Each input byte is looked at once and the output is not read again, so the ampersands added
    // here are not escaped in their turn.
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      default:
        html.push_back(c);
    }
  }
  return html;
}
