// The pages of the preview site as HTML text: the contents page (index.html) with the table of
// contents, one page per panel, the book index (book-index.html), the Links page (links.html)
// when the book has a link report, and the style sheet. Made from a PreviewBook; writing them
// to files is site_files.h's business.
#pragma once

#include <string>

#include "preview/preview_book.h"

/// File names of the pages that every preview has.
inline constexpr const char* kContentsPage = "index.html";
inline constexpr const char* kBookIndexPage = "book-index.html";
inline constexpr const char* kStyleSheet = "preview.css";
/// The page of the link report; only a book with a report has it, and only then do the other
/// pages link to it.
inline constexpr const char* kLinksPage = "links.html";

/// index.html: the title, the table of contents as a tree of the heading levels and any text
/// that stands before the first heading.
std::string ContentsPageHtml(const PreviewBook& book, const std::string& fallbackTitle);

/// The page of one panel. A panel that opens in a window layout is shown with the windows that
/// its automatic links open beside it.
std::string PanelPageHtml(const PreviewBook& book, size_t panel, const std::string& fallbackTitle);

/// book-index.html: the :i1. entries sorted, each with its :i2. entries, all leading to panels.
std::string BookIndexPageHtml(const PreviewBook& book, const std::string& fallbackTitle);

/// links.html, for a book with a link report: every keyword and phrase with what it leads to,
/// the line that defined it and the panels it was linked from, those never linked marked; the
/// panels no link leads to, marked; and the words that matched their keyword through an ending.
std::string LinksPageHtml(const PreviewBook& book, const std::string& fallbackTitle);

/// The style sheet shared by all pages.
std::string StyleSheetText();

/// The rules of the Links page, which the style sheet takes on only when the site has that page.
std::string LinksStyleText();

/// The key by which index terms are sorted: letters without case and accents.
std::string IndexSortKey(const std::string& utf8);
