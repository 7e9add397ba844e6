// The "Sweep" window: the control to sweep and its values (start, stop and
// step or points, or a list typed or read from a file), the dwell, count,
// direction and what happens after; Start, Pause/Resume and Stop, the
// progress with the time left, and the results as a table and an X/Y plot,
// saved as NAME.csv beside NAME-settings.cfg and exported as a picture.
#pragma once

#include <QWidget>

#include <string>
#include <variant>
#include <vector>

#include "sweep/sweep_plan.h"
#include "sweep/sweep_run.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace sweep
{

class SweepPlot;

// What the exported plot's heading says of the sweep's span: its first and
// last value, the steps done and how it ended.
QString sweepSpanText(const SweepRun &run);

class SweepWindow : public QWidget
{
    Q_OBJECT

  public:
    explicit SweepWindow(SweepRun &run, QWidget *parent = nullptr);

    // The plan the fields describe, or the refusals that keep it from being one.
    std::variant<Plan, std::vector<std::string>> planOfFields() const;

    // Chooses the control by name and puts its range into the fields.
    void chooseControl(const std::string &name);

    QComboBox *controlChoice() const { return control_; }
    QComboBox *spacingChoice() const { return spacing_; }
    QDoubleSpinBox *startField() const { return start_; }
    QDoubleSpinBox *stopField() const { return stop_; }
    QDoubleSpinBox *stepField() const { return step_; }
    QSpinBox *pointsField() const { return points_; }
    QLineEdit *listField() const { return list_; }
    QDoubleSpinBox *dwellField() const { return dwell_; }
    QSpinBox *countField() const { return count_; }
    QComboBox *directionChoice() const { return direction_; }
    QComboBox *afterChoice() const { return after_; }
    QPushButton *startButton() const { return startButton_; }
    QPushButton *pauseButton() const { return pauseButton_; }
    QPushButton *stopButton() const { return stopButton_; }
    QPushButton *saveButton() const { return saveButton_; }
    QProgressBar *progress() const { return progress_; }
    QLabel *timeLeftLabel() const { return timeLeft_; }
    QLabel *messageLabel() const { return message_; }
    QTableWidget *table() const { return table_; }
    QTabWidget *results() const { return results_; }
    SweepPlot *plot() const { return plot_; }

  private:
    QWidget *buildSettings();
    QWidget *buildRunControls();
    QWidget *buildResults();
    void showSpacing();
    void controlChosen();
    void readListFile();
    void startSweep();
    void pauseOrResume();
    void showRun();
    void showRows();
    void saveResults();
    void exportPlot();
    void say(const std::vector<std::string> &lines);

    SweepRun &run_;
    QComboBox *control_ = nullptr;
    QComboBox *spacing_ = nullptr;
    QDoubleSpinBox *start_ = nullptr;
    QDoubleSpinBox *stop_ = nullptr;
    QDoubleSpinBox *step_ = nullptr;
    QSpinBox *points_ = nullptr;
    QLineEdit *list_ = nullptr;
    QPushButton *readList_ = nullptr;
    QDoubleSpinBox *dwell_ = nullptr;
    QSpinBox *count_ = nullptr;
    QComboBox *direction_ = nullptr;
    QComboBox *after_ = nullptr;
    QPushButton *startButton_ = nullptr;
    QPushButton *pauseButton_ = nullptr;
    QPushButton *stopButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *exportPlotButton_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *timeLeft_ = nullptr;
    QLabel *message_ = nullptr;
    QTabWidget *results_ = nullptr;
    QTableWidget *table_ = nullptr;
    SweepPlot *plot_ = nullptr;
    const SweptControl *shownSweep_ = nullptr; // the control whose sweep the results show
};

} // namespace sweep
