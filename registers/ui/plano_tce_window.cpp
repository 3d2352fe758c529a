/*
 * Pairs each account of the chart of accounts with an account of the court's chart. load reads
 * both into chart_; the court chart comes from a separate connection, and if that fails the court
 * chart stays empty. ChartAccountsModel shows the accounts of the chosen group, and
 * CourtChartModel shows the court accounts matching a search. Both read chart_ through vectors of
 * positions and sit behind sort proxies. In edit mode a typed code goes through set_code and a
 * double-click on the lower grid goes through link; chart_ holds both until Salvar writes them,
 * and reject asks about them first.
 */
#include "registers/ui/plano_tce_window.h"

#include "registers/ui/leave_question.h"
#include "registers/ui/sorted_grid.h"
#include "ui/dialogs.h"
#include "ui/wait_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace korval::ui {

// The accounts under the group filter; only "Conta Contábil TCE" can be edited, in edit mode.
class ChartAccountsModel : public QAbstractTableModel {
  public:
    // Starts with every group, matching the combo's first item "Todas".
    ChartAccountsModel(TFrmPlanoTCE& w, reg::ChartCorrespondence& c) : w_(w), c_(c) {
        show(reg::AccountGroup::All);
    }
    void show(reg::AccountGroup g) {
        beginResetModel();
        // rows_ holds positions in c_.accounts(), not copies, so model row r shows
        // c_.accounts()[rows_[r]]. The reset makes the views re-read every row.
        rows_ = c_.accounts_in(g);
        endResetModel();
    }
    // at() throws for a row outside the current filtered list.
    std::size_t account(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // Repaints all five columns of one source row after its court code changes.
    void changed(int row) { emit dataChanged(index(row, 0), index(row, 4)); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* h[] = {"Conta Contábil TCE", "Conta Contábil ORBE", "Natureza", "Grupo",
                                  "Título Conta ORBE"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(h[s]);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        const auto& a = c_.accounts()[account(i.row())];
        // The pointer order must match the header list: column 0 is the court code and the other
        // four are the account's own fields.
        const std::string* v[] = {&a.codigo_tce, &a.balco, &a.d_c, &a.grupo, &a.titco};
        return qs(*v[i.column()]);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        auto f = QAbstractTableModel::flags(i);
        // Only column 0 is editable, and only while the window is in edit mode. Otherwise a
        // double-click or typing opens no editor.
        if (i.column() == 0 && w_.editing()) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (role != Qt::EditRole || i.column() != 0) return false;
        // set_code returns an empty string when it accepts the code. Any other text is a refusal
        // shown to the user, and returning false leaves the cell showing its old code.
        std::string refusal = c_.set_code(account(i.row()), us(v.toString()));
        if (!refusal.empty()) {
            show_box(&w_, {QString::fromUtf8("Atenção"), qs(refusal), Icon::Warning});
            return false;
        }
        changed(i.row());
        return true;
    }

  private:
    TFrmPlanoTCE& w_;
    reg::ChartCorrespondence& c_;
    std::vector<std::size_t> rows_;
};

class CourtChartModel : public QAbstractTableModel {
  public:
    explicit CourtChartModel(const reg::ChartCorrespondence& c) : c_(c) {
        // An empty code search fills the lower grid from the start. search_court decides what an
        // empty text matches.
        search(reg::CourtSearch::Code, "");
    }
    void search(reg::CourtSearch f, const std::string& text) {
        beginResetModel();
        rows_ = c_.search_court(f, text);
        endResetModel();
    }
    std::size_t court(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 4; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* h[] = {"Conta Contábil TCE", "Título da Conta TCE", "Natureza", "Tipo"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(h[s]);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Model row to court-chart position through rows_, as account() does above.
        const auto& a = c_.court()[court(i.row())];
        const std::string* v[] = {&a.conta, &a.descr, &a.natur, &a.tipo};
        return qs(*v[i.column()]);
    }

  private:
    const reg::ChartCorrespondence& c_;
    std::vector<std::size_t> rows_;
};

TFrmPlanoTCE::TFrmPlanoTCE(DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("FrmPlanoTCE");
    setWindowTitle(QString::fromUtf8("Relacionamento entre Planos de Contas"));
    resize(1000, 700);
    // load must run before the models are built, because their constructors already read chart_.
    load();
    accounts_ = std::make_unique<ChartAccountsModel>(*this, chart_);
    court_ = std::make_unique<CourtChartModel>(chart_);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf8("  Relacionamento entre Planos de Contas"), this);
    title->setStyleSheet("font-weight: bold; font-size: 14pt;");
    layout->addWidget(title);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QString::fromUtf8("Tipo de Conta Contábil"), this));
    group_ = new QComboBox(this);
    for (const char* t : {"Todas", "Orçamento", "Financeiro", "Patrimonial", "Variação"})
        group_->addItem(QString::fromUtf8(t));
    filter->addWidget(group_);
    filter->addStretch();
    layout->addLayout(filter);

