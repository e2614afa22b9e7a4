// Text graphics (.LI): boxes and tables drawn with ordinary characters become
// code page 437 box-drawing characters in a fixed-pitch :cgraphic. block.
#pragma once

#include <cstdint>

struct ConversionRun;

/// Starts a block with the corner, junction and double-line characters (0 when not given).
void StartTextGraphics(ConversionRun& run, unsigned char corner, unsigned char junction,
                       unsigned char doubleMark);
/// Ends the block.
void EndTextGraphics(ConversionRun& run);
/// The fixed-pitch font of a text-graphics block: the line standard font of the ini file, else
/// Courier.
void WriteTextGraphicsFont(ConversionRun& run);
/// Replaces a character of a text-graphics line by the box character its position calls for;
/// `OutputColumn` already counts it.
void TextGraphicsFilter(ConversionRun& run, unsigned char& ch);
/// The highest column whose state is a right edge, 0 if none.
int16_t LastRightEdge(const ConversionRun& run);
/// Whether a byte takes a column: all but the control codes of star4 sources.
bool CountsAsColumn(const ConversionRun& run, unsigned char ch);
