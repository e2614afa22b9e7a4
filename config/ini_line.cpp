/*
 * Helps the ini reader with single lines: it reports a faulty line, splits a value into words and
 * reads a number. A report only marks the line, so reading goes on and ReadIniLines stops the run
 * at the end. The words go into one list shared by the run, and each split overwrites the last.
 */
#include "config/ini_line.h"

#include "base/chars.h"
#include "state/run.h"

void ReportIniLineError(ConversionRun& run, IniLine& line, Msg message) {
  ShowMessage(run, Msg::IniLineHeader);
  ConsoleLine(run, "\"" + line.Line + "\"");
  ConsoleLine(run, MessageText(run, message) + "!");
  ConsoleLine(run, "");
  line.Error = true;
}

void SplitWords(ConversionRun& run, std::string_view text) {
  WordSlots& words = run.Config.WordList;
  // Callers take an empty slot as the end of the words, so no old word may remain.
  for (std::string& w : words) w.clear();
  size_t slot = 0;
  for (char c : text) {
    if (c == ' ') {
      // Moves on only from a filled slot, so leading or repeated blanks make no empty words.
      if (slot < words.size() && !words[slot].empty()) ++slot;
      continue;
    }
    if (slot >= words.size()) break;  // words beyond the 30th are ignored
    // The rest of an overlong word is dropped, not carried into the next slot.
    if (words[slot].size() < kMaxWordLength) words[slot].push_back(c);
  }
}

// The value is written only on success, so a caller's default survives a false result.
bool ReadInt16(std::string_view text, int16_t& value) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  size_t e = text.find_last_not_of(' ');
  std::string_view t = text.substr(b, e - b + 1);
  if (t[0] == '$') {
    if (t.size() < 2 || t.size() > 5) return false;
    unsigned v = 0;
    for (char c : t.substr(1)) {
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
      v = v * 16 + d;
    }
    // Four hexadecimal digits fill all 16 bits, so "$FFFF" becomes -1.
    value = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
  }
  bool negative = t[0] == '-';
  std::string_view digits = negative ? t.substr(1) : t;
  if (digits.empty()) return false;
  long v = 0;
  for (char c : digits) {
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
    // Stops before the sum can overflow, yet lets 32768 pass, because "-32768" is valid; without
    // the sign the range check below rejects it.
    if (v > 32768) return false;
  }
  if (negative) v = -v;
  if (v < -32768 || v > 32767) return false;
  value = static_cast<int16_t>(v);
  return true;
}
