// The link report (BOOK.LNK): every keyword and phrase with what it leads to and the panels it
// was linked from, the keywords that never became a link, the panels no link leads to, and the
// words that matched their keyword only through an ending. Made at the end of the run from the
// dictionary, the heading table and the links the conversion pass recorded; the labels are a
// file format that the preview reads, so they stay the same in every language.
#include "helpres/link_report.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "diagnostics/messages.h"
#include "files/generated_files.h"
#include "links/keyword_dictionary.h"
#include "links/link_records.h"
#include "state/run.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The lines that list the panels a keyword was linked from are wrapped here.
constexpr size_t kReportWidth = 100;
// The links are sorted by entry on up to kMostThreads threads, each with at least kBlocksAThread
// blocks of links.
constexpr size_t kMostThreads = 4;
constexpr size_t kBlocksAThread = 8;

// An item of such a list, " 12 (3),", with room to copy it whole: a panel number of five digits
// and a count of twenty take 30 bytes.
struct ListItem {
  char Bytes[32];
  size_t Length;
};
// The item of a panel with one link, " 12 (1),", in sixteen bytes: most items are such, and the
// table of them stays small.
struct OnceItem {
  char Bytes[15];
  uint8_t Length;
};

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
  // Its links: the panel of each, in order.
  const uint16_t* Panels = nullptr;
  size_t Links = 0;
  bool Distinct = true;  // no panel comes twice
};

// Puts the lines of the report together and writes them: to the report's file, or to memory for
// a share of the keywords made on a thread of its own.
struct TextWriter {
  OutputFile* Out = nullptr;
  const std::vector<OnceItem>* Once = nullptr;  // by panel number
  std::string Line;                             // the line being put together

  void Put(std::string_view text) { OutputBytes(*Out, text); }
  void PutLine(std::string_view text) {
    Put(text);
    Put(kLineEnd);
  }

  // An item of a list of panels: " N (count)," (without the count unless `counted`).
  static ListItem MakeItem(uint16_t panel, uint64_t count, bool counted) {
    ListItem item{};
    char* p = item.Bytes;
    char* end = item.Bytes + sizeof item.Bytes;
    *p++ = ' ';
    p = std::to_chars(p, end, panel).ptr;
    if (counted) {
      *p++ = ' ';
      *p++ = '(';
      p = std::to_chars(p, end, count).ptr;
      *p++ = ')';
    }
    *p++ = ',';
    item.Length = static_cast<size_t>(p - item.Bytes);
    return item;
  }

  // A list of panels goes straight into the file: `head` begins its line, `eachItem(put)` gives
  // the items, each as put(bytes, length, copy) (`copy` bytes may be copied from `bytes` and from
  // the byte behind it), and the line ends behind the last. A line that would grow past
  // kReportWidth ends before the item, and the item begins the next line, behind four blanks.
  // Each line is given room for its longest form at its start, so that an item is copied whole
  // with no further test.
  static constexpr size_t kListLineRoom = kReportWidth + sizeof(ListItem::Bytes) + 8;
  template <class EachItem>
  [[gnu::always_inline]] void PutList(std::string_view head, EachItem&& eachItem) {
    Put(head);
    size_t width = head.size();
    char* at = ReserveOutput(*Out, kListLineRoom);
    auto put = [&](const char* bytes, size_t n, size_t copy) __attribute__((always_inline)) {
      if (width + n > kReportWidth && width > 4) [[unlikely]] {
        std::memcpy(at, "\r\n", 2);
        CommitOutput(*Out, at + 2);
        at = ReserveOutput(*Out, kListLineRoom);
        std::memcpy(at, "    ", 4);
        at += 4;
        width = 4;
        ++bytes;
        --n;
      }
      std::memcpy(at, bytes, copy);
      at += n;
      width += n;
    };
    eachItem(put);
    std::memcpy(at, "\r\n", 2);
    CommitOutput(*Out, at + 2);
  }

