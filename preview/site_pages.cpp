// Pages of the preview site.
#include "preview/site_pages.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "base/code_page.h"
#include "preview/text_decoding.h"

namespace {

// A book without a title of its own goes by the fallback, which WritePreviewSite sets to the file
// name of the IPF file. The result is plain text, so callers escape it when they put it into HTML.
std::string BookTitle(const PreviewBook& book, const std::string& fallbackTitle) {
  return book.Title.empty() ? fallbackTitle : book.Title;
}

// Takes the title as plain text and escapes it here; a title escaped by the caller would show its
// entities. The body element is left open, so each page builder must end its page with the closing
// body and html tags.
std::string PageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + HtmlEscape(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"" + kStyleSheet + "\">\n</head>\n<body>\n";
}

// The bar at the top of every page: the book, the contents, the index, the Links page when
// the book has a link report and, on panel pages, the panels before and after in reading
// order.
std::string TopBar(const PreviewBook& book, const std::string& fallbackTitle, int panel) {
  std::string bar =
      "<header class=\"bar\">\n<a class=\"book\" href=\"" + std::string(kContentsPage) + "\">" +
      HtmlEscape(BookTitle(book, fallbackTitle)) + "</a>\n<a href=\"" + kContentsPage +
      "\">Contents</a>\n<a href=\"" + kBookIndexPage + "\">Index</a>\n";
  if (book.Links) bar += "<a href=\"" + std::string(kLinksPage) + "\">Links</a>\n";
  // Pages that belong to no panel pass -1 and get no Previous or Next link.
  if (panel >= 0) {
    // Reading order is the order of book.Panels, hidden panels included. With three panels, panel
    // 0 gets only Next, panel 1 gets both links and panel 2 gets only Previous. The count is made
    // signed so that it compares with the signed panel number.
    auto count = static_cast<int>(book.Panels.size());
    if (panel > 0)
      bar += "<a rel=\"prev\" href=\"" + book.Panels[static_cast<size_t>(panel - 1)].Page +
             "\">Previous</a>\n";
    if (panel + 1 < count)
      bar += "<a rel=\"next\" href=\"" + book.Panels[static_cast<size_t>(panel + 1)].Page +
             "\">Next</a>\n";
  }
  return bar + "</header>\n";
}

// The title is decoded plain text and must be escaped here; the page name goes into the address as
// it stands.
std::string PanelLink(const PreviewPanel& p) {
  return "<a href=\"" + p.Page + "\">" + HtmlEscape(p.Title) + "</a>";
}

// ---------------------------------------------------------------------------------------------
// Windows of a layout

// A CSS length of an IPF size or position value: "30%", "200x" (pels), "20c" (characters),
// "12p" (points) or a plain number of pels.
std::string CssLength(const std::string& value, bool vertical) {
  // The unit letter is cut off first, so that what remains must be digits alone. "20c" becomes
  // "20em" as a height but "20ch" as a width, "200x" becomes "200px", and "30%" stays "30%".
  std::string number = value;
  std::string unit = "px";
  if (!number.empty()) {
    char last = number.back();
    if (last == '%') {
      unit = "%";
      number.pop_back();
    } else if (last == 'x' || last == 'X') {
      number.pop_back();
    } else if (last == 'c' || last == 'C') {
      unit = vertical ? "em" : "ch";
      number.pop_back();
    } else if (last == 'p' || last == 'P') {
      unit = "pt";
      number.pop_back();
    }
  }
  // The whole rest must be one number that fits an int and is not negative. Empty text, words such
  // as "left", "12.5" and numbers too large give the empty string, which callers read as "no
  // length here".
  int n = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
  if (error != std::errc() || end != number.data() + number.size() || n < 0) return {};
  return std::to_string(n) + unit;
}

// Changes ASCII letters only, whatever the locale, which is enough for the position words it is
// compared with.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The CSS position and size of a window inside the help window.
std::string WindowStyle(const PanelWindow& w) {
  // A size that is missing or cannot be read fills the whole help window. The fallback is set
  // before the position is worked out because centring uses the size: a width of "50%" gives
  // left:calc((100% - 50%) / 2).
  std::string width = CssLength(w.Width, false), height = CssLength(w.Height, true);
  if (width.empty()) width = "100%";
  if (height.empty()) height = "100%";
  std::string style = "width:" + width + ";height:" + height + ";";
  std::string x = Lower(w.X), y = Lower(w.Y);
  // The words are tested before the lengths. What is neither a known word nor a length, such as
  // "left" or an empty value, ends in the last branch at the left edge.
  if (x == "right") {
    style += "right:0;";
  } else if (x == "center") {
    style += "left:calc((100% - " + width + ") / 2);";
  } else if (!CssLength(x, false).empty()) {
    style += "left:" + CssLength(x, false) + ";";
  } else {
    style += "left:0;";
  }
  // Works like the horizontal position, but a number is measured from the bottom: "20%" gives
  // bottom:20%, while an empty value or "top" gives top:0.
  if (y == "bottom") {
    style += "bottom:0;";
  } else if (y == "center") {
    style += "top:calc((100% - " + height + ") / 2);";
  } else if (!CssLength(y, true).empty()) {
    style += "bottom:" + CssLength(y, true) + ";";  // IPF counts from the bottom edge
  } else {
    style += "top:0;";
  }
  return style;
}

// Gives the values as the IPF file wrote them, not as CSS, and fills gaps with the defaults
// WindowStyle draws: left, top, 100% by 100%. They are raw text from the book, so the caller must
// escape the result.
std::string WindowText(const PanelWindow& w) {
  std::string where = (w.X.empty() ? "left" : w.X) + " " + (w.Y.empty() ? "top" : w.Y);
  return "at " + where + ", " + (w.Width.empty() ? "100%" : w.Width) + " wide and " +
         (w.Height.empty() ? "100%" : w.Height) + " high";
}

// One window of a layout. Window is the place where the panel is drawn this time, which for a
// linked panel can be the place the link gives and not the panel's own.
struct ShownWindow {
  size_t Panel = 0;
  PanelWindow Window;
  bool Automatic = false;
};

// The panel's own window and the windows its automatic links open, and theirs in turn.
std::vector<ShownWindow> LayoutWindows(const PreviewBook& book, size_t panel) {
  // The panel asked for is always the first window; PanelPageHtml relies on this to tell it from
  // the windows that links open.
  std::vector<ShownWindow> windows = {{panel, book.Panels[panel].Window, false}};
  std::set<size_t> shown = {panel};
  // The list grows while it is walked, so links of linked panels are followed too, nearest first.
  // It must be walked by index, since push_back may move the elements and would break an iterator
  // or a reference into it.
  for (size_t i = 0; i < windows.size(); ++i) {
    for (const AutoLink& link : book.Panels[windows[i].Panel].AutoLinks) {
      // The link must name a real panel: its Panel is used as an index without a check, and the -1
      // of a fresh AutoLink would become a huge number.
      auto target = static_cast<size_t>(link.Panel);
      // A panel already shown is skipped, which also ends loops. If panel 1 links to 2 and 2 links
      // back to 1, the result is the two windows 1 and 2. When two links open the same panel, the
      // first one decides its window.
      if (!shown.insert(target).second) continue;
      // The link's window wins as a whole as soon as it gives any one value. The panel's own
      // values do not fill in the rest; WindowStyle does that with its defaults.
      PanelWindow w = link.Window.Given() ? link.Window : book.Panels[target].Window;
      windows.push_back({target, w, true});
    }
  }
  return windows;
}

// A panel without a window of its own still needs the layout when it has automatic links, because
// their windows are drawn on the same page.
bool OpensInLayout(const PreviewPanel& p) { return p.Window.Given() || !p.AutoLinks.empty(); }

// Gives the footnotes in the order of the ids. An id that no footnote has adds nothing. The
// stylesheet keeps these blocks hidden until the address points at their id, so a footnote must be
// on the same page as the link that shows it.
std::string FootnoteSection(const PreviewBook& book, const std::vector<std::string>& ids) {
  std::string html;
  std::set<std::string> done;
  for (const std::string& id : ids) {
    // The same id may come from several panels of a layout; a second block with it would put a
    // duplicate id on the page.
    if (!done.insert(id).second) continue;
    for (const PreviewFootnote& fn : book.Footnotes) {
      if (fn.Id != id) continue;
      // The id is escaped, but fn.Html is finished HTML and goes in as it is. The close link leads
      // to "#", which takes the target away from the footnote and so hides it again.
      html += "<aside class=\"footnote\" id=\"" + HtmlEscape(id) +
              "\">\n<a class=\"close\" href=\"#\" title=\"close\">&#215;</a>\n" + fn.Html +
              "</aside>\n";
      // When several footnotes share an id, the first in the book is the one shown.
      break;
    }
  }
  return html;
}

// ---------------------------------------------------------------------------------------------
// Table of contents

void ContentsTree(const PreviewBook& book, const std::vector<std::vector<size_t>>& children,
                  const std::vector<size_t>& nodes, std::string& html) {
  // The items are gathered first, so that a level with nothing to show leaves no empty list
  // behind.
  std::string items;
  for (size_t node : nodes) {
    const PreviewPanel& p = book.Panels[node];
    if (!p.InContents) {  // its sub-panels move up to its place
      ContentsTree(book, children, children[node], items);
      continue;
    }
    items += "<li>" + PanelLink(p);
    // The sub-list goes inside the open list item of its panel, so the item can be closed only
    // after the recursion.
    if (!children[node].empty()) ContentsTree(book, children, children[node], items);
    items += "</li>\n";
  }
  if (!items.empty()) html += "\n<ul>\n" + items + "</ul>\n";
}

// ---------------------------------------------------------------------------------------------
// Index

std::string IndexLetter(const std::string& key) {
  // Expects a key from IndexSortKey, where capitals and accented Latin letters are already plain
  // small letters. "Ärger" has the key "arger" and so stands under "A"; a term that starts with a
  // digit, a sign or nothing goes under "Other".
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z')
    return std::string(1, static_cast<char>(key[0] - 'a' + 'A'));
  return "Other";
}

// Reads one UTF-8 character and moves i past it. The caller must make sure that i is inside the
// string. At least one byte is taken each time, so a loop over the text comes to an end.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The first byte tells how many bytes follow, and the mask keeps its data bits. For the bytes C3
  // A9 one byte follows: C3 & 1F is 3, then (3 << 6) | 29 gives E9, the letter é.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = b & (0x3F >> extra);
  // The size check stops a sequence cut off at the end of the text from being read past it.
  for (int k = 0; k < extra && i < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

}  // namespace

// Makes the text by which index terms are sorted and grouped: letter case and Latin accents do not
// count. "Straße" becomes "strasse". Different terms can share a key, so it orders terms but must
// not be used to tell them apart.
std::string IndexSortKey(const std::string& utf8) {
  // Base letters of U+00C0 to U+00FF; "*" where the character is no letter.
  static constexpr std::string_view kLatin1 =
      "aaaaaaaceeeeiiii"
      "dnooooo*ouuuuyts"
      "aaaaaaaceeeeiiii"
      "dnooooo*ouuuuyty";
  std::string key;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 'A' && cp <= 'Z') {
      key.push_back(static_cast<char>(cp - 'A' + 'a'));
    } else if (cp == 0xDF) {
      key += "ss";
    } else if (cp == 0xC6 || cp == 0xE6) {
      key += "ae";
    } else if (cp >= 0xC0 && cp <= 0xFF && kLatin1[cp - 0xC0] != '*') {
      key.push_back(kLatin1[cp - 0xC0]);
    } else if (cp < 0x80) {
      key.push_back(static_cast<char>(cp));
    } else {
      // Other characters keep their UTF-8 form. Their bytes are above those of ASCII, and
      // std::string compares bytes as unsigned, so such keys sort after "z".
      AppendUtf8(key, cp);
    }
  }
  return key;
}

