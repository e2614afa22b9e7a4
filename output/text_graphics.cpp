// Text graphics.
#include "output/text_graphics.h"

#include "driver/run.h"

void StartTextGraphics(ConversionRun&, unsigned char, unsigned char, unsigned char) {}
void EndTextGraphics(ConversionRun&) {}
void TextGraphicsFilter(ConversionRun&, unsigned char&) {}
int16_t LastRightEdge(const ConversionRun&) { return 0; }