  // "  linked 3 times from panels 1 (2), 3 (1)": the panels a keyword was linked from, each with
  // its number of links (the comma only between items).
  void PutFromLines(const KeywordLine& k) {
    Line.assign("  linked ");
    AppendNumber(Line, k.Links);
    Line += k.Links == 1 ? " time from panel" : " times from panels";
    PutList(Line, [&](auto& put) {
      const uint16_t* p = k.Panels;
      const uint16_t* end = p + k.Links;
      const OnceItem* once = Once->data();
      // The panels come in order, so the last is the largest: with that one in the table, so
      // is every other, and a panel that is not followed by itself is an item of the table.
      const bool allKnown = p[k.Links - 1] < Once->size();
      if (allKnown && k.Distinct) {
        // Each panel once: every item is one of the table.
        for (; p + 1 < end; ++p) put(once[*p].Bytes, once[*p].Length, sizeof(OnceItem::Bytes));
        put(once[*p].Bytes, once[*p].Length - 1u, sizeof(OnceItem::Bytes));
        return;
      }
      while (p != end) {
        const uint16_t panel = *p;
        const uint16_t* next = p + 1;
        if (allKnown && next != end && *next != panel) [[likely]] {
          put(once[panel].Bytes, once[panel].Length, sizeof(OnceItem::Bytes));
          p = next;
          continue;
        }
        while (next != end && *next == panel) ++next;
        const size_t last = next == end ? 1 : 0;  // the comma only between items
        const auto n = static_cast<uint64_t>(next - p);
        if (n == 1 && allKnown) {
          put(once[panel].Bytes, once[panel].Length - last, sizeof(OnceItem::Bytes));
        } else {
          const ListItem item = MakeItem(panel, n, true);
          put(item.Bytes, item.Length - last, sizeof(ListItem::Bytes) - 1);
        }
        p = next;
      }
    });
  }

  // A keyword's line and the lines of the panels it was linked from.
  void PutKeyword(const KeywordLine& k) {
    PutLine(k.Head);
    if (k.Links == 0)
      PutLine("  never linked");
    else
      PutFromLines(k);
  }
};

class Report {
 public:
  // Made in two steps: the panels and the keyword lines from the headings and the dictionary
  // alone (which may run while the links are sorted and checked), then AddLinks.
  explicit Report(ConversionRun& run) : Run(run), Dict(run.Links.KeywordDictionary) {}
  void Prepare() {
    ReadPanels();
    MakeKeywordLines();
  }
  // The links sorted by entry (SortRecordedLinks), once the words left for the end are held
  // (CheckRecordedLinks).
  void AddLinks(SortedLinks sorted) {
    LinkPanels = std::move(sorted.Panels);
    EntryStart = std::move(sorted.EntryStart);
    Distinct = std::move(sorted.Distinct);
    std::vector<bool> reached(PanelByNumber.size(), false);
    for (KeywordLine& k : Keywords) {
      const auto e = static_cast<size_t>(k.Entry);
      const KeywordEntry& entry = Dict.Entries[e];
      k.Panels = LinkPanels.data() + EntryStart[e];
      k.Links = EntryStart[e + 1] - EntryStart[e];
      k.Distinct = Distinct[e] != 0;
      if (k.Links != 0 && entry.Target == NoEntry && entry.Panel < reached.size())
        reached[entry.Panel] = true;
      if (k.Links == 0) UnlinkedLines.push_back(&k);
    }
    for (size_t number = 0; number < PanelByNumber.size(); ++number)
      if (PanelByNumber[number] != NoEntry && !reached[number])
        Unreached.push_back(static_cast<uint16_t>(number));
    MakeLooseLines();
  }

  void Write(OutputFile& file, bool table) {
    W.Out = &file;
    W.Once = &OnceItems;
    if (table)
      WriteTable();
    else
      WriteText();
  }

  uint64_t LinkCount() const { return Run.Links.Report.LinkCount(); }
  const std::vector<const KeywordLine*>& Unlinked() const { return UnlinkedLines; }
  const KeywordEntry& EntryOf(const KeywordLine& k) const {
    return Dict.Entries[static_cast<size_t>(k.Entry)];
  }

