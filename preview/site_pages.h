// The pages of the preview site as HTML text: the contents page (index.html) with the table of
// contents, one page per panel, the book index (book-index.html) and the style sheet. Made
// from a PreviewBook; writing them to files is site_files.h's business.
#pragma once

#include <string>

#include "preview/preview_book.h"

/// File names of the pages that every preview has.
inline constexpr const char* kContentsPage = "index.html";
inline constexpr const char* kBookIndexPage = "book-index.html";
inline constexpr const char* kStyleSheet = "preview.css";

/// index.html: the title, the table of contents as a tree of the heading levels and any text
/// that stands before the first heading.
std::string ContentsPageHtml(const PreviewBook& book, const std::string& fallbackTitle);

/// The page of one panel. A panel that opens in a window layout is shown with the windows that
/// its automatic links open beside it.
std::string PanelPageHtml(const PreviewBook& book, size_t panel, const std::string& fallbackTitle);

/// book-index.html: the :i1. entries sorted, each with its :i2. entries, all leading to panels.
std::string BookIndexPageHtml(const PreviewBook& book, const std::string& fallbackTitle);

/// The style sheet shared by all pages.
std::string StyleSheetText();

/// The key by which index terms are sorted: letters without case and accents.
std::string IndexSortKey(const std::string& utf8);
