// The help table file. .RC commands of the conversion pass record, per main
// identifier (a window), the panel that answers for it and for each of its
// sub identifiers (controls). After the IPF file has been closed the table is
// written through IpfOutput, so that the panel titles read again from the
// source land in its comments.
#include "helpres/help_table.h"

#include <string>
#include <utility>

#include "config/ini_line.h"
#include "diagnostics/messages.h"
#include "files/generated_files.h"
#include "headings/panel_header.h"
#include "helpres/panel_ids.h"
#include "ipf/ipf_writer.h"
#include "state/run.h"

namespace {

// The title of a panel as the comment of its help table line carries it: read again with the
// 51-character limit, a "*/" in it written "* /" so that it does not end the comment, and byte 0
// left out as the heading tag leaves it out (the resource compiler stops reading at it).
std::string TitleComment(ConversionRun& run, size_t titlePosition) {
  std::string title;
  OutputFile file;
  OpenMemoryOutput(file, &title);
  std::swap(file, run.Output.IpfOutput);
  WriteHeadingTitle(run, titlePosition, true);
  std::swap(file, run.Output.IpfOutput);
  std::string comment;
  comment.reserve(title.size() + 4);
  for (char c : title) {
    if (c == '\0') continue;
    if (c == '/' && !comment.empty() && comment.back() == '*') comment += ' ';
    comment += c;
  }
  return comment;
}

// The panel number and the title comment of a help item line; a panel before the first heading
// (none) points at panel 1.
void WritePanelReference(ConversionRun& run, int32_t panel) {
  const auto& entries = run.Headings.HeadingTable.Entries;
  if (panel < 0 || static_cast<size_t>(panel) >= entries.size()) {
    WriteIpf(run, "1  /* no explicit link in Quorlix source file */\r\n");
    return;
  }
  const HeadingEntry& e = entries[static_cast<size_t>(panel)];
  WriteIpfNumber(run, e.Number);
  WriteIpf(run, "  /* ");
  WriteIpf(run, TitleComment(run, e.TitlePosition));
  WriteIpf(run, "*/\r\n");
}

// Whether an identifier can stand in the program's resource script: a name of letters, digits
// and underscores that does not begin with a digit, or a number.
bool IsResourceName(std::string_view name) {
  if (name.empty()) return false;
  const bool number = IsDigit(static_cast<unsigned char>(name[0]));
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (!(IsDigit(c) || (!number && (IsAsciiLetter(c) || c == '_')))) return false;
  }
  return true;
}

}  // namespace

void RecordHelpItem(ConversionRun& run, std::string_view text) {
  HelpResState& h = run.HelpRes;
  // A main and a sub identifier written "main,sub" are two words.
  std::string line(text);
  size_t comma = line.find(',');
  if (comma != std::string::npos && (comma + 1 == line.size() || line[comma + 1] != ' '))
    line.insert(comma + 1, 1, ' ');
  SplitWords(run, line);
  std::string mainId = run.Config.WordList[0];
  // "main , sub": a comma standing alone between the two identifiers only separates them.
  const std::string sub = run.Config.WordList[run.Config.WordList[1] == "," ? 2 : 1];
  if (mainId.empty()) {
    ReportSourceError(run, Msg::ParameterBehindRC, Error);
    return;
  }
  if (mainId == ",") {
    // ", sub": a control of the main identifier named last; with none named there is no window
    // to put it under.
    if (h.LastMainId.empty()) {
      ReportSourceError(run, Msg::RcNoMainId, Error);
      return;
    }
    mainId = h.LastMainId;
  } else {
    if (mainId.back() == ',') mainId.pop_back();
    h.LastMainId = mainId;
  }
  // The resource compiler takes only names and numbers; the item is recorded all the same.
  for (const std::string& name : {mainId, sub})
    if (!name.empty() && !IsResourceName(name))
      ReportSourceError(run, Msg::RcNoName, Error, {name});
  HelpItem* item = nullptr;
  for (HelpItem& candidate : h.HelpItemList) {
    if (candidate.Name == mainId) {
      item = &candidate;
      break;
    }
  }
  if (!item) {
    h.HelpItemList.push_back({NoEntry, {}, mainId});
    item = &h.HelpItemList.back();
  }
  if (sub.empty())
    item->Panel = run.Headings.CurrentPanelEntry;
  else
    item->SubItems.push_back({run.Headings.CurrentPanelEntry, sub});
}

void WriteHelpTable(ConversionRun& run) {
  const Settings& set = run.Config.Settings;
  const bool pascal = set.PascalForm;
  const std::vector<HelpItem>& items = run.HelpRes.HelpItemList;
  const std::string name = GeneratedFilePath(run, set.HelpTableFileName, set.PanelIdFileName,
                                             Msg::WrongHelptableFilename);
  ShowMessage(run, Msg::WritingHelptable, {name});
  std::string error;
  if (!OpenOutputFile(run.Output.IpfOutput, name, error))
    AbnormalStop(run, "cannot create " + name, error);
  // The titles pass the escaping stage; a blank it was told to drop after the last font switch
  // of the IPF file must not be taken from a title here.
  run.Output.SkipNextBlank = false;

  WriteIpf(run, "/*****HelpTable created by Quorlix*****/\r\n\r\n");
  if (pascal) WriteIpf(run, "CONST\r\n");
  auto subtable = static_cast<uint16_t>(set.SubtableStartId);
  for (const HelpItem& item : items) {
    ++subtable;
    WriteIpf(run, pascal ? "  SUBTABLE_" : "#define SUBTABLE_");
    WriteIpf(run, item.Name);
    WriteIpf(run, pascal ? " = " : " ");
    WriteIpfNumber(run, subtable);
    LineEnd(run);
  }
  if (pascal) WriteIpf(run, "END\r\n");
  LineEnd(run);

  WriteIpf(run, pascal ? "HELPTABLE 1000\r\nBEGIN\r\n" : "HELPTABLE HELP_TABLE {\r\n");
  for (const HelpItem& item : items) {
    WriteIpf(run, "  HELPITEM ");
    WriteIpf(run, item.Name);
    WriteIpf(run, ", SUBTABLE_");
    WriteIpf(run, item.Name);
    WriteIpf(run, ", ");
    if (item.Panel == NoEntry) ShowMessage(run, Msg::RcWithoutSubitem, {item.Name});
    WritePanelReference(run, item.Panel);
  }
  WriteIpf(run, pascal ? "END\r\n\r\n" : "}\r\n\r\n");

  for (const HelpItem& item : items) {
    WriteIpf(run, "HELPSUBTABLE SUBTABLE_");
    WriteIpf(run, item.Name);
    WriteIpf(run, pascal ? "\r\nBEGIN\r\n" : " {\r\n");
    for (const HelpSubItem& sub : item.SubItems) {
      WriteIpf(run, "  HELPSUBITEM ");
      WriteIpf(run, sub.Name);
      WriteIpf(run, ", ");
      WritePanelReference(run, sub.Panel);
    }
    WriteIpf(run, pascal ? "END\r\n\r\n" : "}\r\n\r\n");
  }
  KeepFinishedOutput(run, run.Output.IpfOutput);
}
