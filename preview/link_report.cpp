// Reading the link report. The text form is read line by line against its sections; the table
// form row by row. Rows of one keyword (or of one word and its keyword) are gathered into one
// record, so both forms give the same LinkReport.
#include "preview/link_report.h"

#include <charconv>
#include <map>
#include <set>

#include "base/code_page.h"
#include "preview/preview_book.h"
#include "preview/text_decoding.h"

namespace {

// One line of the report, read from left to right.
struct Cursor {
  std::string_view Text;
  size_t Pos = 0;

  bool AtEnd() const { return Pos == Text.size(); }

  bool Literal(std::string_view word) {
    if (Text.substr(Pos, word.size()) != word) return false;
    Pos += word.size();
    return true;
  }

  // Digits only: a sign or a blank is no number of the report.
  bool Number(int& value) {
    size_t end = Pos;
    while (end < Text.size() && Text[end] >= '0' && Text[end] <= '9') ++end;
    if (end == Pos) return false;
    auto [stop, error] = std::from_chars(Text.data() + Pos, Text.data() + end, value);
    if (error != std::errc()) return false;
    Pos = end;
    return true;
  }

  // A text in double quotes, an inner quote written twice.
  bool Quoted(std::string& value) {
    if (!Literal("\"")) return false;
    value.clear();
    for (;;) {
      size_t quote = Text.find('"', Pos);
      if (quote == std::string_view::npos) return false;
      value.append(Text.substr(Pos, quote - Pos));
      Pos = quote + 1;
      if (Pos < Text.size() && Text[Pos] == '"') {
        value.push_back('"');
        ++Pos;
        continue;
      }
      return true;
    }
  }
};

bool IsNumber(std::string_view s, int& value) {
  Cursor c{s};
  return c.Number(value) && c.AtEnd();
}

// A line of the report in UTF-8. Bytes are read as code page 850, as the text of the book is;
// the tabs of the table form stay.
std::string DecodeLine(std::string_view raw) {
  std::string text;
  for (char c : raw) {
    if (c == '\t')
      text.push_back(c);
    else
      AppendUtf8(text, ByteToUnicode(static_cast<unsigned char>(c), TextCodePage::Cp850));
  }
  return text;
}

// The start of a line for a warning, cut at a character boundary.
std::string Excerpt(const std::string& utf8) {
  constexpr size_t kMax = 60;
  if (utf8.size() <= kMax) return utf8;
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut) + "...";
}

enum class Section { Head, Keywords, NeverLinked, Unreached, Endings };

struct ReportReader {
  const PreviewBook& Book;
  LinkReport Report{};
  std::set<int> MissingReported{};
  std::map<std::pair<std::string, int>, size_t> KeywordAt{};         // text and line
  std::map<std::pair<std::string, std::string>, size_t> EndingAt{};  // word and keyword

  void Warn(int line, std::string text) { Report.Warnings.push_back({line, std::move(text)}); }

  void Skipped(int line, const char* what, const std::string& text) {
    Warn(line, std::string(what) + ", skipped: \"" + Excerpt(text) + "\"");
  }

  // Finds the panel of the book; a number the book does not have is reported at its first line.
  void Resolve(ReportPanel& p, int line) {
    p.Panel = FindPanelByRes(Book, p.Res);
    if (p.Panel < 0 && MissingReported.insert(p.Res).second)
      Warn(line, "panel " + std::to_string(p.Res) + " is not in the book; shown without a link");
  }

  void Resolve(ReportTarget& t, int line) {
    if (t.Kind == ReportTargetKind::Panel) Resolve(t.Panel, line);
  }

  // The keyword of that text and line, added when it is new; its index in Report.Keywords.
  size_t Keyword(const ReportKeyword& k) {
    auto [at, added] = KeywordAt.emplace(std::make_pair(k.Text, k.Line), Report.Keywords.size());
    if (added) Report.Keywords.push_back(k);
    return at->second;
  }

  ReportEnding& Ending(const std::string& word, const std::string& keyword) {
    auto [at, added] = EndingAt.emplace(std::make_pair(word, keyword), Report.Endings.size());
    if (added) {
      Report.Endings.emplace_back();
      Report.Endings.back().Word = word;
      Report.Endings.back().Keyword = keyword;
    }
    return Report.Endings[at->second];
  }
};

