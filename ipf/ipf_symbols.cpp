// The names of the symbols the IPF compiler knows, in byte order for the binary search.
#include "ipf/ipf_symbols.h"

#include <algorithm>
#include <iterator>

namespace {

// The order is by byte value, not alphabetical: capitals stand before small letters, digits before
// letters, and a shorter name before a longer one that begins with it, so "AElig" precedes "Ae",
// "BOX" precedes "BOXBOT" and "sup2" precedes "supn". A new name must go in at its exact place;
// nothing checks the order, and a misplaced entry can make the search miss it or its neighbours.
// Names that differ only in case, such as "Ae" and "ae", are separate entries.
constexpr std::string_view kSymbols[] = {
    "AElig",    "Ae",       "Alpha",   "Ao",        "BOX",       "BOXBOT",    "BOXLEFT",
    "BOXRIGHT", "BOXTOP",   "Beta",    "Cc",        "Ea",        "Gamma",     "Lsterling",
    "Nt",       "Oe",       "Omega",   "Phi",       "Sigma",     "Theta",     "Ue",
    "aa",       "ac",       "ae",      "aelig",     "ag",        "alpha",     "amp",
    "and",      "angstrom", "ao",      "apos",      "asterisk",  "atsign",    "aus",
    "box12",    "box14",    "box34",   "bsl",       "bslash",    "bullet",    "bx0012",
    "bx0021",   "bx0022",   "bx0120",  "bx0121",    "bx0202",    "bx0210",    "bx0212",
    "bx0220",   "bx0222",   "bx1002",  "bx1012",    "bx1200",    "bx1201",    "bx1202",
    "bx1210",   "bx1212",   "bx2001",  "bx2002",    "bx2020",    "bx2021",    "bx2022",
    "bx2100",   "bx2120",   "bx2121",  "bx2200",    "bx2202",    "bx2220",    "bx2222",
    "bxas",     "bxbj",     "bxcj",    "bxcr",      "bxde",      "bxh",       "bxle",
    "bxlj",     "bxll",     "bxlr",    "bxri",      "bxrj",      "bxtj",      "bxul",
    "bxur",     "bxv",      "caret",   "cc",        "cdq",       "cdqf",      "cent",
    "colon",    "comma",    "csq",     "darrow",    "dash",      "deg",       "degree",
    "delta",    "divide",   "dollar",  "dot",       "ea",        "ec",        "ee",
    "eg",       "emdash",   "endash",  "epsilon",   "eq",        "eqsym",     "equals",
    "fnof",     "frac12",   "frac14",  "ge",        "gesym",     "grave",     "gt",
    "gtsym",    "house",    "hyphen",  "ia",        "ic",        "identical", "ie",
    "ig",       "infinity", "intbot",  "intersect", "inttop",    "inve",      "invq",
    "lahead",   "larrow",   "lbrace",  "lbracket",  "lbrc",      "lbrk",      "le",
    "lesym",    "lnot",     "lnotrev", "lor",       "lpar",      "lparen",    "lt",
    "ltsym",    "mdash",    "minus",   "mu",        "ndash",     "nearly",    "notsym",
    "nt",       "numsign",  "oa",      "oc",        "odq",       "odqf",      "oe",
    "og",       "osq",      "ous",     "per",       "percent",   "period",    "phi",
    "pi",       "plus",     "plusmin", "pm",        "rahead",    "rarrow",    "rbl",
    "rbrace",   "rbracket", "rbrc",    "rbrk",      "rpar",      "rparen",    "semi",
    "sigma",    "similar",  "slash",   "slr",       "splitvbar", "sqbul",     "sqrt",
    "sup2",     "supn",     "tau",     "tilde",     "ua",        "uarrow",    "uc",
    "ue",       "ug",       "us",      "vbar",      "xclam",     "xclm",      "ye",
    "yen",
};

}  // namespace

// The whole name must equal an entry: "amp" is found, while "AMP", "am" and "amp." are not. An
// empty name gives false, since no entry is empty.
bool IsIpfSymbol(std::string_view name) {
  // The comparison of string views takes bytes as unsigned and goes by length when one name begins
  // the other, which is the order the table is kept in; another comparison here would need the
  // table sorted anew.
  return std::binary_search(std::begin(kSymbols), std::end(kSymbols), name);
}
