// The panel ID include file: .ID commands name the panel they stand in, as C
// definitions or Pascal constants for the application and for other documents.
#pragma once

#include <string>
#include <string_view>

#include "diagnostics/messages.h"

struct ConversionRun;

/// Writes the named panel number of a .ID command (nothing inside .EX sections).
void WritePanelId(ConversionRun& run, std::string_view name);
/// A generated file's name: a "*." pattern takes the source name with the extension after it.
/// Returns false when the pattern holds a "*" elsewhere.
bool GeneratedFileName(const ConversionRun& run, std::string_view pattern, std::string& name);
/// The name of the panel ID file or the help table file from its ini pattern. A pattern with a
/// "*" elsewhere than in a leading "*.", or a name equal (ignoring case) to the source, the ini
/// or the IPF file or to the file that `otherPattern` names, is reported with `refusal` and
/// stops the run before anything is written.
std::string GeneratedFilePath(ConversionRun& run, std::string_view pattern,
                              std::string_view otherPattern, Msg refusal);
