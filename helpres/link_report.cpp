// The link report (BOOK.LNK): every keyword and phrase with what it leads to and the panels it
// was linked from, the keywords that never became a link, the panels no link leads to, and the
// words that matched their keyword only through an ending. Made at the end of the run from the
// dictionary, the heading table and the links the conversion pass recorded; the labels are a
// file format that the preview reads, so they stay the same in every language.
#include "helpres/link_report.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "diagnostics/messages.h"
#include "files/generated_files.h"
#include "links/keyword_dictionary.h"
#include "links/link_records.h"
#include "state/run.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The lines that list the panels a keyword was linked from are wrapped here.
constexpr size_t kReportWidth = 100;
// The report is handed to the file in pieces of this size.
constexpr size_t kBufferPiece = size_t{1} << 18;

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
}

std::string Quoted(std::string_view text) {
  std::string out;
  AppendQuoted(out, text);
  return out;
}

void AppendNumber(std::string& to, uint64_t n) {
  char digits[24];
  to.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// A text in a column of the table: its tabs and line ends become blanks.
std::string Cell(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == CR || c == LF) c = ' ';
  return out;
}

std::string SortKeyOf(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = static_cast<char>(LowerCaseMap[static_cast<unsigned char>(c)]);
  return key;
}

// The keyword as the source writes it: its first word, then the phrase's following words.
std::string WrittenText(const KeywordDictionary& dict, const KeywordEntry& e) {
  auto append = [](std::string& text, const std::string& word, char first) {
    const size_t at = text.size();
    text += word;
    if (!word.empty() && first != 0) text[at] = first;
  };
  std::string text;
  append(text, e.Key, e.WrittenFirst);
  for (int32_t w = e.FollowingWords; w != NoEntry; w = dict.Words[w].Next) {
    text += ' ';
    append(text, dict.Words[w].Text, dict.Words[w].WrittenFirst);
  }
  return text;
}

// What the report says of one keyword or phrase.
struct KeywordLine {
  int32_t Entry = NoEntry;
  std::string Text;  // as the source writes it, the words of a phrase one blank apart
  std::string SortKey;
  std::string Head;  // its line: the text, the target and the defining line
  // Its links: the panel of each, in `Report::LinkPanels` from `Begin` to `End`, in order.
  size_t Begin = 0;
  size_t End = 0;
  size_t Links() const { return End - Begin; }
};

class Report {
 public:
  explicit Report(ConversionRun& run) : Run(run), Dict(run.Links.KeywordDictionary) {
    ReadPanels();
    CountLinks();
    MakeKeywordLines();
  }

  void Write(OutputFile& file, bool table) {
    Out = &file;
    Buffer.reserve(kBufferPiece + 4096);
    if (table)
      WriteTable();
    else
      WriteText();
    OutputBytes(*Out, Buffer);
  }

  uint64_t LinkCount() const { return Run.Links.Report.Links.size(); }
  const std::vector<const KeywordLine*>& Unlinked() const { return UnlinkedLines; }
  const KeywordEntry& EntryOf(const KeywordLine& k) const {
    return Dict.Entries[static_cast<size_t>(k.Entry)];
  }

 private:
  ConversionRun& Run;
  const KeywordDictionary& Dict;
  OutputFile* Out = nullptr;
  std::vector<int32_t> PanelByNumber;   // the heading entry of each panel number
  std::vector<std::string> Titles;      // by panel number
  std::vector<std::string> PanelTexts;  // by panel number: panel N "Title"
  std::vector<std::string> OnceItems;   // by panel number: " N (1)," for the list of panels
  std::vector<uint16_t> LinkPanels;     // the panels of the links, by entry
  std::vector<size_t> EntryStart;       // where each entry's panels begin in `LinkPanels`
  std::vector<KeywordLine> Keywords;
  std::vector<const KeywordLine*> UnlinkedLines;
  std::vector<uint16_t> Unreached;
  std::vector<const LinkReportData::LooseMatch*> Loose;
  std::string Line;    // the line being put together
  std::string Buffer;  // what is not handed to the file yet