std::string ContentsPageHtml(const PreviewBook& book, const std::string& fallbackTitle) {
  std::string title = BookTitle(book, fallbackTitle);
  std::string html = PageStart(title) + TopBar(book, fallbackTitle, -1);
  html += "<main>\n<article class=\"panel contents\">\n<h1 class=\"panel-title\">" +
          HtmlEscape(title) + "</h1>\n<div class=\"panel-body\">\n<nav class=\"toc\">";
  // The panels know their parent only, so the lists of children are built here. Going through the
  // panels in order keeps each list in reading order. Parent must be negative or an index into
  // book.Panels.
  std::vector<std::vector<size_t>> children(book.Panels.size());
  std::vector<size_t> top;
  for (size_t i = 0; i < book.Panels.size(); ++i) {
    int parent = book.Panels[i].Parent;
    (parent < 0 ? top : children[static_cast<size_t>(parent)]).push_back(i);
  }
  std::string tree;
  ContentsTree(book, children, top, tree);
  html += tree.empty() ? "<p>The book has no panels.</p>\n" : tree;
  html += "</nav>\n</div>\n</article>\n";
  // Panel pages write only the footnotes that their panels list. One that no panel lists would
  // appear on no page, so it is put on the contents page.
  std::vector<std::string> unattached;
  for (const PreviewFootnote& fn : book.Footnotes) {
    bool inPanel = std::any_of(book.Panels.begin(), book.Panels.end(), [&](const PreviewPanel& p) {
      return std::find(p.Footnotes.begin(), p.Footnotes.end(), fn.Id) != p.Footnotes.end();
    });
    if (!inPanel) unattached.push_back(fn.Id);
  }
  if (!book.FrontMatter.empty())
    html +=
        "<article class=\"panel front\">\n<h1 class=\"panel-title\">Text before the first "
        "heading</h1>\n<div class=\"panel-body\">\n" +
        book.FrontMatter + "</div>\n</article>\n";
  html += "</main>\n" + FootnoteSection(book, unattached) + "</body>\n</html>\n";
  return html;
}

