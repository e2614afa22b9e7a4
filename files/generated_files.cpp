/*
 * Collects completed outputs in the run's list, from which they are later placed in order.
 */
#include "files/generated_files.h"

#include <string>
#include <utility>

#include "diagnostics/messages.h"
#include "state/run.h"

void KeepFinishedOutput(ConversionRun& run, OutputFile& file) {
  std::string error;
  const std::string path = file.Path;
  if (!FinishOutputFile(file, error)) AbnormalStop(run, "cannot write " + path, error);
  run.Driver.FinishedOutputs.push_back(std::move(file));
  // Leaves the caller an empty file, so RunConversion's closing discards reach the kept one only
  // through the list.
  file = OutputFile{};
}

void PlaceFinishedOutputs(ConversionRun& run) {
  for (OutputFile& file : run.Driver.FinishedOutputs) {
    std::string error;
    if (!PlaceOutputFile(file, error)) AbnormalStop(run, "cannot write " + file.Path, error);
  }
  // Not reached after a failed placement, so RunConversion still discards the listed files.
  run.Driver.FinishedOutputs.clear();
}
