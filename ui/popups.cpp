// Modal popups and the blocking delay. While a popup is open no timer tick
// is delivered, although its modal loop runs the timers.
#include "ui/popups.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <chrono>
#include <thread>

#include "ui/tick_gate.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

testing::MessageHandler messageHandler;
testing::FileSelectHandler fileSelectHandler;
std::function<void(double)> delayHandler;

QWidget *activeParent()
{
    return QApplication::activeWindow();
}

int runFileDialog(const std::string &directory, const std::string &fileSpec, const std::string &title,
                  FileSelectMode mode, std::string *path)
{
    const QString filter = QString::fromStdString(fileSpec.empty() ? std::string("*.*") : fileSpec);
    const QString caption = QString::fromStdString(title);
    const QString folder = QString::fromStdString(directory);
    QString chosen;
    switch (mode) {
    case FileSelectMode::Save:
        chosen = QFileDialog::getSaveFileName(activeParent(), caption, folder, filter);
        break;
    case FileSelectMode::Append:
        chosen = QFileDialog::getSaveFileName(activeParent(), caption, folder, filter, nullptr,
                                              QFileDialog::DontConfirmOverwrite);
        break;
    case FileSelectMode::Load:
        chosen = QFileDialog::getOpenFileName(activeParent(), caption, folder, filter);
        break;
    }
    if (chosen.isEmpty())
        return 0;
    *path = chosen.toStdString();
    return 1;
}

} // namespace

void messagePopup(const std::string &title, const std::string &text)
{
    const PopupScope open;
    if (messageHandler) {
        messageHandler(title, text);
        return;
    }
    QMessageBox::information(activeParent(), QString::fromStdString(title), QString::fromStdString(text));
}

int fileSelectPopup(const std::string &directory, const std::string &fileSpec, const std::string &title,
                    FileSelectMode mode, std::string *path)
{
    const PopupScope open;
    if (fileSelectHandler)
        return fileSelectHandler(title, mode, path);
    return runFileDialog(directory, fileSpec, title, mode, path);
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
