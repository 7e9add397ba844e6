#include "monitors/plot_heading.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>

namespace monitors
{
namespace
{

constexpr int kMargin = 12;
constexpr int kLineGap = 4;
constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 10;
constexpr int kLegendGap = 18; // between one entry's name and the next swatch

QDateTime localTimeOf(Clock::time_point time)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

QFont titleFont()
{
    QFont font;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    return font;
}

// Draws the legend's entries in a row from the left at the line's top.
void drawLegend(QPainter &painter, const std::vector<LegendEntry> &legend, int top, int lineHeight)
{
    int left = kMargin;
    const QFontMetrics metrics(painter.font());
    for (const LegendEntry &entry : legend) {
        painter.fillRect(left, top + (lineHeight - kSwatchHeight) / 2, kSwatchWidth, kSwatchHeight,
                         entry.color);
        left += kSwatchWidth + kLineGap;
        painter.setPen(entry.color.darker(130));
        painter.drawText(QRect(left, top, metrics.horizontalAdvance(entry.name) + 1, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, entry.name);
        left += metrics.horizontalAdvance(entry.name) + kLegendGap;
    }
}

} // namespace

QString boardText(bool connected, const std::string &description, const std::string &serialNumber)
{
    if (!connected)
        return "no board";
    const QString name = QString::fromStdString(description);
    return serialNumber.empty() ? name : QString("%1 (%2)").arg(name, QString::fromStdString(serialNumber));
}

QString spanText(const QString &length, Clock::time_point from, Clock::time_point to)
{
    const QDateTime start = localTimeOf(from);
    const QDateTime end = localTimeOf(to);
    const QString endFormat = start.date() == end.date() ? "HH:mm:ss" : "yyyy-MM-dd HH:mm:ss";
    return QString("%1, from %2 to %3")
        .arg(length, start.toString("yyyy-MM-dd HH:mm:ss"), end.toString(endFormat));
}

QImage headedPlot(const QImage &plot, const PlotHeading &heading)
{
    const QFont title = titleFont();
    const QFont text;
    const int titleHeight = QFontMetrics(title).height();
    const int lineHeight = std::max(QFontMetrics(text).height(), kSwatchHeight);
    const int headingHeight = kMargin + titleHeight + 3 * (kLineGap + lineHeight) + kMargin;

    QImage image(plot.width(), headingHeight + plot.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int width = plot.width() - 2 * kMargin;
    int top = kMargin;
    painter.setFont(title);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     heading.title);
    top += titleHeight + kLineGap;
    painter.setFont(text);
    for (const QString &line : {"Board: " + heading.board, "Span: " + heading.span}) {
        painter.drawText(QRect(kMargin, top, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineHeight + kLineGap;
    }
    drawLegend(painter, heading.legend, top, lineHeight);
    painter.drawImage(0, headingHeight, plot);
    return image;
}

} // namespace monitors
