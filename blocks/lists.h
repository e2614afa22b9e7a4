// Lists and indentation: the leading part of every text line decides whether
// it is a list item, continues one, or is plain text with its indentation
// written as blanks or turned into a left margin.
#pragma once

struct ConversionRun;

/// Handles `CurrentChar` of an included text line, line ends included.
void ConvertTextChar(ConversionRun& run, unsigned char c);
/// Starts a line that is not a list item.
void StartPlainLine(ConversionRun& run);
/// The first character of a text line that is no indentation has come (`AtLineStart`, not in
/// text graphics): the line becomes a list item, continues one, or is plain text.
void BeginLineText(ConversionRun& run);
/// Whether a character can be a list character in the current source format.
bool IsListChar(const ConversionRun& run, int c);
/// Writes the end tag of the innermost open list (the caller lowers `ListDepth`).
void CloseList(ConversionRun& run);
/// Closes every open list.
void CloseAllLists(ConversionRun& run);
