// The "Register Map" window: the control register's image and the word last
// loaded into the chip, in hexadecimal and binary, every bit by field and
// name with its meaning, default, writers and twin, an entry of a whole word
// or of one field, and the DAC channels' codes beside it. It reads the
// program's state ten times a second while shown and redraws what changed.
#pragma once

#include <QWidget>

#include <array>
#include <optional>

#include "workbench/dac_channels.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

namespace workbench
{

class RegisterMapWindow : public QWidget
{
    Q_OBJECT

  public:
    explicit RegisterMapWindow(QWidget *parent = nullptr);

    // Reads the register, the codes and the link, and redraws what changed:
    // what the window's timer does while it is shown.
    void showState();

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    // What the window draws from.
    struct State {
        unsigned image = 0;
        std::optional<unsigned> loaded;
        unsigned derived = 0;
        std::array<int, kDacChannels> codes{};
        bool takesCodes = false;
        int chipVariant = 0;
        bool operator==(const State &) const = default;
    };
    static State currentState();

    QWidget *buildRegisterTab();
    QWidget *buildEntries(QWidget *parent);
    QTableWidget *buildBitTable(QWidget *parent);
    QWidget *buildDacTab();
    void showWords(const State &state);
    void showBits(const State &state);
    void showCodes(const State &state);
    void enterWord();
    void enterField();
    void enter(unsigned word);

    QLabel *imageText_ = nullptr;
    QLabel *loadedText_ = nullptr;
    QLineEdit *wordEntry_ = nullptr;
    QComboBox *fieldChoice_ = nullptr;
    QLineEdit *fieldEntry_ = nullptr;
    QLabel *entryMessage_ = nullptr;
    QTableWidget *bitTable_ = nullptr;
    QLabel *bitDescription_ = nullptr;
    QLabel *linkText_ = nullptr;
    QTableWidget *dacTable_ = nullptr;
    QTimer *refresh_ = nullptr;
    std::optional<State> shown_;
};

} // namespace workbench
