// The link report that the converter writes beside the IPF file (BOOK.LNK): what its automatic
// links did, as text sections or as a table of tab-separated columns. The preview reads either
// form into a LinkReport and shows it on the Links page (site_pages.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/ipf_scanner.h"

struct PreviewBook;

/// A panel that the report names by its res number.
struct ReportPanel {
  int Res = 0;
  std::string Title;  ///< UTF-8, as the report gives it; empty when it gives none
  int Panel = -1;     ///< index into PreviewBook::Panels, -1 when the book has no such panel
};

enum class ReportTargetKind { NoPanel, Panel, Program, OtherBook };

/// What a keyword leads to.
struct ReportTarget {
  ReportTargetKind Kind = ReportTargetKind::NoPanel;
  ReportPanel Panel;  ///< Panel; for OtherBook only its Res, never a panel of this book
  std::string Name;   ///< Program: the command with its arguments; OtherBook: the book file
};

/// A panel a keyword was linked from, with the number of links there.
struct ReportSource {
  ReportPanel Panel;
  int Count = 0;
};

struct ReportKeyword {
  std::string Text;  ///< UTF-8
  ReportTarget Target;
  int Line = 0;  ///< the source line that defined it
  std::vector<ReportSource> LinkedFrom;
  bool NeverLinked() const { return LinkedFrom.empty(); }
};

/// A word that matched its keyword only through an ending or a final vowel.
struct ReportEnding {
  std::string Word, Keyword;  ///< UTF-8
  ReportTarget Target;
  int Count = 0;                    ///< links made of the word, in all its panels
  std::vector<ReportPanel> Panels;  ///< the panels the word stands in
};

struct LinkReport {
  std::string SourceName;  ///< the source document the report names; empty in the table form
  std::vector<ReportKeyword> Keywords;
  std::vector<ReportPanel> Unreached;  ///< panels that no link leads to
  std::vector<ReportEnding> Endings;
  std::vector<PreviewWarning> Warnings;  ///< lines of the report file
};

/// The header line of the table form, without its line end.
inline constexpr std::string_view kLinkTableHeader =
    "kind\tkeyword\ttarget\ttitle\tline\tpanel\tpanel title\tcount\tword";

/// Reads the report file (code page 850, CR LF or LF line ends) in either form, told apart by
/// the header line of the table form, and finds the panels it names in the book. Never fails: a
/// line it cannot read becomes a warning and is skipped, and a panel number the book does not
/// have is kept without its panel and reported once.
LinkReport ReadLinkReport(std::string_view lnk, const PreviewBook& book);
