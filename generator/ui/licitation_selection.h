#pragma once
// TFrmSelecLicitacao: the licitations a resend is limited to, chosen from cdsLic. A click on the mark
// cell marks or unmarks a row, a click on a column title orders the list, "&Pesquisar" narrows it (in
// memory), "Limpar Seleção" reloads it dropping the marks; "&Confirmar" keeps the marked licitations
// (chosen()), "Cancela&r" drops every mark.
#include "data/data_module.h"
#include "generator/licitation_list.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korval::ui {

class LicitationModel : public QAbstractTableModel {
  public:
    LicitationModel(gen::LicitationList& list, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The list changed as a whole (reload, filter, order).
    void refresh();
    // The mark of a shown row is toggled.
    void toggle(int row);

  private:
    gen::LicitationList& list_;
};

class TFrmSelecLicitacao : public QDialog {
  public:
    TFrmSelecLicitacao(const DataModule& dm, gen::LicitationList& cds_lic, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    LicitationModel& model() { return *model_; }
    QLineEdit* EdNumLicit() const { return ed_num_licit_; }
    QLineEdit* EdAno() const { return ed_ano_; }
    QComboBox* CbModalidade() const { return cb_modalidade_; }
    QLineEdit* EdNumModalidade() const { return ed_num_modalidade_; }
    QPushButton* BtnPesquisar() const { return btn_pesquisar_; }
    QPushButton* BtnLimpar() const { return btn_limpar_; }
    QPushButton* BtnOk() const { return btn_ok_; }
    QPushButton* BtnCancel() const { return btn_cancel_; }

    // The filter the filled criteria make.
    gen::LicitationFilter criteria() const;
    // NUMLIC of the licitations chosen with "&Confirmar" (CdsTemp), in list order.
    const std::vector<std::string>& chosen() const { return chosen_; }

    void BtnPesquisarClick();
    void BtnLimparClick();
    void BtnOkClick();
    void reject() override; // "Cancela&r", the window's close button and Esc

  private:
    void build();

    const DataModule& dm_;
    gen::LicitationList& list_;
    LicitationModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* ed_num_licit_ = nullptr;
    QLineEdit* ed_ano_ = nullptr;
    QComboBox* cb_modalidade_ = nullptr;
    QLineEdit* ed_num_modalidade_ = nullptr;
    QPushButton* btn_pesquisar_ = nullptr;
    QPushButton* btn_limpar_ = nullptr;
    QPushButton* btn_ok_ = nullptr;
    QPushButton* btn_cancel_ = nullptr;
    std::vector<std::string> chosen_;
};

} // namespace korval::ui
