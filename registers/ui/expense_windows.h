#pragma once
// The expense-side relations, both in the browse/edit pattern ("&Alterar", "&Salvar", "Cancela&r",
// "Sair (Esc)"): TFrmDespesasTCE relates each appropriation to a court expense nature (a double-click
// on a nature of the lower grid links it in the edit state), TFrmTipoCatec gives each local expense
// category a category type, chosen from the type panel (F3).
#include "data/data_module.h"
#include "registers/code_relation.h"
#include "registers/ui/code_relation_window.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace korval::ui {

class TFrmEditaRelacao : public QDialog {
  public:
    TFrmEditaRelacao(DataModule& dm, reg::CodeRelation relation, const QString& title, QStringList headers,
                     std::vector<int> columns, QWidget* parent);

    reg::CodeRelation& relation() { return relation_; }
    QTableView* grid() const { return grid_; }
    QPushButton* BtnAlterar() const { return btn_alterar_; }
    QPushButton* BtnSalvar() const { return btn_salvar_; }
    QPushButton* BtnCancelar() const { return btn_cancelar_; }
    QPushButton* BtnSair() const { return btn_sair_; }
    bool editing() const { return editing_; }

    std::optional<std::size_t> current_row() const;
    void set_current_row(std::size_t row);
    // Puts a code in the current row (as typed); a refused code is shown and changes nothing.
    void put_code(const QString& code);

    void BtnAlterarClick();
    // "&Salvar": true when everything was stored; a refusal keeps the edits and the edit state.
    bool BtnSalvarClick();
    virtual void BtnCancelarClick();
    void BtnSairClick();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { BtnSairClick(); }
    QVBoxLayout* body() const { return body_; }
    DataModule& dm_;

  private:
    bool may_close();
    reg::CodeRelation relation_;
    RelationModel* model_;
    QSortFilterProxyModel* proxy_;
    QTableView* grid_;
    QVBoxLayout* body_;
    QPushButton *btn_alterar_, *btn_salvar_, *btn_cancelar_, *btn_sair_;
    bool editing_ = false;
    bool closing_ = false;
};

class TFrmDespesasTCE : public TFrmEditaRelacao {
  public:
    explicit TFrmDespesasTCE(DataModule& dm, QWidget* parent = nullptr);
    QTableView* natures() const { return natures_; }
    QLineEdit* EdLocalizar() const { return ed_localizar_; }
    QComboBox* CbCampo() const { return cb_campo_; }
    // The search button: filters the natures by code or title; a blank text shows them all.
    void BtnLocalizarClick();
    // A double-click on a nature: links it to the current appropriation in the edit state.
    void link_nature(int nature_row);

  private:
    QTableView* natures_;
    QStandardItemModel* natures_model_;
    QSortFilterProxyModel* natures_proxy_;
    QLineEdit* ed_localizar_;
    QComboBox* cb_campo_;
};

class TFrmTipoCatec : public TFrmEditaRelacao {
  public:
    explicit TFrmTipoCatec(DataModule& dm, QWidget* parent = nullptr);
    QWidget* PanelTipos() const { return panel_; }
    QTableWidget* GridTipos() const { return types_; }
    // F3 or the ellipsis: shows the type panel on its first row (nothing when it shows already).
    void show_types();
    // A double-click on a type: its number, as text, goes into the current category.
    void choose_type(int type_row);
    void BtnCancelarClick() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* panel_;
    QTableWidget* types_;
};

} // namespace korval::ui
