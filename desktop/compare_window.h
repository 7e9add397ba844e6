// The "Compare Settings" window: a table of the settings whose values differ
// between two sets (the panel and a file, or two files), with the register
// bits each decides, and, when the panel is one of them, "Apply file" to load
// the file as "Open configuration" does.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "src/app/settings_comparison.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace desktop
{

struct Comparison {
    std::string leftTitle;  // "Panel" or a file's name
    std::string rightTitle; // a file's name
    std::vector<SettingsDifference> differences;
    // Loads the right-hand file; empty when the panel is not compared.
    std::function<void()> apply;
};

class CompareWindow : public QWidget
{
    Q_OBJECT
  public:
    CompareWindow();

    void showComparison(Comparison comparison);
    QTableWidget *table() const { return table_; }
    QPushButton *applyButton() const { return apply_; }
    QString summary() const;

  private:
    void fillTable();

    Comparison comparison_;
    QLabel *summary_;
    QTableWidget *table_;
    QPushButton *apply_;
};

} // namespace desktop
