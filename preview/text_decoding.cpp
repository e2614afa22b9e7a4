// Code page tables and IPF symbols of the preview.
#include "preview/text_decoding.h"

#include <array>
#include <utility>

#include "base/code_page.h"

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

// The glyphs of the control bytes 0 to 31, the same in both code pages.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0xFFFD, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// The IPF symbols. Accented letters follow one scheme: a acute, c circumflex, e diaeresis,
// g grave, o ring, t tilde after the letter (&ue. is u with diaeresis).
constexpr std::pair<std::string_view, char32_t> kSymbols[] = {
    {"amp", '&'},       {"and", 0x2227},       {"apos", '\''},      {"asterisk", '*'},
    {"atsign", '@'},    {"bsl", '\\'},         {"bslash", '\\'},    {"bullet", 0x2022},
    {"caret", '^'},     {"cdq", 0x201D},       {"cdqf", 0x00BB},    {"cent", 0x00A2},
    {"colon", ':'},     {"comma", ','},        {"copyr", 0x00A9},   {"csq", 0x2019},
    {"darrow", 0x2193}, {"dash", 0x2014},      {"degree", 0x00B0},  {"divide", 0x00F7},
    {"dollar", '$'},    {"dot", 0x00B7},       {"emdash", 0x2014},  {"endash", 0x2013},
    {"eq", '='},        {"eqsym", '='},        {"equals", '='},     {"fnof", 0x0192},
    {"frac12", 0x00BD}, {"frac14", 0x00BC},    {"frac34", 0x00BE},  {"gesym", 0x2265},
    {"gt", '>'},        {"gtsym", '>'},        {"house", 0x2302},   {"hyphen", '-'},
    {"inve", 0x00A1},   {"invq", 0x00BF},      {"lahead", 0x25C4},  {"larrow", 0x2190},
    {"lbrace", '{'},    {"lbracket", '['},     {"lbrc", '{'},       {"lbrk", '['},
    {"lesym", 0x2264},  {"lnot", 0x00AC},      {"lpar", '('},       {"lsq", 0x2018},
    {"lssym", '<'},     {"lt", '<'},           {"mdash", 0x2014},   {"minus", '-'},
    {"mu", 0x00B5},     {"ndash", 0x2013},     {"numsign", '#'},    {"odq", 0x201C},
    {"odqf", 0x00AB},   {"osq", 0x2018},       {"per", '.'},        {"percent", '%'},
    {"period", '.'},    {"plus", '+'},         {"plusmin", 0x00B1}, {"pound", 0x00A3},
    {"rahead", 0x25BA}, {"rarrow", 0x2192},    {"rbl", 0x00A0},     {"rbrace", '}'},
    {"rbracket", ']'},  {"rbrc", '}'},         {"rbrk", ']'},       {"regtm", 0x00AE},
    {"rpar", ')'},      {"rsq", 0x2019},       {"sect", 0x00A7},    {"semi", ';'},
    {"slash", '/'},     {"splitvbar", 0x00A6}, {"sqbul", 0x25A0},   {"sup2", 0x00B2},
    {"tilde", '~'},     {"uarrow", 0x2191},    {"us", '_'},         {"vbar", '|'},
    {"xclam", '!'},     {"xclm", '!'},         {"yen", 0x00A5},     {"Aa", 0x00C1},
    {"aa", 0x00E1},     {"Ac", 0x00C2},        {"ac", 0x00E2},      {"Ae", 0x00C4},
    {"ae", 0x00E4},     {"Ag", 0x00C0},        {"ag", 0x00E0},      {"Ao", 0x00C5},
    {"ao", 0x00E5},     {"At", 0x00C3},        {"at", 0x00E3},      {"AElig", 0x00C6},
    {"aelig", 0x00E6},  {"Cc", 0x00C7},        {"cc", 0x00E7},      {"Ea", 0x00C9},
    {"ea", 0x00E9},     {"Ec", 0x00CA},        {"ec", 0x00EA},      {"Ee", 0x00CB},
    {"ee", 0x00EB},     {"Eg", 0x00C8},        {"eg", 0x00E8},      {"Ia", 0x00CD},
    {"ia", 0x00ED},     {"Ic", 0x00CE},        {"ic", 0x00EE},      {"Ie", 0x00CF},
    {"ie", 0x00EF},     {"Ig", 0x00CC},        {"ig", 0x00EC},      {"Nt", 0x00D1},
    {"nt", 0x00F1},     {"Oa", 0x00D3},        {"oa", 0x00F3},      {"Oc", 0x00D4},
    {"oc", 0x00F4},     {"Oe", 0x00D6},        {"oe", 0x00F6},      {"Og", 0x00D2},
    {"og", 0x00F2},     {"Oslash", 0x00D8},    {"oslash", 0x00F8},  {"Ot", 0x00D5},
    {"ot", 0x00F5},     {"ss", 0x00DF},        {"Ua", 0x00DA},      {"ua", 0x00FA},
    {"Uc", 0x00DB},     {"uc", 0x00FB},        {"Ue", 0x00DC},      {"ue", 0x00FC},
    {"Ug", 0x00D9},     {"ug", 0x00F9},        {"Ya", 0x00DD},      {"ya", 0x00FD},
    {"ye", 0x00FF},
};

}  // namespace

char32_t ByteToUnicode(unsigned char byte, TextCodePage page) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte == 127) return 0x2302;
  if (byte < 128) return byte;
  bool box = byte >= 0xB0 && byte <= 0xDF;
  if (page == TextCodePage::Cp437 || (page == TextCodePage::GraphicsBoxes && box))
    return kCp437Upper[byte - 128];
  return Cp850ToUnicode(byte);
}

char32_t IpfSymbol(std::string_view name) {
  for (const auto& [symbolName, cp] : kSymbols)
    if (symbolName == name) return cp;
  return 0;
}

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
      html += "&quot;";
      return;
    default:
      AppendUtf8(html, cp);
  }
}

std::string HtmlEscape(std::string_view utf8) {
  std::string html;
  for (char c : utf8) {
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
