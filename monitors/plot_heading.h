// The picture the Monitors window exports: its plot under a heading that
// says what the plot shows (a title, the board, the time span) and a legend
// of the lines' colours, so that the picture reads alone.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <chrono>
#include <vector>

#include "monitors/sample.h"

namespace monitors
{

struct LegendEntry {
    QString name;
    QColor color;
};

struct PlotHeading {
    QString title;
    QString board; // description and serial number of the board, or "no board"
    QString span;  // "10 min, from 2024-05-02 14:00:00 to 14:10:00"
    std::vector<LegendEntry> legend;
};

// "Name (serial number)", the name alone without a serial number, or "no board".
QString boardText(bool connected, const std::string &description, const std::string &serialNumber);
// The span's length and its two ends in local time; the date once when both
// ends fall on the same day.
QString spanText(const QString &length, Clock::time_point from, Clock::time_point to);

// The plot's picture under the heading, as wide as the plot.
QImage headedPlot(const QImage &plot, const PlotHeading &heading);

} // namespace monitors
