// Console messages and diagnostics: every line the user sees goes through
// ShowMessage or ReportSourceError, and the run ends only through FatalStop.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct ConversionRun;

/// Every bilingual text of the program, in the order of the message table.
enum class Msg : uint16_t {
  Banner,
  TooManyDefines,
  NoFilename,
  ReadDocumentation,
  SourceNotFound,
  IpfExtension,
  IniNotFound,
  ReadingSource,
  IndexingHeadings,
  IndexingLinks,
  WritingIpf,
  WritingPanelIds,
  Success,
  PressAnyKey,
  LinePrefix,
  DotLineTooLong,
  DefinitionDetected,
  DefinitionSkipped,
  IniLineHeader,
  IniCorrectInput,
  UnknownLanguage,
  UnknownSourceFormat,
  NoLettersForSpecial,
  WrongNumberOfChars,
  WrongSubtableId,
  UnknownFunction,
  ReadingIni,
  IniIncomplete,
  OnlyCharsForFont,
  NumberExpected,
  FontNotDefined,
  FirstHeaderLevel,
  LevelJumped,
  RunningTextMissing,
  PerhapsNotSeparated,
  ToggleMissing,
  WaUnknownParameter,
  WaPercentRange,
  WaKeywordFirst,
  WaMoreParameters,
  UseIdBeforeIn,
  WrongUsageEx,
  WildcardNeeded,
  PanelIdNotFound,
  ItTrailingSpace,
  InTrailingSpace,
  ExMissing,
  IndexInFootnote,
  ErrorInMarked,
  ErrorMarked,
  HeadingTooLong,
  HeadingMissing,
  ErrorHeadingLevel,
  WrongHeadingLevel,
  IncorrectListLevelSpaces,
  IncorrectListLevel,
  FootnoteEndMissing,
  FootnoteBeginMissing,
  CentredBlockNotClosed,
  TextGraphicsNotClosed,
  TextGraphicsEndWithoutStart,
  TextBeforeFirstHeading,
  CommandBeforeFirstHeading,
  TitleTooLong,
  NoTextInDocument,
  SymbolInDotText,
  RcNoName,
  LfLineEnds,
  Utf8Read,
  NoCp850Form,
  NotATextFile,
  UsageLine,
  UnknownOption,
  HelpText,
  UnknownDotCommand,
  DotCommandErroneous,
  ErrorDotBT,
  WrongCharDP,
  ParameterBehindRC,
  RcNoMainId,
  WrongHelptableFilename,
  RcWithoutSubitem,
  WritingHelptable,
  WrongPanelIdFilename,
  FileNotFound,
  ErrorReading,
  LinkReportSummary,
  KeywordNeverLinked,
  LinkReportName,
  Count
};

/// A German and an English text; "{}" marks a value inserted at run time.
struct BilingualMessage {
  std::string_view German;
  std::string_view English;
};

/// The text of a message in UTF-8, as it stands in the table.
BilingualMessage MessageTexts(Msg id);

/// The kind of a source error report.
enum ReportKind : uint8_t { Error = 0, Continuation = 1, Warning = 2, Note = 3 };

using MessageValues = std::initializer_list<std::string_view>;

/// The text of a message in the current language, in code page 850, with the values (code page
/// 850 bytes) put in place of the "{}" marks.
std::string MessageText(const ConversionRun& run, Msg id, MessageValues values = {});

/// Prints the message in the current language as one console line.
void ShowMessage(ConversionRun& run, Msg id, MessageValues values = {});
/// Reports a problem of the source at the current line; never stops the run.
void ReportSourceError(ConversionRun& run, Msg id, ReportKind kind, MessageValues values = {});
/// Prints code page 850 text as one console line.
void ConsoleLine(ConversionRun& run, std::string_view text);
/// Prints one line on standard error (into the captured console in tests).
void ConsoleErrorLine(ConversionRun& run, std::string_view text);
/// Prints code page 850 text without a line end (progress dots).
void ConsoleText(ConversionRun& run, std::string_view text);
/// Ends the run: after an error with the beep, "press any key" and the key wait. Never returns.
[[noreturn]] void FatalStop(ConversionRun& run);
/// Ends the run abnormally because an input file cannot be read: "cannot read NAME: reason", or
/// "NAME: file too large" for a pipe or device beyond what is read.
[[noreturn]] void ReadFailure(ConversionRun& run, const std::string& name, std::string_view reason);
/// Ends the run abnormally after an unchecked file failure: one line on stderr, exit code 2.
[[noreturn]] void AbnormalStop(ConversionRun& run, std::string_view what, std::string_view reason);
