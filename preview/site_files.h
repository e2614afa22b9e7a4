// The preview site on disk: reads the IPF file, finds the artwork and the link report beside
// it, writes the pages and copies the bitmaps into the output folder. The only part of the
// preview that touches files.
#pragma once

#include <ostream>
#include <string>

#include "preview/preview_book.h"

/// What one run of the preview made.
struct PreviewSiteResult {
  bool Written = false;  ///< false when the IPF file could not be read or a page not written
  size_t Panels = 0;
  size_t Warnings = 0;
  std::string ContentsPath;  ///< OUTDIR/index.html as an absolute path
};

/// Writes the preview of the IPF file into the folder (created if needed); with BOOK.LNK beside
/// BOOK.IPF also the Links page. Warnings go to `warnings` as "FILE:LINE: warning: TEXT", one
/// line each, FILE being the IPF file or the link report; failures too, as "FILE: error: TEXT".
/// `options.BookFile` is set from the IPF file's name when empty.
PreviewSiteResult WritePreviewSite(const std::string& ipfPath, const std::string& outDir,
                                   std::ostream& warnings, PreviewOptions options = {});
