// State of the output chain: the IPF file, the output column, toggles and
// highlighting, footnotes, inline artwork and text graphics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"
#include "state/limits.h"

struct OutputState {
  OutputFile IpfOutput;
  /// Counted in 32 bits: a line beyond 32,767 columns must not turn the column negative, which
  /// would pad a text-graphics line with blanks and stop the wrap of flowing text.
  int32_t OutputColumn = 0;
  /// Set while the blank that becomes the wrap of a long flowing line travels the chain: the
  /// stage that would write the blank writes the line end instead.
  bool WrapBlank = false;
  bool SkipNextBlank = false;
  bool NoTextSinceHeading = true;
  /// Something was written outside heading titles after the first heading tag: without it the
  /// IPF compiler refuses the book.
  bool DocumentHasText = false;

  // Toggles and highlighting (toggles 1 to 7; index 0 unused).
  std::array<bool, 8> ToggleState{};
  /// While the conversion pass runs (`ToggleNumbersReady`): the toggle number of every byte, 0
  /// for none, taken from the toggle characters once, so that the escaping stage does not
  /// search them for every character.
  std::array<uint8_t, 256> ToggleNumbers{};
  bool ToggleNumbersReady = false;
  bool HighlightPending = false;
  /// While a heading title is read again for a link or a comment: its toggle characters are left
  /// out and switch nothing (the highlighting of the text around stays as it is).
  bool TogglesLeftOut = false;
  uint8_t CurrentHighlight = 0;

  // Fonts of running text.
  unsigned char NormalFont = '@';
  unsigned char AlternateFont = '@';
  bool FontLinksOmitted = false;

  // Footnotes.
  bool FootnotesEnabled = false;
  unsigned char FootnoteBeginChar = 0;
  unsigned char FootnoteEndChar = 0;
  bool InFootnote = false;
  int32_t FootnoteCount = 0;
  std::string FootnoteLinkText = "*";
  /// The bodies of the footnotes begun in the current panel, in begin order, each from its
  /// ":fn" tag through the line end after ":efn.": the IPF compiler takes nothing of a panel
  /// after a footnote, so they are written at the panel's end.
  std::vector<std::string> FootnoteBodies;
  /// How many of `FootnoteBodies` the current panel uses: the strings are kept from panel to
  /// panel, so that a footnote costs no allocation once the first panels had theirs.
  size_t FootnoteBodyCount = 0;
  /// The footnotes still open, as indexes into `FootnoteBodies`, the innermost last. While one
  /// is open, `IpfOutput` writes into its body and the panel's writer waits in `PanelOutput`.
  std::vector<size_t> OpenFootnotes;
  OutputFile PanelOutput;
  /// Whether the last footnote end character closed a footnote: only then is the blank behind
  /// it dropped (a stray one writes nothing, and the blank keeps the words apart).
  bool FootnoteEndClosed = false;
  /// The highlighted phrase open in the text around each open footnote, innermost last: a
  /// phrase is opened and closed within one body or within the panel text, never across.
  std::vector<uint8_t> HighlightAroundFootnotes;

  // Inline artwork.
  std::array<uint8_t, 256> ArtworkIndex{};
  uint8_t ArtworkCount = 0;
  std::array<std::string, kMaxArtwork + 1> ArtworkNames;  // 1 to ArtworkCount

  // Text graphics.
  bool TextGraphicsMode = false;
  unsigned char CornerChar = 0;
  unsigned char JunctionChar = 0;
  unsigned char DoubleLineMark = 0;
  std::array<uint8_t, 256> LineState{};  // 0: row state; 1 to 255: column states
  int16_t RightmostEdge = 0;
  bool DoublePending = false;
  bool SavedFlowing = false;
  size_t TextGraphicsDepth = 0;  // where ":cgraphic." stands, as `LineBlockDepth`
  /// The line block or centred block that the graphic interrupts (IPF takes no graphic inside
  /// them): its tags end before ":cgraphic." and start again after ":ecgraphic.".
  bool LineBlockAroundGraphics = false;
  bool CentredAroundGraphics = false;

  /// Index tags waiting for a place at panel level (outside lists, line blocks, centred
  /// blocks, text graphics and footnotes), in order; each holds its own line end.
  std::vector<std::string> HeldIndexTags;
  /// Index tags of a marker that ended on punctuation: they wait for the end of the word run
  /// (the next blank, line end or flush), so that the line end behind them does not stand
  /// between a word and its punctuation.
  std::vector<std::string> WaitingIndexTags;
};
