// Seams of the desktop windows for tests and tools.
#pragma once

#include <string>

namespace desktop
{
class AboutBox;
class CompareWindow;
class FileInUse;
class RecentFiles;
class ReferenceWindow;
} // namespace desktop

namespace desktop::testing
{

// The windows, nullptr until first opened.
CompareWindow *compareWindow();
AboutBox *aboutBox();
ReferenceWindow *remoteCommandsWindow();
ReferenceWindow *keyboardWindow();

// nullptr before startDesktop.
const FileInUse *fileInUse();
const RecentFiles *recentFiles();

// Closes the windows and forgets the file in use and the recent list read.
void reset();

} // namespace desktop::testing
