// What the link report learns while the conversion pass writes the links: every link with the
// panel it stands in, whichever road the words take (a stretch of a line at a time, the
// character road, the look-ahead across a line end, the star4 reader), and the words that match
// their keyword only through an ending. Nothing is recorded when the report is not asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "links/link_records.h"
#include "tests/run_fixture.h"
#include "tests/test_support.h"

namespace {

using testing_support::RunFixture;

// The keyword of an entry, its words one blank apart, as the dictionary compares them.
std::string KeyOf(const ConversionRun& run, int32_t entry) {
  const KeywordDictionary& dict = run.Links.KeywordDictionary;
  const KeywordEntry& e = dict.Entries[static_cast<size_t>(entry)];
  std::string key = e.Key;
  for (int32_t w = e.FollowingWords; w != NoEntry; w = dict.Words[w].Next)
    key += " " + dict.Words[w].Text;
  return key;
}

struct ReportCase {
  const char* Name;
  SourceFormat Format;
  bool AtOnce;
  std::string Text;
  std::vector<std::string> Links;  // "keyword@panel", one for each link
  std::vector<std::string> Loose;  // "text for keyword@panel:count ..."
};

TEST(LinkReport, RecordsEveryLinkAndTheLooseMatchesOnEveryRoad) {
  const std::string head = ".1\nA\n.IN file system\n.IN tool\n.1\nB\n";
  const ReportCase cases[] = {
      {"a stretch of a line at a time",
       SourceFormat::Hard,
       true,
       head + "The file systems hold tools, File system and tool.\n",
       {"file system@2", "tool@2"},
       {"file systems for file system@2:1", "tools for tool@2:1"}},
      {"the character road",
       SourceFormat::Hard,
       false,
       head + "The file systems hold tools, File system and tool.\n",
       {"file system@2", "tool@2"},
       {"file systems for file system@2:1", "tools for tool@2:1"}},
      {"a phrase across a line end",
       SourceFormat::Soft,
       true,
       head + "\nThe file\nsystems hold tools.\n",
       {"file system@2", "tool@2"},
       {"file systems for file system@2:1", "tools for tool@2:1"}},
      {"the star4 reader",
       SourceFormat::Star4,
       true,
       head + "The file systems hold tools.\n",
       {"file system@2", "tool@2"},
       {"file systems for file system@2:1", "tools for tool@2:1"}},
      {"a phrase of three words read from the line",
       SourceFormat::Hard,
       true,
       ".1\nA\n.IN main file system\n.1\nB\nThe main file systems.\n.1\nC\nMain file System.\n",
       {"main file system@2", "main file system@3"},
       {"main file systems for main file system@2:1"}},
      {"a phrase of three words on the character road",
       SourceFormat::Hard,
       false,
       ".1\nA\n.IN main file system\n.1\nB\nThe main file systems.\n.1\nC\nMain file System.\n",
       {"main file system@2", "main file system@3"},
       {"main file systems for main file system@2:1"}},
      {"a loose word again, in another case, and again",
       SourceFormat::Hard,
       true,
       ".1\nA\n.IN tool\n.1\nB\nSome tools.\n.1\nC\nSome tools.\n.1\nD\nSome Tools.\n.1\nE\n"
       "Some tools.\n",
       {"tool@2", "tool@3", "tool@4", "tool@5"},
       {"Tools for tool@4:1", "tools for tool@2:1@3:1@5:1"}},
      {"written as defined, the first letter in any case",
       SourceFormat::Hard,
       true,
       head + "File system, Tool.\n.1\nC\nfile system\n",
       {"file system@2", "file system@3", "tool@2"},
       {}},
  };
  for (const ReportCase& c : cases) {
    RunFixture f(c.Format);
    ConversionRun& run = *f;
    run.Config.Settings.EndingList[0] = "s";
    run.Config.Settings.EndingList[1] = "es";
    run.Links.Report.Wanted = true;
    run.Convert.PlainTextAtOnce = c.AtOnce;
    f.Convert(c.Text);
    ASSERT_EQ(f.Code, -1) << c.Name << "\n" << f.Console;
    CheckRecordedLinks(run);  // the words left for the end
    std::vector<std::string> links, loose;
    const LinkReportData& r = run.Links.Report;
    ForEachRecordedLink(r, [&](uint16_t panel, int32_t entry) {
      links.push_back(KeyOf(run, entry) + "@" + std::to_string(panel));
    });
    std::sort(links.begin(), links.end());
    for (const LinkReportData::LooseMatch& m : r.LooseMatches) {
      std::string line = m.Text + " for " + KeyOf(run, m.Entry);
      for (const LinkReportData::PanelCount& p : m.Panels)
        line += "@" + std::to_string(p.Panel) + ":" + std::to_string(p.Count);
      loose.push_back(line);
    }
    std::sort(loose.begin(), loose.end());
    EXPECT_EQ(links, c.Links) << c.Name << "\n" << f.Ipf;
    EXPECT_EQ(loose, c.Loose) << c.Name << "\n" << f.Ipf;
  }
}

// The links of several blocks, sorted on one thread and on three: each entry's panels in the
// order of the text, sorted where the panels were numbered otherwise; an entry too large for one
// slot takes three, and a block ends early where they do not fit.
TEST(LinkReport, LinksSortedOnSeveralThreadsAsOnOne) {
  constexpr uint32_t kWide = 70000;  // the last entry
  constexpr size_t kEntries = kWide + 1;
  LinkReportData r;
  std::vector<std::vector<uint16_t>> entryPanels(kEntries);
  const size_t count = 2 * LinkReportData::kLinkBlock + 12345;
  uint32_t seed = 1;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  uint16_t panel = 1;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t entry = next() % 8 == 7 ? kWide : next() % 7;
    const bool newPart = i == 0 || next() % 1000 == 0;
    // A new panel; now and then one numbered lower than the one before.
    if (newPart) panel = static_cast<uint16_t>(next() % 50 == 0 ? panel / 2 + 1 : panel + 1);
    entryPanels[entry].push_back(panel);
    AppendRecordedLink(r, static_cast<int32_t>(entry), newPart, panel);
  }
  ASSERT_EQ(r.LinkCount(), count);
  ASSERT_GT(r.SkippedSlots, 0u) << "no block ended early";
  for (auto& panels : entryPanels) std::sort(panels.begin(), panels.end());
  for (size_t threads : {1, 3}) {
    const SortedLinks sorted = SortRecordedLinks(r, kEntries, threads);
    for (size_t e = 0; e < kEntries; ++e) {
      if (entryPanels[e].empty() && sorted.EntryStart[e] == sorted.EntryStart[e + 1]) continue;
      EXPECT_EQ(std::vector<uint16_t>(sorted.Panels.begin() + sorted.EntryStart[e],
                                      sorted.Panels.begin() + sorted.EntryStart[e + 1]),
                entryPanels[e])
          << "entry " << e << " on " << threads << " threads";
    }
  }
}

TEST(LinkReport, NothingIsRecordedWhenNotAskedFor) {
  RunFixture f;
  f.Convert(".1\nA\n.IN tool\n.1\nB\nSome tool.\n");
  ASSERT_NE(f.Ipf.find(":link reftype=hd res=1.tool:elink."), std::string::npos) << f.Ipf;
  EXPECT_EQ((*f).Links.Report.LinkCount(), 0u);
  EXPECT_TRUE((*f).Links.Report.LooseMatches.empty());
}

}  // namespace