// The panel number must be a valid index into book.Panels; it is not checked here.
std::string PanelPageHtml(const PreviewBook& book, size_t panel, const std::string& fallbackTitle) {
  const PreviewPanel& p = book.Panels[panel];
  std::string html = PageStart(p.Title + " - " + BookTitle(book, fallbackTitle)) +
                     TopBar(book, fallbackTitle, static_cast<int>(panel));
  // Collects the headings above the panel, nearest first, until a Parent of -1. The chain must not
  // lead back to itself, or the loop would not end.
  std::vector<size_t> trail;
  for (int up = p.Parent; up >= 0; up = book.Panels[static_cast<size_t>(up)].Parent)
    trail.push_back(static_cast<size_t>(up));
  html += "<nav class=\"trail\"><a href=\"" + std::string(kContentsPage) + "\">Contents</a>";
  // Walks the trail backwards to begin with the top heading: a trail of {4, 1} is shown as panel
  // 1, then panel 4. Counting from the size down to 1 and using k - 1 keeps the unsigned counter
  // from passing below zero.
  for (size_t k = trail.size(); k > 0; --k)
    html += " &#8250; " + PanelLink(book.Panels[trail[k - 1]]);
  html += " &#8250; <span class=\"here\">" + HtmlEscape(p.Title) + "</span></nav>\n<main>\n";
  std::vector<std::string> footnotes;
  if (!OpensInLayout(p)) {
    html += "<article class=\"panel\" id=\"panel\">\n<h1 class=\"panel-title\">" +
            HtmlEscape(p.Title) + "</h1>\n<div class=\"panel-body\">\n" + p.Body +
            "</div>\n</article>\n";
    footnotes = p.Footnotes;
  } else {
    std::vector<ShownWindow> windows = LayoutWindows(book, panel);
    html += "<div class=\"layout-note\">\n";
    // Says in words what the drawing below shows, one line per window. A window group of 0 means
    // none and is not mentioned.
    for (size_t w = 0; w < windows.size(); ++w) {
      const PreviewPanel& shown = book.Panels[windows[w].Panel];
      html += "<p>" +
              (w == 0 ? std::string("This panel opens")
                      : "The automatic link opens " + PanelLink(shown)) +
              " in a window " + HtmlEscape(WindowText(windows[w].Window)) +
              (shown.Group ? " (window group " + std::to_string(shown.Group) + ")" : "") +
              ".</p>\n";
    }
    html += "</div>\n<div class=\"screen\">\n";
    for (size_t w = 0; w < windows.size(); ++w) {
      const PreviewPanel& shown = book.Panels[windows[w].Panel];
      // Only the first window gets the id, as an id may stand once on a page. The style needs no
      // escaping: WindowStyle puts in nothing from the book but numbers that CssLength has read.
      html += "<section class=\"window\"" + std::string(w == 0 ? " id=\"panel\"" : "") +
              " style=\"" + WindowStyle(windows[w].Window) + "\">\n<h1 class=\"panel-title\">" +
              (w == 0 ? HtmlEscape(shown.Title) : PanelLink(shown)) +
              "</h1>\n<div class=\"panel-body\">\n" + shown.Body + "</div>\n</section>\n";
      // All windows are on this one page, so the footnotes of every shown panel must come along.
      // FootnoteSection drops the repeats.
      footnotes.insert(footnotes.end(), shown.Footnotes.begin(), shown.Footnotes.end());
    }
    html += "</div>\n";
  }
  html += "</main>\n" + FootnoteSection(book, footnotes) + "</body>\n</html>\n";
  return html;
}

