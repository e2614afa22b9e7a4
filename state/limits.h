// The fixed limits of a run, each defined once, with its reason. Most are the sizes of the fields
// the source format and the ini file were made for; the rest keep the IPF file within what the
// IPF compiler reads.
#pragma once

#include <cstddef>

/// Flowing text is written in IPF lines that end at the first blank after this column, so that
/// an IPF line stays within what the IPF compiler reads as one line.
constexpr int kWrapColumn = 200;
/// Tabs stop at every eighth column.
constexpr int kTabWidth = 8;
/// A line of text as the source format keeps it: a dot command line (without its line end; a
/// longer one stops the run), a heading title as it is collected, and a line of the ini file or
/// of an imported panel ID file (cut there).
constexpr size_t kMaxLineText = 255;
/// The value of an ini line and the argument text of a dot command: their first 199 characters
/// count.
constexpr size_t kMaxValueText = 199;
/// The longest panel title the IPF compiler takes from a .TI command.
constexpr size_t kMaxDocumentTitle = 47;
/// A panel title read again for the comment of a help table line.
constexpr int kShortTitleLength = 51;
/// The name of an inline artwork bitmap (.BT).
constexpr size_t kMaxArtworkName = 200;
/// Inline artwork characters that .BT can define (the artwork index is 8-bit).
constexpr int kMaxArtwork = 255;
/// The levels of the list tables (star4) and the deepest list that can be open.
constexpr int kMaxListLevels = 20;
/// Room of `SplitWords`: 30 words of at most 50 characters.
constexpr int kMaxWords = 30;
constexpr size_t kMaxWordLength = 50;
/// The attributes of a font's :font and :color tags, and a face name with blanks (in quotes).
constexpr size_t kFontAttributesLimit = 90;
constexpr size_t kColourAttributesLimit = 30;
constexpr size_t kMaxFaceName = 50;
/// Condition names defined on the command line (-D), and their length.
constexpr int kMaxDefinitions = 10;
constexpr size_t kMaxDefinitionLength = 30;
