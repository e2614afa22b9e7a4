// Conditional sections. There is no nesting: each command sets the one flag
// SectionIncluded, and every pass evaluates the same commands on the same text.
#include "source/conditions.h"

#include "diagnostics/messages.h"
#include "state/run.h"
#include "source/source_buffer.h"

bool ConditionalCommand(ConversionRun& run, std::string_view command, bool readRest) {
  SourceState& s = run.Source;
  const uint16_t code = CommandCode(command);
  if (code == CommandCode("IF")) {
    if (readRest) ReadDotLine(run);
    s.DotLine = LowerCased(s.DotLine);
    // Exactly one character after the command letters is skipped, normally the blank.
    size_t from = readRest ? 1 : 3;
    std::string name = from < s.DotLine.size() ? s.DotLine.substr(from, 99) : std::string();
    s.SectionIncluded = IsDefined(run, name);
    return true;
  }
  if (code == CommandCode("EN")) {
    s.SectionIncluded = true;
    return true;
  }
  if (code == CommandCode("EL")) {
    s.SectionIncluded = !s.SectionIncluded;
    return true;
  }
  return false;
}

bool IsDefined(ConversionRun& run, std::string_view name) {
  bool found = false;
  for (const std::string& def : run.Driver.DefinitionNames) {
    if (!def.empty() && def == name) {
      found = true;
      break;
    }
  }
  if (run.Source.FirstPassActive)
    ShowMessage(run, found ? Msg::DefinitionDetected : Msg::DefinitionSkipped, {std::string(name)});
  return found;
}
