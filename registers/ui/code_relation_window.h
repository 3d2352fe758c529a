#pragma once
// The windows that relate local codes to the court's codes: a grid of the local code, its
// description and the editable court code, "TCE-PR: " with the court description of the current
// row, F2 for the court list, "&Salvar" (all changes in one transaction) and "&Voltar" (which asks
// about unsaved changes). TFrmRelacionarFonte relates the vínculos to the court's fund sources; the
// three asset windows relate asset types, write-off types and asset accounts.
#include "data/data_module.h"
#include "registers/code_relation.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace korval::ui {

// The rows of a relation. `columns` maps the grid's columns to the row's fields: 0 the court code
// (the only editable one), 1 the local code, 2 the description, 3 and on the extra columns.
class RelationModel : public QAbstractTableModel {
  public:
    RelationModel(reg::CodeRelation& relation, QStringList headers, QObject* parent,
                  std::vector<int> columns = {0, 1, 2});
    // Whether the court code can be typed (the edit state of the browse/edit windows).
    void set_editable(bool editable) { editable_ = editable; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sets a court code as typed; a refused code shows the refusal and the cell keeps its code.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void refresh();
    // Rows kept by the search box.
    void set_filter(const QString& text);
    bool shown(int row) const;

  private:
    reg::CodeRelation& relation_;
    QStringList headers_;
    std::vector<int> columns_;
    bool editable_ = true;
    std::vector<char> shown_;
};

class TFrmRelacionar : public QDialog {
  public:
    struct Texts {
        QString caption, panel_title, code_header, local_header;
    };
    TFrmRelacionar(DataModule& dm, reg::CodeRelation relation, const Texts& texts, QWidget* parent = nullptr);

    reg::CodeRelation& relation() { return relation_; }
    QTableView* DBGrid1() const { return grid_; }
    QLineEdit* EdPesquisa() const { return search_; }
    QLabel* lblTitulo2() const { return lbl_titulo2_; }
    QPushButton* btnOK() const { return btn_ok_; }
    QPushButton* btncancelar() const { return btn_cancelar_; }

    // The relation row of the grid's current row; none when the grid is empty.
    std::optional<std::size_t> current_row() const;
    void set_current_row(std::size_t row);
    // Shows the court description of the current row's code.
    void update_status();
    // F2: the court list; a choice is put in the current row's code.
    void pick();
    // "&Salvar": true when everything was stored.
    bool btnOKClick();
    // "&Voltar": asks about unsaved changes, then closes.
    void btncancelarClick();

  protected:
    // Opens the court list for a row; the chosen code, or none when cancelled.
    virtual std::optional<std::string> choose(std::size_t row) = 0;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { btncancelarClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    DataModule& dm_;

  private:
    // Whether closing may go on: asks to save or discard unsaved changes.
    bool may_close();
    reg::CodeRelation relation_;
    RelationModel* model_;
    QSortFilterProxyModel* proxy_;
    QTableView* grid_;
    QLineEdit* search_;
    QLabel* lbl_titulo2_;
    QPushButton* btn_ok_;
    QPushButton* btn_cancelar_;
    bool closing_ = false;
};

// The relation of the vínculos to the court's fund sources. Before the window shows, an empty
// FONTES_TCE is filled from the court file.
class TFrmRelacionarFonte : public TFrmRelacionar {
  public:
    TFrmRelacionarFonte(DataModule& dm, QWidget* parent = nullptr);
    // The first-run import of the court's fund sources, with its messages.
    static void import_sources(DataModule& dm, QWidget* parent);

  protected:
    std::optional<std::string> choose(std::size_t row) override;
};

// An asset relation; F2 opens the court table's list.
class TFrmRelacionarAsset : public TFrmRelacionar {
  public:
    TFrmRelacionarAsset(DataModule& dm, reg::RelationDefinition def, const char* xml, const Texts& texts,
                        QString list_title, QWidget* parent);
    // Whether the court table could be read (otherwise it was announced and codes show as not found).
    bool court_table_found() const { return found_; }

  protected:
    std::optional<std::string> choose(std::size_t row) override;

  private:
    std::string xml_;
    QString list_title_;
    bool found_ = false;
};

class TFrmRelacionarTipoBens : public TFrmRelacionarAsset {
  public:
    explicit TFrmRelacionarTipoBens(DataModule& dm, QWidget* parent = nullptr);
};
class TFrmRelacionarBaixa : public TFrmRelacionarAsset {
  public:
    explicit TFrmRelacionarBaixa(DataModule& dm, QWidget* parent = nullptr);
};
class TFrmRelacionarContasBens : public TFrmRelacionarAsset {
  public:
    explicit TFrmRelacionarContasBens(DataModule& dm, QWidget* parent = nullptr);
};

// The list of a court table (CODIGO and DESCRICAO) to choose a code from, with a search box.
class CourtCodeList : public QDialog {
  public:
    CourtCodeList(const std::filesystem::path& xml, const QString& title, const QString& status,
                  QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    QLineEdit* search() const { return search_; }
    // The CODIGO of the current row; empty when none.
    std::string chosen() const;

  private:
    QTableView* grid_;
    QLineEdit* search_;
    QSortFilterProxyModel* proxy_;
};

} // namespace korval::ui
