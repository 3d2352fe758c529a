#pragma once
// The licitation correction windows ("Acerto de Informações - SIM-AM"): a grid over the licitations
// with the columns one court check needs, the faulty cells in the error colour, and a save of the
// changed columns (all or nothing). Rows are never added or deleted here.
#include "data/data_module.h"
#include "tools/licitation_corrections.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QRect>

#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableView;

namespace korval::ui {

inline constexpr const char* kCorrecaoTitle = "Acerto de Informações - SIM-AM";

// The grid's columns.
enum class LicColumn {
    Numlic,
    Licit,
    Numpro,
    Situacao,
    Ano,
    Datae,
    Dtpub,
    Dtenv,
    Dtenc,
    Dthom,
    Dtadj,
    Especie,
    Prazoex,
    Prazoextp,
    Discr,
    Resp,
    TpDoc,
    Doc,
    Parecer,
    Parecerdt,
};

class LicitationCorrectionModel : public QAbstractTableModel {
  public:
    explicit LicitationCorrectionModel(tools::CorrectionKind kind, QObject* parent = nullptr);
    void reset(std::vector<tools::LicitationRow> rows);
    void accept_changes() { before_ = rows_; }
    bool modified() const { return before_ != rows_; }
    const std::vector<tools::LicitationRow>& before() const { return before_; }
    const std::vector<tools::LicitationRow>& rows() const { return rows_; }
    LicColumn column_at(int column) const { return columns_[static_cast<std::size_t>(column)].second; }
    int column_of(LicColumn c) const;
    bool faulty(int row, LicColumn c) const;
    // "Apagar Campo" on a cell: true when the column may be emptied and was.
    bool clear_cell(const QModelIndex& index);
    void set_species(int row, long long code);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    tools::CorrectionKind kind_;
    std::vector<std::pair<QString, LicColumn>> columns_;
    std::vector<tools::LicitationRow> rows_, before_;
};

// The pick list of a column (empty when it has none): "D"/"M", "CPF"/"OAB", the opinion kinds.
QStringList pick_list(LicColumn c);
QString column_hint(tools::CorrectionKind kind, LicColumn c);
// The "…" button that a species cell shows at its right: a click on it opens the species list.
QRect ellipsis_rect(const QRect& cell);

class TFrmCorrecaoLicitacao : public QDialog {
  public:
    TFrmCorrecaoLicitacao(const DataModule& dm, tools::CorrectionKind kind, QWidget* parent = nullptr);
    LicitationCorrectionModel& model() { return model_; }
    QTableView* grid() const { return grid_; }
    QComboBox* bimester() const { return cb_mes_; }
    QLabel* total_label() const { return lbltot_; }
    QLabel* help_label() const { return lbl_help_; }
    // "&Salvar" / "&Aplicar Alterações": true when saved.
    bool save();
    void reload();
    // The species list for the current row (dates window).
    void choose_species();
    // A click on a cell whose column has a pick list opens the list at once.
    void open_pick_list(const QModelIndex& index);
    // The discarding close ("&Voltar", "&Sair", Esc, the title bar): with unsaved changes it asks
    // whether to save them, drop them or stay.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    const DataModule& dm_;
    tools::CorrectionKind kind_;
    LicitationCorrectionModel model_;
    QTableView* grid_;
    QComboBox* cb_mes_ = nullptr;
    QLabel* lbltot_;
    QLabel* lbl_help_;
    QPlainTextEdit* objeto_ = nullptr;
    int bimester_shown_ = 0; // the item of CbMes whose licitations the grid holds

    // With unsaved changes, asks `question`: true when they were saved or dropped, false to stay.
    bool may_leave(const char* question);
};

class TFrmCorrigirLicitacaoSequencia : public TFrmCorrecaoLicitacao {
  public:
    explicit TFrmCorrigirLicitacaoSequencia(const DataModule& dm, QWidget* parent = nullptr)
        : TFrmCorrecaoLicitacao(dm, tools::CorrectionKind::Sequence, parent) {}
};
class TFrmCorrigirLicitacao : public TFrmCorrecaoLicitacao {
  public:
    explicit TFrmCorrigirLicitacao(const DataModule& dm, QWidget* parent = nullptr)
        : TFrmCorrecaoLicitacao(dm, tools::CorrectionKind::Dates, parent) {}
};
class TFrmCorrigirParecerLicitacao : public TFrmCorrecaoLicitacao {
  public:
    explicit TFrmCorrigirParecerLicitacao(const DataModule& dm, QWidget* parent = nullptr)
        : TFrmCorrecaoLicitacao(dm, tools::CorrectionKind::Opinion, parent) {}
};

// TFListaEspecie: the court's species of goods and services; "&OK" (double click, Enter) chooses.
class TFListaEspecie : public QDialog {
  public:
    TFListaEspecie(std::vector<tools::Species> species, QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    // The chosen species' code, when there is a current row.
    std::optional<std::string> chosen() const;

  private:
    std::vector<tools::Species> species_;
    QTableView* grid_;
};

} // namespace korval::ui
