// The book as the preview shows it: its panels with their text already turned into HTML, the
// table of contents levels, the index entries and the footnotes, read from one IPF file, and
// the link report beside it when there is one. ReadPreviewBook does the reading of the IPF
// file; the site pages are made from the result (site_pages.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/ipf_scanner.h"
#include "preview/link_report.h"

/// Where a window opens, as the IPF attributes give it ("left", "30%" ...); empty when not given.
struct PanelWindow {
  std::string X, Y, Width, Height;
  bool Given() const { return !X.empty() || !Y.empty() || !Width.empty() || !Height.empty(); }
};

/// A link that IPF follows by itself when the panel is shown (":link ... auto dependent."): the
/// panel it opens and the window it opens in.
struct AutoLink {
  int Panel = -1;  ///< index into PreviewBook::Panels
  PanelWindow Window;
};

struct PreviewPanel {
  int Level = 1;
  int Res = 0;  ///< 0 when the heading has no res number
  std::string Id;
  std::string Page;   ///< the file of the panel: "12.html" for res=12
  std::string Title;  ///< UTF-8, symbols decoded
  int Line = 0;
  int Parent = -1;         ///< the panel of the heading above it, -1 at the top
  bool InContents = true;  ///< shown in the table of contents (level listed by :docprof, no hide)
  int Group = 0;           ///< window layout group, 0 when none
  PanelWindow Window;
  std::string Body;                    ///< the HTML of the panel text
  std::vector<std::string> Footnotes;  ///< ids of the footnotes the panel defines or links to
  std::vector<AutoLink> AutoLinks;
};

/// One :i1. or :i2. entry.
struct PreviewIndexEntry {
  std::string Term;  ///< UTF-8
  int Panel = -1;
  bool Second = false;  ///< an :i2. entry
  std::string Id;       ///< :i1 id=
  std::string RefId;    ///< :i2 refid=
  int Line = 0;
};

struct PreviewFootnote {
  std::string Id;
  std::string Html;
  int Line = 0;
};

struct PreviewBook {
  std::string Title;                   ///< from :title., UTF-8; empty when the book has none
  std::string ContentsLevels = "123";  ///< the heading levels of the table of contents
  std::vector<PreviewPanel> Panels;
  std::string FrontMatter;  ///< HTML of text that stands before the first heading
  std::vector<PreviewIndexEntry> Index;
  std::vector<PreviewFootnote> Footnotes;
  std::vector<PreviewWarning> Warnings;
  /// The link report (ReadLinkReport), when one lies beside the IPF file: the site then has a
  /// Links page. Its warnings are lines of the report, not of the IPF file.
  std::optional<LinkReport> Links;
};

/// Gives the image address for an artwork file named in the IPF file, or the empty text when
/// the file is not there (the preview then shows a placeholder).
using ArtworkLookup = std::function<std::string(const std::string& name)>;

/// How the IPF file is to be read, beyond what it says itself.
struct PreviewOptions {
  /// The code page of the book's text where no font tag names one (as the compiler is given it
  /// for the book: 850 unless told otherwise).
  int CodePage = 850;
  /// The file name of the compiled book (BOOK.INF for BOOK.IPF), so that a link whose
  /// database= names this same book is followed in the preview; empty when not known.
  std::string BookFile;
};

/// Reads the IPF file into the book. Never fails: every problem becomes a warning and the
/// preview shows what can be shown.
PreviewBook ReadPreviewBook(std::string_view ipf, const ArtworkLookup& artwork,
                            const PreviewOptions& options = {});

/// The panel with that page's res number, or -1.
int FindPanelByRes(const PreviewBook& book, int res);
