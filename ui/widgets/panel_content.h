// The area of a panel that holds its controls, filled with the panel's
// colour. The colour is its own: the controls on it keep theirs.
#pragma once

#include <QColor>
#include <QWidget>

namespace ui
{

class PanelContent : public QWidget
{
    Q_OBJECT
  public:
    PanelContent(const QColor &colour, QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor colour_;
};

} // namespace ui
