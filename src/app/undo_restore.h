// Putting the panels' settings back to a value they held, each item through
// the operation its own control's change runs: a slider is applied as a move
// of it is (its DAC, the taps, the register load), a switch committed as a
// click on it is (its twin, its bit, the load), so the board follows.
#pragma once

#include <optional>

#include "src/app/undo_settings.h"

namespace undo
{

// Brings the panels to the settings, the item given first (the one a step
// changed), then every item that still differs, in the items' order, until
// none does; then the DACs get back the codes they held, where they were
// worked out for the chip present.
void bringPanelTo(const PanelSettings &target, const SentCodes &codes, std::optional<int> first);

} // namespace undo
