// The link report (BOOK.LNK): every keyword and phrase with what it leads to and the panels it
// was linked from, the keywords that never became a link, the panels no link leads to, and the
// words that matched their keyword only through an ending. Made at the end of the run from the
// dictionary, the heading table and the links the conversion pass recorded; the labels are a
// file format that the preview reads, so they stay the same in every language.
#include "helpres/link_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostics/messages.h"
#include "files/generated_files.h"
#include "links/keyword_dictionary.h"
#include "state/run.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What the report says of one keyword or phrase.
struct KeywordLine {
  int32_t Entry = NoEntry;
  std::string Text;  // as the source writes it, the words of a phrase one blank apart
  std::string SortKey;
  std::vector<LinkReportData::PanelCount> From;  // by panel number
  uint32_t Links = 0;
};

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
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
  auto written = [](const std::string& text, char first) {
    std::string w = text;
    if (!w.empty() && first != 0) w[0] = first;
    return w;
  };
  std::string text = written(e.Key, e.WrittenFirst);
  for (int32_t w = e.FollowingWords; w != NoEntry; w = dict.Words[w].Next) {
    text += ' ';
    text += written(dict.Words[w].Text, dict.Words[w].WrittenFirst);
  }
  return text;
}

class Report {
 public:
  explicit Report(ConversionRun& run) : Run(run), Dict(run.Links.KeywordDictionary) {
    const auto& entries = run.Headings.HeadingTable.Entries;
    for (size_t i = 0; i < entries.size(); ++i) {
      const uint16_t number = entries[i].Number;
      if (PanelByNumber.size() <= number) PanelByNumber.resize(number + size_t{1}, NoEntry);
      PanelByNumber[number] = static_cast<int32_t>(i);
    }
    Gather();
  }

  void Write(OutputFile& file, bool table) {
    Out = &file;
    if (table)
      WriteTable();
    else
      WriteText();
  }

  uint32_t LinkCount() const { return static_cast<uint32_t>(Run.Links.Report.Links.size()); }
  const std::vector<const KeywordLine*>& Unlinked() const { return UnlinkedLines; }
  const KeywordEntry& EntryOf(const KeywordLine& k) const {
    return Dict.Entries[static_cast<size_t>(k.Entry)];
  }

 private:
  ConversionRun& Run;
  const KeywordDictionary& Dict;
  OutputFile* Out = nullptr;
  std::vector<int32_t> PanelByNumber;  // the heading entry of each panel number
  std::vector<KeywordLine> Keywords;
  std::vector<const KeywordLine*> UnlinkedLines;
  std::vector<uint16_t> Unreached;
  std::vector<const LinkReportData::LooseMatch*> Loose;

  void Put(std::string_view text) { OutputBytes(*Out, text); }
  void PutLine(std::string_view text) {
    Put(text);
    Put(kLineEnd);
  }

