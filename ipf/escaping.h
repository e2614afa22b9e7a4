// The escaping stage of the output chain (PutEscapedChar and its bulk forms) and the IPF
// symbol escapes alone.
#pragma once

#include <string>
#include <string_view>

struct ConversionRun;

/// Fourth stage: toggle characters and the IPF symbol escapes.
void PutEscapedChar(ConversionRun& run, unsigned char ch);
/// Numbers the toggle characters for the escaping stage, for the conversion pass (the toggle
/// characters do not change while it runs); `ForgetToggleNumbers` at its end.
void NumberToggleChars(ConversionRun& run);
void ForgetToggleNumbers(ConversionRun& run);
/// The same as PutEscapedChar for each byte of `text`, in bulk where no toggle character stands:
/// the released words of the link stage.
void PutEscapedText(ConversionRun& run, std::string_view text);
/// The same as PutEscapedChar for each byte of `text`, none of them a toggle character or byte
/// 26 (the plain characters of running text): written in one go.
void PutEscapedPlainText(ConversionRun& run, std::string_view text);
/// The start tag of a link `linkStart` (written as it stands, may be empty), then the same as
/// PutEscapedPlainText for a word of plain word characters, the end tag of its link when
/// `closeLink`, and the plain character `end` that ended the word (none for NoChar), in one go.
/// With `words`, `word` is a phrase: plain word characters at its start, and plain characters of
/// any kind in it. `before` is plain text written (as by PutEscapedPlainText) in front of all
/// that.
void PutEscapedPlainWord(ConversionRun& run, std::string_view linkStart, std::string_view word,
                         bool closeLink, int end, bool words = false, std::string_view before = {});
/// Writes text with the four IPF symbol escapes (".", ":", "&", byte 250) and nothing else:
/// for index terms and repeated titles, which are written as tags, past the chain.
void WriteIpfEscaped(ConversionRun& run, std::string_view text);
/// The same escapes into a line that is written later (a held index tag).
void AppendIpfEscaped(std::string& line, std::string_view text);
