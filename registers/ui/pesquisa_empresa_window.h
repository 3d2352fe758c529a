#pragma once
// TFrmPesquisaEmpresa, "Pesquisa de Entidades": a modal picker of the entities (TABEMPRESA) by name.
#include "data/data_module.h"

#include <QDialog>

#include <string>

class QTableWidget;

namespace korval::ui {

class TFrmPesquisaEmpresa : public QDialog {
  public:
    explicit TFrmPesquisaEmpresa(DataModule& dm, QWidget* parent = nullptr);
    QTableWidget* grid() const { return grid_; }
    // EMPRESA and NOME of the current row; empty when there is none.
    std::string empresa() const;
    std::string nome() const;

  private:
    QTableWidget* grid_ = nullptr;
};

} // namespace korval::ui