  void ReadPanels() {
    const auto& entries = Run.Headings.HeadingTable.Entries;
    for (size_t i = 0; i < entries.size(); ++i) {
      const uint16_t number = entries[i].Number;
      if (PanelByNumber.size() <= number) PanelByNumber.resize(number + size_t{1}, NoEntry);
      PanelByNumber[number] = static_cast<int32_t>(i);
    }
    Titles.resize(PanelByNumber.size());
    PanelTexts.resize(PanelByNumber.size());
    OnceItems.resize(PanelByNumber.size());
    for (size_t number = 0; number < PanelByNumber.size(); ++number) {
      OnceItems[number] = " " + std::to_string(number) + " (1),";
      if (PanelByNumber[number] == NoEntry) continue;
      Titles[number] = ReadTitle(PanelByNumber[number]);
      PanelTexts[number] = "panel " + std::to_string(number) + " " + Quoted(Titles[number]);
    }
  }

  // The links sorted by entry in two passes (counted, then placed), each entry's panels in the
  // order of the text.
  void CountLinks() {
    const LinkReportData& r = Run.Links.Report;
    EntryStart.assign(Dict.Entries.size() + 1, 0);
    for (int32_t e : r.Links) ++EntryStart[static_cast<size_t>(e) + 1];
    for (size_t e = 1; e < EntryStart.size(); ++e) EntryStart[e] += EntryStart[e - 1];
    std::vector<size_t> next(EntryStart.begin(), EntryStart.end() - 1);
    LinkPanels.resize(r.Links.size());
    for (size_t part = 0; part < r.Parts.size(); ++part) {
      const size_t end = part + 1 < r.Parts.size() ? r.Parts[part + 1].Start : r.Links.size();
      const uint16_t panel = r.Parts[part].Panel;
      for (size_t i = r.Parts[part].Start; i < end; ++i)
        LinkPanels[next[static_cast<size_t>(r.Links[i])]++] = panel;
    }
    // Panel numbers follow the text, so this holds but where a book numbers its panels otherwise.
    for (size_t e = 0; e + 1 < EntryStart.size(); ++e) {
      auto first = LinkPanels.begin() + static_cast<std::ptrdiff_t>(EntryStart[e]);
      auto last = LinkPanels.begin() + static_cast<std::ptrdiff_t>(EntryStart[e + 1]);
      if (!std::is_sorted(first, last)) std::sort(first, last);
    }
  }

