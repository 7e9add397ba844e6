#include "desktop/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <ftdi.h>
#include <libusb.h>

#include "src/app/program_version.h"
#include "ui/window_placement.h"

namespace desktop
{

LibraryVersions libraryVersions()
{
    const libusb_version *usb = libusb_get_version();
    return {qVersion(), ftdi_get_library_version().version_str,
            std::to_string(usb->major) + "." + std::to_string(usb->minor) + "." + std::to_string(usb->micro)};
}

std::string aboutText(const LibraryVersions &versions)
{
    return std::string("vorx-control ") + kVersionNumber +
           "\n"
           "The control program of the VORX 4270/4271 evaluation board.\n"
           "\n"
           "Runs with Qt " +
           versions.qt + ", libftdi1 " + versions.libftdi + " and libusb " + versions.libusb +
           ".\n"
           "\n"
           "Copyright 2026-2027 the vorx-control maintainers.\n"
           "Licence: MIT. The program may be used, copied, changed and passed on by anyone, "
           "provided the copyright and licence notice go with it; it comes without any warranty.\n";
}

AboutBox::AboutBox() : text_(new QLabel(QString::fromStdString(aboutText(libraryVersions())), this))
{
    setWindowTitle("About vorx-control");
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *close = new QPushButton("Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(460);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::hide);
    adjustSize();
    ui::placement::placeAndKeep(this, "about");
}

QString AboutBox::text() const
{
    return text_->text();
}

} // namespace desktop
