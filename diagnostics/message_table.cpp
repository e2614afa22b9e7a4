// All bilingual texts of the program, German first as the operations take
// them. Texts are UTF-8 here and turned into code page 850 when printed.
#include <string_view>

#include "diagnostics/messages.h"

namespace {

// Holds the wording of each console message in German and English and hands out a pair by its
// number. The lookup is a plain array index, so it depends on the rows standing in the same order
// as the enumerators of Msg. That order is proved while the program is compiled: TableIsSound
// walks the table, with CountMarks comparing the placeholders of the two languages, and a
// static_assert refuses a table that fails. MessageTexts can therefore index without a search or a
// test at run time. Choosing the language, converting to code page 850 and filling in values
// happen later, in MessageText.
struct MessageRow {
  // Names the message the row belongs to. The lookup at run time does not read it; it is there so
  // that TableIsSound can compare it with the row's position and catch a row in the wrong place.
  Msg Id;
  // Filled by position, the German text first and then the English one. Both members have the same
  // type, so the compiler accepts a swapped pair and TableIsSound does not notice it either. Keep
  // the order by hand when adding a row.
  BilingualMessage Text;
};

// A new message needs an enumerator before Msg::Count and a row at the same position here; adding
// just one of them stops the build. The "{}" marks carry no number: MessageText fills them from
// left to right, so both languages must name their values in the same order. LevelJumped, for
// example, takes the old level first and the new one second in German and in English. Long texts
// are written as adjacent literals, which the compiler joins without adding anything, so a space
// or "\n" at a seam must be typed. HelpText has no final "\n" because ConsoleLine adds one.
constexpr MessageRow MessageTable[] = {
    {Msg::Banner, {"Quorlix 2.00", "Quorlix 2.00"}},
    {Msg::TooManyDefines, {"Zu viele Def-Parameter.", "Too much define parameters"}},
    {Msg::NoFilename, {"Kein Dateiname eingegeben.", "No filename entered"}},
    {Msg::ReadDocumentation,
     {"Lesen Sie bitte die Dokumentation GERMAN\\QUORLIX.INF !",
      "Please read the documentation ENGLISH\\QUORLIX.INF or GERMAN\\QUORLIX.INF !"}},
    {Msg::SourceNotFound,
     {"Quelldatei nicht gefunden oder schon geöffnet.", "Source file not found or open."}},
    {Msg::IpfExtension,
     {"Quelldatei-Erweiterung IPF nicht erlaubt", "extension IPF for source not allowed"}},
    {Msg::IniNotFound, {"Ini-Datei nicht gefunden.", "ini file not found."}},
    {Msg::ReadingSource, {"Einlesen der Quelldatei...", "Reading source file..."}},
    {Msg::IndexingHeadings, {"Indizierung der Überschriften", "Indexing headings"}},
    {Msg::IndexingLinks, {"Indizierung der Querverweise", "Indexing links"}},
    {Msg::WritingIpf, {"Schreibe IPF-Datei", "Writing IPF file"}},
    {Msg::WritingPanelIds,
     {"Schreiben der Panel ID's in die Datei {} ...", "Writing Panel ID's in file {} ..."}},
    {Msg::Success, {"IPF-Datei erfolgreich erstellt", "successful creation of IPF file"}},
    {Msg::PressAnyKey, {"drücken Sie eine beliebige Taste", "press any key"}},
    {Msg::LinePrefix, {"Zeile ", "line "}},
    {Msg::DotLineTooLong, {"Punktbefehl zu lang", "dot command exceeds line"}},
    {Msg::DefinitionDetected, {"Definition \"{}\" gefunden", "definition \"{}\" detected"}},
    {Msg::DefinitionSkipped, {"Definition \"{}\" wird übersprungen", "definition \"{}\" skipped"}},
    {Msg::IniLineHeader, {"Fehler in ini-Datei Zeile:", "Error in ini file line:"}},
    {Msg::IniCorrectInput, {"richtig wäre: \"Funktion = Wert", "correct input: function = value"}},
    {Msg::UnknownLanguage, {"unbekannte Sprache", "unknown language"}},
    {Msg::UnknownSourceFormat, {"unbekanntes Eingabeformat", "unknown source format"}},
    {Msg::NoLettersForSpecial,
     {"keine Buchstaben für Sonderzeichen", "do not use letters for special functions"}},
    {Msg::WrongNumberOfChars, {"falsche Anzahl Sonderzeichen", "wrong number of chars"}},
    {Msg::WrongSubtableId, {"inkorrekte Help Subtable Start ID", "wrong Help Subtable Start ID"}},
    {Msg::UnknownFunction, {"unbekannte Funktion", "unknown function"}},
    {Msg::ReadingIni, {"Lesen der Ini-Datei", "Reading ini file"}},
    {Msg::IniIncomplete, {"ini Datei nicht vollständig", "ini file incomplete"}},
    {Msg::OnlyCharsForFont,
     {"nur Schrift-Kennbuchstaben verwenden", "only use chars to sign the font"}},
    {Msg::NumberExpected, {"Zahl erwartet", "number expected"}},
    {Msg::FontNotDefined,
     {"Schrift {} nicht in Ini-Datei definiert", "Font {} not defined in ini file"}},
    {Msg::FirstHeaderLevel, {"erste Überschrift muß .1 sein", "first header has to be .1"}},
    {Msg::LevelJumped,
     {"Sprung in der Gliederungshierarchie von {} auf {}",
      "heading level has jumped from {} to {}"}},
    {Msg::RunningTextMissing,
     {"Fließtext nach letzter Überschrift fehlt", "running text behind last heading missing"}},
    {Msg::PerhapsNotSeparated,
     {"evtl. keine Trennung zw. Überschrift und Fließtext",
      "perhaps last heading not seperated from running text"}},
    {Msg::ToggleMissing,
     {"Umschalter (toggle) Nr. {} (Nr. siehe Ini-Datei) noch offen",
      "Toggle number {} (see order in ini file) missing"}},
    {Msg::WaUnknownParameter,
     {"unbekannter Parameter \"{}\" hinter .FA", "unknown parameter \"{}\" in dot command .WA"}},
    {Msg::WaPercentRange,
     {"bei .FA sollten Prozentangaben zwischen 10 und 90 stehen",
      "per cent values in dot command .WA should be between 10 and 90"}},
    {Msg::WaKeywordFirst,
     {"bei .FA sollten muß vor den Prozentangaben \"hori\" oder \"verti\" stehen",
      "in the .WA dot command, per cent values has to be after \"hori\" or \"verti\""}},
    {Msg::WaMoreParameters,
     {"Zu wenig Parameter hinter .FA", "more parameters in dot command .WA required"}},
    {Msg::UseIdBeforeIn,
     {"externe Links: vor .IN muß .ID verwendet werden", "external links: use .ID before .IN"}},
    {Msg::WrongUsageEx, {"Falsche Verwendung des .EX Punktbefehls", "wrong usage of .EX command"}},
    {Msg::WildcardNeeded,
     {"In der Ini-Datei muß unter Panel ID filename z.B. *.PAN mit Jokerzeichen eingetragen "
      "werden",
      "in the ini file line \"Panel ID filename\", enter a filename with wildcard like *.PAN"}},
    {Msg::PanelIdNotFound, {"Panel ID \"{}\" nicht gefunden", "Panel ID \"{}\" not found"}},
    {Msg::ItTrailingSpace,
     {"Am Ende von .IV darf kein Leerzeichen stehen",
      "at the end of the line .IT space is not allowed"}},
    {Msg::InTrailingSpace,
     {"Am Ende von .IN darf kein Leerzeichen stehen, wenn Programme gestartet werden sollen",
      "at the end of the line .IN space is not allowed when launching programs"}},
    {Msg::ExMissing, {".EX ohne weitere Parameter fehlt", ".EX without parameters missing"}},
    {Msg::IndexInFootnote,
     {"Stichwortmarkierung \"{}\" in Fußnote", "Index marker \"{}\" in footnote"}},
    {Msg::ErrorInMarked, {"Fehler bei Stichwort \"{}\"", "Error in marked expression \"{}\""}},
    {Msg::ErrorMarked, {"Fehler Stichwort \"{}\"", "Error marked expression \"{}\""}},
    {Msg::HeadingTooLong,
     {"letzte Überschrift zu lang oder nicht von Fließtext getrennt",
      "last heading has too much chars or is not seperated from running text"}},
    {Msg::HeadingMissing,
     {"Überschrift fehlt nach Gliederungs-Punktbefehl",
      "heading missing after heading dot command"}},
    {Msg::ErrorHeadingLevel, {"Fehler bei Einrückungsebene", "Error heading level"}},
    {Msg::WrongHeadingLevel, {"Fehlerhafte Einrückungsebene", "Wrong heading level"}},
    {Msg::IncorrectListLevelSpaces,
     {"nicht definierte Einrückung (falsche Anzahl Leerzeichen)",
      "incorrect list level (wrong number of spaces)"}},
    {Msg::IncorrectListLevel, {"nicht intakte Einrückung", "incorrect list level"}},
    {Msg::FootnoteEndMissing, {"Fußnotenendemarkierung fehlt", "Footnote end marker missing"}},
    {Msg::FootnoteBeginMissing,
     {"Fußnotenanfangsmarkierung fehlt", "Footnote begin marker missing"}},
    {Msg::CentredBlockNotClosed,
     {"Zentrierter Block nicht geschlossen (.OC OFF fehlt)",
      "Centred block not closed (.OC OFF missing)"}},
    {Msg::TextGraphicsNotClosed,
     {"Textgrafik nicht geschlossen (.LI fehlt)", "Text graphics not closed (.LI missing)"}},
    {Msg::TextGraphicsEndWithoutStart,
     {"Textgrafikende ohne Anfang", "Text graphics end without start"}},
    {Msg::TextBeforeFirstHeading,
     {"Text vor der ersten Überschrift wird nicht angezeigt",
      "Text before the first heading is not shown"}},
    {Msg::CommandBeforeFirstHeading,
     {"Befehl gehört vor die erste Überschrift", "Command belongs before the first heading"}},
    {Msg::TitleTooLong, {"Titel länger als 47 Zeichen", "Title longer than 47 characters"}},
    {Msg::NoTextInDocument, {"Kein Text im ganzen Dokument", "No text in the whole document"}},
    {Msg::SymbolInDotText,
     {"Text des Punktbefehls wird unverändert geschrieben: &amp. für & und &colon. für : nehmen",
      "dot command text is written as it stands: write &amp. for & and &colon. for :"}},
    {Msg::RcNoName,
     {"Bezeichner hinter RC ist kein Name des Programms: {}",
      "identifier behind RC is no name of the program: {}"}},
    {Msg::LfLineEnds, {"LF-Zeilenenden als CR LF gelesen", "LF line ends read as CR LF"}},
    {Msg::Utf8Read, {"UTF-8-Text als Codepage 850 gelesen", "UTF-8 text read as code page 850"}},
    {Msg::NoCp850Form,
     {"Zeichen U+{} fehlt in Codepage 850", "Character U+{} has no code page 850 form"}},
    {Msg::NotATextFile, {"keine Textdatei: {}", "not a text file: {}"}},
    {Msg::UsageLine,
     {"Aufruf: quorlix [Optionen] Quelle [Ini-Datei]  (quorlix --help für mehr)",
      "Usage: quorlix [options] source [inifile]  (quorlix --help for more)"}},
    {Msg::UnknownOption, {"unbekannte Option {}", "unknown option {}"}},
    {Msg::HelpText,
     {"Aufruf: quorlix [Optionen] Quelle [Ini-Datei]\n"
      "Wandelt ein Textdokument mit Quorlix-Auszeichnung in IPF-Quelltext für einen IPF-Compiler.\n"
      "Die Ini-Datei ist das Argument, das \".ini\" enthält; ohne eines der Name der Quelle mit\n"
      "der Erweiterung INI.\n"
      "\n"
      "  -h, --help              dieser Text\n"
      "      --version           Name und Version\n"
      "  -q, /q                  keine Hinweise auf unbekannte Punktbefehle\n"
      "  -D NAME, --define=NAME, #NAME\n"
      "                          die bedingten Abschnitte für NAME umwandeln (bis zu 10)\n"
      "      --strict            Exit-Code 1, wenn die Quelle einen Fehler oder eine Warnung "
      "hatte\n"
      "      --messages=gnu      Meldungen zur Quelle als DATEI:ZEILE: error: Text auf stderr\n"
      "      --encoding=cp850, --encoding=utf-8\n"
      "                          Zeichensatz der Quelle und der Ini-Datei (sonst erkannt)\n"
      "      --report=links, /r  Verweisbericht in QUELLE.LNK: welches Stichwort wohin und\n"
      "                          von wo verweist, was nie verwiesen hat\n"
      "      --report=links-tsv  derselbe Bericht als Tabelle mit Tabulatoren\n"
      "      --wait, /w          nach einem Fehlerabbruch auf eine Taste warten\n"
      "\n"
      "Exit-Codes: 0 umgewandelt, 1 Abbruch bei einem Fehler (oder --strict), 2 eine Datei\n"
      "konnte nicht gelesen oder geschrieben werden.",
      "Usage: quorlix [options] source [inifile]\n"
      "Converts a text document with Quorlix markup into IPF source for an IPF compiler.\n"
      "The ini file is the argument that contains \".ini\"; without one, the name of the source\n"
      "with the extension INI.\n"
      "\n"
      "  -h, --help              this text\n"
      "      --version           name and version\n"
      "  -q, /q                  no notes about unknown dot commands\n"
      "  -D NAME, --define=NAME, #NAME\n"
      "                          convert the conditional sections for NAME (up to 10)\n"
      "      --strict            exit code 1 when the source had an error or a warning\n"
      "      --messages=gnu      reports about the source as FILE:LINE: error: text on stderr\n"
      "      --encoding=cp850, --encoding=utf-8\n"
      "                          the character set of the source and the ini file (else guessed)\n"
      "      --report=links, /r  a link report in SOURCE.LNK: which keyword leads where and\n"
      "                          from where, and what never became a link\n"
      "      --report=links-tsv  the same report as a table of tab-separated columns\n"
      "      --wait, /w          wait for a key after an error stop\n"
      "\n"
      "Exit codes: 0 converted, 1 stopped at an error (or --strict), 2 a file could not be\n"
      "read or written."}},
    {Msg::UnknownDotCommand, {"Punktbefehl .{} nicht bekannt.", "unknown dot command .{}"}},
    {Msg::DotCommandErroneous, {"Punktbefehl inkorrekt", "dot command erroneous"}},
    {Msg::ErrorDotBT, {"Fehler bei Punktbefehl BT", "Error dot command BT"}},
    {Msg::WrongCharDP, {"falsche Angabe hinter .DP", "wrong char in .DP command"}},
    {Msg::ParameterBehindRC, {"Parameter hinter RC-Befehl fehlt", "parameter behind RC wanted"}},
    {Msg::RcNoMainId,
     {"RC , -Befehl: bislang noch keine Main ID definiert",
      "RC , -command: no Main ID defined yet"}},
    {Msg::WrongHelptableFilename,
     {"falscher Helptable-Dateiname in Ini-Datei", "wrong helptable filename in Ini file"}},
    {Msg::RcWithoutSubitem,
     {".RC {} ohne Subitem fehlt, es wird zum ersten Kapitel verbunden.",
      ".RC {} without subitem missing, it will be linked to the first Panel"}},
    {Msg::WritingHelptable,
     {"Schreiben des Helptables in die Datei {} ...", "Writing Helptable in file {} ..."}},
    {Msg::WrongPanelIdFilename,
     {"falscher Panel-ID-Dateiname in Ini-Datei", "wrong Panel ID filename in Ini file"}},
    {Msg::FileNotFound, {"Datei {} nicht gefunden", "file {} not found"}},
    {Msg::ErrorReading, {"Fehler beim Einlesen von {}", "error reading {}"}},
    {Msg::LinkReportSummary,
     {"Verweisbericht {}: {} Verweise gesetzt, {} Stichwörter ohne Verweis",
      "Link report {}: {} links made, {} keywords never linked"}},
    {Msg::KeywordNeverLinked,
     {"Stichwort \"{}\" wurde nie zum Verweis", "keyword \"{}\" never became a link"}},
    {Msg::LinkReportName,
     {"Der Verweisbericht {} würde die Quelldatei oder die Ini-Datei ersetzen",
      "the link report {} would replace the source or the ini file"}},
};

// Counts the places where "{" is directly followed by "}", which is the same pair MessageText
// looks for when it inserts values. A single brace, or a pair with something between, is ordinary
// text and does not count. If the form of a mark changes, both functions must change together, or
// the check would no longer cover what is replaced. It is constexpr because TableIsSound runs it
// during compilation.
constexpr int CountMarks(std::string_view s) {
  int n = 0;
  // The bound is written as i + 1 < size, not i < size - 1, because size() is unsigned: for an
  // empty text size - 1 would wrap round to a huge number and the loop would read past the end.
  // Stepping by one after a hit is harmless, since the "}" just matched cannot begin another mark.
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '{' && s[i + 1] == '}') ++n;
  // The German text of LinkReportSummary gives 3, for the report name, the links made and the
  // keywords never linked. A text without marks, such as Banner, gives 0.
  return n;
}

