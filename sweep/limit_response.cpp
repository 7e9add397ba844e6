/*
 * Answers a tripped limit by stopping the running sweep or, when none runs, by restoring the panel
 * if the action asks for that. The monitors get two callbacks: one keeps the current settings as
 * text in memory, the other, tripped, acts on the limit and may read that text back.
 */
#include "sweep/limit_response.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "monitors/limit_actions.h"
#include "src/app/settings_file.h"
#include "sweep/sweep.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace sweep
{
namespace
{

std::string &lastWithinLimits()
{
    static std::string settings;
    return settings;
}

// Restores the panel from settings text held in memory, as a file is restored.
bool restoreSettingsText(const std::string &text)
{
    // RestoreSettingsFrom reads from a descriptor, so the text passes through an anonymous file in
    // memory.
    const int fd = ::memfd_create("vorx-limits-settings", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    // Writing leaves the offset at the end; without the seek the restore would find nothing to
    // read. A short write counts as failure.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::lseek(fd, 0, SEEK_SET) == 0;
    const bool restored = written && RestoreSettingsFrom(fd) == 0;
    ::close(fd);
    return restored;
}

void putBackSettings()
{
    const int panel = ui::panelOfMenuBar(uir::MENUBAR);
    if (lastWithinLimits().empty()) {
        ui::showPanelMessage(panel,
                             "A limit was crossed; no settings within the limits are known to put back");
        return;
    }
    ui::showPanelMessage(panel, restoreSettingsText(lastWithinLimits())
                                    ? "A limit was crossed; the last settings within the limits are back"
                                    : "A limit was crossed; the last settings within the limits could not be "
                                      "put back");
}

void tripped(monitors::LimitAction action)
{
    SweepRun &run = theSweep();
    const bool putBack = action == monitors::LimitAction::PutBack;
    // A running sweep does its own putting back; with none running, a plain stop does nothing.
    if (run.running())
        run.stopAtLimit(putBack ? LimitAction::PutBackLastWithinLimits : LimitAction::Stop);
    else if (putBack)
        putBackSettings();
}

} // namespace

void answerLimits()
{
    monitors::setLimitResponse({[] { lastWithinLimits() = settingsFileText(); }, tripped});
}

} // namespace sweep
