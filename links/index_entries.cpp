// Index entries and their place in the IPF file. An expression's main term is
// looked up in the keyword dictionary, and the group of the entry found is the
// identifier that all index entries of the term share.
#include "links/index_entries.h"

#include <string>
#include <utility>

#include "driver/messages.h"
#include "driver/run.h"
#include "links/keyword_dictionary.h"
#include "output/char_output.h"

namespace {

// Index tags stand at panel level only: inside a list the IPF compiler ends the list at them,
// inside a block it drops them, and before the first heading it takes none.
bool AtPanelLevel(const ConversionRun& run) {
  const ConvertState& v = run.Convert;
  const OutputState& o = run.Output;
  return run.Headings.PanelCounter != 0 && v.ListDepth <= 0 && !v.LineBlockOpen &&
         !v.CenteredBlock && !o.TextGraphicsMode && !o.InFootnote;
}

// The expression is consumed: the marker has ended.
void EndIndexEntry(LinkState& l) {
  l.PendingWord.clear();
  l.IndexMarkerOpen = false;
}

// Appends an index term to a tag line, with the IPF escapes when asked.
void AppendTerm(std::string& line, std::string_view term, bool escaped) {
  if (escaped)
    AppendIpfEscaped(line, term);
  else
    line += term;
}

}  // namespace

void WriteIndexTag(ConversionRun& run, std::string_view line) {
  if (AtPanelLevel(run) && run.Output.HeldIndexTags.empty()) {
    WriteIpf(run, line);
    return;
  }
  run.Output.HeldIndexTags.emplace_back(line);
}

void ReleaseIndexTags(ConversionRun& run, bool force) {
  std::vector<std::string>& held = run.Output.HeldIndexTags;
  if (held.empty() || !(force || AtPanelLevel(run))) return;
  for (const std::string& line : held) WriteIpf(run, line);
  held.clear();
}

void ReleaseWaitingIndexTags(ConversionRun& run) {
  std::vector<std::string>& waiting = run.Output.WaitingIndexTags;
  if (waiting.empty()) return;
  std::vector<std::string> lines;
  lines.swap(waiting);
  for (const std::string& line : lines) WriteIndexTag(run, line);
}

void WriteIndexEntry(ConversionRun& run, bool nameForm, bool mayCreate, bool escapeTerms,
                     bool waitForRunEnd) {
  LinkState& l = run.Links;
  KeywordDictionary& dict = l.KeywordDictionary;
  const WordSlots& endings = run.Config.Settings.EndingList;
  // The expression stays in `PendingWord` until the entry ends.
  const std::string_view text(l.PendingWord);

  // A main term, and in split form a further part; in name form the last word is the main term.
  bool split = l.PhraseMarker && text.find(' ') != std::string_view::npos;
  std::string_view mainTerm = text;
  std::string_view furtherPart;
  if (split) {
    size_t blank = nameForm ? text.rfind(' ') : text.find(' ');
    mainTerm = text.substr(blank + 1);
    furtherPart = text.substr(0, blank);
    if (!nameForm) std::swap(mainTerm, furtherPart);
  }

  if (run.Output.InFootnote)
    ReportSourceError(run, Msg::IndexInFootnote, Error, {std::string(text)});
  int32_t e = FindKeyword(dict, endings, mainTerm, NoEntry, true);
  if (e == NoEntry) {
    if (nameForm) mayCreate = true;
    if (!mayCreate) {
      ReportSourceError(run, Msg::ErrorInMarked, Error, {std::string(text)});
      EndIndexEntry(l);
      return;
    }
    AddKeyword(run, mainTerm, true);
    e = FindKeyword(dict, endings, mainTerm, NoEntry, true);
    if (e == NoEntry) {
      ReportSourceError(run, Msg::ErrorMarked, Error, {std::string(text)});
      EndIndexEntry(l);
      return;
    }
  }

  if (!l.ExternalMode) {
    uint16_t group = dict.Entries[e].Group;
    // The first-level entry with the group's identifier is written once per document.
    bool indexed = dict.IndexedGroups[group];
    // A tag: its start, with the group's identifier and a "." behind it when `withId`, then
    // the terms.
    auto writeTag = [&](std::string_view tag, bool withId, std::string_view first,
                        std::string_view separator, std::string_view second) {
      if (!waitForRunEnd) ReleaseWaitingIndexTags(run);  // they came first
      if (!waitForRunEnd && AtPanelLevel(run) && run.Output.HeldIndexTags.empty()) {
        // Nothing is held back: the tag goes straight into the file, as WriteIndexTag would
        // write the line.
        auto term = [&](std::string_view t) {
          if (escapeTerms)
            WriteIpfEscaped(run, t);
          else
            WriteIpf(run, t);
        };
        WriteIpf(run, tag);
        if (withId) {
          WriteIpfNumber(run, group);
          WriteIpf(run, ".");
        }
        term(first);
        WriteIpf(run, separator);
        term(second);
        WriteIpf(run, "\r\n");
        return;
      }
      std::string line(tag);
      if (withId) {
        line += std::to_string(group);
        line += '.';
      }
      AppendTerm(line, first, escapeTerms);
      line += separator;
      AppendTerm(line, second, escapeTerms);
      line += "\r\n";
      if (waitForRunEnd)
        run.Output.WaitingIndexTags.push_back(std::move(line));
      else
        WriteIndexTag(run, line);
    };
    auto writeFirstLevelWithId = [&] {
      writeTag(":i1 id=i", true, mainTerm, "", "");
      dict.IndexedGroups[group] = true;
      dict.Entries[e].Indexed = true;
    };
    if (!split) {
      if (!indexed)
        writeFirstLevelWithId();
      else
        writeTag(":i1.", false, mainTerm, "", "");
    } else if (!indexed && !HasLaterMatch(dict, endings, e, mainTerm)) {
      // The main term stands in no other entry: one first-level entry holds both parts.
      writeTag(":i1.", false, mainTerm, nameForm ? ", " : " ", furtherPart);
    } else {
      if (!indexed) writeFirstLevelWithId();
      writeTag(":i2 refid=i", true, furtherPart, "", "");
    }
  }
  EndIndexEntry(l);
}
