#pragma once
// Tfrmlocalizabalco, "Pesquisar Conta do Plano": a modal search over the chart of accounts with each
// account's balance. The caller may restrict the list to some accounts and, after "Ok", reads the
// chosen account.
#include "data/data_module.h"
#include "registers/account_search.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;

namespace korval::ui {

class SearchAccountsModel;

class Tfrmlocalizabalco : public QDialog {
  public:
    explicit Tfrmlocalizabalco(DataModule& dm, QWidget* parent = nullptr);
    ~Tfrmlocalizabalco() override;

    reg::AccountSearch& search() { return search_; }
    QLineEdit* code_edit() const { return code_; }
    QLineEdit* description_edit() const { return description_; }
    QComboBox* system_combo() const { return system_; }
    QCheckBox* user_check() const { return user_; }
    QLineEdit* entity_edit() const { return entity_; }
    QTableView* grid() const { return grid_; }

    // "&Procurar": runs the search with the controls' criteria.
    void BtnProcurarClick();
    // BALCO of the current row; empty when there is none.
    std::string balco() const;

    // Leaving "Entidade": the balances of the entity entered (of all when empty).
    void refresh_balances();

  private:
    DataModule& dm_;
    reg::AccountSearch search_;
    std::unique_ptr<SearchAccountsModel> model_;
    QLineEdit* code_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* system_ = nullptr;
    QCheckBox* user_ = nullptr;
    QLineEdit* entity_ = nullptr;
    QTableView* grid_ = nullptr;
};

} // namespace korval::ui