std::string BookIndexPageHtml(const PreviewBook& book, const std::string& fallbackTitle) {
  // First-level terms of equal text are one entry; their second-level entries gather below.
  struct Term {
    std::string Text;
    std::vector<int> Panels;
    std::set<std::string> Ids;
    std::map<std::string, std::vector<int>> Seconds;  // by text
  };
  // Looked up by the exact text, so "File" and "file" stay two terms, though their sort keys are
  // equal.
  std::map<std::string, Term> terms;  // by text
  std::map<std::string, std::string> termOfId;
  // The first-level entries get a pass of their own, so that a second-level entry finds its owner
  // even when it stands earlier in the book.
  for (const PreviewIndexEntry& e : book.Index) {
    if (e.Second || e.Term.empty()) continue;
    Term& t = terms[e.Term];
    t.Text = e.Term;
    // A panel that names the same term twice is listed once.
    if (std::find(t.Panels.begin(), t.Panels.end(), e.Panel) == t.Panels.end())
      t.Panels.push_back(e.Panel);
    // The first entry with an id keeps it, as emplace changes nothing when the key is there. Empty
    // ids are left out, so an :i2. entry without a refid finds no owner below.
    if (!e.Id.empty()) termOfId.emplace(e.Id, e.Term);
  }
  for (const PreviewIndexEntry& e : book.Index) {
    if (!e.Second || e.Term.empty()) continue;
    auto owner = termOfId.find(e.RefId);
    if (owner == termOfId.end()) {  // reported by the reader; shown as a term of its own
      Term& t = terms[e.Term];
      t.Text = e.Term;
      t.Panels.push_back(e.Panel);
      continue;
    }
    // The owner is found by its text, so second-level entries of several equal first-level terms
    // come together under one term, whichever id they refer to.
    std::vector<int>& panels = terms[owner->second].Seconds[e.Term];
    if (std::find(panels.begin(), panels.end(), e.Panel) == panels.end()) panels.push_back(e.Panel);
  }
  // Equal keys fall back to the text itself, which gives terms like "resume" and "résumé" a fixed
  // order.
  auto byKey = [](const std::string& a, const std::string& b) {
    std::string ka = IndexSortKey(a), kb = IndexSortKey(b);
    return ka != kb ? ka < kb : a < b;
  };
  // Holds pointers into the map, which must not lose entries from here on.
  std::vector<const Term*> sorted;
  for (const auto& [text, term] : terms) sorted.push_back(&term);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const Term* a, const Term* b) { return byKey(a->Text, b->Text); });

  // A term leads to its first panel; further panels follow by their titles.
  auto entry = [&](const std::string& text, const std::vector<int>& panels) {
    // Takes the first panel without a check, so the list must not be empty and must hold valid
    // panel numbers.
    const PreviewPanel& first = book.Panels[static_cast<size_t>(panels.front())];
    std::string html = "<a href=\"" + first.Page + "\">" + HtmlEscape(text) + "</a>";
    if (panels.size() > 1) {
      html += " <span class=\"also\">(";
      for (size_t k = 0; k < panels.size(); ++k) {
        html += k ? ", " : "";
        html += PanelLink(book.Panels[static_cast<size_t>(panels[k])]);
      }
      html += ")</span>";
    }
    return html;
  };

  std::string title = BookTitle(book, fallbackTitle);
  std::string html = PageStart("Index - " + title) + TopBar(book, fallbackTitle, -1);
  html +=
      "<main>\n<article class=\"panel book-index\">\n<h1 class=\"panel-title\">Index</h1>\n"
      "<div class=\"panel-body\">\n";
  if (sorted.empty()) html += "<p>The book has no index entries.</p>\n";
  std::string letter;
  for (const Term* t : sorted) {
    std::string l = IndexLetter(IndexSortKey(t->Text));
    // The terms are sorted by the same key that gives the letter, so a change of letter ends a
    // group. The list of the group before is closed first, except at the very first heading.
    if (l != letter) {
      html += std::string(letter.empty() ? "" : "</ul>\n") + "<h2>" + l +
              "</h2>\n<ul class=\"index\">\n";
      letter = l;
    }
    html += "<li>";
    html += t->Panels.empty() ? HtmlEscape(t->Text) : entry(t->Text, t->Panels);
    if (!t->Seconds.empty()) {
      std::vector<std::string> seconds;
      for (const auto& [text, panels] : t->Seconds) seconds.push_back(text);
      std::stable_sort(seconds.begin(), seconds.end(), byKey);
      html += "\n<ul>\n";
      // The term is const here, so its entries are read with at(); the [] of a map could insert
      // and is not allowed.
      for (const std::string& s : seconds) html += "<li>" + entry(s, t->Seconds.at(s)) + "</li>\n";
      html += "</ul>\n";
    }
    html += "</li>\n";
  }
  // Closes the list of the last group; without any term no list was opened.
  if (!letter.empty()) html += "</ul>\n";
  html += "</div>\n</article>\n</main>\n</body>\n</html>\n";
  return html;
}

