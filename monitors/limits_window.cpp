/*
 * Holds a set of limits as plain widget state, one table row per reading, until Apply hands it on.
 * The constructor builds the table, the action choice and the refusal label, then fills them from
 * the limits in force. Apply asks refusals() first and calls limits() only when nothing is
 * refused; both parse the same fields through boundOf(), so what was checked is what is put in
 * force.
 */
#include "monitors/limits_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "monitors/limits_in_force.h"
#include "ui/window_placement.h"

namespace monitors
{
namespace
{

const char *const kReadingTitles[kReadingCount] = {"Die temperature (\u00b0C)", "Duty cycle 1",
                                                   "Duty cycle 2"};

// Ten significant digits keep 72.5 as "72.5", while a third becomes "0.3333333333"; applying again
// then stores the rounded value. An unset bound gives an empty field, which boundOf() reads back
// as unset.
QString boundText(std::optional<double> bound)
{
    return bound ? QString::number(*bound, 'g', 10) : QString();
}

// An empty field is no bound; nullopt in ok when the text is no number.
std::optional<double> boundOf(const QLineEdit *field, bool *ok)
{
    // Trimmed first, so a field holding only spaces counts as empty.
    const QString text = field->text().trimmed();
    *ok = true;
    if (text.isEmpty())
        return std::nullopt;
    // The C locale matches what boundText() writes, whatever the system's language. The parser
    // also takes words such as "inf" and "nan", which the isfinite test then turns away.
    const double value = QLocale::c().toDouble(text, ok);
    *ok = *ok && std::isfinite(value);
    return *ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

LimitsWindow::LimitsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle("Limits");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTable());
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(new QLabel("When a limit is crossed:", this));
    action_ = new QComboBox(this);
    action_->addItems(
        {"Warn", "Stop the sweep", "Stop the sweep and put back the last settings within the limits"});
    actionRow->addWidget(action_, 1);
    layout->addLayout(actionRow);
    refusal_ = new QLabel(this);
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet("color: red;");
    layout->addWidget(refusal_);
    // Close has the reject role and so arrives through rejected(); Apply has no such signal here
    // and is wired by its own click.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &LimitsWindow::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    layout->addWidget(buttons);
    // Comes after all the building, because showLimits() writes to the rows, the action choice and
    // the refusal label.
    showLimits(limitsInForce());
    ui::placement::placeAndKeep(this, "LimitsWindow");
}

QWidget *LimitsWindow::buildTable()
{
    auto *table = new QWidget(this);
    auto *grid = new QGridLayout(table);
    const char *const headings[] = {"Reading", "Low", "High", "After readings in a row"};
    for (int column = 0; column < 4; ++column)
        grid->addWidget(new QLabel(headings[column], table), 0, column);
    for (int i = 0; i < kReadingCount; ++i) {
        // The table owns these widgets as their parent; rows_ keeps bare pointers to them. The
        // headings take grid row 0, so reading i sits in grid row i + 1.
        Row &row = rows_[i];
        row.enabled = new QCheckBox(kReadingTitles[i], table);
        row.low = new QLineEdit(table);
        row.high = new QLineEdit(table);
        row.low->setPlaceholderText("none");
        row.high->setPlaceholderText("none");
        row.count = new QSpinBox(table);
        row.count->setRange(1, kMaxLimitCount);
        grid->addWidget(row.enabled, i + 1, 0);
        grid->addWidget(row.low, i + 1, 1);
        grid->addWidget(row.high, i + 1, 2);
        grid->addWidget(row.count, i + 1, 3);
    }
    return table;
}

void LimitsWindow::showLimits(const LimitSettings &limits)
{
    for (int i = 0; i < kReadingCount; ++i) {
        const ReadingLimit &limit = limits.readings[i];
        rows_[i].enabled->setChecked(limit.enabled);
        rows_[i].low->setText(boundText(limit.low));
        rows_[i].high->setText(boundText(limit.high));
        rows_[i].count->setValue(limit.count);
    }
    // The enum's value is used as the list index, and limits() casts it back, so the order of the
    // texts in the constructor must match the order of LimitAction.
    action_->setCurrentIndex(static_cast<int>(limits.action));
    refusal_->clear();
}

LimitSettings LimitsWindow::limits() const
{
    LimitSettings limits;
    for (int i = 0; i < kReadingCount; ++i) {
        bool ok = false;
        ReadingLimit &limit = limits.readings[i];
        limit.enabled = rows_[i].enabled->isChecked();
        // The ok flag goes unread here: text that is no number comes out as an unset bound. Call
        // refusals() first when that matters.
        limit.low = boundOf(rows_[i].low, &ok);
        limit.high = boundOf(rows_[i].high, &ok);
        limit.count = rows_[i].count->value();
    }
    limits.action = static_cast<LimitAction>(action_->currentIndex());
    return limits;
}

std::vector<std::string> LimitsWindow::refusals() const
{
    std::vector<std::string> refusals;
    for (int i = 0; i < kReadingCount; ++i) {
        const std::string name = readingName(static_cast<Reading>(i));
        bool lowOk = false;
        bool highOk = false;
        const auto low = boundOf(rows_[i].low, &lowOk);
        const auto high = boundOf(rows_[i].high, &highOk);
        if (!lowOk)
            refusals.push_back(name + ": the low limit is no number");
        if (!highOk)
            refusals.push_back(name + ": the high limit is no number");
        // Equal bounds pass; a low of 80 with a high of 20 is refused. This is tested for unticked
        // rows too, since their bounds are stored as well.
        if (low && high && *low > *high)
            refusals.push_back(name + ": the low limit is above the high limit");
        // The two ok flags keep a row with unreadable text from also being told that it lacks a
        // bound.
        if (rows_[i].enabled->isChecked() && lowOk && highOk && !low && !high)
            refusals.push_back(name + ": a limit needs a low or a high bound");
    }
    return refusals;
}

bool LimitsWindow::apply()
{
    const std::vector<std::string> refused = refusals();
    QStringList lines;
    for (const std::string &line : refused)
        lines << QString::fromStdString(line);
    // With nothing refused the joined text is empty, which also wipes the refusals of an earlier
    // attempt.
    refusal_->setText(lines.join('\n'));
    if (!refused.empty())
        return false;
    setLimitsInForce(limits());
    return true;
}

} // namespace monitors
