#pragma once
// TFrmPlanoTCE: the correspondence between the chart of accounts and the court's chart. The upper grid
// lists the accounts, whose court account ("Conta Contábil TCE") is linked by a double-click on the
// court chart below or typed in, in edit mode; links are kept until "&Salvar".
#include "data/data_module.h"
#include "registers/chart_correspondence.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QSortFilterProxyModel;

namespace korval::ui {

class ChartAccountsModel;
class CourtChartModel;

class TFrmPlanoTCE : public QDialog {
  public:
    explicit TFrmPlanoTCE(DataModule& dm, QWidget* parent = nullptr);
    ~TFrmPlanoTCE() override;

    reg::ChartCorrespondence& chart() { return chart_; }
    QTableView* accounts_grid() const { return upper_; }
    QTableView* court_grid() const { return lower_; }
    QComboBox* group_combo() const { return group_; }
    QLineEdit* search_edit() const { return search_; }
    QComboBox* search_field() const { return search_field_; }
    QPushButton* button(const QString& caption) const;

    // The account row (in the chart) shown at a grid row, and the court row likewise.
    std::size_t account_at(int grid_row) const;
    std::size_t court_at(int grid_row) const;
    bool editing() const { return editing_; }

    void BtnAlterarClick();
    bool BtnSalvarClick(); // true when saved
    void BtnCancelarClick();
    void BtnPesquisarClick();
    void GridTCEDblClick(int grid_row);

    // "Sair (Esc)", Esc and closing: asks about unsaved changes first.
    void reject() override;

  private:
    void load();
    void set_editing(bool on);
    bool may_leave();

    DataModule& dm_;
    reg::ChartCorrespondence chart_;
    bool editing_ = false;
    QTableView* upper_ = nullptr;
    QTableView* lower_ = nullptr;
    QComboBox* group_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* search_field_ = nullptr;
    std::unique_ptr<ChartAccountsModel> accounts_;
    std::unique_ptr<CourtChartModel> court_;
    QSortFilterProxyModel* upper_sort_ = nullptr;
    QSortFilterProxyModel* lower_sort_ = nullptr;
};

} // namespace korval::ui
