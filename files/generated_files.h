// The generated files of a run are one set: each is completed in its temporary file, and only
// at the normal end of the run are they all put in place, right after each other. Any other
// end leaves them unplaced, and the older files stay as they were.
#pragma once

struct ConversionRun;
struct OutputFile;

/// Completes a generated file; it is put in place with the others at the normal end of the run.
/// A failed write ends the run abnormally.
void KeepFinishedOutput(ConversionRun& run, OutputFile& file);
/// Puts every finished file of the run in place, right after each other; a failure ends the run
/// abnormally.
void PlaceFinishedOutputs(ConversionRun& run);
