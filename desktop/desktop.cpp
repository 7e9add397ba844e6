#include "desktop/desktop.h"

#include <QPointer>
#include <filesystem>
#include <memory>

#include "desktop/about_box.h"
#include "desktop/compare_window.h"
#include "desktop/desktop_testing.h"
#include "desktop/file_in_use.h"
#include "desktop/keyboard_reference.h"
#include "desktop/recent_files.h"
#include "desktop/reference_window.h"
#include "src/app/settings_comparison.h"
#include "src/app/settings_file.h"
#include "src/app/settings_file_events.h"
#include "ui/file_types.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace desktop
{
namespace
{

constexpr const char *kSettingsFileTypes = "Settings (*.cfg);;All files (*)";

struct Desktop {
    std::unique_ptr<FileInUse> fileInUse;
    std::unique_ptr<RecentFiles> recent;
    // Live until the process ends, like the application object; tests discard them.
    QPointer<CompareWindow> compare;
    QPointer<AboutBox> about;
    QPointer<ReferenceWindow> remoteCommands;
    QPointer<ReferenceWindow> keyboard;
};

// Never destroyed: the file in use leaves the toolkit's listeners on its way
// out, and at the process's end those may be gone before it.
Desktop &state()
{
    static Desktop &instance = *new Desktop;
    return instance;
}

template <typename Window> void present(Window *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void settingsFileUsedNow(const std::string &path, SettingsFileUse use)
{
    Desktop &d = state();
    if (use == SettingsFileUse::RestoredOtherwise) {
        d.fileInUse->refresh();
        return;
    }
    d.fileInUse->use(path);
    if (use != SettingsFileUse::RestoredAtStart)
        d.recent->add(path);
}

std::string folderOfFileInUse()
{
    const std::string &path = state().fileInUse->path();
    return path.empty() ? std::string() : std::filesystem::path(path).parent_path().string();
}

bool chooseFile(const std::string &title, std::string *path)
{
    return ui::fileSelectPopup(folderOfFileInUse(), kSettingsFileTypes, title, ui::FileSelectMode::Load,
                               path) > 0;
}

std::optional<std::vector<SettingsEntry>> readOrSay(const std::string &path)
{
    auto entries = ReadSettingsEntries(path);
    if (!entries)
        ui::messagePopup("Compare Settings", "Unable to read the settings file \"" + path + "\"");
    return entries;
}

void showComparison(Comparison comparison)
{
    Desktop &d = state();
    if (!d.compare)
        d.compare = new CompareWindow;
    d.compare->showComparison(std::move(comparison));
}

void save_configuration_as(int, int, void *, int panel)
{
    SaveSettingsAs(folderOfFileInUse(), panel);
}

void compare_with_file(int, int, void *, int panel)
{
    std::string path;
    if (!chooseFile("Choose a file to compare with the panel", &path))
        return;
    const auto entries = readOrSay(path);
    if (!entries)
        return;
    showComparison({"Panel", ui::fileName(path), compareSettings(PanelSettingsEntries(), *entries),
                    [path, panel] { OpenSettingsFile(path, panel); }});
}

void compare_two_files(int, int, void *, int)
{
    std::string first;
    std::string second;
    if (!chooseFile("Choose the first file to compare", &first) ||
        !chooseFile("Choose the second file to compare", &second))
        return;
    const auto a = readOrSay(first);
    const auto b = a ? readOrSay(second) : std::nullopt;
    if (!b)
        return;
    showComparison({ui::fileName(first), ui::fileName(second), compareSettings(*a, *b), {}});
}

void open_recent_file(int, int menuItem, void *, int panel)
{
    const std::string path = state().recent->fileOfItem(menuItem);
    if (!path.empty())
        OpenSettingsFile(path, panel);
}

void show_remote_commands(int, int, void *, int)
{
    Desktop &d = state();
    if (!d.remoteCommands)
        d.remoteCommands = new ReferenceWindow(remoteCommandsReference(), "remote-commands");
    present(d.remoteCommands.data());
}

void show_keyboard(int, int, void *, int)
{
    Desktop &d = state();
    if (!d.keyboard)
        d.keyboard = new ReferenceWindow(keyboardReference(), "keyboard");
    present(d.keyboard.data());
}

void show_about(int, int, void *, int)
{
    Desktop &d = state();
    if (!d.about)
        d.about = new AboutBox;
    present(d.about.data());
}

struct MenuEntry {
    const char *name;
    ui::MenuCallback fn;
};
constexpr MenuEntry kMenuEntries[] = {
    {"save_configuration_as", save_configuration_as},
    {"compare_with_file", compare_with_file},
    {"compare_two_files", compare_two_files},
    {"open_recent_file", open_recent_file},
    {"show_remote_commands", show_remote_commands},
    {"show_keyboard", show_keyboard},
    {"show_about", show_about},
};

} // namespace

CompareWindow *testing::compareWindow()
{
    return state().compare.data();
}

AboutBox *testing::aboutBox()
{
    return state().about.data();
}

ReferenceWindow *testing::remoteCommandsWindow()
{
    return state().remoteCommands.data();
}

ReferenceWindow *testing::keyboardWindow()
{
    return state().keyboard.data();
}

const FileInUse *testing::fileInUse()
{
    return state().fileInUse.get();
}

const RecentFiles *testing::recentFiles()
{
    return state().recent.get();
}

void testing::reset()
{
    Desktop &d = state();
    for (const MenuEntry &m : kMenuEntries)
        ui::registerMenuCallback(m.name, nullptr);
    setSettingsFileListener({});
    d.fileInUse.reset();
    d.recent.reset();
    delete d.compare.data();
    delete d.about.data();
    delete d.remoteCommands.data();
    delete d.keyboard.data();
}

} // namespace desktop

using namespace desktop;

void startDesktop()
{
    Desktop &d = state();
    d.fileInUse = std::make_unique<FileInUse>();
    d.recent = std::make_unique<RecentFiles>();
    setSettingsFileListener(settingsFileUsedNow);
    for (const MenuEntry &m : kMenuEntries)
        ui::registerMenuCallback(m.name, m.fn);
}
