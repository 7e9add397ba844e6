#include "monitors/note_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

#include "monitors/operator_notes.h"
#include "ui/window_placement.h"

namespace monitors
{

NoteWindow::NoteWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle("Note");
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setMaxLength(static_cast<int>(kMaxNoteLength));
    text_->setPlaceholderText("What happens now");
    text_->setMinimumWidth(text_->fontMetrics().averageCharWidth() * 50);
    auto *writeButton = new QPushButton("Write", this);
    writeButton->setDefault(true);
    row->addWidget(text_, 1);
    row->addWidget(writeButton);
    layout->addLayout(row);
    outcome_ = new QLabel(this);
    layout->addWidget(outcome_);
    connect(writeButton, &QPushButton::clicked, this, &NoteWindow::write);
    connect(text_, &QLineEdit::returnPressed, this, &NoteWindow::write);
    ui::placement::placeAndKeep(this, "NoteWindow");
}

void NoteWindow::write()
{
    const std::string refusal = writeNote(text_->text().toStdString());
    if (!refusal.empty()) {
        outcome_->setText(QString::fromStdString("Not written: " + refusal));
        return;
    }
    const auto written =
        std::chrono::duration_cast<std::chrono::milliseconds>(notes().all().back().time.time_since_epoch());
    outcome_->setText("Written at " + QDateTime::fromMSecsSinceEpoch(written.count()).toString("HH:mm:ss"));
    text_->clear();
}

} // namespace monitors