// ---------------------------------------------------------------------------------------------
// The Links page

namespace {

// Only 1 takes the singular: "0 links", "1 link", "2 links".
std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A panel the report names: a link to its page, with the title the other pages give it; a
// number the book does not have stands as the report wrote it.
std::string ReportPanelHtml(const PreviewBook& book, const ReportPanel& p) {
  // A number of 0 or more is an index into book.Panels; a negative one means that the book has no
  // such panel.
  if (p.Panel >= 0) return PanelLink(book.Panels[static_cast<size_t>(p.Panel)]);
  std::string text = "panel " + std::to_string(p.Res);
  if (!p.Title.empty()) text += " \"" + p.Title + "\"";
  return "<span class=\"missing-panel\" title=\"the book has no panel " + std::to_string(p.Res) +
         "\">" + HtmlEscape(text) + "</span>";
}

// Gives finished HTML. The panel of another book is only named by its number, since this site has
// no page to link to. The case without a panel leaves the switch for the shared text at the end.
std::string TargetHtml(const PreviewBook& book, const ReportTarget& t) {
  switch (t.Kind) {
    case ReportTargetKind::Panel:
      return ReportPanelHtml(book, t.Panel);
    case ReportTargetKind::Program:
      return "program <span class=\"command\">" + HtmlEscape(t.Name) + "</span>";
    case ReportTargetKind::OtherBook:
      return "panel " + std::to_string(t.Panel.Res) + " of the book <span class=\"command\">" +
             HtmlEscape(t.Name) + "</span>";
    case ReportTargetKind::NoPanel:
      break;
  }
  return "<span class=\"no-panel\">no panel</span>";
}

// Gives the table rows alone. Their four cells must stay in the order of the headings that
// LinksPageHtml writes.
std::string KeywordRows(const PreviewBook& book, const LinkReport& report) {
  std::string html;
  for (const ReportKeyword& k : report.Keywords) {
    html += std::string(k.NeverLinked() ? "<tr class=\"never-linked\">" : "<tr>") +
            "<td class=\"keyword\">" + HtmlEscape(k.Text) + "</td><td>" +
            TargetHtml(book, k.Target) + "</td><td class=\"number\">" + std::to_string(k.Line) +
            "</td><td class=\"linked-from\">";
    if (k.NeverLinked()) html += "<span class=\"never-label\">never linked</span>";
    // Each source is shown with its number of links, as in "Title (3)". The no-break space keeps
    // the number on the line with the end of the title.
    for (size_t s = 0; s < k.LinkedFrom.size(); ++s) {
      html += s ? ", " : "";
      html += ReportPanelHtml(book, k.LinkedFrom[s].Panel) + "&nbsp;<span class=\"count\">(" +
              std::to_string(k.LinkedFrom[s].Count) + ")</span>";
    }
    html += "</td></tr>\n";
  }
  return html;
}

// The five cells of a row follow the headings in LinksPageHtml: word, keyword, target, number of
// links and panels.
std::string EndingRows(const PreviewBook& book, const LinkReport& report) {
  std::string html;
  for (const ReportEnding& e : report.Endings) {
    html += "<tr><td class=\"keyword\">" + HtmlEscape(e.Word) + "</td><td class=\"keyword\">" +
            HtmlEscape(e.Keyword) + "</td><td>" + TargetHtml(book, e.Target) +
            "</td><td class=\"number\">" + std::to_string(e.Count) + "</td><td>";
    for (size_t p = 0; p < e.Panels.size(); ++p) {
      html += p ? ", " : "";
      html += ReportPanelHtml(book, e.Panels[p]);
    }
    html += "</td></tr>\n";
  }
  return html;
}

}  // namespace

