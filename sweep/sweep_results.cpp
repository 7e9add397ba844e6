/*
 * Turns a sweep's rows into text in two forms: a CSV file with a commented header for people, and
 * a bare run of numbers for a remote reader. Both work from the rows passed in and can be called
 * while the sweep is still running. Numbers go through fixed or valueText, and free text through
 * field.
 */
#include "sweep/sweep_results.h"

#include <cstdio>
#include <ctime>

namespace sweep
{
namespace
{

std::string fixed(double value, int decimals)
{
    // The comparison also matches negative zero, which would otherwise print with a minus sign.
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value == 0.0 ? 0.0 : value);
    return text;
}

std::string isoTime(std::chrono::system_clock::time_point time)
{
    // Local time with its offset from UTC, such as +0200, so the moment stays unambiguous
    // elsewhere.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return text;
}

// Commas would split a field.
std::string field(std::string text)
{
    // Each offending character becomes one blank, so no quoting is needed.
    for (char &c : text)
        if (c == ',' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

std::string endReasonText(EndReason reason)
{
    switch (reason) {
    case EndReason::Done:
        return "done";
    case EndReason::Stop:
        return "stopped";
    case EndReason::Unplug:
        return "the board was unplugged";
    case EndReason::Limit:
        return "a reading crossed a limit";
    }
    return {};
}

std::string resultsCsv(const SweepIdentity &identity, const std::vector<Row> &rows,
                       std::optional<EndReason> reason, int stepsPlanned)
{
    std::string text = "# sweep of " + field(identity.controlLabel) + " (" + identity.controlName +
                       "), unit: " + field(identity.unit) + "\n";
    text += "# board: " + field(identity.boardDescription) +
            ", serial number: " + field(identity.boardSerial) + "\n";
    text += "# started: " + isoTime(identity.started) + "\n";
    // Reads like "# ended: stopped, 3 of 10 steps measured".
    text += (reason ? "# ended: " + endReasonText(*reason) : std::string("# still running")) + ", " +
            std::to_string(rows.size()) + " of " + std::to_string(stepsPlanned) + " steps measured\n";
    text += "# settings at the start: " + field(identity.settingsFileName) + "\n";
    text += "step," + field(identity.controlLabel) + " (" + field(identity.unit) +
            "),time (s),Die Temperature (degC),Duty Cycle 1,Duty Cycle 2,read-backs\n";
    // The swept value keeps its full precision; times and readings are rounded to fixed decimals.
    for (const Row &row : rows)
        text += std::to_string(row.step) + "," + valueText(row.value) + "," + fixed(row.seconds, 3) + "," +
                fixed(row.reading.dieTemperature, 2) + "," + fixed(row.reading.dutyCycle1, 3) + "," +
                fixed(row.reading.dutyCycle2, 3) + "," + std::to_string(row.reading.readbacks) + "\n";
    return text;
}

std::string fetchedNumbers(const std::vector<Row> &rows)
{
    std::string text;
    for (const Row &row : rows) {
        // Six numbers per row, unrounded and without the read-back count. Rows are not marked off,
        // so a reader splits by sixes: two rows give 12 numbers.
        for (const double number :
             {static_cast<double>(row.step), row.value, row.seconds, row.reading.dieTemperature,
              row.reading.dutyCycle1, row.reading.dutyCycle2})
            text += (text.empty() ? "" : ",") + valueText(number);
    }
    return text;
}

} // namespace sweep
