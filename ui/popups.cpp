// Modal popups and the blocking delay. A popup's modal loop runs the timers
// and the other operators' actions, as the main loop does.
#include "ui/popups.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <thread>

#include "ui/file_types.h"
#include "ui/panel.h"
#include "ui/panel_registry.h"
#include "ui/redraw_batch.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

testing::MessageHandler messageHandler;
testing::FileSelectHandler fileSelectHandler;
std::function<void(double)> delayHandler;

// A popup stands over the panel that raised it, centred on it: the panel the
// operator is working in, else the program's first panel. It is therefore in
// front of every window of the program.
QWidget *activeParent()
{
    if (auto *active = qobject_cast<Panel *>(QApplication::activeWindow()))
        return active;
    return firstShownPanel(nullptr);
}

// Every column of the detailed view wide enough for its heading and its
// entries.
void fitColumns(QFileDialog &dialog)
{
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

int runFileDialog(const std::string &directory, const std::string &fileSpec, const std::string &title,
                  FileSelectMode mode, std::string *path)
{
    QFileDialog dialog(activeParent(), QString::fromStdString(title), QString::fromStdString(directory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(QString::fromStdString(fileSpec).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    dialog.setViewMode(QFileDialog::Detail);
    const bool load = mode == FileSelectMode::Load;
    dialog.setAcceptMode(load ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(load ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, mode == FileSelectMode::Append);
    if (!load)
        dialog.setDefaultSuffix(QString::fromStdString(defaultExtension(fileSpec)).mid(1));
    fitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    *path = dialog.selectedFiles().constFirst().toStdString();
    return 1;
}

} // namespace

void messagePopup(const std::string &title, const std::string &text)
{
    const RedrawPause shownAsTheyStand;
    if (messageHandler) {
        messageHandler(title, text);
        return;
    }
    QMessageBox::information(activeParent(), QString::fromStdString(title), QString::fromStdString(text));
}

void messagePopupFor(const std::string &title, const std::string &text, double seconds)
{
    const RedrawPause shownAsTheyStand;
    if (messageHandler) {
        messageHandler(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, activeParent());
    QTimer::singleShot(static_cast<int>(seconds * 1000), &box, &QMessageBox::accept);
    box.exec();
}

int fileSelectPopup(const std::string &directory, const std::string &fileSpec, const std::string &title,
                    FileSelectMode mode, std::string *path)
{
    const RedrawPause shownAsTheyStand;
    const int chosen = fileSelectHandler ? fileSelectHandler(title, mode, path)
                                         : runFileDialog(directory, fileSpec, title, mode, path);
    if (chosen == 1 && mode != FileSelectMode::Load)
        *path = withDefaultExtension(*path, fileSpec);
    return chosen;
}

void delay(double seconds)
{
    if (delayHandler) {
        delayHandler(seconds);
        return;
    }
    if (seconds > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void testing::setMessageHandler(MessageHandler handler)
{
    messageHandler = std::move(handler);
}

void testing::setFileSelectHandler(FileSelectHandler handler)
{
    fileSelectHandler = std::move(handler);
}

void testing::setDelayHandler(std::function<void(double seconds)> handler)
{
    delayHandler = std::move(handler);
}

void resetPopupHandlers()
{
    messageHandler = {};
    fileSelectHandler = {};
    delayHandler = {};
}

} // namespace ui
