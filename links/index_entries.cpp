// Index entries: an expression's main term is looked up in the keyword dictionary, and the
// group of the entry found is the identifier that all index entries of the term share. Their
// tags take their place in the IPF file through ipf/index_tags.cpp.
#include "links/index_entries.h"

#include <string>
#include <utility>

#include "diagnostics/messages.h"
#include "ipf/escaping.h"
#include "ipf/index_tags.h"
#include "ipf/ipf_writer.h"
#include "links/keyword_dictionary.h"
#include "state/run.h"

namespace {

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
      if (!waitForRunEnd && IndexTagGoesStraightIn(run)) {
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
        WaitForRunEnd(run, std::move(line));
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
