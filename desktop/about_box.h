// The "About" box: the program's version, the libraries it runs on with
// their versions, and its licence.
#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace desktop
{

// The versions of the libraries the program runs with, as they report them.
struct LibraryVersions {
    std::string qt;
    std::string libftdi;
    std::string libusb;
};
LibraryVersions libraryVersions();

// The box's text, lines ending in '\n'.
std::string aboutText(const LibraryVersions &versions);

class AboutBox : public QWidget
{
    Q_OBJECT
  public:
    AboutBox();
    QString text() const;

  private:
    QLabel *text_;
};

} // namespace desktop
