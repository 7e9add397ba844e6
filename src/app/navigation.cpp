#include "src/app/navigation.h"

#include "src/app/fine_panel_close.h"
#include "src/app/program_ending.h"
#include "src/app/slider_apply.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{
constexpr int kCloseButtonId = 2; // the CLOSE button of PANEL3WIRE, PANELHELP and PANELIO
}

void rawdatacallback(int, int, void *, int)
{
    RawDataShown = 1;
    ui::displayPanel(RAW);
}

void open_AmpReg_panel(int, int, void *, int)
{
    ui::displayPanel(PANEL3WIRE);
}
void open_help_panel(int, int, void *, int)
{
    ui::displayPanel(PANELHELP);
}
void open_io_panel(int, int, void *, int)
{
    ui::displayPanel(PANELIO);
}

int quitpanel(int panel, int control, int event, void *, int, int)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == kCloseButtonId)
        ui::hidePanel(PANEL3WIRE);
    if (FinePanel != 0 && panel == FinePanel)
        closeFinePanel();
    if (control == kCloseButtonId) {
        ui::hidePanel(PANELHELP);
        ui::hidePanel(PANELIO);
    }
    return 0;
}

void closeRawDataPanel()
{
    ui::hidePanel(RAW);
    RawDataShown = 0;
}

int quitrawdata(int, int, int event, void *, int, int)
{
    if (event == ui::EVENT_COMMIT)
        closeRawDataPanel();
    return 0;
}

int CB_Debug(int panel, int control, int event, void *, int, int)
{
    if (event == ui::EVENT_COMMIT) {
        int checked = 0;
        ui::getCtrlVal(panel, control, &checked);
    }
    return 0;
}

int clk_auto_tune(int panel, int, int event, void *, int, int)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The slider is applied as a move of it is, so that the board holds what
    // the panel says and what a save keeps.
    ui::setCtrlVal(panel, PANELMAIN_NUM_PHADJ, 0.0);
    applySlider(panel, PANELMAIN_NUM_PHADJ);
    ui::showPanelMessage(panel, "Auto Tune: Clock Multiplier set to 0.00");
    return 0;
}

void closeBoxPressed(int panel)
{
    if (panel == PANELMAIN)
        quitProgram();
    else if (panel == RAW)
        closeRawDataPanel();
    else if (FinePanel != 0 && panel == FinePanel)
        closeFinePanel();
    else
        ui::hidePanel(panel);
}
