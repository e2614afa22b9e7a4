// quorlix-view: shows an IPF book in a web browser. Writes a small static site (contents,
// one page per panel, index) from the IPF file, so that an author can check panels, links,
// index, fonts and boxes without the OS/2 viewer.
#include <cstring>
#include <iostream>
#include <string>

#include "preview/site_files.h"
#include "preview/text_decoding.h"

namespace {

constexpr const char* kUsage = "usage: quorlix-view [--codepage N] BOOK.IPF OUTDIR\n";

// Accepts a decimal number from 1 to 65535 that fills the whole argument: "850" passes, "850x"
// fails at the x, and "" fails because strtol consumes nothing. A number too large for long comes
// back as its limit, so the range check rejects it too. codePage is written only on success.
bool ParseCodePage(const char* text, int& codePage) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 65535) return false;
  codePage = static_cast<int>(value);
  return true;
}

}  // namespace

// Exit status: 0 after help or a written site, even one with warnings; 1 when the site was not
// written; 2 for a bad command line.
int main(int argc, char** argv) {
  PreviewOptions options;
  std::string files[2];
  int fileCount = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0) {
      std::cout << kUsage
                << "Writes a browsable preview of the IPF book into OUTDIR (contents, a page per\n"
                   "panel, index, and the Links page when BOOK.LNK lies beside it). --codepage N\n"
                   "names the code page of the book's text: "
                << KnownCodePageList() << " (850 unless given).\n";
      return 0;
    }
    if (std::strcmp(a, "--codepage") == 0 || std::strncmp(a, "--codepage=", 11) == 0) {
      // The name is 10 characters long, so a[10] is '=' or the terminating zero. "--codepage=850"
      // has its value at a + 11; otherwise ++i consumes the next argument, which keeps it from
      // being counted as a file.
      const char* value = a[10] == '=' ? a + 11 : (i + 1 < argc ? argv[++i] : nullptr);
      if (value == nullptr || !ParseCodePage(value, options.CodePage)) {
        std::cerr << "quorlix-view: --codepage needs a code page number\n" << kUsage;
        return 2;
      }
      if (!IsKnownCodePage(options.CodePage)) {
        std::cerr << "quorlix-view: code page " << options.CodePage
                  << " is not known; the known ones are " << KnownCodePageList() << "\n";
        return 2;
      }
      continue;
    }
    // Checked before storing, so fileCount never indexes past files[1].
    if (fileCount == 2) {
      std::cerr << kUsage;
      return 2;
    }
    files[fileCount++] = a;
  }
  if (fileCount != 2) {
    std::cerr << kUsage;
    return 2;
  }
  PreviewSiteResult result = WritePreviewSite(files[0], files[1], std::cerr, options);
  if (!result.Written) return 1;
  std::cout << "quorlix-view: " << result.Panels << " panel" << (result.Panels == 1 ? "" : "s")
            << ", " << result.Warnings << " warning" << (result.Warnings == 1 ? "" : "s")
            << "\nOpen file://" << result.ContentsPath << " in a web browser.\n";
  return 0;
}
