#pragma once
// TFLista, the list of the court's fund sources (search boxes, description edit of the sources
// that allow it), and TFrmPesquisaVinculo, the tree of the local vínculos to pick one from.
#include "data/data_module.h"
#include "registers/fund_sources.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTreeWidget;

namespace korval::ui {

class TFLista : public QDialog {
  public:
    explicit TFLista(DataModule& dm, QWidget* parent = nullptr);

    QLabel* StatusBar1() const { return status_; }
    QLineEdit* EdFonte() const { return ed_fonte_; }
    QLineEdit* EdIduso() const { return ed_iduso_; }
    QLineEdit* EdGrupo() const { return ed_grupo_; }
    QLineEdit* EdCodigo() const { return ed_codigo_; }
    QLineEdit* EdDescricao() const { return ed_descricao_; }
    QTableView* DBGrid1() const { return grid_; }
    QPushButton* BtnAlterar() const { return btn_alterar_; }
    QPushButton* BtnOK() const { return btn_ok_; }
    QPushButton* BtnSalvar() const { return btn_salvar_; }
    QPushButton* BtnCancelarAlt() const { return btn_cancelar_alt_; }

    // The fund sources shown, in list order (indexes into sources()).
    const std::vector<std::size_t>& shown() const { return shown_; }
    const std::vector<reg::FundSource>& sources() const { return sources_; }
    // The current row's fund source; none when the list is empty.
    std::optional<reg::FundSource> current() const;
    void set_current(std::size_t shown_row);

    void Pesquisa();
    void BtnAlterarClick();
    // "Salvar Alterações": stores the edited description; on success the picker closes with it as
    // the choice, on failure it stays open in the edit state. Returns whether it was stored.
    bool BtnSalvarClick();
    void BtnCancelarAltClick();
    // "&Voltar", Esc and closing: with a description changed and not saved, asks whether to save,
    // discard or stay.
    void BtnVoltarClick();
    void reject() override { BtnVoltarClick(); }

  protected:
    // Down in a search box moves to the grid; Enter in the grid confirms when not editing.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool description_changed() const;
    void reload();
    void fill();
    DataModule& dm_;
    std::vector<reg::FundSource> sources_;
    std::vector<std::size_t> shown_;
    QStandardItemModel* model_;
    QLabel* status_;
    QLineEdit *ed_fonte_, *ed_iduso_, *ed_grupo_, *ed_codigo_, *ed_descricao_;
    QTableView* grid_;
    QPushButton *btn_pesquisa_, *btn_alterar_, *btn_ok_, *btn_voltar_, *btn_salvar_, *btn_cancelar_alt_;
    bool editing_ = false;
};

class TFrmPesquisaVinculo : public QDialog {
  public:
    explicit TFrmPesquisaVinculo(const db::Connection& db, QWidget* parent = nullptr);

    QTreeWidget* TreeView1() const { return tree_; }
    QLineEdit* EdPesquisa() const { return search_; }
    // The vínculo chosen with "&Confirmar".
    const std::optional<reg::Vinculo>& chosen() const { return chosen_; }
    // The vínculo of the selected node (a group node selects its first vínculo).
    std::optional<reg::Vinculo> selected() const;

    void BtnPesquisarClick();
    void BtnConfirmarClick();

  private:
    const db::Connection& db_;
    std::vector<reg::Vinculo> rows_;
    QTreeWidget* tree_;
    QLineEdit* search_;
    std::optional<reg::Vinculo> chosen_;
};

} // namespace korval::ui
