#include "ui/controls/graphic_control.h"

#include "ui/widgets/decoration_frame.h"
#include "ui/widgets/diagram_line.h"
#include "ui/widgets/svg_picture.h"

namespace ui
{

GraphicControl::GraphicControl(const ControlDefinition &definition, int panel, int id, QWidget *content)
    : Control(definition, panel, id)
{
    QWidget *body = nullptr;
    switch (definition.kind) {
    case ControlKind::Splitter:
        line_ = new DiagramLine(QColor::fromRgb(static_cast<QRgb>(definition.lineColor)), content);
        body = line_;
        break;
    case ControlKind::Decoration:
        body = new DecorationFrame(content);
        break;
    default:
        body = new SvgPicture(QString::fromStdString(definition.picture), content);
        break;
    }
    attachBody(body, definition);
}

int GraphicControl::setLineColor(int color)
{
    if (!line_)
        return -1;
    line_->setColor(QColor::fromRgb(static_cast<QRgb>(color & 0xFFFFFF)));
    return 0;
}

int GraphicControl::lineColor(int *color) const
{
    if (!line_)
        return -1;
    *color = static_cast<int>(line_->color().rgb() & 0xFFFFFF);
    return 0;
}

} // namespace ui
