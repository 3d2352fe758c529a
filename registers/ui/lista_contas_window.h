#pragma once
// TFListaContas, "LISTA": a modal list of the codes of one court code table (an XML table of the
// court-tables folder), sorted by description. After "&OK" the caller reads the chosen code.
#include "data/data_module.h"
#include "data/datapacket.h"

#include <QDialog>

#include <string>

class QLabel;
class QTableWidget;

namespace korval::ui {

class TFListaContas : public QDialog {
  public:
    // `table` is the file name in the court-tables folder; `title` the label above the list; `status`
    // the line at the bottom (the local code and description of the row being linked).
    TFListaContas(DataModule& dm, const std::string& table, const QString& title, const QString& status,
                  QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    // CODIGO of the current row; empty when the list has no current row.
    std::string codigo() const;

  private:
    QTableWidget* grid_ = nullptr;
};

} // namespace korval::ui
