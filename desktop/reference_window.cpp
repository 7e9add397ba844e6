/*
 * Turns a Reference, plain text in rows and columns, into a read-only table under an introduction,
 * and builds the Reference of the remote commands from the command table. The constructor copies
 * the text into widgets, so the Reference need not outlive the call. The Close button and Escape
 * only hide the window, which keeps its contents.
 */
#include "desktop/reference_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "remote/command_reference.h"
#include "ui/window_placement.h"

namespace desktop
{
namespace
{

QTableWidgetItem *cell(const std::string &text)
{
    auto *item = new QTableWidgetItem(QString::fromStdString(text));
    // Leaving out ItemIsEditable is what keeps the cell read-only.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

ReferenceWindow::ReferenceWindow(const Reference &reference, const std::string &placeKey)
    : table_(new QTableWidget(static_cast<int>(reference.rows.size()),
                              static_cast<int>(reference.columns.size()), this))
{
    setWindowTitle(QString::fromStdString(reference.title));
    auto *introduction = new QLabel(QString::fromStdString(reference.introduction), this);
    introduction->setWordWrap(true);
    QStringList columns;
    for (const std::string &column : reference.columns)
        columns << QString::fromStdString(column);
    table_->setHorizontalHeaderLabels(columns);
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The number of column names sets the width: a shorter row is filled up with empty cells, and
    // texts beyond the last column are not shown. The table owns each item it is given.
    for (int row = 0; row < table_->rowCount(); ++row)
        for (int column = 0; column < table_->columnCount(); ++column)
            table_->setItem(row, column,
                            cell(column < static_cast<int>(reference.rows[row].size())
                                     ? reference.rows[row][column]
                                     : std::string()));
    // Measures the cells' contents, so it has to follow the filling.
    table_->resizeColumnsToContents();
    auto *close = new QPushButton("Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(introduction);
    layout->addWidget(table_);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(1000, 600);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::hide);
    // Comes after the default size, which would otherwise override a size set here.
    ui::placement::placeAndKeep(this, placeKey);
}

Reference remoteCommandsReference()
{
    Reference reference{
        "Remote Commands",
        "The commands of the remote interface (vorx-control --remote [ADDRESS:]PORT), one SCPI line each. "
        "The upper-case part of a mnemonic is its short form; a part in brackets may be left out; a query "
        "is the header followed by \"?\".",
        {"Command", "Forms", "Takes or answers", "Unit"},
        {}};
    // Each row's four texts stand in the order of the column names above.
    for (const remote::CommandReference &command : remote::commandReference())
        reference.rows.push_back({command.header, command.forms, command.range, command.unit});
    return reference;
}

} // namespace desktop
