// A two-position switch that shows its off text when off and its on text
// when on. Checkable: a click flips it and emits clicked(); setChecked()
// from code emits no clicked().
#pragma once

#include <QAbstractButton>

namespace ui
{

class BinarySwitch : public QAbstractButton
{
    Q_OBJECT
  public:
    BinarySwitch(const QString &offText, const QString &onText, QWidget *parent);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString offText_;
    QString onText_;
};

} // namespace ui
