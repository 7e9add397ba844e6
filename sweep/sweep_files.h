// A sweep's results on disk: NAME.csv, and beside it NAME-settings.cfg with
// the settings file as the panel held it when the sweep started. Both are
// written as the settings file is: never seen half written, and a write
// that fails leaves the previous file as it was.
#pragma once

#include <string>

#include "sweep/sweep_run.h"

namespace sweep
{

struct SweepFileNames {
    std::string csv;
    std::string settings;
};

// The two names for the path chosen: "run.csv" or "run" give "run.csv" and
// "run-settings.cfg".
SweepFileNames sweepFileNames(const std::string &chosen);

// Writes both files of the sweep's results. Returns "" or what went wrong,
// naming the file.
std::string writeSweepFiles(const SweepFileNames &names, const SweepRun &run);

} // namespace sweep
