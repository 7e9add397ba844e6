// Reading a control's value in one expression; a failed read gives 0.
#pragma once

#include "ui/toolkit.h"

inline int intValueOf(int panel, int control)
{
    int value = 0;
    ui::getCtrlVal(panel, control, &value);
    return value;
}

inline double doubleValueOf(int panel, int control)
{
    double value = 0.0;
    ui::getCtrlVal(panel, control, &value);
    return value;
}
