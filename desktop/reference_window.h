// A window that shows a reference as a table: the remote commands, the
// keyboard's keys. Its rows are made when it is opened, from the tables the
// program itself works with.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QTableWidget;

namespace desktop
{

using ReferenceRow = std::vector<std::string>;

struct Reference {
    std::string title;
    std::string introduction;
    std::vector<std::string> columns;
    std::vector<ReferenceRow> rows;
};

class ReferenceWindow : public QWidget
{
    Q_OBJECT
  public:
    // The place of the window is kept between runs under the key.
    ReferenceWindow(const Reference &reference, const std::string &placeKey);
    QTableWidget *table() const { return table_; }

  private:
    QTableWidget *table_;
};

// The remote commands, each with its forms, what it takes and its unit.
Reference remoteCommandsReference();

} // namespace desktop