 private:
  ConversionRun& Run;
  const KeywordDictionary& Dict;
  TextWriter W;                         // the report's own lines
  std::vector<int32_t> PanelByNumber;   // the heading entry of each panel number
  std::vector<std::string> Titles;      // by panel number
  std::vector<std::string> PanelTexts;  // by panel number: panel N "Title"
  std::vector<OnceItem> OnceItems;      // by panel number: " N (1)," for the list of panels
  PanelList LinkPanels;                 // the panels of the links, by entry
  std::vector<size_t> EntryStart;       // where each entry's panels begin in `LinkPanels`
  std::vector<uint8_t> Distinct;        // by entry: 1 where no panel comes twice
  std::vector<KeywordLine> Keywords;
  std::vector<const KeywordLine*> UnlinkedLines;
  std::vector<uint16_t> Unreached;
  std::vector<const LinkReportData::LooseMatch*> Loose;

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
      const ListItem item = TextWriter::MakeItem(static_cast<uint16_t>(number), 1, true);
      std::memcpy(OnceItems[number].Bytes, item.Bytes, sizeof OnceItems[number].Bytes);
      OnceItems[number].Length = static_cast<uint8_t>(item.Length);
      if (PanelByNumber[number] == NoEntry) continue;
      Titles[number] = ReadTitle(PanelByNumber[number]);
      PanelTexts[number] = "panel " + std::to_string(number) + " " + Quoted(Titles[number]);
    }
  }

  void MakeKeywordLines() {
    for (size_t e = 0; e < Dict.Entries.size(); ++e) {
      const KeywordEntry& entry = Dict.Entries[e];
      if (entry.IndexOnly) continue;
      KeywordLine& k = Keywords.emplace_back();
      k.Entry = static_cast<int32_t>(e);
      k.Text = WrittenText(Dict, entry);
      k.SortKey = SortKeyOf(k.Text);
      k.Head = Quoted(k.Text) + " -> " + Target(entry) + ", line " + std::to_string(entry.Line);
    }
    std::sort(Keywords.begin(), Keywords.end(), [this](const KeywordLine& a, const KeywordLine& b) {
      if (a.SortKey != b.SortKey) return a.SortKey < b.SortKey;
      return EntryOf(a).Line < EntryOf(b).Line;
    });
  }

  void MakeLooseLines() {
    std::vector<std::pair<std::string, const LinkReportData::LooseMatch*>> loose;  // by sort key
    for (LinkReportData::LooseMatch& m : Run.Links.Report.LooseMatches) {
      // Counted as the links were checked, in the order of the text: each panel once, in order.
      std::vector<LinkReportData::PanelCount>& panels = m.Panels;
      auto byPanel = [](const auto& a, const auto& b) { return a.Panel < b.Panel; };
      if (!std::is_sorted(panels.begin(), panels.end(), byPanel)) {
        std::stable_sort(panels.begin(), panels.end(), byPanel);
        size_t kept = 0;
        for (const LinkReportData::PanelCount& p : panels) {
          if (kept != 0 && panels[kept - 1].Panel == p.Panel)
            panels[kept - 1].Count += p.Count;
          else
            panels[kept++] = p;
        }
        panels.resize(kept);
      }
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

  void WriteText() {
    const DriverState& d = Run.Driver;
    W.PutLine("Link report of " + d.IpfFileName + " (" + d.SourceFileName + ")");
    W.PutLine("");
    W.PutLine("Links made: " + std::to_string(LinkCount()) +
              ". Keywords and phrases: " + std::to_string(Keywords.size()) +
              ", never linked: " + std::to_string(UnlinkedLines.size()) +
              ". Panels: " + std::to_string(Run.Headings.HeadingTable.Entries.size()) +
              ", no link leads to " + std::to_string(Unreached.size()) + ".");
    W.PutLine("");
    W.PutLine("KEYWORDS AND PHRASES");
    for (const KeywordLine& k : Keywords) W.PutKeyword(k);
    W.PutLine("");
    W.PutLine("NEVER LINKED");
    for (const KeywordLine* k : UnlinkedLines) W.PutLine(k->Head);
    W.PutLine("");
    W.PutLine("PANELS NO LINK LEADS TO");
    for (uint16_t number : Unreached) W.PutLine(PanelText(number));
    W.PutLine("");
    W.PutLine("ENDING MATCHES");
    for (const LinkReportData::LooseMatch* m : Loose) {
      const KeywordEntry& e = Dict.Entries[static_cast<size_t>(m->Entry)];
      uint64_t count = 0;
      for (const LinkReportData::PanelCount& p : m->Panels) count += p.Count;
      W.Line.clear();
      AppendQuoted(W.Line, m->Text);
      W.Line += " for ";
      AppendQuoted(W.Line, WrittenText(Dict, e));
      W.Line += " -> ";
      W.Line += Target(e);
      W.Line += ": ";
      AppendNumber(W.Line, count);
      W.Line += m->Panels.size() == 1 ? ", in panel" : ", in panels";
      W.PutList(W.Line, [&](auto& put) {
        for (size_t i = 0; i < m->Panels.size(); ++i) {
          const ListItem item = TextWriter::MakeItem(m->Panels[i].Panel, 0, false);
          put(item.Bytes, item.Length - (i + 1 == m->Panels.size() ? 1 : 0),
              sizeof(ListItem::Bytes) - 1);
        }
      });
    }
  }

  // One row of the table; a panel or count of -1 leaves its columns empty.
  void Row(std::string_view kind, const KeywordEntry* e, std::string_view keyword, long panel,
           long count, std::string_view word) {
    W.Line.assign(kind);
    auto column = [this](std::string_view text) {
      W.Line += '\t';
      W.Line += text;
    };
    column(Cell(keyword));
    column(e ? Target(*e, true) : "");
    column(e && e->Target == NoEntry && e->Panel != 0 ? Cell(Title(e->Panel)) : "");
    column(e ? std::to_string(e->Line) : "");
    column(panel >= 0 ? std::to_string(panel) : "");
    column(panel >= 0 ? Cell(Title(static_cast<uint16_t>(panel))) : "");
    column(count >= 0 ? std::to_string(count) : "");
    column(Cell(word));
    W.PutLine(W.Line);
  }

  void WriteTable() {
    W.PutLine("kind\tkeyword\ttarget\ttitle\tline\tpanel\tpanel title\tcount\tword");
    for (const KeywordLine& k : Keywords) {
      const KeywordEntry& e = EntryOf(k);
      if (k.Links == 0) Row("unlinked", &e, k.Text, -1, 0, "");
      for (size_t i = 0; i < k.Links;) {
        size_t j = i + 1;
        while (j < k.Links && k.Panels[j] == k.Panels[i]) ++j;
        Row("link", &e, k.Text, k.Panels[i], static_cast<long>(j - i), "");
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
  // The words left for the end are held while other threads sort the links by entry: the two
  // share nothing (the links are entries, the loose matches are the check's own).
  LinkReportData& r = run.Links.Report;
  const size_t threads = std::min<size_t>(
      std::clamp<size_t>(r.LinkBlocks.size() / kBlocksAThread, 1, kMostThreads), ProcessorCount());
  // The report's lines of the headings and the dictionary are made on a third.
  Report report(run);
  SortedLinks sorted;
  auto job = [&](size_t i) {
    if (i == 0)
      CheckRecordedLinks(run);
    else if (i == 1)
      sorted = SortRecordedLinks(r, run.Links.KeywordDictionary.Entries.size(), threads);
    else
      report.Prepare();
  };
  RunInParallel(threads > 1 ? 3 : 1, job);
  if (threads == 1) {
    sorted = SortRecordedLinks(r, run.Links.KeywordDictionary.Entries.size(), 1);
    report.Prepare();
  }
  report.AddLinks(std::move(sorted));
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
