#include "desktop/compare_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/window_placement.h"

namespace desktop
{
namespace
{

constexpr int kColumns = 4;
constexpr const char *kPlaceKey = "compare";

QTableWidgetItem *cell(const std::string &text)
{
    auto *item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

CompareWindow::CompareWindow()
    : summary_(new QLabel(this)), table_(new QTableWidget(0, kColumns, this)),
      apply_(new QPushButton("Apply file", this))
{
    setWindowTitle("Compare Settings");
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *close = new QPushButton("Close", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(720, 420);
    ui::placement::placeAndKeep(this, kPlaceKey);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::hide);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (comparison_.apply)
            comparison_.apply();
        hide();
    });
}

void CompareWindow::showComparison(Comparison comparison)
{
    comparison_ = std::move(comparison);
    fillTable();
    apply_->setVisible(static_cast<bool>(comparison_.apply));
    show();
    raise();
    activateWindow();
}

QString CompareWindow::summary() const
{
    return summary_->text();
}

void CompareWindow::fillTable()
{
    const auto &rows = comparison_.differences;
    summary_->setText(rows.empty() ? QString("%1 and %2 hold the same settings.")
                                         .arg(QString::fromStdString(comparison_.leftTitle),
                                              QString::fromStdString(comparison_.rightTitle))
                                   : QString("%1 settings differ between %2 and %3.")
                                         .arg(rows.size())
                                         .arg(QString::fromStdString(comparison_.leftTitle),
                                              QString::fromStdString(comparison_.rightTitle)));
    table_->setHorizontalHeaderLabels({"Key", QString::fromStdString(comparison_.leftTitle),
                                       QString::fromStdString(comparison_.rightTitle), "Register bits"});
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const SettingsDifference &d = rows[row];
        table_->setItem(row, 0, cell(d.key));
        table_->setItem(row, 1, cell(d.left));
        table_->setItem(row, 2, cell(d.right));
        table_->setItem(row, 3, cell(d.registerBits.empty() ? "none" : d.registerBits));
    }
    table_->resizeColumnsToContents();
}

} // namespace desktop
