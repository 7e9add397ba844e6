// The "Limits" window: for each reading whether its limit is set, its low and
// high bounds (either may stay empty) and after how many readings in a row
// outside them it trips, and what a trip does. Apply puts them in force.
#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "monitors/limits.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace monitors
{

class LimitsWindow : public QWidget
{
    Q_OBJECT

  public:
    explicit LimitsWindow(QWidget *parent = nullptr);

    // Shows the limits in force.
    void showLimits(const LimitSettings &limits);
    // What keeps the window's limits from being applied; empty when nothing does.
    std::vector<std::string> refusals() const;
    // The limits as the window holds them.
    LimitSettings limits() const;
    // Puts the window's limits in force unless something refuses them.
    bool apply();

    struct Row {
        QCheckBox *enabled;
        QLineEdit *low;
        QLineEdit *high;
        QSpinBox *count;
    };
    const Row &row(Reading reading) const { return rows_[static_cast<int>(reading)]; }
    QComboBox *actionChoice() const { return action_; }
    QLabel *refusalLabel() const { return refusal_; }

  private:
    QWidget *buildTable();

    std::array<Row, kReadingCount> rows_{};
    QComboBox *action_ = nullptr;
    QLabel *refusal_ = nullptr;
};

} // namespace monitors
