// The link stage of the output chain.
#include "links/auto_links.h"

#include "driver/run.h"
#include "output/char_output.h"

void PutLinkChar(ConversionRun& run, unsigned char c) {
  LinkState& l = run.Links;
  if (c != FlushChar && run.Driver.WordChars[c] && !run.Convert.InHeading) {
    l.PendingWord.push_back(static_cast<char>(c));
  } else {
    for (char w : l.PendingWord) PutEscapedChar(run, static_cast<unsigned char>(w));
    l.PendingWord.clear();
    if (c != FlushChar) PutEscapedChar(run, c);
  }
  l.PreviousLinkChar = c;
}

bool MatchFollowingWords(ConversionRun& run, int32_t entry) {
  (void)run;
  (void)entry;
  return false;
}
