#pragma once
// TFrmReceitasTCE: the correspondence between the revenue codes in use and the revenue natures of the
// chart of accounts, and the inclusion of a new analytic revenue account unfolded from a synthetic one.
#include "data/data_module.h"
#include "registers/revenue_correspondence.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace korval::ui {

class UsedRevenuesModel;
class RevenueChartModel;

class TFrmReceitasTCE : public QDialog {
  public:
    // `pick_parent` chooses the account to unfold among the candidates (the account search); empty
    // when the user cancels. Without one, the account search shows the candidates.
    using ParentPicker = std::function<std::string(QWidget*, const std::vector<std::string>&)>;
    explicit TFrmReceitasTCE(DataModule& dm, QWidget* parent = nullptr, ParentPicker pick_parent = {});
    ~TFrmReceitasTCE() override;

    // The opening steps after the window shows: the offer of the automatic match.
    void FormShow();

    reg::RevenueCorrespondence& revenues() { return rc_; }
    QTableView* revenues_grid() const { return upper_; }
    QTableView* chart_grid() const { return lower_; }
    QLineEdit* search_edit() const { return search_; }
    QComboBox* search_field() const { return search_field_; }
    QPushButton* button(const QString& caption) const; // the bottom buttons, "&Incluir Receita"
    QPushButton* inclusion_save() const { return inc_save_; }
    QPushButton* inclusion_cancel() const { return inc_cancel_; }
    QLineEdit* group_edit(int i) const { return groups_[static_cast<std::size_t>(i)]; }
    QLineEdit* description_edit() const { return titco_; }
    bool editing() const { return editing_; }
    std::size_t revenue_at(int grid_row) const;
    std::size_t chart_at(int grid_row) const;

    void BtnAlterarClick();
    bool BtnSalvarClick();
    void BtnCancelarClick();
    void BtnPesquisarClick();
    void GridTCEDblClick(int grid_row);
    void BtnIncluirClick();
    bool BtnSalvarInclusaoClick();
    void BtnCancelarInclusaoClick();

    // "Sair (Esc)", Esc and closing: asks about unsaved changes first.
    void reject() override;

  private:
    void reload_chart();
    void set_editing(bool on);
    void set_including(bool on);
    bool may_leave();

    DataModule& dm_;
    ParentPicker pick_parent_;
    reg::RevenueCorrespondence rc_;
    bool editing_ = false;
    std::unique_ptr<UsedRevenuesModel> revenues_model_;
    std::unique_ptr<RevenueChartModel> chart_model_;
    QSortFilterProxyModel* upper_sort_ = nullptr;
    QSortFilterProxyModel* lower_sort_ = nullptr;
    QTableView* upper_ = nullptr;
    QTableView* lower_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* search_field_ = nullptr;
    QWidget* panel_ = nullptr;
    QLineEdit* code_ = nullptr;
    std::array<QLineEdit*, 9> groups_{};
    QLineEdit* titco_ = nullptr;
    QComboBox* origem_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QComboBox* sistema_ = nullptr;
    QPushButton* incluir_ = nullptr;
    QPushButton* inc_save_ = nullptr;
    QPushButton* inc_cancel_ = nullptr;
};

} // namespace korval::ui