  void Gather() {
    LinkReportData& r = Run.Links.Report;
    std::vector<LinkReportData::Link> links = r.Links;
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
      return a.Entry != b.Entry ? a.Entry < b.Entry : a.Panel < b.Panel;
    });
    std::vector<int32_t> lineOf(Dict.Entries.size(), -1);
    for (size_t e = 0; e < Dict.Entries.size(); ++e) {
      const KeywordEntry& entry = Dict.Entries[e];
      if (entry.IndexOnly) continue;
      lineOf[e] = static_cast<int32_t>(Keywords.size());
      KeywordLine& k = Keywords.emplace_back();
      k.Entry = static_cast<int32_t>(e);
      k.Text = WrittenText(Dict, entry);
      k.SortKey = SortKeyOf(k.Text);
    }
    std::vector<bool> reached(PanelByNumber.size(), false);
    for (const LinkReportData::Link& link : links) {
      const int32_t at = lineOf[static_cast<size_t>(link.Entry)];
      if (at < 0) continue;
      KeywordLine& k = Keywords[static_cast<size_t>(at)];
      if (!k.From.empty() && k.From.back().Panel == link.Panel)
        ++k.From.back().Count;
      else
        k.From.push_back({link.Panel, 1});
      ++k.Links;
      const KeywordEntry& e = Dict.Entries[static_cast<size_t>(link.Entry)];
      if (e.Target == NoEntry && e.Panel < reached.size()) reached[e.Panel] = true;
    }
    std::sort(Keywords.begin(), Keywords.end(), [this](const KeywordLine& a, const KeywordLine& b) {
      if (a.SortKey != b.SortKey) return a.SortKey < b.SortKey;
      return EntryOf(a).Line < EntryOf(b).Line;
    });
    for (const KeywordLine& k : Keywords)
      if (k.Links == 0) UnlinkedLines.push_back(&k);
    for (size_t number = 0; number < PanelByNumber.size(); ++number)
      if (PanelByNumber[number] != NoEntry && !reached[number])
        Unreached.push_back(static_cast<uint16_t>(number));
    for (const LinkReportData::LooseMatch& m : r.LooseMatches) Loose.push_back(&m);
    std::sort(Loose.begin(), Loose.end(), [](const auto* a, const auto* b) {
      const std::string ka = SortKeyOf(a->Text), kb = SortKeyOf(b->Text);
      return ka != kb ? ka < kb : a->Entry < b->Entry;
    });
  }

  // The title line of a panel as the source holds it, without control codes and toggle
  // characters, and without the blanks around it.
  std::string Title(uint16_t number) const {
    if (number >= PanelByNumber.size() || PanelByNumber[number] == NoEntry) return {};
    const HeadingEntry& h =
        Run.Headings.HeadingTable.Entries[static_cast<size_t>(PanelByNumber[number])];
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

  std::string PanelText(uint16_t number) const {
    return "panel " + std::to_string(number) + " " + Quoted(Title(number));
  }

  // What a keyword leads to: "panel 3 "Title"", "program "x.exe"", "book "b.inf" panel 12",
  // "no panel".
  std::string Target(const KeywordEntry& e) const {
    if (e.Target != NoEntry) {
      const std::string& target = Dict.ExternalTargets[static_cast<size_t>(e.Target)];
      if (IsProgramName(target)) return "program " + Quoted(target);
      return "book " + Quoted(target) + " panel " + std::to_string(e.Panel);
    }
    if (e.Panel == 0) return "no panel";
    return PanelText(e.Panel);
  }

  // The target column of the table: "panel 3", "program x.exe", "book b.inf panel 12".
  std::string TargetCell(const KeywordEntry& e) const {
    if (e.Target != NoEntry) {
      const std::string& target = Dict.ExternalTargets[static_cast<size_t>(e.Target)];
      if (IsProgramName(target)) return "program " + Cell(target);
      return "book " + Cell(target) + " panel " + std::to_string(e.Panel);
    }
    if (e.Panel == 0) return "no panel";
    return "panel " + std::to_string(e.Panel);
  }

  std::string KeywordHead(const KeywordLine& k) const {
    const KeywordEntry& e = EntryOf(k);
    return Quoted(k.Text) + " -> " + Target(e) + ", line " + std::to_string(e.Line);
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
      PutLine(KeywordHead(k));
      if (k.From.empty()) PutLine("  never linked");
      for (const LinkReportData::PanelCount& p : k.From)
        PutLine("  " + PanelText(p.Panel) + ": " + std::to_string(p.Count));
    }
    PutLine("");
    PutLine("NEVER LINKED");
    for (const KeywordLine* k : UnlinkedLines) PutLine(KeywordHead(*k));
    PutLine("");
    PutLine("PANELS NO LINK LEADS TO");
    for (uint16_t number : Unreached) PutLine(PanelText(number));
    PutLine("");
    PutLine("ENDING MATCHES");
    for (const LinkReportData::LooseMatch* m : Loose) {
      const KeywordEntry& e = Dict.Entries[static_cast<size_t>(m->Entry)];
      uint32_t count = 0;
      std::string panels;
      for (const LinkReportData::PanelCount& p : m->Panels) {
        count += p.Count;
        if (!panels.empty()) panels += ", ";
        panels += std::to_string(p.Panel);
      }
      PutLine(Quoted(m->Text) + " for " + Quoted(WrittenText(Dict, e)) + " -> " + Target(e) + ": " +
              std::to_string(count) + ", in panel" + (m->Panels.size() == 1 ? " " : "s ") + panels);
    }
  }

  // One row of the table; a panel or count of -1 leaves its columns empty.
  void Row(std::string_view kind, const KeywordEntry* e, std::string_view keyword, long panel,
           long count, std::string_view word) {
    std::string row(kind);
    auto column = [&row](std::string_view text) {
      row += '\t';
      row += text;
    };
    column(Cell(keyword));
    column(e ? TargetCell(*e) : "");
    column(e && e->Target == NoEntry && e->Panel != 0 ? Cell(Title(e->Panel)) : "");
    column(e ? std::to_string(e->Line) : "");
    column(panel >= 0 ? std::to_string(panel) : "");
    column(panel >= 0 ? Cell(Title(static_cast<uint16_t>(panel))) : "");
    column(count >= 0 ? std::to_string(count) : "");
    column(Cell(word));
    PutLine(row);
  }

  void WriteTable() {
    PutLine("kind\tkeyword\ttarget\ttitle\tline\tpanel\tpanel title\tcount\tword");
    for (const KeywordLine& k : Keywords) {
      const KeywordEntry& e = EntryOf(k);
      if (k.From.empty()) Row("unlinked", &e, k.Text, -1, 0, "");
      for (const LinkReportData::PanelCount& p : k.From)
        Row("link", &e, k.Text, p.Panel, p.Count, "");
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