// ---------------------------------------------------------------------------------------------
// The text form

// `no panel`, `panel 2 "Files"`, `program "e.exe guide.txt"` or `book "other.inf" panel 12`.
bool TextTarget(Cursor& c, ReportTarget& t) {
  if (c.Literal("no panel")) {
    t.Kind = ReportTargetKind::NoPanel;
    return true;
  }
  if (c.Literal("panel ")) {
    t.Kind = ReportTargetKind::Panel;
    return c.Number(t.Panel.Res) && c.Literal(" ") && c.Quoted(t.Panel.Title);
  }
  if (c.Literal("program ")) {
    t.Kind = ReportTargetKind::Program;
    return c.Quoted(t.Name);
  }
  if (c.Literal("book ")) {
    t.Kind = ReportTargetKind::OtherBook;
    return c.Quoted(t.Name) && c.Literal(" panel ") && c.Number(t.Panel.Res);
  }
  return false;
}

// `"file" -> panel 2 "Files", line 9`
bool KeywordLine(std::string_view line, ReportKeyword& k) {
  Cursor c{line};
  return c.Quoted(k.Text) && c.Literal(" -> ") && TextTarget(c, k.Target) && c.Literal(", line ") &&
         c.Number(k.Line) && c.AtEnd();
}

// `linked 3 times from panels 1 (2), 3 (1)` (after the two blanks of the indent): the panels a
// keyword was linked from, each with its number of links. The numbers must add up.
bool SourcesLine(std::string_view line, std::vector<ReportSource>& sources) {
  Cursor c{line};
  int total = 0;
  if (!(c.Literal("linked ") && c.Number(total) &&
        (c.Literal(" times from panels ") || c.Literal(" time from panel "))))
    return false;
  int sum = 0;
  do {
    ReportSource s;
    if (!(c.Number(s.Panel.Res) && c.Literal(" (") && c.Number(s.Count) && c.Literal(")")))
      return false;
    sum += s.Count;
    sources.push_back(s);
  } while (c.Literal(", "));
  return c.AtEnd() && sum == total;
}

// `"files" for "file" -> panel 2 "Files": 2, in panels 1, 3`
bool EndingLine(std::string_view line, ReportEnding& e) {
  Cursor c{line};
  if (!(c.Quoted(e.Word) && c.Literal(" for ") && c.Quoted(e.Keyword) && c.Literal(" -> ") &&
        TextTarget(c, e.Target) && c.Literal(": ") && c.Number(e.Count) &&
        (c.Literal(", in panels ") || c.Literal(", in panel "))))
    return false;
  do {
    ReportPanel p;
    if (!c.Number(p.Res)) return false;
    e.Panels.push_back(p);
  } while (c.Literal(", "));
  return c.AtEnd();
}

// `Link report of book.IPF (book.txt)`
bool FirstLine(std::string_view line, std::string& source) {
  constexpr std::string_view kStart = "Link report of ";
  if (line.substr(0, kStart.size()) != kStart || line.size() < kStart.size() + 4 ||
      line.back() != ')')
    return false;
  size_t open = line.rfind(" (");
  if (open == std::string_view::npos || open <= kStart.size()) return false;
  source = std::string(line.substr(open + 2, line.size() - open - 3));
  return !source.empty();
}

// The lines of the text form with their wrapped lists joined: a line that ends in "," goes on in
// the next line, which begins with four blanks. Each keeps the number of its first line.
std::vector<std::pair<int, std::string>> JoinWrappedLines(const std::vector<std::string>& lines) {
  std::vector<std::pair<int, std::string>> joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!joined.empty() && line.rfind("    ", 0) == 0 && !joined.back().second.empty() &&
        joined.back().second.back() == ',') {
      joined.back().second += ' ';
      joined.back().second += line.substr(4);
      continue;
    }
    joined.emplace_back(static_cast<int>(i + 1), line);
  }
  return joined;
}

