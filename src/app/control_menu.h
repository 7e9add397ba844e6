// The context menu of every setting control: "Reset to Default", for a DAC
// slider also "Fine adjust..." (the fine-adjust panel a double click opens),
// and "Copy value".
#pragma once

#include <vector>

#include "ui/toolkit.h"

// The entries for a control; none for a control that is no setting.
std::vector<ui::ContextMenuEntry> controlMenuEntries(int panel, int control);