  void MakeKeywordLines() {
    std::vector<bool> reached(PanelByNumber.size(), false);
    for (size_t e = 0; e < Dict.Entries.size(); ++e) {
      const KeywordEntry& entry = Dict.Entries[e];
      if (entry.IndexOnly) continue;
      KeywordLine& k = Keywords.emplace_back();
      k.Entry = static_cast<int32_t>(e);
      k.Text = WrittenText(Dict, entry);
      k.SortKey = SortKeyOf(k.Text);
      k.Begin = EntryStart[e];
      k.End = EntryStart[e + 1];
      k.Head = Quoted(k.Text) + " -> " + Target(entry) + ", line " + std::to_string(entry.Line);
      if (k.Links() != 0 && entry.Target == NoEntry && entry.Panel < reached.size())
        reached[entry.Panel] = true;
    }
    std::sort(Keywords.begin(), Keywords.end(), [this](const KeywordLine& a, const KeywordLine& b) {
      if (a.SortKey != b.SortKey) return a.SortKey < b.SortKey;
      return EntryOf(a).Line < EntryOf(b).Line;
    });
    for (const KeywordLine& k : Keywords)
      if (k.Links() == 0) UnlinkedLines.push_back(&k);
    for (size_t number = 0; number < PanelByNumber.size(); ++number)
      if (PanelByNumber[number] != NoEntry && !reached[number])
        Unreached.push_back(static_cast<uint16_t>(number));
    std::vector<std::pair<std::string, const LinkReportData::LooseMatch*>> loose;  // by sort key
    for (LinkReportData::LooseMatch& m : Run.Links.Report.LooseMatches) {
      // Checked as the links were written or at the end: each panel once, in order.
      std::vector<LinkReportData::PanelCount>& panels = m.Panels;
      std::stable_sort(panels.begin(), panels.end(),
                       [](const auto& a, const auto& b) { return a.Panel < b.Panel; });
      size_t kept = 0;
      for (const LinkReportData::PanelCount& p : panels) {
        if (kept != 0 && panels[kept - 1].Panel == p.Panel)
          panels[kept - 1].Count += p.Count;
        else
          panels[kept++] = p;
      }
      panels.resize(kept);
      loose.emplace_back(SortKeyOf(m.Text), &m);
    }
    std::sort(loose.begin(), loose.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      if (a.second->Entry != b.second->Entry) return a.second->Entry < b.second->Entry;
      return a.second->Text < b.second->Text;
    });
    for (const auto& m : loose) Loose.push_back(m.second);
  }

  // The title line of a panel as the source holds it, without control codes and toggle
  // characters, and without the blanks around it.
  std::string ReadTitle(int32_t heading) const {
    const HeadingEntry& h = Run.Headings.HeadingTable.Entries[static_cast<size_t>(heading)];
    const FileBytes& data = Run.Source.SourceBuffer.Data;
    const std::string& toggles = Run.Config.Settings.ToggleChars;
    std::string title;
    for (size_t i = h.TitlePosition; i < data.size() && data[i] != CR && data[i] != LF; ++i) {
      const auto c = static_cast<char>(data[i]);
      if (data[i] < 32 || toggles.find(c) != std::string::npos) continue;
      title += c;
    }
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
  }

  const std::string& Title(uint16_t number) const {
    static const std::string kNone;
    return number < Titles.size() ? Titles[number] : kNone;
  }

  std::string PanelText(uint16_t number) const {
    if (number < PanelTexts.size() && !PanelTexts[number].empty()) return PanelTexts[number];
    return "panel " + std::to_string(number) + " \"\"";
  }

  // What a keyword leads to. In the text: panel 3 "Title", program "x.exe", book "b.inf" panel
  // 12, no panel; in a column of the table (`cell`): panel 3, program x.exe, book b.inf panel 12.
  std::string Target(const KeywordEntry& e, bool cell = false) const {
    auto text = [cell](std::string_view t) { return cell ? Cell(t) : Quoted(t); };
    if (e.Target != NoEntry) {
      const std::string& target = Dict.ExternalTargets[static_cast<size_t>(e.Target)];
      if (IsProgramName(target)) return "program " + text(target);
      return "book " + text(target) + " panel " + std::to_string(e.Panel);
    }
    if (e.Panel == 0) return "no panel";
    return cell ? "panel " + std::to_string(e.Panel) : PanelText(e.Panel);
  }

  void Put(std::string_view text) {
    Buffer += text;
    if (Buffer.size() >= kBufferPiece) {
      OutputBytes(*Out, Buffer);
      Buffer.clear();
    }
  }
  void PutLine(std::string_view text) {
    Put(text);
    Put(kLineEnd);
  }

  // One item of a list of panels, " N (count)," ("," only between items), onto `Line`: a line
  // that would grow past kReportWidth ends before it, and the item begins the next line, behind
  // four blanks.
  void PutItem(std::string_view item) {
    if (Line.size() + item.size() > kReportWidth && Line.size() > 4) {
      PutLine(Line);
      Line.assign("    ");
      item.remove_prefix(1);
    }
    Line += item;
  }

  void PutPanelItem(uint16_t panel, uint64_t count, bool counted, bool last) {
    if (counted && count == 1 && panel < OnceItems.size()) {
      std::string_view once = OnceItems[panel];
      PutItem(last ? once.substr(0, once.size() - 1) : once);
      return;
    }
    char item[48];
    char* p = item;
    *p++ = ' ';
    p = std::to_chars(p, item + sizeof item, panel).ptr;
    if (counted) {
      *p++ = ' ';
      *p++ = '(';
      p = std::to_chars(p, item + sizeof item, count).ptr;
      *p++ = ')';
    }
    if (!last) *p++ = ',';
    PutItem(std::string_view(item, static_cast<size_t>(p - item)));
  }

  // "  linked 3 times from panels 1 (2), 3 (1)": the panels a keyword was linked from, each with
  // its number of links.
  void PutFromLines(const KeywordLine& k) {
    Line.assign("  linked ");
    AppendNumber(Line, k.Links());
    Line += k.Links() == 1 ? " time from panel" : " times from panels";
    for (size_t i = k.Begin; i < k.End;) {
      size_t j = i + 1;
      while (j < k.End && LinkPanels[j] == LinkPanels[i]) ++j;
      PutPanelItem(LinkPanels[i], j - i, true, j == k.End);
      i = j;
    }
    PutLine(Line);
  }

  void WriteText() {
    const DriverState& d = Run.Driver;
    PutLine("Link report of " + d.IpfFileName + " (" + d.SourceFileName + ")");
    PutLine("");
    PutLine("Links made: " + std::to_string(LinkCount()) +
            ". Keywords and phrases: " + std::to_string(Keywords.size()) +
            ", never linked: " + std::to_string(UnlinkedLines.size()) +
            ". Panels: " + std::to_string(Run.Headings.HeadingTable.Entries.size()) +
            ", no link leads to " + std::to_string(Unreached.size()) + ".");
    PutLine("");
    PutLine("KEYWORDS AND PHRASES");
    for (const KeywordLine& k : Keywords) {
      PutLine(k.Head);
      if (k.Links() == 0)
        PutLine("  never linked");
      else
        PutFromLines(k);
    }
    PutLine("");
    PutLine("NEVER LINKED");
    for (const KeywordLine* k : UnlinkedLines) PutLine(k->Head);
    PutLine("");
    PutLine("PANELS NO LINK LEADS TO");
    for (uint16_t number : Unreached) PutLine(PanelText(number));
    PutLine("");
    PutLine("ENDING MATCHES");
    for (const LinkReportData::LooseMatch* m : Loose) {
      const KeywordEntry& e = Dict.Entries[static_cast<size_t>(m->Entry)];
      uint64_t count = 0;
      for (const LinkReportData::PanelCount& p : m->Panels) count += p.Count;
      Line.clear();
      AppendQuoted(Line, m->Text);
      Line += " for ";
      AppendQuoted(Line, WrittenText(Dict, e));
      Line += " -> ";
      Line += Target(e);
      Line += ": ";
      AppendNumber(Line, count);
      Line += m->Panels.size() == 1 ? ", in panel" : ", in panels";
      for (size_t i = 0; i < m->Panels.size(); ++i)
        PutPanelItem(m->Panels[i].Panel, 0, false, i + 1 == m->Panels.size());
      PutLine(Line);
    }
  }

  // One row of the table; a panel or count of -1 leaves its columns empty.
  void Row(std::string_view kind, const KeywordEntry* e, std::string_view keyword, long panel,
           long count, std::string_view word) {
    Line.assign(kind);
    auto column = [this](std::string_view text) {
      Line += '\t';
      Line += text;
    };
    column(Cell(keyword));
    column(e ? Target(*e, true) : "");
    column(e && e->Target == NoEntry && e->Panel != 0 ? Cell(Title(e->Panel)) : "");
    column(e ? std::to_string(e->Line) : "");
    column(panel >= 0 ? std::to_string(panel) : "");
    column(panel >= 0 ? Cell(Title(static_cast<uint16_t>(panel))) : "");
    column(count >= 0 ? std::to_string(count) : "");
    column(Cell(word));
    PutLine(Line);
  }

  void WriteTable() {
    PutLine("kind\tkeyword\ttarget\ttitle\tline\tpanel\tpanel title\tcount\tword");
    for (const KeywordLine& k : Keywords) {
      const KeywordEntry& e = EntryOf(k);
      if (k.Links() == 0) Row("unlinked", &e, k.Text, -1, 0, "");
      for (size_t i = k.Begin; i < k.End;) {
        size_t j = i + 1;
        while (j < k.End && LinkPanels[j] == LinkPanels[i]) ++j;
        Row("link", &e, k.Text, LinkPanels[i], static_cast<long>(j - i), "");
        i = j;
      }
    }
    for (uint16_t number : Unreached) Row("unreached", nullptr, "", number, -1, "");
    for (const LinkReportData::LooseMatch* m : Loose) {
      const KeywordEntry& e = Dict.Entries[static_cast<size_t>(m->Entry)];
      for (const LinkReportData::PanelCount& p : m->Panels)
        Row("ending", &e, WrittenText(Dict, e), p.Panel, p.Count, m->Text);
    }
  }
};

}  // namespace

void WriteLinkReport(ConversionRun& run) {
  DriverState& d = run.Driver;
  CheckRecordedLinks(run);
  Report report(run);
  OutputFile file;
  std::string error;
  if (!OpenOutputFile(file, d.LinkReportFileName, error))
    AbnormalStop(run, "cannot create " + d.LinkReportFileName, error);
  report.Write(file, d.LinkReport == LinkReportForm::Table);
  KeepFinishedOutput(run, file);
  // Each keyword that never became a link, at the line that defined it, for editors and build
  // tools; the console shows the count.
  if (d.GnuMessages) {
    const int32_t line = run.Source.LineNumber;
    for (const KeywordLine* k : report.Unlinked()) {
      run.Source.LineNumber = report.EntryOf(*k).Line;
      ReportSourceError(run, Msg::KeywordNeverLinked, Note, {k->Text});
    }
    run.Source.LineNumber = line;
  }
  ShowMessage(run, Msg::LinkReportSummary,
              {d.LinkReportFileName, std::to_string(report.LinkCount()),
               std::to_string(report.Unlinked().size())});
}
