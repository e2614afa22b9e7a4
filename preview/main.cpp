// quorlix-view: shows an IPF book in a web browser. Writes a small static site (contents,
// one page per panel, index) from the IPF file, so that an author can check panels, links,
// index, fonts and boxes without the OS/2 viewer.
#include <iostream>

#include "preview/site_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorlix-view BOOK.IPF OUTDIR\n";
    return 2;
  }
  PreviewSiteResult result = WritePreviewSite(argv[1], argv[2], std::cerr);
  if (!result.Written) return 1;
  std::cout << "quorlix-view: " << result.Panels << " panel" << (result.Panels == 1 ? "" : "s")
            << ", " << result.Warnings << " warning" << (result.Warnings == 1 ? "" : "s")
            << "\nOpen file://" << result.ContentsPath << " in a web browser.\n";
  return 0;
}
