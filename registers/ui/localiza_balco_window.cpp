/*
 * Searches the chart of accounts held by an AccountSearch that is loaded once from the database,
 * and shows the matches with their balances in a grid backed by SearchAccountsModel. The model
 * keeps only indexes into search_.accounts() and a map from BALCO to balance, and replaces both
 * together on each search. BtnProcurarClick gathers the criteria from the controls, fetches the
 * balances for the optional entity and resets the model. The system combo, the user-only check
 * box, Enter in an edit and a change of entity all lead there. After acceptance, balco returns the
 * current row's account.
 */
#include "registers/ui/localiza_balco_window.h"

#include "registers/ui/pesquisa_empresa_window.h"
#include "ui/dialogs.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korval::ui {

// Read-only model over a borrowed AccountSearch, which must outlive it.
class SearchAccountsModel : public QAbstractTableModel {
  public:
    explicit SearchAccountsModel(const reg::AccountSearch& s) : s_(s) {}
    void show(std::vector<std::size_t> rows, std::map<std::string, Decimal> balances) {
        beginResetModel();
        rows_ = std::move(rows);
        balances_ = std::move(balances);
        endResetModel();
    }
    // Maps a grid row to an index into accounts(); at throws for a row outside rows_.
    std::size_t account(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowCount(const QModelIndex& p = {}) const override {
        // A flat table: child indexes have no rows.
        return p.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 7; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* h[] = {"CONTA", "TIPO", "DESCRIÇÃO", "D_C", "GRUPO", "CONTA CORRENTE", "SALDO"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(h[s]);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const auto& a = s_.accounts()[account(i.row())];
        // An account whose tipo does not start with 'S', an empty tipo included, is drawn red on a
        // light red background; the other accounts keep the default colours.
        const bool analytic = a.tipo.empty() || a.tipo[0] != 'S';
        if (role == Qt::ForegroundRole && analytic) return QColor(Qt::red);
        if (role == Qt::BackgroundRole && analytic) return QColor(255, 245, 245);
        if (role != Qt::DisplayRole) return {};
        // Column 6 shows the balance found under the account's BALCO, blank when the map has none;
        // columns 0 to 5 map in order to the fields listed in v.
        if (i.column() == 6) {
            auto it = balances_.find(a.balco);
            return qs(it == balances_.end() ? std::string() : it->second.fixed(2, ','));
        }
        const std::string* v[] = {&a.balco, &a.tipo, &a.titco, &a.d_c, &a.grupo, &a.especific};
        return qs(*v[i.column()]);
    }

  private:
    const reg::AccountSearch& s_;
    std::vector<std::size_t> rows_;
    std::map<std::string, Decimal> balances_;
};

// search_ is built before model_ because members initialise in declaration order, and model_ keeps
// a reference to search_.
Tfrmlocalizabalco::Tfrmlocalizabalco(DataModule& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), search_(reg::AccountSearch::load(dm.db())),
      model_(std::make_unique<SearchAccountsModel>(search_)) {
    setObjectName("frmlocalizabalco");
    setWindowTitle(QString::fromUtf8("Pesquisar Conta do Plano"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    code_ = new QLineEdit(this);
    // Each 9 requires a digit between literal dots, with '_' shown for empty positions;
    // BtnProcurarClick keeps only the digits.
    code_->setInputMask("9.9.9.9.9.99.99.99.99;_");
    description_ = new QLineEdit(this);
    system_ = new QComboBox(this);
    detail_ = new QComboBox(this);
    entity_ = new QLineEdit(this);
    // The entity box accepts whole numbers from 0 to 999999.
    entity_->setValidator(new QIntValidator(0, 999999, entity_));
    auto* pick_entity = new QToolButton(this);
    pick_entity->setText("...");
    pick_entity->setToolTip(QString::fromUtf8("Consulta tabela de Vinculos"));
    pick_entity->setFocusPolicy(Qt::NoFocus);
    user_ = new QCheckBox(QString::fromUtf8("Filtrar contas inseridas pelo usuário"), this);
    auto* entity_row = new QHBoxLayout;
    entity_row->addWidget(entity_, 1);
    entity_row->addWidget(pick_entity);
    form->addRow("Codigo", code_);
    form->addRow(QString::fromUtf8("Descrição"), description_);
    form->addRow("Sistema", system_);
    form->addRow(QString::fromUtf8("Detalhamento (Conta  Corrente)"), detail_);
    form->addRow("Entidade", entity_row);
    form->addRow(user_);
    layout->addLayout(form);
    auto* procurar = new QPushButton(QString::fromUtf8("&Procurar"), this);
    procurar->setAutoDefault(false);
    layout->addWidget(procurar, 0, Qt::AlignRight);
    grid_ = new QTableView(this);
    grid_->setModel(model_.get());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    for (auto [column, width] : {std::pair{0, 120}, {1, 45}, {2, 420}, {3, 45}, {4, 55}, {5, 160}})
        grid_->setColumnWidth(column, width);
    layout->addWidget(grid_, 1);
    // The current account's function, below the grid.
    funcao_ = new QPlainTextEdit(this);
    funcao_->setReadOnly(true);
    funcao_->setMaximumHeight(70);
    funcao_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(funcao_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                funcao_->setPlainText(current.isValid()
                                          ? qs(search_.accounts()[model_->account(current.row())].funcao)
                                          : QString());
            });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancela", this);
    // Enter belongs to the edits (search) and the grid (confirm), not to a default button.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(procurar, &QPushButton::clicked, this, [this] { BtnProcurarClick(); });
    // detail_ is filtered for its FocusIn refresh, the grid for Enter, and the three edits for
    // Enter, Up and Down.
    for (QWidget* w : std::initializer_list<QWidget*>{code_, description_, entity_, detail_, grid_})
        w->installEventFilter(this);
    // Filled before the currentIndexChanged connection, and under a signal blocker inside
    // fill_systems, so filling the combo never starts a search.
    fill_systems();
    connect(system_, &QComboBox::currentIndexChanged, this, [this] { BtnProcurarClick(); });
    connect(user_, &QCheckBox::toggled, this, [this](bool on) {
        search_.set_user_only(on);
        BtnProcurarClick();
    });
    // Leaving the entity box checks the number and searches again with that entity's balances.
    connect(entity_, &QLineEdit::editingFinished, this, [this] { refresh_balances(); });
    connect(pick_entity, &QToolButton::clicked, this, [this] {
        // Searches again only when an entity was picked.
        if (BtnEntidadeClick()) BtnProcurarClick();
    });
    connect(grid_, &QTableView::doubleClicked, this, [this] { accept(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The first search runs with every criterion blank.
    BtnProcurarClick();
}

// Defined here, where SearchAccountsModel is a complete type, because the unique_ptr's destructor
// needs it.
Tfrmlocalizabalco::~Tfrmlocalizabalco() = default;

void Tfrmlocalizabalco::showEvent(QShowEvent* e) {
    // The systems are reread on every show, before the dialog appears.
    fill_systems();
    QDialog::showEvent(e);
}

// The systems are read again each time the window shows; the one chosen stays chosen.
void Tfrmlocalizabalco::fill_systems() {
    // The blocker keeps clear and addItem from firing the search. If the chosen system is no
    // longer listed, findText gives -1 and max turns it into 0, the blank entry.
    const QSignalBlocker block(system_);
    const QString chosen = system_->currentText();
    system_->clear();
    system_->addItem("");
    for (const auto& s : reg::AccountSearch::systems(dm_.db()))
        system_->addItem(qs(s));
    system_->setCurrentIndex(std::max(0, system_->findText(chosen)));
}

// The details are read when the control is entered; a blank entry searches without one.
void Tfrmlocalizabalco::fill_details() {
    const QString chosen = detail_->currentText();
    detail_->clear();
    detail_->addItem("");
    for (const auto& d : reg::AccountSearch::details(dm_.db()))
        detail_->addItem(qs(d));
    detail_->setCurrentIndex(std::max(0, detail_->findText(chosen)));
}

bool Tfrmlocalizabalco::eventFilter(QObject* watched, QEvent* e) {
    // The details list is refreshed when the combo gains focus; the event still goes on to normal
    // handling.
    if (watched == detail_ && e->type() == QEvent::FocusIn) fill_details();
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == grid_) {
        if (!enter) return QDialog::eventFilter(watched, e);
        accept();
        return true;
    }
    // Keys in the details combo are left to the combo, so Up and Down change its selection.
    if (watched == detail_) return QDialog::eventFilter(watched, e);
    // The code, description and entity edits.
    if (enter) {
        // Enter runs the search and moves focus to the grid, where a second Enter accepts.
        BtnProcurarClick();
        grid_->setFocus();
        return true;
    }
    // Up and Down move focus between controls in tab order.
    if (key == Qt::Key_Down) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Tfrmlocalizabalco::refresh_balances() {
    // An entity number that TABEMPRESA does not know opens the entity picker.
    const QString number = entity_->text().trimmed();
    // Example: "42" not found in TABEMPRESA opens the picker; if the picker returns no entity, the
    // box is emptied and the search uses the balances of all entities.
    if (!number.isEmpty() &&
        dm_.db()
            .query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t(number.toLongLong())})
            .empty() &&
        !BtnEntidadeClick())
        entity_->clear();
    BtnProcurarClick();
}

bool Tfrmlocalizabalco::BtnEntidadeClick() {
    TFrmPesquisaEmpresa picker(dm_, this);
    // Cancelling, or accepting without an entity, leaves the box unchanged and returns false.
    if (exec_dialog(picker) != QDialog::Accepted || picker.empresa().empty()) return false;
    entity_->setText(qs(picker.empresa()));
    return true;
}

void Tfrmlocalizabalco::BtnProcurarClick() {
    reg::AccountSearchCriteria c;
    c.sistema = us(system_->currentText());
    c.descricao = us(description_->text());
    std::string code;
    // Only digits are kept, so a masked text such as "1.2.3._._.__.__.__.__" gives the code "123".
    for (QChar ch : code_->text())
        if (ch.isDigit()) code += static_cast<char>(ch.unicode());
    c.codigo = code;
    c.especific = us(detail_->currentText());
    std::optional<int> entity;
    // A blank entity passes no value, which asks for the balances of all entities.
    if (!entity_->text().trimmed().isEmpty()) entity = entity_->text().trimmed().toInt();
    model_->show(search_.search(c), reg::AccountSearch::balances(dm_.db(), entity));
    // The code box is emptied after each search, so a code applies to one search only.
    code_->clear();
    // The first match is made current so Ok without a click returns it.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

std::string Tfrmlocalizabalco::balco() const {
    QModelIndex i = grid_->currentIndex();
    // No current row gives an empty string.
    if (!i.isValid()) return {};
    return search_.accounts()[model_->account(i.row())].balco;
}

} // namespace korval::ui
