#include "ui/controls/graphic_control.h"

#include "ui/widgets/decoration_frame.h"
#include "ui/widgets/diagram_line.h"
#include "ui/widgets/svg_picture.h"

namespace ui
{
namespace
{

QColor colourOf(int rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

} // namespace

GraphicControl::GraphicControl(const ControlDefinition &definition, int panel, int id)
    : Control(definition, panel, id), lineColor_(definition.lineColor & 0xFFFFFF)
{
}

QWidget *GraphicControl::makeBody(QWidget *content)
{
    switch (kind()) {
    case ControlKind::Splitter:
        line_ = new DiagramLine(colourOf(lineColor_), content);
        return line_;
    case ControlKind::Decoration:
        return new DecorationFrame(content);
    default:
        return new SvgPicture(QString::fromStdString(definition().picture), content);
    }
}

int GraphicControl::setLineColor(int color)
{
    if (kind() != ControlKind::Splitter)
        return -1;
    lineColor_ = color & 0xFFFFFF;
    if (line_)
        line_->setColor(colourOf(lineColor_));
    return 0;
}

int GraphicControl::lineColor(int *color) const
{
    if (kind() != ControlKind::Splitter)
        return -1;
    *color = lineColor_;
    return 0;
}

} // namespace ui