    // make_sorted_grid puts a sort proxy between view and model and stores it in upper_sort_. Grid
    // rows are therefore proxy rows, and account_at converts them.
    upper_ = make_sorted_grid(this, accounts_.get(), upper_sort_);
    upper_->setAlternatingRowColors(true);
    upper_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    layout->addWidget(upper_, 3);

    auto* search = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_field_ = new QComboBox(this);
    search_field_->addItem(QString::fromUtf8("Código da Conta"));
    search_field_->addItem(QString::fromUtf8("Título da Conta "));
    auto* go = new QPushButton(QString::fromUtf8("&Pesquisar"), this);
    search->addWidget(search_, 1);
    search->addWidget(search_field_);
    search->addWidget(go);
    layout->addLayout(search);

    lower_ = make_sorted_grid(this, court_.get(), lower_sort_);
    lower_->setAlternatingRowColors(true);
    lower_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lower_, 2);

    upper_->setColumnWidth(0, 130);
    upper_->setColumnWidth(1, 130);
    lower_->setColumnWidth(0, 130);
    lower_->setColumnWidth(1, 520);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Buttons are found later by caption, so these strings and the ones passed to button() must
    // match exactly, ampersand included. With autoDefault off, Enter in the search box or an
    // editor does not press a button.
    for (const char* t : {"&Alterar", "&Salvar", "Cancela&r", "Sair (Esc)"}) {
        auto* b = new QPushButton(QString::fromUtf8(t), this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(group_, &QComboBox::currentIndexChanged, this,
            [this](int i) { accounts_->show(static_cast<reg::AccountGroup>(i)); });
    connect(go, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(lower_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { GridTCEDblClick(i.row()); });
    connect(button("&Alterar"), &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(button("&Salvar"), &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(button("Cancela&r"), &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(button("Sair (Esc)"), &QPushButton::clicked, this, [this] { reject(); });
    // Starts in view mode. This needs the buttons above, because set_editing reaches them through
    // button().
    set_editing(false);
}

TFrmPlanoTCE::~TFrmPlanoTCE() = default;

void TFrmPlanoTCE::load() {
    TFrmAguarde wait(this);
    wait.label()->setText(QString::fromUtf8("Aguarde: Carregando Plano de Contas ORBE."));
    wait.progress()->hide();
    wait.show_now();
    const auto& db = dm_.db();
    // The year is the first MEXER value of CADCLI, or empty when that table has no rows. It is
    // passed on to the chart load.
    auto year = db.query("SELECT FIRST 1 MEXER FROM CADCLI");
    std::string ano = year.empty() ? std::string() : year.text(0, 0);
    std::optional<db::Connection> court;
    // If the court connection fails to open, the window still opens: a warning is shown and the
    // chart loads with no court connection.
    try {
        court.emplace(db::Connection::open(reg::court_connection_settings(dm_.ini())));
    } catch (const std::exception& e) {
        wait.hide();
        show_box(this,
                 {QString::fromUtf8("Atenção"),
                  QString::fromUtf8("Não foi possível abrir o banco de tabelas do TCE; o Plano de Contas "
                                    "do TCE fica vazio.\r") +
                      qs(e.what()),
                  Icon::Warning});
    }
    // Either a pointer to the opened connection or nullptr. The connection object lives only until
    // load returns.
    chart_ = reg::ChartCorrespondence::load(db, court ? &*court : nullptr, ano);
}

QPushButton* TFrmPlanoTCE::button(const QString& caption) const {
    // Searches every child button linearly, comparing the caption with its accelerator ampersand.
    // Returns nullptr when no button matches.
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

std::size_t TFrmPlanoTCE::account_at(int grid_row) const {
    // Example: the group filter gives rows_ {4, 9, 12}, and the view is sorted so grid row 0 shows
    // account 12. Proxy row 0 then maps to source row 2, and account(2) returns 12.
    return accounts_->account(upper_sort_->mapToSource(upper_sort_->index(grid_row, 0)).row());
}

std::size_t TFrmPlanoTCE::court_at(int grid_row) const {
    return court_->court(lower_sort_->mapToSource(lower_sort_->index(grid_row, 0)).row());
}

// The upper grid is disabled outside edit mode, and Sair is disabled inside it. So leaving through
// that button needs Salvar or Cancelar first.
void TFrmPlanoTCE::set_editing(bool on) {
    editing_ = on;
    upper_->setEnabled(on);
    button("&Alterar")->setEnabled(!on);
    button("&Salvar")->setEnabled(on);
    button("Cancela&r")->setEnabled(on);
    button("Sair (Esc)")->setEnabled(!on);
}

void TFrmPlanoTCE::BtnAlterarClick() {
    set_editing(true);
    // If no row is current, the first visible row is made current, so a double-click below has an
    // account to link to.
    if (!upper_->currentIndex().isValid() && upper_sort_->rowCount() > 0)
        upper_->setCurrentIndex(upper_sort_->index(0, 0));
    upper_->setFocus();
}

bool TFrmPlanoTCE::BtnSalvarClick() {
    // A code still being typed joins the pending links first.
    commit_open_editors(upper_);
    // If the save fails, edit mode stays on and false goes back to the caller, which includes
    // may_leave's save callback.
    if (!report_save(this, chart_.save(dm_.db()), "Conta ")) return false;
    BtnCancelarClick();
    return true;
}

void TFrmPlanoTCE::BtnCancelarClick() {
    // Cancelar only leaves edit mode; pending links are not dropped here and chart_ still holds
    // them when the window is left.
    set_editing(false);
}

void TFrmPlanoTCE::BtnPesquisarClick() {
    // Combo index 0 searches by code; any other index searches by title.
    court_->search(search_field_->currentIndex() == 0 ? reg::CourtSearch::Code : reg::CourtSearch::Title,
                   us(search_->text()));
}

void TFrmPlanoTCE::GridTCEDblClick(int grid_row) {
    // Links only in edit mode, and only when an account is current in the upper grid.
    if (!editing_ || grid_row < 0) return;
    QModelIndex cur = upper_->currentIndex();
    if (!cur.isValid()) return;
    // Both grid rows are converted from proxy rows to chart positions before linking.
    chart_.link(account_at(cur.row()), court_at(grid_row));
    // The model is told through the source row, because it knows nothing of the proxy's sort
    // order.
    accounts_->changed(upper_sort_->mapToSource(cur).row());
}

bool TFrmPlanoTCE::may_leave() {
    // With nothing pending, the window closes without asking.
    if (!chart_.dirty()) return true;
    // The save callback hands back BtnSalvarClick's success flag. The discard callback drops the
    // pending links.
    return may_leave_with_changes(
        this, [this] { return BtnSalvarClick(); }, [this] { chart_.discard(); });
}

void TFrmPlanoTCE::reject() {
    // Closes only when may_leave agrees.
    if (may_leave()) QDialog::reject();
}

} // namespace korval::ui
