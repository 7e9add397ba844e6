/*
 * Derives two file names from the chosen one and writes a sweep's starting settings and its
 * results under them, returning an empty string on success or else a message.
 */
#include "sweep/sweep_files.h"

#include <cstring>

#include "src/app/replace_file.h"

namespace sweep
{
namespace
{

constexpr const char *kCsvEnding = ".csv";

std::string baseName(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string failure(const std::string &path, int error)
{
    return "Unable to write " + path + ": " + std::strerror(error);
}

} // namespace

SweepFileNames sweepFileNames(const std::string &chosen)
{
    const size_t ending = std::strlen(kCsvEnding);
    // "run.csv" gives "run.csv" and "run-settings.cfg", as does "run". A bare ".csv" counts as a
    // name and becomes ".csv.csv".
    const bool hasEnding =
        chosen.size() > ending && chosen.compare(chosen.size() - ending, ending, kCsvEnding) == 0;
    const std::string name = hasEnding ? chosen.substr(0, chosen.size() - ending) : chosen;
    return {name + kCsvEnding, name + "-settings.cfg"};
}

std::string writeSweepFiles(const SweepFileNames &names, const SweepRun &run)
{
    // Settings go first, so a failure here leaves no new results naming a settings file that was
    // not written.
    if (const int error = replaceFileContents(names.settings, run.settingsAtStart()))
        return failure(names.settings, error);
    SweepIdentity identity = run.identity();
    identity.settingsFileName = baseName(names.settings);
    const std::string csv = resultsCsv(identity, run.rows(), run.endReason(), run.stepCount());
    if (const int error = replaceFileContents(names.csv, csv))
        return failure(names.csv, error);
    return {};
}

} // namespace sweep
