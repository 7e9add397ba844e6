#include "src/app/state.h"

int PANELMAIN = -1;
int RAW = -1;
int PANEL3WIRE = -1;
int PANELHELP = -1;
int PANELIO = -1;

int ChipVariant = 0;
unsigned AmpRegImage = 0;
int BoardConnected = 0;
int WaitingForBoard = 0;
int RawDataShown = 0;

int FinePanel = 0;
int FineSlider = 0;
int FineCloseButton = 0;
int ZoomedControl = 0;

void resetProgramState()
{
    PANELMAIN = RAW = PANEL3WIRE = PANELHELP = PANELIO = -1;
    ChipVariant = 0;
    AmpRegImage = 0;
    BoardConnected = 0;
    WaitingForBoard = 0;
    RawDataShown = 0;
    FinePanel = FineSlider = FineCloseButton = ZoomedControl = 0;
}
