// The link stage of the output chain: words of running text are held back,
// looked up in the keyword dictionary and wrapped in link tags; index markers
// are collected and handed to the index writer.
#pragma once

#include <cstdint>
#include <string_view>

#include "links/keyword_dictionary.h"

struct ConversionRun;

/// Takes one character of running text from the markup stage; 0 ends the word held back.
void PutLinkChar(ConversionRun& run, unsigned char c);
/// The same as PutLinkChar for each character of `word` and then for `end`, which ends it, while
/// no word is held back and the link detection takes words (as for `PutLinkWordChars`). All of
/// them are plain characters of running text: no toggle character, no byte 26, and `end` is
/// neither 0 nor the index character. `found` is the word's lookup (LookUpLinkWord).
void PutLinkWord(ConversionRun& run, std::string_view word, unsigned char end,
                 const LinkWordLookup& found);
/// PutLinkWord for a word whose lookup names a stop that links to a panel of this document
/// and may link here (CannotLink is false), with no phrase before it: the link, the word, its
/// end tag and `end`, without a look at the text that follows; the plain text `before` in front
/// of it all.
void PutPanelLinkWord(ConversionRun& run, std::string_view word, unsigned char end,
                      const LinkWordLookup& found, std::string_view before);
/// The link decision for a word that starts phrases (its lookup `found` has a phrase before the
/// stop) and ends in running text at `phraseEnd`, when the words that follow stand in the same
/// line behind plain characters that are no word characters, each ended by a plain character
/// that is none. `Phrase`: the text from the word up to `phraseEnd` (moved behind the phrase's
/// last word) is the whole phrase of `phrase.Stop`, which links to a panel of this document and
/// may link here. `Undecided`: the look-ahead must decide (the bytes do not show the words, or a
/// link to another document).
enum class InLinePhrase { Undecided, NoLink, WordLink, Phrase };
InLinePhrase DecideInLinePhrase(ConversionRun& run, std::string_view word,
                                const LinkWordLookup& found, LinkWordLookup& phrase,
                                size_t& phraseEnd);
/// Writes the phrase link DecideInLinePhrase found: its start tag, the text from the word to the
/// end of the phrase's last word, the end tag, and `end`, the plain character that ended that
/// word; the plain text `before` in front of it all.
void PutInLinePhraseLink(ConversionRun& run, std::string_view text, unsigned char end,
                         const LinkWordLookup& phrase, std::string_view before);
/// The release of a word that ends its line (a CR follows it), made where the word is read, with
/// the plain text `before` in front of it: the line end would release it next, before anything
/// else is written, and a word whose lookup `found` has no phrase before its stop, a stop that
/// links here (CannotLink is false), is decided from that stop with nothing read ahead.
void PutLineEndWord(ConversionRun& run, std::string_view word, const LinkWordLookup& found,
                    std::string_view before);
/// The same as PutLinkChar for each of `chars`, all of them word characters, while the link
/// detection takes words (no index marker, phrase link, footnote or heading title is open): they
/// are held back as part of the word.
void PutLinkWordChars(ConversionRun& run, std::string_view chars);
/// The entry a word of running text that has just ended links to, before the checks of the
/// panel and of the entries already linked: the first matching entry of its chain that has no
/// following words or whose phrase the source continues (the reader stands behind the word);
/// none when an index-only entry comes first or nothing matches. A phrase leaves
/// `LinkEndPosition` behind its last word and sets `phrase`.
int32_t FindLinkEntry(ConversionRun& run, std::string_view word, bool& phrase);
/// Whether a word of running text that ends here writes no link whatever follows it: no phrase
/// comes first, and nothing matches, the first entry met is index-only, or a link to it is not
/// written here (its own panel, links off in the font, linked already). `found` is the word's
/// lookup.
bool CannotLink(const ConversionRun& run, const LinkWordLookup& found);
/// Whether the words that follow in the source match the phrase of an entry (reads ahead;
/// the caller saves and restores the reader). The phrase matching as it is defined, one
/// character at a time: the link stage reads the same words through its look-ahead, and the
/// tests hold the two against each other.
bool MatchFollowingWords(ConversionRun& run, int32_t entry);
