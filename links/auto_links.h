// The link stage of the output chain: words of running text are held back,
// looked up in the keyword dictionary and wrapped in link tags; index markers
// are collected and handed to the index writer.
#pragma once

#include <cstdint>

struct ConversionRun;

/// Takes one character of running text from the markup stage; 0 ends the word held back.
void PutLinkChar(ConversionRun& run, unsigned char c);
/// Whether the words that follow in the source match the phrase of an entry (reads ahead;
/// the caller saves and restores the reader).
bool MatchFollowingWords(ConversionRun& run, int32_t entry);
