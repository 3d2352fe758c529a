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
class QPlainTextEdit;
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
    QComboBox* detail_combo() const { return detail_; }
    QCheckBox* user_check() const { return user_; }
    QLineEdit* entity_edit() const { return entity_; }
    QTableView* grid() const { return grid_; }
    QPlainTextEdit* funcao_memo() const { return funcao_; }

    // "&Procurar": runs the search with the controls' criteria.
    void BtnProcurarClick();
    // BALCO of the current row; empty when there is none.
    std::string balco() const;

    // Leaving "Entidade": the balances of the entity entered (of all when empty).
    void refresh_balances();
    // The button beside "Entidade": picks the entity from TFrmPesquisaEmpresa; false when none was.
    bool BtnEntidadeClick();

  protected:
    void showEvent(QShowEvent* e) override;
    // Enter, Up and Down in the edits; Enter in the grid.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void fill_systems();
    void fill_details();

    DataModule& dm_;
    reg::AccountSearch search_;
    std::unique_ptr<SearchAccountsModel> model_;
    QLineEdit* code_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* system_ = nullptr;
    QComboBox* detail_ = nullptr;
    QCheckBox* user_ = nullptr;
    QLineEdit* entity_ = nullptr;
    QTableView* grid_ = nullptr;
    QPlainTextEdit* funcao_ = nullptr;
};

} // namespace korval::ui
