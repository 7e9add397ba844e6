// The program as it starts, with its main panel's first paint reported (see
// first_paint_probe.h); it quits through Quit right after. Message boxes are
// answered at once.
#include <QApplication>
#include <QWidget>

#include "program/program_main.h"
#include "src/app/program_ending.h"
#include "src/app/startup.h"
#include "src/app/state.h"
#include "tools/first_paint_probe.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::testing::setMessageHandler([](const std::string &, const std::string &) {});
    FirstPaintProbe probe(
        [] { return PANELMAIN > 0 ? ui::testing::panelWidget(PANELMAIN)->window() : nullptr; },
        [] { QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0); });
    return ProgramMain(argc, argv);
}
