#include "ui/panel_style.h"

namespace ui
{

QString panelStyleSheet()
{
    return QStringLiteral(R"(
QWidget#panelContent { background: #e9edf2; }
QLabel#controlLabel { color: #2b3440; }
QLabel#heading { color: #1d3557; font-weight: bold; }
QLabel#readout { color: #0b5d3b; font-family: "DejaVu Sans Mono", monospace; }
QLabel#status { color: #b3261e; font-weight: bold; background: #f3f5f8; }
QLabel#brand { color: #1d3557; font-weight: bold; }
QLabel#scale { color: #44505e; }
QLineEdit#numericDisplay {
    font-family: "DejaVu Sans Mono", monospace;
    background: #ffffff; border: 1px solid #9aa4b1; border-radius: 3px; padding: 0 3px;
}
QLineEdit#numericDisplay[readOnly="true"] { background: #f4f6f8; color: #1f4f2e; }
QLineEdit#numericDisplay:disabled { color: #9aa4b1; }
QPlainTextEdit { background: #ffffff; border: 1px solid #9aa4b1; }
)");
}

QString textStyleName(TextStyle style)
{
    switch (style) {
    case TextStyle::Heading:
        return "heading";
    case TextStyle::Readout:
        return "readout";
    case TextStyle::Status:
        return "status";
    case TextStyle::Brand:
        return "brand";
    case TextStyle::Scale:
        return "scale";
    case TextStyle::Plain:
        break;
    }
    return "plain";
}

} // namespace ui
