/*
 * TFrmEditaRelacao shows a CodeRelation through a RelationModel behind a sort proxy and offers
 * browse and edit buttons; subclasses add widgets to body() under the grid and put codes into the
 * current row with put_code. The relation is loaded from the database when the dialog is built,
 * and edits stay in it until Salvar stores them. Leaving with changes goes through may_close,
 * which asks whether to save or discard. TFrmDespesasTCE loads the court's expense natures from an
 * XML packet into a searchable lower grid, and TFrmTipoCatec has a hidden panel of category types
 * opened by an ellipsis button or F3. In both, a double-click supplies the code. View rows reach
 * the model only through the proxy mappings, because sorting changes the display order.
 */
#include "registers/ui/expense_windows.h"

#include "data/datapacket.h"
#include "registers/ui/leave_question.h"
#include "ui/dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korval::ui {
namespace {

// Keeps the rows the relation's search shows (all of them here); sorts on a column title click.
class AllRows : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
};

} // namespace

TFrmEditaRelacao::TFrmEditaRelacao(DataModule& dm, reg::CodeRelation relation, const QString& title,
                                   QStringList headers, std::vector<int> columns, QWidget* parent)
    : QDialog(parent), dm_(dm), relation_(std::move(relation)) {
    setWindowTitle(title);
    resize(1000, 700);
    // The relation is loaded before the model is built on it, and the model stays read-only until
    // Alterar.
    relation_.load(dm_.db());
    model_ = new RelationModel(relation_, std::move(headers), this, std::move(columns));
    model_->set_editable(false);
    proxy_ = new AllRows(this);
    proxy_->setSourceModel(model_);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(title, this);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    caption->setFont(bold);
    layout->addWidget(caption);
    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(proxy_);
    grid_->setSortingEnabled(true);
    // A column of -1 keeps the source order until a column title is clicked.
    grid_->sortByColumn(-1, Qt::AscendingOrder);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing in the grid starts an edit, but it only takes effect through the model's editable
    // flag, which Alterar and Cancelar switch.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(grid_, 2);
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 2);

    auto* buttons = new QHBoxLayout;
    btn_alterar_ = new QPushButton("&Alterar", this);
    btn_salvar_ = new QPushButton("&Salvar", this);
    btn_cancelar_ = new QPushButton("Cancela&r", this);
    btn_sair_ = new QPushButton("Sair (Esc)", this);
    for (QPushButton* b : {btn_alterar_, btn_salvar_, btn_cancelar_, btn_sair_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Index 3 follows the first three buttons, so the stretch pushes "Sair (Esc)" to the right.
    buttons->insertStretch(3);
    layout->addLayout(buttons);
    connect(btn_alterar_, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(btn_salvar_, &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(btn_cancelar_, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(btn_sair_, &QPushButton::clicked, this, [this] { BtnSairClick(); });
    // Makes the first row current, so put_code has a row without a click.
    if (proxy_->rowCount() > 0) grid_->setCurrentIndex(proxy_->index(0, 0));
    btn_salvar_->setEnabled(false);
    btn_cancelar_->setEnabled(false);
}

// Turns the view's current index into a source row; for example, when sorting puts source row 5
// first, view row 0 gives 5, and no current index gives nullopt.
std::optional<std::size_t> TFrmEditaRelacao::current_row() const {
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid()) return std::nullopt;
    return static_cast<std::size_t>(proxy_->mapToSource(index).row());
}

void TFrmEditaRelacao::set_current_row(std::size_t row) {
    // A row past the end maps to an invalid index, and then the current row stays as it was.
    const QModelIndex index = proxy_->mapFromSource(model_->index(static_cast<int>(row), 0));
    if (index.isValid()) grid_->setCurrentIndex(index);
}

void TFrmEditaRelacao::put_code(const QString& code) {
    const auto row = current_row();
    if (!row) return;
    // Writes through the model's setData on source column 0, so the model's own checks decide
    // whether the code is accepted.
    model_->setData(model_->index(static_cast<int>(*row), 0), code, Qt::EditRole);
}

void TFrmEditaRelacao::BtnAlterarClick() {
    editing_ = true;
    grid_->setEnabled(true);
    model_->set_editable(true);
    btn_salvar_->setEnabled(true);
    btn_cancelar_->setEnabled(true);
    // Sair is disabled while editing, so the buttons leave an edit only through Salvar or
    // Cancelar.
    btn_sair_->setEnabled(false);
    btn_alterar_->setEnabled(false);
}

bool TFrmEditaRelacao::BtnSalvarClick() {
    const reg::RelationSaveResult result = relation_.save(dm_.db());
    if (!result.ok) {
        std::string text = "Erro ao Gravar o Registro!\r";
        // result.row indexes relation_.rows(); the failing row is selected and named, giving "Erro
        // ao Gravar o Registro!\r" then "local - description: " and then the message.
        if (result.row) {
            set_current_row(*result.row);
            const auto& r = relation_.rows()[*result.row];
            text += r.local + " - " + r.description + ": ";
        }
        show_box(this, {"Erro", qs(text + result.message), Icon::Error});
        return false;
    }
    show_message(this, "Salvo com sucesso!");
    // After a save, the edit state ends if it was on; a save asked for by may_close in the browse
    // state only shows the message.
    if (editing_) BtnCancelarClick();
    return true;
}

// Leaves the edit state without discarding anything, so changes still held in relation_ are found
// later by may_close.
void TFrmEditaRelacao::BtnCancelarClick() {
    editing_ = false;
    model_->set_editable(false);
    btn_salvar_->setEnabled(false);
    btn_cancelar_->setEnabled(false);
    btn_sair_->setEnabled(true);
    btn_alterar_->setEnabled(true);
}

bool TFrmEditaRelacao::may_close() {
    // An unmodified relation closes at once; otherwise the question gets a save callback and a
    // discard callback that drops the changes and refreshes the model.
    if (!relation_.modified()) return true;
    return may_leave_with_changes(
        this, [this] { return BtnSalvarClick(); },
        [this] {
            relation_.discard();
            model_->refresh();
        });
}

// The header's reject override also leads here, so Esc goes through the same check.
void TFrmEditaRelacao::BtnSairClick() {
    if (!may_close()) return;
    // Marks the check as done, so a later closeEvent accepts without asking again.
    closing_ = true;
    done(QDialog::Rejected);
}

void TFrmEditaRelacao::closeEvent(QCloseEvent* e) {
    if (closing_ || may_close()) {
        closing_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// ---- expense natures

namespace {
// When the natures file cannot be read, the error is shown and the relation is built on a default
// CourtTable, so the window still opens.
reg::CodeRelation expense_relation(DataModule& dm, QWidget* parent) {
    reg::CourtTable table;
    try {
        table = reg::expense_natures(dm.local_folder("TD") / reg::kExpenseNaturesXml);
    } catch (const std::exception& e) {
        show_box(parent, {"ATENÇÃO", qs(e.what()), Icon::Error});
    }
    return reg::CodeRelation(reg::expense_relation(), std::move(table));
}
} // namespace

TFrmDespesasTCE::TFrmDespesasTCE(DataModule& dm, QWidget* parent)
    : TFrmEditaRelacao(dm, expense_relation(dm, parent), "  Relacionamento entre Naturezas de Despesa",
                       {"Despesa TCE", "Despesa ORBE8", "Ficha", "Descrição", "Local", "Funcional"},
                       {0, 1, 3, 2, 4, 5}, parent) {
    setObjectName("TFrmDespesasTCE");
    grid()->setColumnWidth(1, 120);
    grid()->setColumnWidth(2, 60);
    grid()->setColumnWidth(3, 330);
    // These fields follow the order of the nine header labels, so column 0 holds the CATEC code
    // and column 7 holds NOME.
    const char* fields[] = {"CATEC",    "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO",
                            "DESDOBRO", "DETALHE",   "NOME",  "NIVEL"};
    natures_model_ = new QStandardItemModel(0, 9, this);
    natures_model_->setHorizontalHeaderLabels({"Despesa TCE", "Categoria", "Grupo", "Modalidade", "Elemento",
                                               "Desdobro", "Detalhe", "Descrição", "Nível"});
    const auto xml = dm.local_folder("TD") / reg::kExpenseNaturesXml;
    // A missing file leaves the lower grid empty; a load error is not shown again because
    // expense_relation already reported it for the same path.
    if (std::filesystem::exists(xml)) {
        try {
            const DataPacket packet = DataPacket::load(xml);
            for (std::size_t i = 0; i < packet.size(); ++i) {
                QList<QStandardItem*> items;
                for (const char* f : fields) {
                    auto* item = new QStandardItem(qs(packet.value(i, f)));
                    item->setEditable(false);
                    items.push_back(item);
                }
                natures_model_->appendRow(items);
            }
        } catch (const std::exception&) {
            // already reported when the relation was made
        }
    }
    natures_proxy_ = new QSortFilterProxyModel(this);
    natures_proxy_->setSourceModel(natures_model_);
    natures_proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Localizar pelo código da Rúbrica", this));
    ed_localizar_ = new QLineEdit(this);
    cb_campo_ = new QComboBox(this);
    cb_campo_->addItems({"Código da Despesa", "Título da Despesa"});
    auto* btn = new QPushButton("Localizar", this);
    btn->setAutoDefault(false);
    search->addWidget(ed_localizar_, 1);
    search->addWidget(cb_campo_);
    search->addWidget(btn);
    body()->addLayout(search);
    natures_ = new QTableView(this);
    natures_->setObjectName("DBGrid2");
    natures_->setModel(natures_proxy_);
    natures_->setSortingEnabled(true);
    natures_->sortByColumn(-1, Qt::AscendingOrder);
    natures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    natures_->setSelectionBehavior(QAbstractItemView::SelectRows);
    natures_->horizontalHeader()->setStretchLastSection(true);
    natures_->verticalHeader()->setDefaultSectionSize(20);
    body()->addWidget(natures_, 1);
    // Set after setModel, because before that column 7 does not exist.
    natures_->setColumnWidth(7, 330);
    connect(btn, &QPushButton::clicked, this, [this] { BtnLocalizarClick(); });
    connect(ed_localizar_, &QLineEdit::returnPressed, this, [this] { BtnLocalizarClick(); });
    connect(natures_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { link_nature(index.row()); });
}

void TFrmDespesasTCE::BtnLocalizarClick() {
    const QString text = ed_localizar_->text().trimmed();
    // Index 0 searches the code column and any other index searches NOME; the fixed string matches
    // anywhere in the text without regard to case, so "3.3" keeps every code containing it and a
    // blank text keeps all rows.
    natures_proxy_->setFilterKeyColumn(cb_campo_->currentIndex() == 0 ? 0 : 7);
    natures_proxy_->setFilterFixedString(text);
}

void TFrmDespesasTCE::link_nature(int nature_row) {
    if (!editing()) return;
    // nature_row is already a proxy row, so the code is read from the proxy in its filtered,
    // sorted order; the browse state ignores the double-click.
    put_code(natures_proxy_->index(nature_row, 0).data().toString());
}

// ---- category types

TFrmTipoCatec::TFrmTipoCatec(DataModule& dm, QWidget* parent)
    : TFrmEditaRelacao(dm, reg::CodeRelation(reg::category_type_relation(), reg::category_type_table()),
                       "  Tipo de Categoria Econômica",
                       {"Tipo da Categoria", "Categoria Econômica", "Categoria", "Grupo", "Modalidade",
                        "Elemento", "Desdobro", "Descrição"},
                       {0, 1, 3, 4, 5, 6, 7, 2}, parent) {
    setObjectName("TFrmTipoCatec");
    grid()->setColumnWidth(0, 120);
    grid()->setColumnWidth(1, 140);
    for (int c = 2; c < 7; ++c)
        grid()->setColumnWidth(c, 80);
    // The grid starts disabled; Alterar enables it and the overridden Cancelar disables it again.
    grid()->setEnabled(false);
    // Lets F3 on the grid open the type panel.
    grid()->installEventFilter(this);
    auto* ellipsis = new QPushButton("...", this);
    ellipsis->setObjectName("BtnTipos");
    ellipsis->setAutoDefault(false);
    body()->addWidget(ellipsis, 0, Qt::AlignLeft);
    connect(ellipsis, &QPushButton::clicked, this, [this] { show_types(); });
    panel_ = new QWidget(this);
    panel_->setObjectName("PanelTipos");
    auto* layout = new QVBoxLayout(panel_);
    // One row per category type, with its number shown as text in column 0.
    types_ = new QTableWidget(static_cast<int>(reg::category_types().size()), 2, panel_);
    types_->setHorizontalHeaderLabels({"Número", "Descrição"});
    types_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    types_->setSelectionBehavior(QAbstractItemView::SelectRows);
    types_->horizontalHeader()->setStretchLastSection(true);
    types_->verticalHeader()->setDefaultSectionSize(20);
    int r = 0;
    for (const reg::CategoryType& t : reg::category_types()) {
        types_->setItem(r, 0, new QTableWidgetItem(QString::number(t.codigo)));
        types_->setItem(r, 1, new QTableWidgetItem(qs(t.descr)));
        ++r;
    }
    layout->addWidget(types_, 1);
    auto* fechar = new QPushButton("Fechar", panel_);
    fechar->setAutoDefault(false);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    body()->addWidget(panel_, 1);
    body()->addStretch();
    panel_->hide();
    // Fechar only hides the panel, which the ellipsis or F3 can show again.
    connect(fechar, &QPushButton::clicked, panel_, &QWidget::hide);
    connect(types_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose_type(row); });
}

void TFrmTipoCatec::show_types() {
    if (panel_->isVisible()) return;
    panel_->show();
    types_->setCurrentCell(0, 0);
}

void TFrmTipoCatec::choose_type(int type_row) {
    if (!editing()) return;
    // types_ cannot be sorted, so type_row is the position in category_types.
    put_code(types_->item(type_row, 0)->text());
}

// BtnCancelarClick is virtual, so the base BtnSalvarClick calling it after a save also disables
// the grid and hides the panel.
void TFrmTipoCatec::BtnCancelarClick() {
    TFrmEditaRelacao::BtnCancelarClick();
    grid()->setEnabled(false);
    panel_->hide();
}

bool TFrmTipoCatec::eventFilter(QObject* watched, QEvent* event) {
    // Only F3 on the grid is handled here; every other event goes to the base filter.
    if (watched == grid() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        show_types();
        return true;
    }
    return TFrmEditaRelacao::eventFilter(watched, event);
}

} // namespace korval::ui
