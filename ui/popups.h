// Puts the popups and the delay back to the real ones (tests).
#pragma once

namespace ui
{

void resetPopupHandlers();

} // namespace ui
