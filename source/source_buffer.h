// The source buffer and the one character reader shared by all passes: three
// source formats, line numbers and the line breaks that count for paragraphs.
#pragma once

#include <cstddef>
#include <string>

struct ConversionRun;

/// The characters that end a sentence in the soft format: . ! ? : ; byte 0xE3 and CR.
bool IsSentenceEnd(unsigned char c);

/// Loads the whole source file into the buffer as the text the reader takes (PrepareSourceText);
/// an unreadable file is an abnormal end.
void LoadSource(ConversionRun& run, const std::string& name);
/// Releases the buffer.
void FreeSource(ConversionRun& run);
/// Back to the first byte; `LineNumber` 1, and the first warning of the pass is shown again.
void RewindSource(ConversionRun& run);
/// True when the reader has passed the last byte.
bool AtEndOfSource(const ConversionRun& run);
/// Reads the next character in the current source format.
void NextChar(ConversionRun& run);
/// The same as `n` calls of NextChar over characters that are no line ends, in the soft and hard
/// formats (where such characters are the bytes as they stand).
void ReadLineChars(ConversionRun& run, size_t n);
/// Reads on over the rest of the line, exactly as calls of NextChar would, and stops in front of
/// the next line end or the next byte `stop` (NoChar: none), which the next NextChar reads.
/// Soft and hard formats only, where those characters are the bytes as they stand; in star4 it
/// reads nothing. Returns the number of characters read.
size_t SkipLineText(ConversionRun& run, int stop);
/// At a line end (`CurrentChar` CR): reads on, exactly as NextChar would, over the lines that
/// follow as long as the next one does not begin with "." and holds no byte `stop` (NoChar:
/// none), and stops at the line end of the last of them. Soft and hard formats only. Returns the
/// number of lines read.
size_t SkipWholeLines(ConversionRun& run, int stop);
/// The raw byte at the read position, not consumed (0 at the end).
unsigned char PeekChar(const ConversionRun& run);
void SaveReaderPosition(ConversionRun& run);
void RestoreReaderPosition(ConversionRun& run);
/// Reads the rest of the current line into `DotLine`; 255 characters stop the run.
void ReadDotLine(ConversionRun& run);
/// After a CR read in the soft or hard format: takes the LF of a CR LF line end and counts the
/// line break as the format says.
void CountLineEnd(ConversionRun& run);
/// Adds to `LineBreakCount`: modulo 256, but never past 255 in the conversion pass.
void AddLineBreaks(ConversionRun& run, unsigned n);