std::string LinksPageHtml(const PreviewBook& book, const std::string& fallbackTitle) {
  // Stands in when the book has no report, so that the code below needs no further test. It is
  // static because a reference to it is kept.
  static const LinkReport kNoReport;
  const LinkReport& report = book.Links ? *book.Links : kNoReport;
  size_t links = 0, neverLinked = 0;
  for (const ReportKeyword& k : report.Keywords) {
    // Adds the links of all sources, not the number of sources: a keyword linked 3 times from one
    // panel and 2 times from another counts as 5.
    for (const ReportSource& s : k.LinkedFrom) links += static_cast<size_t>(s.Count);
    neverLinked += k.NeverLinked() ? 1 : 0;
  }
  std::string html = PageStart("Links - " + BookTitle(book, fallbackTitle)) +
                     TopBar(book, fallbackTitle, -1) +
                     "<main>\n<article class=\"panel link-report\">\n<h1 "
                     "class=\"panel-title\">Links</h1>\n<div class=\"panel-body\">\n";
  html += "<p class=\"links-summary\">" + Plural(links, "link", "links") + " made. " +
          Plural(report.Keywords.size(), "keyword or phrase", "keywords and phrases") + ", " +
          std::to_string(neverLinked) + " never linked. " +
          Plural(report.Unreached.size(), "panel", "panels") + " no link leads to.</p>\n";

  html += "<h2 id=\"keywords\">Keywords and phrases</h2>\n";
  if (report.Keywords.empty()) {
    html += "<p>The report lists no keywords or phrases.</p>\n";
  } else {
    // The heading names the source file when the report gives one. The name is plain text and is
    // escaped together with the heading below.
    std::string line = report.SourceName.empty() ? "Line" : "Line in " + report.SourceName;
    html += "<table class=\"links\">\n<tr><th>Keyword</th><th>Leads to</th><th>" +
            HtmlEscape(line) + "</th><th>Linked from</th></tr>\n" + KeywordRows(book, report) +
            "</table>\n";
  }

  html += "<h2 id=\"unreached\">Panels no link leads to</h2>\n";
  if (report.Unreached.empty()) {
    html += "<p>A link leads to every panel.</p>\n";
  } else {
    html += "<ul class=\"unreached\">\n";
    for (const ReportPanel& p : report.Unreached)
      html += "<li>" + ReportPanelHtml(book, p) + "</li>\n";
    html += "</ul>\n";
  }

  html += "<h2 id=\"endings\">Ending matches</h2>\n";
  if (report.Endings.empty()) {
    html += "<p>No word matched its keyword through an ending.</p>\n";
  } else {
    html +=
        "<table class=\"links\">\n<tr><th>Word</th><th>Keyword</th><th>Leads to</th>"
        "<th>Links</th><th>In panels</th></tr>\n" +
        EndingRows(book, report) + "</table>\n";
  }
  html += "</div>\n</article>\n</main>\n</body>\n</html>\n";
  return html;
}

