// State of the conversion loop (paragraphs, dot lines, heading titles) and of
// the lists and indentation of running text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/chars.h"
#include "state/limits.h"

/// Kinds of plain characters in `PlainChars`.
constexpr uint8_t kPlainChar = 1;
constexpr uint8_t kPlainWordChar = 2;

enum ListKindValue : uint8_t { UnorderedList = 0, OrderedList = 1 };

struct ConvertState {
  // Conversion loop.
  bool CollectingDotLine = false;
  bool InHeading = false;
  std::string HeadingText;  // at most kMaxLineText characters
  int32_t HeadingLength = 0;
  bool HeadingLineOpen = true;
  /// The title being closed ended because a heading line followed it directly, so the collected
  /// title holds no character of a text line.
  bool TitleClosedByHeading = false;
  uint8_t LineStartBreaks = 0;
  uint8_t LineStartRawBreaks = 2;
  bool AtLineStart = true;
  bool FlowingText = true;
  /// A plain ":lines." block stands open in the IPF file (it is closed at every panel header
  /// and written again where the panel text starts).
  bool LineBlockOpen = false;
  /// Where the start tags of the open line block and centred block stand: 0 in the panel text,
  /// n in the body of the n-th open footnote. Their end tags go to the same place.
  size_t LineBlockDepth = 0;
  size_t CentredBlockDepth = 0;
  /// No heading tag and no text of running text yet: the first character of text is reported
  /// (the IPF compiler drops text before the first heading). The stretches of plain text are
  /// taken one character at a time until then.
  bool WatchTextBeforeHeading = false;
  bool CenterPending = false;
  bool CenteredBlock = false;
  /// For each byte: 0 when a step of the loop or a stage of the output chain gives it a meaning
  /// of its own inside running text, else `kPlainChar` or `kPlainWordChar` (see
  /// `ConvertPlainText`).
  std::array<uint8_t, 256> PlainChars{};
  /// What `PlainChars` was marked from: the index character, the footnote characters (0 when
  /// off) and the inline artwork characters.
  std::array<unsigned char, 3> PlainCharsMarkedFor{};
  std::array<uint8_t, 256> PlainCharsArtwork{};
  bool PlainCharsMarked = false;
  /// The bytes from 32 on that are not plain, for the scan over plain text; when there are more
  /// than `kMaxStopBytes` of them, `StopBytesListed` is false and the scan goes by the table alone.
  static constexpr size_t kMaxStopBytes = 12;
  std::array<unsigned char, kMaxStopBytes> StopBytes{};
  uint8_t StopByteCount = 0;
  bool StopBytesListed = false;
  /// Whether the plain word characters are exactly the ASCII letters and digits, so that the
  /// end of a word can be found sixteen bytes at a time.
  bool PlainWordCharsAlnum = false;
  /// Plain running text is taken a stretch at a time, and the heading and link passes read over
  /// what they need not look at; off only in the tests that compare that with the road of one
  /// character at a time.
  bool PlainTextAtOnce = true;

  // Lists and indentation.
  uint8_t IndentCount = 0;
  int ListChar = NoChar;
  uint8_t ListCharColumn = 0;
  int16_t ListDepth = 0;
  uint8_t ListKind = UnorderedList;
  /// The kind of each open list, by depth 1 to `ListDepth`: its end tag matches its start tag.
  std::array<uint8_t, kMaxListLevels + 1> OpenListKinds{};
  bool AutoMargin = false;
  uint8_t CurrentMargin = 0;
  uint8_t MarginBase = 0;
  std::array<unsigned char, kMaxListLevels + 1> LevelChars{};
  std::array<uint8_t, kMaxListLevels + 1> LevelCharColumns{};
  std::array<uint8_t, kMaxListLevels + 1> LevelTextColumns{};
};
