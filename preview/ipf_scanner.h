// The IPF file as a sequence of tokens: text, tags with their attributes, control words (lines
// that begin with ".") and line ends, each with the line it stands on. The scanner knows only
// the syntax; what a tag means is the book reader's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A problem found in the IPF file, reported on one line of the console.
struct PreviewWarning {
  int Line = 0;
  std::string Text;
};

enum class IpfTokenKind { Text, Tag, ControlWord, LineEnd };

/// One attribute of a tag: `res=1`, `name='logo.bmp'` or a bare flag such as `compact`.
struct IpfAttribute {
  std::string Name;   ///< lower case
  std::string Value;  ///< as written, without the quotes around it; a line end inside quotes is LF
  bool HasValue = false;
  int Line = 0;  ///< the line its name stands on
};

struct IpfToken {
  IpfTokenKind Kind = IpfTokenKind::Text;
  int Line = 0;
  std::string Name;  ///< Tag and ControlWord: the name in lower case ("h1", "br", "*")
  /// Text: the raw bytes. A tag whose text runs to the line end (headings, :title., :i1. ...)
  /// and a control word: the rest of the line, raw.
  std::string Text;
  /// A tag with line text: the line that text stands on, which is the line of the tag's "."
  /// (or, for a heading whose line ends at its ".", the line its title is taken from).
  int TextLine = 0;
  std::vector<IpfAttribute> Attributes;
  bool Reported = false;  ///< a Tag whose reading has been warned about already
};

/// Splits the IPF file into tokens. Line ends may be CR LF or LF; byte 26 is dropped. A tag
/// runs over any number of line ends up to its "."; the line ends inside it give no LineEnd
/// token. Only a tag that finds no "." before the end of the file ends at the end of its first
/// line, with a warning.
std::vector<IpfToken> ScanIpf(std::string_view ipf, std::vector<PreviewWarning>& warnings);

/// Whether the tag is a heading, :h1. to :h6. (lower-case name without ":" and ".").
bool IsHeadingTag(std::string_view name);

/// Whether the preview knows the tag (lower-case name without ":" and ".").
bool IsIpfTag(std::string_view name);

/// Whether the text of the tag runs to the end of its line (":h1 res=1.Title").
bool TagTakesLineText(std::string_view name);

/// The attribute of that (lower-case) name, or null. Of an attribute given twice the last one
/// counts, as for the IPF compiler.
const IpfAttribute* FindAttribute(const IpfToken& tag, std::string_view name);