// Every message has its row in enum order, and both languages take the same values.
constexpr bool TableIsSound() {
  // Msg::Count stands last in the enumeration, so its value is the number of real messages. This
  // test has to come before the loop, which runs up to that number and would index past the end of
  // a table that is too short. It also rejects a surplus row at the end, which the loop would not
  // reach.
  if (sizeof(MessageTable) / sizeof(MessageTable[0]) != static_cast<size_t>(Msg::Count))
    return false;
  // One pass does both checks on a row, its position and its marks; the first row that fails ends
  // the evaluation.
  for (size_t i = 0; i < static_cast<size_t>(Msg::Count); ++i) {
    // Position i must hold the message whose value is i. If the rows of Banner (0) and
    // TooManyDefines (1) were swapped, i = 0 would find 1 and fail. A row entered twice is caught
    // as well, because the second copy stands at a position that is not its value. Together with
    // the length test this proves that each message has exactly one row.
    if (static_cast<size_t>(MessageTable[i].Id) != i) return false;
    // The caller passes one list of values without knowing which language is set, so both texts
    // must have room for the same number. With one mark fewer in one language, a value would
    // silently vanish there; with one more, a bare "{}" would be printed. Only the number is
    // compared: neither the order of the values in the sentence nor the number a caller passes is
    // checked here.
    if (CountMarks(MessageTable[i].Text.German) != CountMarks(MessageTable[i].Text.English))
      return false;
  }
  // Reached only when the length, the order and the marks of the whole table hold.
  return true;
}
// Evaluated by the compiler, so a faulty table never becomes a program. The failure does not say
// which row is to blame; compare the enumeration and the table from the last edited message
// onwards.
static_assert(TableIsSound(), "message table out of order or placeholders differ");

}  // namespace

// The id must be a real message: Msg::Count is one past the last row, and no test stops it here.
// The pair is returned by value, but it consists of two string_views into string literals, so
// copying is cheap and the texts stay valid for the whole run. Marks are still unfilled and the
// bytes still UTF-8, so print through MessageText or ShowMessage instead of using these texts
// directly.
BilingualMessage MessageTexts(Msg id) { return MessageTable[static_cast<size_t>(id)].Text; }
