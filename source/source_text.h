// The text that the reader and the ini reader take from a file's bytes: code page 850 with CR LF
// line ends, whatever editor wrote the file. UTF-8 text is converted to code page 850 (without
// its byte order mark; a character that the code page lacks becomes "?"), and a source whose
// lines end in LF alone gets a CR before every LF, so that every pass reads exactly what the
// same book saved with CR LF line ends gives. The console says what was done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "state/driver_state.h"

struct ConversionRun;
struct FileBytes;

/// A character that code page 850 lacks, written as "?".
struct UnmappedChar {
  size_t Offset = 0;       ///< where its "?" stands in the text read
  char32_t CodePoint = 0;  ///< U+FFFD for a byte that is no part of valid UTF-8
  int32_t Line = 0;        ///< the line it is reported at
};

/// How the lines of a text are numbered for its reports.
enum class LineCounting : uint8_t {
  Reader,       ///< as the reader counts in the soft and hard formats: every CR ends a line
  Star4Reader,  ///< as the reader counts in star4, over its escapes and line ends
  IniLines,     ///< as the ini reader splits its lines: CR LF, CR and LF each end one
};

/// What the reading of a file may do with its bytes.
struct TextRules {
  TextEncoding Encoding = TextEncoding::Guess;
  /// LF line ends are read as CR LF in a text without CR (without 0x8D either in star4).
  bool LfToCrLf = false;
  LineCounting Lines = LineCounting::Reader;
};

/// How a text was read, with its converted bytes where they differ from the file's.
struct TextReading {
  bool Utf8 = false;        ///< read as UTF-8
  bool LfLineEnds = false;  ///< every LF read as CR LF
  std::vector<UnmappedChar> Unmapped;
  /// The text read (Size bytes); null when it is the file's bytes as they stand.
  std::unique_ptr<unsigned char[]> Bytes;
  size_t Size = 0;
};

/// The longest start of a source that is looked at for a NUL byte.
constexpr size_t kTextTestBytes = 64 * 1024;

/// True when the first `kTextTestBytes` hold a NUL byte, which no text file does.
bool LooksBinary(std::span<const unsigned char> bytes);
/// Reads the bytes as the rules say: as UTF-8 when the encoding says so, or when guessed (a byte
/// order mark, or valid UTF-8 with a multi-byte sequence); invalid UTF-8 read as UTF-8 gives
/// U+FFFD for each of its bytes. A big text is converted in parts at the same time. `file`, when
/// given, is where the bytes are mapped: its pages are given back once converted.
TextReading ReadText(std::span<const unsigned char> bytes, const TextRules& rules,
                     const FileBytes* file = nullptr);

/// Makes the source just loaded into the text the reader takes: a soft or hard source with a
/// NUL byte is refused when the driver asks for that (an error stop), UTF-8 and LF line ends
/// are read as the rules say and the console notes follow "Reading source file...".
void PrepareSourceText(ConversionRun& run, const std::string& name);
/// The console lines of a reading: the UTF-8 note, the LF note, then each character without a
/// code page 850 form as an error at its line.
void ShowReadingNotes(ConversionRun& run, const TextReading& reading);
