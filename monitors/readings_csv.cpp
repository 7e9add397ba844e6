#include "monitors/readings_csv.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace monitors
{
namespace
{

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "32.00,-1.500,-0.250", or ",," without a board.
std::string readingFields(const Sample &sample)
{
    if (!sample.boardConnected)
        return ",,";
    return fixed(sample.dieTemperature, 2) + "," + fixed(sample.dutyCycle1, 3) + "," +
           fixed(sample.dutyCycle2, 3);
}

} // namespace

std::string isoLocalTime(Clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = floor<milliseconds>(time.time_since_epoch());
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto millis = static_cast<int>((sinceEpoch - wholeSeconds).count());
    const std::time_t clockTime = wholeSeconds.count();
    std::tm local{};
    localtime_r(&clockTime, &local);
    char dateTime[32];
    std::strftime(dateTime, sizeof dateTime, "%Y-%m-%dT%H:%M:%S", &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long offset = std::labs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%s.%03d%c%02ld:%02ld", dateTime, millis, offsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

std::string logHeader()
{
    return "Time,Die Temperature (\u00b0C),Duty Cycle 1 (V),Duty Cycle 2 (V),Board,Serial,Limit,Note";
}

std::string logRow(const Sample &sample, const std::string &boardDescription, const std::string &boardSerial,
                   const std::string &limitCrossed)
{
    const bool board = sample.boardConnected;
    return isoLocalTime(sample.time) + "," + readingFields(sample) + "," +
           csvField(board ? boardDescription : std::string()) + "," +
           csvField(board ? boardSerial : std::string()) + "," + csvField(limitCrossed) + ",";
}

std::string logNoteRow(Clock::time_point time, const std::string &note)
{
    return isoLocalTime(time) + ",,,,,,," + csvField(note);
}

std::string plotDataHeader()
{
    return "Time,Die Temperature (\u00b0C),Duty Cycle 1 (V),Duty Cycle 2 (V),Note";
}

std::string plotDataRow(const Sample &sample)
{
    return isoLocalTime(sample.time) + "," + readingFields(sample) + ",";
}

std::string plotNoteRow(Clock::time_point time, const std::string &note)
{
    return isoLocalTime(time) + ",,,," + csvField(note);
}

std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace monitors
