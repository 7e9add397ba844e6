// Feeds any bytes to the settings reader as the contents of a settings file,
// on the main and register panels with the virtual board connected, as the
// program restores at start-up and from File, Open.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "bench/support/panels_on_virtual_board.h"
#include "platform/virtual_board/virtual_board.h"
#include "src/app/callback_table.h"
#include "src/app/settings_file.h"
#include "src/app/state.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

// A file in memory, named through /proc, that each input is written to.
int settingsFile = -1;
std::string settingsPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    settingsFile = memfd_create("settings.cfg", MFD_CLOEXEC);
    settingsPath = "/proc/self/fd/" + std::to_string(settingsFile);
    if (settingsFile < 0 || !connectPanelsToVirtualBoard())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (ftruncate(settingsFile, 0) != 0 || pwrite(settingsFile, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    const int result = RestoreSettings(settingsPath);
    if (result < 0 || result > kSettingsLineCount)
        std::abort(); // a regular file always opens; at most every line fails
    usblink::settle();
    vboard::board().clearHistory();
    return 0;
}