// The class names here must match those in the pages and in the panel HTML. Where rules overlap,
// the more specific one wins: ".panel-body .toc li" needs its first part to beat the spacing of
// ".panel-body li + li". Windows are placed against ".screen", and border-box counts their borders
// in, so two windows of 50% fit side by side.
std::string StyleSheetText() {
  return R"css(/* Preview of an IPF book: panels look roughly as the viewer draws them. */
body { margin: 0; background: #d4d0c8; color: #000;
       font: 11pt "Helvetica", "Arial", sans-serif; }
.bar { display: flex; gap: 1.2em; align-items: center; padding: .35em 1em;
       background: #000080; color: #fff; }
.bar a { color: #fff; }
.bar .book { font-weight: bold; margin-right: auto; text-decoration: none; }
.trail { padding: .35em 1em; font-size: 90%; }
main { padding: .3em 1em 2em; }
.panel { max-width: 52em; margin-bottom: 1em; background: #fff; border: 1px solid #808080;
         box-shadow: 2px 2px 0 #808080; }
.panel-title { margin: 0; padding: .25em .6em; font-size: 100%; background: #c0c0c0;
               border-bottom: 1px solid #808080; }
.panel-body { padding: .6em .9em 1em; }
.panel-body p { margin: 0; }
.panel-body p.gap { margin-top: 1em; }
.panel-body p.ce { text-align: center; }
.panel-body ul, .panel-body ol { margin: .6em 0; padding-left: 2.2em; }
.panel-body ul.compact, .panel-body ol.compact { margin: 0; }
.panel-body li + li { margin-top: 1em; }
.panel-body .compact > li + li { margin-top: 0; }
.panel-body ul.simple { list-style: none; }
/* A definition list: each term in a column of tsize characters with its description beside
   it (a wider term pushes the first line of its description on); below it where the list
   says break=all, or break=fit and the term is wider than the column. */
.panel-body dl { margin: .6em 0; display: flow-root; }
.panel-body dt { float: left; clear: left; min-width: var(--tsize, 10ch); padding-right: 1ch;
       box-sizing: border-box; }
.panel-body dl.break-all > dt, .panel-body dt.apart { float: none; padding-right: 0; }
.panel-body dd { margin-left: var(--tsize, 10ch); }
.panel-body dl:not(.compact) > dd:not(:last-child) { margin-bottom: 1em; }
.panel-body dt.head, .panel-body dd.head { font-weight: bold; }
.lines { white-space: pre-wrap; margin: 0; }
/* Text graphics and examples keep their lines: one wider than the panel scrolls inside it. */
pre.cgraphic, pre.xmp { margin: 0; line-height: normal; max-width: 100%; overflow-x: auto;
       font-family: "DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace; }
.hp1 { font-style: italic; }
.hp2 { font-weight: bold; }
.hp3 { font-weight: bold; font-style: italic; }
.hp4 { color: #0000ff; }
.hp5 { text-decoration: underline; }
.hp6 { text-decoration: underline; font-style: italic; }
.hp7 { text-decoration: underline; font-weight: bold; }
.hp8 { color: #ff0000; }
.hp9 { color: #ff00ff; }
a.link { color: #0000c0; }
a.broken { color: #c00000; text-decoration: line-through; }
a.external { color: #006000; text-decoration: underline dotted; cursor: not-allowed; }
a.launch, a.inform { color: #804000; text-decoration: underline dotted; cursor: not-allowed; }
.book-label, .launch-label { margin-left: .25em; padding: 0 .3em; font-size: 75%;
       vertical-align: super; border-radius: .3em; background: #e0f0e0; color: #004000; }
.launch-label { background: #f4e8d8; color: #603000; }
.launch-label::before { content: "\25B6 "; }
.book-label::before { content: "\2197 "; }
a.fnlink { color: #0000c0; }
.note-label { font-weight: bold; }
.note, .caution, .warning { margin: .6em 0; }
.artwork { vertical-align: middle; }
.artwork-block { display: block; margin: .3em 0; }
.artwork-missing { display: inline-block; padding: .3em .6em; border: 2px dashed #c00000;
       color: #c00000; font-size: 90%; }
.artwork-missing::before { content: "missing "; }
.figcap { display: block; font-style: italic; }
table.ipf-table { border-collapse: collapse; margin: .6em 0; }
table.ipf-table td { border: 1px solid #808080; padding: .2em .5em; vertical-align: top; }
.footnote { display: none; position: fixed; left: 50%; top: 25%; transform: translateX(-50%);
       min-width: 14em; max-width: 32em; padding: .8em 2em .8em 1em; background: #ffffe0;
       border: 1px solid #808080; box-shadow: 3px 3px 0 #808080; }
.footnote:target { display: block; }
.footnote .close { position: absolute; right: .4em; top: .1em; text-decoration: none;
       font-size: 130%; color: #000; }
.layout-note { font-size: 90%; color: #333; }
.layout-note p { margin: .2em 0; }
.screen { position: relative; height: 70vh; min-height: 26em; background: #808080;
          border: 1px solid #404040; }
.screen .window { position: absolute; box-sizing: border-box; overflow: auto;
                  background: #fff; border: 1px solid #404040; }
.toc ul { list-style: none; margin: 0; padding-left: 1.4em; }
.toc > ul { padding-left: 0; }
.panel-body .toc li { margin: .15em 0; }
ul.index { list-style: none; padding-left: 0; }
.panel-body ul.index li { margin: .1em 0; }
ul.index ul { list-style: none; padding-left: 1.6em; }
.book-index h2 { font-size: 100%; margin: 1em 0 .2em; border-bottom: 1px solid #c0c0c0; }
.also { font-size: 90%; }
)css";
}

// WritePreviewSite adds this after StyleSheetText in the same stylesheet, and only for a book with
// a link report. It builds on the panel rules there and does not stand alone.
std::string LinksStyleText() {
  return R"css(.link-report h2 { font-size: 100%; margin: 1.2em 0 .3em; }
.links-summary { font-style: italic; }
table.links { border-collapse: collapse; margin: .3em 0; }
table.links th, table.links td { border: 1px solid #a0a0a0; padding: .2em .5em; text-align: left;
       vertical-align: top; }
table.links th { background: #e8e8e8; }
table.links td.number { text-align: right; }
table.links tr.never-linked td { background: #ffd8a0; }
.never-label { font-weight: bold; color: #802000; }
.count { color: #404040; }
.command { font-family: "DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace; }
.no-panel { font-style: italic; color: #606060; }
.missing-panel { color: #c00000; text-decoration: line-through; }
ul.unreached { list-style: none; padding-left: 0; }
.panel-body ul.unreached li { display: inline-block; margin: .15em .3em .15em 0; padding: .1em .5em;
       background: #ffd8a0; border: 1px solid #c08040; }
)css";
}