void ReadTextForm(ReportReader& r, const std::vector<std::string>& physicalLines) {
  const std::vector<std::pair<int, std::string>> lines = JoinWrappedLines(physicalLines);
  Section section = Section::Head;
  // The keyword that the indented lines below belong to: -1 before the first and after a
  // keyword line that could not be read, whose indented lines are skipped with it.
  long current = -1;
  bool keywordSkipped = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i].second;
    const int number = lines[i].first;
    if (line.empty()) continue;
    if (i == 0) {
      if (!FirstLine(line, r.Report.SourceName))
        r.Skipped(number, "not the first line of a link report", line);
      continue;
    }
    if (line == "KEYWORDS AND PHRASES") {
      section = Section::Keywords;
      continue;
    }
    if (line == "NEVER LINKED") {
      section = Section::NeverLinked;
      continue;
    }
    if (line == "PANELS NO LINK LEADS TO") {
      section = Section::Unreached;
      continue;
    }
    if (line == "ENDING MATCHES") {
      section = Section::Endings;
      continue;
    }
    switch (section) {
      case Section::Head:
        // The summary line; the page counts the records itself.
        if (line.rfind("Links made:", 0) != 0)
          r.Skipped(number, "not a line of the head of a link report", line);
        break;
      case Section::Keywords: {
        if (line.rfind("  ", 0) == 0) {
          std::string_view rest = std::string_view(line).substr(2);
          if (current < 0) {
            if (!keywordSkipped)
              r.Skipped(number, "a panel it was linked from without its keyword", line);
            break;
          }
          if (rest == "never linked") break;
          std::vector<ReportSource> sources;
          if (!SourcesLine(rest, sources)) {
            r.Skipped(number, "not a line of the panels it was linked from", line);
            break;
          }
          for (ReportSource& s : sources) {
            r.Resolve(s.Panel, number);
            r.Report.Keywords[static_cast<size_t>(current)].LinkedFrom.push_back(s);
          }
          break;
        }
        ReportKeyword k;
        if (!KeywordLine(line, k)) {
          r.Skipped(number, "not a keyword line", line);
          current = -1;
          keywordSkipped = true;
          break;
        }
        r.Resolve(k.Target, number);
        current = static_cast<long>(r.Keyword(k));
        keywordSkipped = false;
        break;
      }
      case Section::NeverLinked: {
        // The same lines again; a keyword missing above is added.
        ReportKeyword k;
        if (!KeywordLine(line, k)) {
          r.Skipped(number, "not a keyword line", line);
          break;
        }
        r.Resolve(k.Target, number);
        r.Keyword(k);
        break;
      }
      case Section::Unreached: {
        Cursor c{line};
        ReportPanel p;
        if (!(c.Literal("panel ") && c.Number(p.Res) && c.Literal(" ") && c.Quoted(p.Title) &&
              c.AtEnd())) {
          r.Skipped(number, "not a panel line", line);
          break;
        }
        r.Resolve(p, number);
        r.Report.Unreached.push_back(p);
        break;
      }
      case Section::Endings: {
        ReportEnding e;
        if (!EndingLine(line, e)) {
          r.Skipped(number, "not an ending match line", line);
          break;
        }
        r.Resolve(e.Target, number);
        for (ReportPanel& p : e.Panels) r.Resolve(p, number);
        r.Report.Endings.push_back(e);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The table form

enum Column {
  kKind,
  kKeyword,
  kTarget,
  kTitle,
  kLine,
  kPanel,
  kPanelTitle,
  kCount,
  kWord,
  kColumns
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// `panel 2`, `program e.exe guide.txt`, `book other.inf panel 12`, `no panel` or nothing.
bool TableTarget(const std::string& target, const std::string& title, ReportTarget& t) {
  Cursor c{target};
  if (target.empty() || target == "no panel") {
    t.Kind = ReportTargetKind::NoPanel;
    return true;
  }
  if (c.Literal("panel ")) {
    t.Kind = ReportTargetKind::Panel;
    t.Panel.Title = title;
    return c.Number(t.Panel.Res) && c.AtEnd();
  }
  if (c.Literal("program ")) {
    t.Kind = ReportTargetKind::Program;
    t.Name = target.substr(c.Pos);
    return !t.Name.empty();
  }
  if (c.Literal("book ")) {
    t.Kind = ReportTargetKind::OtherBook;
    size_t panel = target.rfind(" panel ");
    if (panel == std::string::npos || panel < c.Pos) return false;
    t.Name = target.substr(c.Pos, panel - c.Pos);
    return !t.Name.empty() && IsNumber(std::string_view(target).substr(panel + 7), t.Panel.Res);
  }
  return false;
}

// The panel column: the number alone, or as `panel N`.
bool TablePanel(const std::vector<std::string>& f, ReportPanel& p) {
  std::string_view panel = f[kPanel];
  if (panel.substr(0, 6) == "panel ") panel.remove_prefix(6);
  p.Title = f[kPanelTitle];
  return IsNumber(panel, p.Res);
}

bool TableRow(ReportReader& r, std::vector<std::string> f, int number) {
  if (f.size() > kColumns) return false;
  f.resize(kColumns);  // empty columns at the end of a row may be left out
  const std::string& kind = f[kKind];
  if (kind == "link" || kind == "unlinked") {
    ReportKeyword k;
    k.Text = f[kKeyword];
    if (k.Text.empty() || !TableTarget(f[kTarget], f[kTitle], k.Target) ||
        !IsNumber(f[kLine], k.Line))
      return false;
    ReportSource s;
    if (kind == "link" && !(TablePanel(f, s.Panel) && IsNumber(f[kCount], s.Count))) return false;
    r.Resolve(k.Target, number);
    size_t keyword = r.Keyword(k);
    if (kind == "link") {
      s.Panel.Title.clear();  // the text form names the panels a keyword was linked from by number
      r.Resolve(s.Panel, number);
      r.Report.Keywords[keyword].LinkedFrom.push_back(s);
    }
    return true;
  }
  if (kind == "unreached") {
    ReportPanel p;
    if (!TablePanel(f, p)) return false;
    r.Resolve(p, number);
    r.Report.Unreached.push_back(p);
    return true;
  }
  if (kind == "ending") {
    ReportPanel p;
    ReportTarget t;
    int count = 0;
    if (f[kWord].empty() || f[kKeyword].empty() || !TableTarget(f[kTarget], f[kTitle], t) ||
        !TablePanel(f, p) || !IsNumber(f[kCount], count))
      return false;
    ReportEnding& e = r.Ending(f[kWord], f[kKeyword]);
    if (e.Panels.empty()) {
      e.Target = t;
      r.Resolve(e.Target, number);
    }
    e.Count += count;
    p.Title.clear();  // the text form names the panels of a word by number alone
    r.Resolve(p, number);
    e.Panels.push_back(p);
    return true;
  }
  return false;
}

void ReadTableForm(ReportReader& r, const std::vector<std::string>& lines) {
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (!TableRow(r, SplitTabs(lines[i]), static_cast<int>(i + 1)))
      r.Skipped(static_cast<int>(i + 1), "not a row of the link table", lines[i]);
  }
  // An ending row without the target of its keyword takes it from the keyword's rows.
  for (ReportEnding& e : r.Report.Endings) {
    if (e.Target.Kind != ReportTargetKind::NoPanel) continue;
    for (const ReportKeyword& k : r.Report.Keywords)
      if (k.Text == e.Keyword) {
        e.Target = k.Target;
        break;
      }
  }
}

}  // namespace

LinkReport ReadLinkReport(std::string_view lnk, const PreviewBook& book) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < lnk.size();) {
    size_t end = lnk.find('\n', start);
    if (end == std::string_view::npos) end = lnk.size();
    std::string_view raw = lnk.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    lines.push_back(std::string(raw));
    start = end + 1;
  }
  // An end-of-file byte, as editors of the code page 850 world leave it, ends the file.
  while (!lines.empty() && lines.back().find_first_not_of('\x1A') == std::string::npos)
    lines.pop_back();
  bool table = !lines.empty() && lines[0] == kLinkTableHeader;
  for (std::string& line : lines) {
    // Blanks at the end of a line of the text form mean nothing; in the table form they are
    // part of the last column.
    if (!table) line.erase(line.find_last_not_of(' ') + 1);
    line = DecodeLine(line);
  }
  ReportReader r{book};
  if (table) {
    ReadTableForm(r, lines);
  } else {
    ReadTextForm(r, lines);
  }
  return std::move(r.Report);
}
