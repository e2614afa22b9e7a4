// The panel ID include file: .ID commands name the panel they stand in, as C
// definitions or Pascal constants for the application and for other documents.
#pragma once

#include <string_view>

struct ConversionRun;

/// Writes the named panel number of a .ID command (nothing inside .EX sections).
void WritePanelId(ConversionRun& run, std::string_view name);
/// A generated file's name: a "*." pattern takes the source name with the extension after it.
/// Returns false when the pattern holds a "*" elsewhere.
bool GeneratedFileName(const ConversionRun& run, std::string_view pattern, std::string& name);
