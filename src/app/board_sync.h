// Bringing a board to what the panel shows. A board powered from USB loses
// its DAC codes and its control register when it is unplugged, and a board
// found at start-up holds only what its power-on left; these send it
// everything the panel shows.
#pragma once

// The DAC idle pattern: channels 0 to 14 at 0, then channel 15 at full scale
// with the DAC set-up words sent again just before it.
void loadIdleDacPattern();

// The control register loaded as the panels show it, then every DAC-driving
// slider of the main panel applied, in the replay order.
void replayPanelToBoard();

// A board that was connected without a full settings restore following, for
// DAC codes worked out for another chip: the idle pattern (which sets the
// DACs up), then the replay.
void bringBoardToPanel();

// A board that came back (or came at last) while the program ran: the DAC
// set-up, the sixteen codes the program last sent, and the register image
// once, exactly as they stand, nothing recomputed. About 90 transfers.
void replayLastSentToBoard();
