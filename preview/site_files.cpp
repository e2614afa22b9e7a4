// Files of the preview site.
#include "preview/site_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "preview/preview_book.h"
#include "preview/site_pages.h"

namespace fs = std::filesystem;

namespace {

// Names the folder on disk and also begins the address returned for each image, so the two cannot
// drift apart.
constexpr const char* kArtworkFolder = "artwork";

// Folds only A to Z; other bytes pass unchanged, so names that differ in the case of an accented
// letter do not match.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Reads in binary mode, so line ends and byte 26 reach the scanner as they stand. An empty file is
// a success with empty content.
bool ReadWholeFile(const fs::path& path, std::string& content) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;  // a folder would make the read throw
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Closing flushes the buffer, so an error such as a full disk may show only now; the stream must
  // be tested after this.
  out.close();
  return static_cast<bool>(out);
}

// The artwork file an IPF name stands for, beside the book: the name as written (with "\" as
// the folder separator), else the same name in other letter case, as OS/2 file names are.
fs::path FindArtworkFile(const fs::path& bookDir, std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  std::error_code ec;
  fs::path exact = bookDir / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  // With a bare book name and "logo.bmp" the parent path is empty and could not be listed, so the
  // current folder stands in.
  fs::path folder = exact.parent_path().empty() ? fs::path(".") : exact.parent_path();
  std::string wanted = Lower(exact.filename().string());
  // Only the last part of the name is compared without regard to case; the folders before it are
  // looked up as written.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (Lower(it->path().filename().string()) == wanted && it->is_regular_file(ec))
      return it->path();
  return {};
}

// The link report beside the book: the IPF file's name with the extension LNK in any letter
// case, as OS/2 file names are; the empty path when there is none.
fs::path FindLinkReport(const fs::path& ipfPath) {
  fs::path folder = ipfPath.parent_path().empty() ? fs::path(".") : ipfPath.parent_path();
  std::string stem = ipfPath.stem().string();
  std::error_code ec;
  for (const char* extension : {".LNK", ".lnk"})
    if (fs::is_regular_file(folder / (stem + extension), ec)) return folder / (stem + extension);
  std::string wanted = stem + ".lnk";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() == wanted.size() && name.compare(0, stem.size(), stem) == 0 &&
        Lower(name.substr(stem.size())) == ".lnk" && it->is_regular_file(ec))
      return it->path();
  }
  return {};
}

// Whether the file is a page that an earlier preview wrote: "12.html", "12-2.html",
// "id-....html" or "panel-....html".
bool IsOldPanelPage(const std::string& name) {
  if (name.size() < 6 || name.substr(name.size() - 5) != ".html") return false;
  if (name.rfind("id-", 0) == 0 || name.rfind("panel-", 0) == 0) return true;
  // Checks the part before ".html": "12-2" passes, while "-2" fails because a dash may not come
  // first.
  for (size_t i = 0; i + 5 < name.size(); ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] == '-' && i > 0))) return false;
  return true;
}

}  // namespace

PreviewSiteResult WritePreviewSite(const std::string& ipfPath, const std::string& outDir,
                                   std::ostream& warnings, PreviewOptions options) {
  if (options.BookFile.empty()) options.BookFile = fs::path(ipfPath).stem().string() + ".INF";
  PreviewSiteResult result;
  std::string ipf;
  if (!ReadWholeFile(ipfPath, ipf)) {
    warnings << ipfPath << ": error: cannot read the file\n";
    return result;
  }
  fs::path out(outDir);
  std::error_code ec;
  fs::create_directories(out / kArtworkFolder, ec);
  if (!fs::is_directory(out / kArtworkFolder, ec)) {
    warnings << outDir << ": error: cannot create the folder\n";
    return result;
  }
  for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec))
    if (IsOldPanelPage(it->path().filename().string())) fs::remove(it->path(), ec);
  fs::remove(out / kLinksPage, ec);  // written again only when the book has a link report

  // Each artwork file is copied once, under a name of its own in the artwork folder.
  fs::path bookDir = fs::path(ipfPath).parent_path();
  std::map<std::string, std::string> copied;  // IPF name -> address in the site, "" if missing
  std::set<std::string> usedNames;
  ArtworkLookup artwork = [&](const std::string& name) -> std::string {
    auto known = copied.find(name);
    if (known != copied.end()) return known->second;
    std::string address;
    fs::path file = FindArtworkFile(bookDir, name);
    if (!file.empty()) {
      std::string base = file.filename().string();
      std::string target = base;
      for (int k = 2; usedNames.count(Lower(target)); ++k) target = std::to_string(k) + "-" + base;
      std::error_code copyError;
      fs::copy_file(file, out / kArtworkFolder / target, fs::copy_options::overwrite_existing,
                    copyError);
      if (!copyError) {
        usedNames.insert(Lower(target));
        address = std::string(kArtworkFolder) + "/" + target;
      }
    }
    copied.emplace(name, address);
    return address;
  };

  PreviewBook book = ReadPreviewBook(ipf, artwork, options);
  // A report that cannot be read is one warning; the site is then made without it.
  fs::path lnkPath = FindLinkReport(ipfPath);
  std::vector<PreviewWarning> lnkFailure;
  if (!lnkPath.empty()) {
    std::string lnk;
    if (ReadWholeFile(lnkPath, lnk))
      book.Links = ReadLinkReport(lnk, book);
    else
      lnkFailure.push_back({0, "cannot read the link report"});
  }
  const std::vector<PreviewWarning>& lnkWarnings = book.Links ? book.Links->Warnings : lnkFailure;

  std::string fallbackTitle = fs::path(ipfPath).filename().string();
  bool ok =
      WriteWholeFile(out / kStyleSheet, StyleSheetText() + (book.Links ? LinksStyleText() : "")) &&
      WriteWholeFile(out / kContentsPage, ContentsPageHtml(book, fallbackTitle)) &&
      WriteWholeFile(out / kBookIndexPage, BookIndexPageHtml(book, fallbackTitle)) &&
      (!book.Links || WriteWholeFile(out / kLinksPage, LinksPageHtml(book, fallbackTitle)));
  for (size_t i = 0; ok && i < book.Panels.size(); ++i)
    ok = WriteWholeFile(out / book.Panels[i].Page, PanelPageHtml(book, i, fallbackTitle));
  if (!ok) {
    warnings << outDir << ": error: cannot write the pages\n";
    return result;
  }
  for (const PreviewWarning& w : book.Warnings)
    warnings << ipfPath << ":" << w.Line << ": warning: " << w.Text << "\n";
  for (const PreviewWarning& w : lnkWarnings)
    warnings << lnkPath.string() << (w.Line > 0 ? ":" + std::to_string(w.Line) : "")
             << ": warning: " << w.Text << "\n";
  result.Written = true;
  result.Panels = book.Panels.size();
  result.Warnings = book.Warnings.size() + lnkWarnings.size();
  fs::path contents = fs::absolute(out / kContentsPage, ec);
  result.ContentsPath = (ec ? out / kContentsPage : contents).lexically_normal().string();
  return result;
}
