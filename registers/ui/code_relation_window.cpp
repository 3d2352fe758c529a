/*
 * Shows a reg::CodeRelation in a grid and lets the user set each row's court code by typing it or
 * by choosing it from a list. RelationModel reads the relation's rows and keeps one visibility
 * flag per row, and RelationProxy uses those flags to filter the grid. TFrmRelacionar owns the
 * relation, the model and the proxy. F2 goes through pick() to the subclass's choose() and then to
 * setData, which leaves the check to relation_.set_code. "&Salvar" stores the changes, and every
 * way of closing goes through may_close. TFrmRelacionarFonte imports the fund sources before it
 * builds its relation, the asset windows read their court table from an XML file in the "TD"
 * folder, and CourtCodeList is the list those asset windows choose from.
 */
#include "registers/ui/code_relation_window.h"

#include "data/datapacket.h"
#include "registers/fund_sources.h"
#include "registers/ui/fund_source_windows.h"
#include "registers/ui/leave_question.h"
#include "ui/dialogs.h"
#include "ui/wait_window.h"
#include "ui/window_routines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace korval::ui {
namespace {

// Keeps the rows the model's search box shows; sorts by the shown text.
class RelationProxy : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // set_filter only rewrites the model's flags and sends no signal, so the proxy must be told to
    // ask filterAcceptsRow again; invalidateFilter is protected, which is why this wrapper exists.
    void refilter() { invalidateFilter(); }

  protected:
    // The row is a source row and the parent is ignored because the model is flat; the cast relies
    // on the source model being the RelationModel that TFrmRelacionar sets.
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        return static_cast<const RelationModel*>(sourceModel())->shown(row);
    }
};

// The two stripe colours alternate by row, and kNotFound paints the code cell of a row the
// relation reports as unrelated.
const QColor kOdd(0xDA, 0xDA, 0xC5);
const QColor kEven(0xF9, 0xF9, 0xF7);
const QColor kNotFound(0xFF, 0x80, 0x80);

} // namespace

// shown_ starts with every flag set, so all rows are visible until the first search.
RelationModel::RelationModel(reg::CodeRelation& relation, QStringList headers, QObject* parent,
                             std::vector<int> columns)
    : QAbstractTableModel(parent), relation_(relation), headers_(std::move(headers)),
      columns_(std::move(columns)) {
    shown_.assign(relation_.rows().size(), 1);
}

// The model is flat, so a valid parent has no children and this returns 0 for it.
int RelationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(relation_.rows().size());
}
int RelationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// columns_ maps the view column to a field; with columns {0,1,2,3}, view column 3 is field 3 and
// so extra[0], and a row with fewer extras gives an empty cell.
QVariant RelationModel::data(const QModelIndex& index, int role) const {
    const auto& r = relation_.rows().at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const int field = columns_.at(index.column());
        switch (field) {
        case 0:
            return qs(r.code);
        case 1:
            return qs(r.local);
        case 2:
            return qs(r.description);
        default:
            return field - 3 < static_cast<int>(r.extra.size()) ? qs(r.extra[field - 3]) : QVariant();
        }
    }
    // The stripe is picked from the source row number, so after sorting or filtering each row
    // keeps its own colour.
    if (role == Qt::BackgroundRole) {
        if (columns_.at(index.column()) == 0 && relation_.unrelated(index.row())) return kNotFound;
        return index.row() % 2 ? kOdd : kEven;
    }
    // The foreground is fixed to black so that text stays readable on the fixed backgrounds.
    if (role == Qt::ForegroundRole) return QColor(Qt::black);
    return {};
}

// Only horizontal display headers come from headers_, and a section past its end falls back to the
// base class.
QVariant RelationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Only the court code column can be edited, and only while set_editable has not turned editing
// off.
Qt::ItemFlags RelationModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && columns_.at(index.column()) == 0) f |= Qt::ItemIsEditable;
    return f;
}

// Other roles and columns are refused. A refusal from set_code is shown as a warning and false is
// returned, so the view keeps the old code. On success the whole row is signalled, so the status
// label and the code cell's colour update.
bool RelationModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || columns_.at(index.column()) != 0) return false;
    if (auto refusal = relation_.set_code(index.row(), us(value.toString()))) {
        show_box(qobject_cast<QWidget*>(QObject::parent()), {QString(), qs(*refusal), Icon::Warning});
        return false;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// This resets the model after the relation's rows changed, for example after a discard, and makes
// every row visible again.
void RelationModel::refresh() {
    beginResetModel();
    shown_.assign(relation_.rows().size(), 1);
    endResetModel();
}

// The flags are cleared, then set for each index that relation_.filter returns; no signal is sent,
// so the caller must refilter the proxy.
void RelationModel::set_filter(const QString& text) {
    shown_.assign(relation_.rows().size(), 0);
    for (std::size_t i : relation_.filter(us(text)))
        shown_[i] = 1;
}

// A row outside the flag vector counts as hidden.
bool RelationModel::shown(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < shown_.size() && shown_[row];
}

TFrmRelacionar::TFrmRelacionar(DataModule& dm, reg::CodeRelation relation, const Texts& texts,
                               QWidget* parent)
    : QDialog(parent), dm_(dm), relation_(std::move(relation)) {
    setWindowTitle(texts.caption);
    resize(760, 560);
    relation_.load(dm_.db());
    model_ = new RelationModel(relation_, {texts.code_header, texts.local_header, " Descrição"}, this);
    auto* proxy = new RelationProxy(this);
    proxy->setSourceModel(model_);
    proxy_ = proxy;

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(texts.panel_title, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);

    auto* search_row = new QHBoxLayout;
    search_row->addWidget(new QLabel("Localizar:", this));
    search_ = new QLineEdit(this);
    search_->setObjectName("EdPesquisa");
    search_row->addWidget(search_, 1);
    layout->addLayout(search_row);

    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(proxy_);
    grid_->setSortingEnabled(true);
    // Column -1 keeps the relation's own order until the user clicks a header.
    grid_->sortByColumn(-1, Qt::AscendingOrder);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets the user start typing a code directly in the code cell.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 110);
    grid_->setColumnWidth(1, 110);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    // F2 is the view's own edit key, so without this filter it would open the cell editor instead
    // of the court list.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    auto* hints = new QHBoxLayout;
    hints->addWidget(new QLabel("Setas de Direção = Navegação", this));
    hints->addStretch();
    hints->addWidget(new QLabel("F2 - para Localizar Vinculo", this));
    layout->addLayout(hints);

    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel("TCE-PR: ", this));
    lbl_titulo2_ = new QLabel("...", this);
    lbl_titulo2_->setObjectName("lblTitulo2");
    status->addWidget(lbl_titulo2_, 1);
    layout->addLayout(status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btn_ok_ = new QPushButton("&Salvar", this);
    btn_ok_->setObjectName("btnOK");
    btn_cancelar_ = new QPushButton("&Voltar", this);
    btn_cancelar_->setObjectName("btncancelar");
    // With autoDefault off, Enter in the grid or the search box does not press "&Salvar".
    btn_ok_->setAutoDefault(false);
    btn_cancelar_->setAutoDefault(false);
    buttons->addWidget(btn_ok_);
    buttons->addWidget(btn_cancelar_);
    layout->addLayout(buttons);

    connect(btn_ok_, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btn_cancelar_, &QPushButton::clicked, this, [this] { btncancelarClick(); });
    // The order matters: the flags first, then the proxy, then the status, because the current row
    // may have been filtered out.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->set_filter(text);
        static_cast<RelationProxy*>(proxy_)->refilter();
        update_status();
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { update_status(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { update_status(); });
    // Selecting the first visible row lets the status label show a description as soon as the
    // window opens.
    if (proxy_->rowCount() > 0) grid_->setCurrentIndex(proxy_->index(0, 0));
    update_status();
}

// The proxy index is mapped back to a source row, which is the index into relation_.rows().
std::optional<std::size_t> TFrmRelacionar::current_row() const {
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid()) return std::nullopt;
    return static_cast<std::size_t>(proxy_->mapToSource(index).row());
}

void TFrmRelacionar::set_current_row(std::size_t row) {
    // A row hidden by the filter maps to an invalid index, and then the current row stays as it
    // was.
    const QModelIndex index = proxy_->mapFromSource(model_->index(static_cast<int>(row), 0));
    if (index.isValid()) grid_->setCurrentIndex(index);
}

// The text is the court description after 17 spaces; an empty description clears the label, so the
// padding never shows on its own.
void TFrmRelacionar::update_status() {
    const auto row = current_row();
    lbl_titulo2_->setText(row ? QString(17, ' ') + qs(relation_.court_description(*row)) : QString());
    if (row && relation_.court_description(*row).empty()) lbl_titulo2_->clear();
}

// The chosen code goes through setData like a typed one, so it gets the same check and the same
// refusal box.
void TFrmRelacionar::pick() {
    const auto row = current_row();
    if (!row) return;
    const auto code = choose(*row);
    if (!code) return;
    model_->setData(model_->index(static_cast<int>(*row), 0), qs(*code), Qt::EditRole);
}

// When the result names a failing row, that row is selected and the message names its local code
// and description. Other failures go to trata_erro_banco. Returning false keeps may_close from
// closing the window.
bool TFrmRelacionar::btnOKClick() {
    const reg::RelationSaveResult result = relation_.save(dm_.db());
    if (!result.ok) {
        if (result.row) {
            set_current_row(*result.row);
            const auto& r = relation_.rows()[*result.row];
            show_box(this, {"Erro",
                            qs("Erro ao Gravar o Registro!\r" + r.local + " - " + r.description + ": " +
                               result.message),
                            Icon::Error});
        } else {
            trata_erro_banco(this, dm_, result.message);
        }
        return false;
    }
    // Columns 0 to 2 are repainted so that the not-found colouring reflects the stored codes.
    model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, 2));
    show_message(this, "Alteração Salva Com Sucesso!");
    return true;
}

// An unmodified relation closes at once. Otherwise the user may save, which closes only if
// btnOKClick succeeds, or discard, which reverts the relation and resets the model.
bool TFrmRelacionar::may_close() {
    if (!relation_.modified()) return true;
    return may_leave_with_changes(
        this, [this] { return btnOKClick(); },
        [this] {
            relation_.discard();
            model_->refresh();
        });
}

// Esc also arrives here through reject. closing_ is set before done so that a later close event
// does not ask a second time.
void TFrmRelacionar::btncancelarClick() {
    if (!may_close()) return;
    closing_ = true;
    done(QDialog::Rejected);
}

// The title-bar close asks only when no earlier path has already settled the question.
void TFrmRelacionar::closeEvent(QCloseEvent* e) {
    if (closing_ || may_close()) {
        closing_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// This catches F2 when the focus is outside the grid, for example in the search box.
void TFrmRelacionar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        pick();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The F2 press is consumed so the grid never sees it.
bool TFrmRelacionar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        pick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- fund sources

void TFrmRelacionarFonte::import_sources(DataModule& dm, QWidget* parent) {
    // The court file lives in the local "TD" folder.
    const auto xml = dm.local_folder("TD") / reg::kFundSourcesXml;
    reg::ImportResult result;
    {
        // The block scope destroys the wait window before any message box appears.
        TFrmAguarde wait(parent);
        wait.label()->setText("Aguarde: Importando Fontes de Recursos do TCE.");
        // The wait window is shown only when FONTES_TCE is empty and the file exists, the case
        // where an import runs; a NULL count counts as 0.
        if (dm.db().query("SELECT COUNT(*) FROM FONTES_TCE").integer(0, 0).value_or(0) == 0 &&
            std::filesystem::exists(xml))
            wait.show_now();
        result = reg::import_fund_sources(dm.db(), xml);
    }
    // Only Imported and Failed produce a message; any other status stays silent.
    if (result.status == reg::ImportResult::Status::Imported)
        show_box(parent, {"OK", "Importação de Fontes do TCE realizada com sucesso.", Icon::Information});
    else if (result.status == reg::ImportResult::Status::Failed)
        show_box(parent, {"Erro", qs("Erro ao importar as Fontes de Recursos do TCE:\r" + result.message),
                          Icon::Error});
}

namespace {
// The import runs before the relation is built, because the base-class initializer needs a
// relation whose court table already holds the imported rows.
reg::CodeRelation fund_relation(DataModule& dm, QWidget* parent) {
    TFrmRelacionarFonte::import_sources(dm, parent);
    return reg::CodeRelation(reg::vinculo_relation(),
                             reg::fund_source_table(reg::load_fund_sources(dm.db())));
}
} // namespace

TFrmRelacionarFonte::TFrmRelacionarFonte(DataModule& dm, QWidget* parent)
    : TFrmRelacionar(dm, fund_relation(dm, parent),
                     {"Relacionamento dos Vinculos de Aplicação com a Tabelas do SIM-AM",
                      "Relação de Vínculos de Aplicação", " Código TCE", "Vínculo ORBE"},
                     parent) {
    setObjectName("TFrmRelacionarFonte");
}

// A result other than 1 from mostra_com_fundo means the list was cancelled. After it closes, the
// court table is read again from the database, so the descriptions match the table as it stands.
std::optional<std::string> TFrmRelacionarFonte::choose(std::size_t row) {
    TFLista list(dm_, this);
    const auto& r = relation().rows()[row];
    list.StatusBar1()->setText(qs(r.local + " - " + r.description));
    if (mostra_com_fundo(list) != 1) return std::nullopt;
    const auto source = list.current();
    if (!source) return std::nullopt;
    relation().set_court(reg::fund_source_table(reg::load_fund_sources(dm_.db())));
    return source->stored_code();
}

// ---- assets

namespace {
// found reports whether the table was read. A read error or a missing file is announced and gives
// an empty table.
reg::CourtTable asset_table(const std::filesystem::path& xml, bool& found, QWidget* parent) {
    found = false;
    if (std::filesystem::exists(xml)) {
        try {
            reg::CourtTable table = reg::CourtTable::from_packet(xml);
            found = true;
            return table;
        } catch (const std::exception& e) {
            show_box(parent, {"ATENÇÃO", qs(e.what()), Icon::Error});
            return {};
        }
    }
    show_box(parent, {"ATENÇÃO",
                      "Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                      "(Tabdef)\r\rInstale a Atualização ",
                      Icon::Information});
    return {};
}
} // namespace

// The base class is built with an empty court table, and the real one is set here. update_status
// runs again because the base constructor ran it before any court table existed.
TFrmRelacionarAsset::TFrmRelacionarAsset(DataModule& dm, reg::RelationDefinition def, const char* xml,
                                         const Texts& texts, QString list_title, QWidget* parent)
    : TFrmRelacionar(dm, reg::CodeRelation(std::move(def), {}), texts, parent), xml_(xml),
      list_title_(std::move(list_title)) {
    relation().set_court(asset_table(dm.local_folder("TD") / xml_, found_, parent));
    update_status();
}

std::optional<std::string> TFrmRelacionarAsset::choose(std::size_t row) {
    const auto xml = dm_.local_folder("TD") / xml_;
    // A missing file just returns none; it was already announced when the window was built.
    if (!std::filesystem::exists(xml)) return std::nullopt;
    const auto& r = relation().rows()[row];
    CourtCodeList list(xml, list_title_, qs(r.local + " - " + r.description), this);
    if (mostra_com_fundo(list) != 1) return std::nullopt;
    const std::string code = list.chosen();
    // An empty CODIGO counts as no choice.
    if (code.empty()) return std::nullopt;
    return code;
}

TFrmRelacionarTipoBens::TFrmRelacionarTipoBens(DataModule& dm, QWidget* parent)
    : TFrmRelacionarAsset(dm, reg::asset_type_relation(), reg::kAssetTypesXml,
                          {"Relacionamento dos Tipos de Contas de Bens Patrimoniais - SIM-AM",
                           "Relação de Tipo de Bens", " Código TCE", " Código"},
                          "Tipos de Bens", parent) {
    setObjectName("TFrmRelacionarTipoBens");
}

TFrmRelacionarBaixa::TFrmRelacionarBaixa(DataModule& dm, QWidget* parent)
    : TFrmRelacionarAsset(dm, reg::write_off_relation(), reg::kWriteOffTypesXml,
                          {"Relacionamento dos Tipos de Contas de Baixas Patrimoniais - SIM-AM",
                           "Relação de Tipo de Baixas", " Código TCE", " Código"},
                          "Tipos de Baixas de Bens", parent) {
    setObjectName("TFrmRelacionarBaixa");
}

TFrmRelacionarContasBens::TFrmRelacionarContasBens(DataModule& dm, QWidget* parent)
    : TFrmRelacionarAsset(dm, reg::asset_account_relation(), reg::kAssetAccountTypesXml,
                          {"Relacionamento dos Tipos de Contas de Bens Patrimoniais - SIM-AM",
                           "Relação de Contas de Bens", " Código TCE", " Conta Plano"},
                          "Tipos de Contas de Bens", parent) {
    setObjectName("TFrmRelacionarContasBens");
}

// ---- court code list

CourtCodeList::CourtCodeList(const std::filesystem::path& xml, const QString& title, const QString& status,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName("CourtCodeList");
    setWindowTitle(title);
    resize(640, 480);
    // If the packet fails to load, the error is shown and the list opens empty.
    auto* model = new QStandardItemModel(0, 2, this);
    model->setHorizontalHeaderLabels({"Código", "Descrição"});
    try {
        const DataPacket packet = DataPacket::load(xml);
        for (std::size_t i = 0; i < packet.size(); ++i)
            model->appendRow({new QStandardItem(qs(packet.value(i, "CODIGO"))),
                              new QStandardItem(qs(packet.value(i, "DESCRICAO")))});
    } catch (const std::exception& e) {
        show_box(parent, {"ATENÇÃO", qs(e.what()), Icon::Error});
    }
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model);
    // Column -1 makes the case-insensitive search match text in either column.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto* layout = new QVBoxLayout(this);
    search_ = new QLineEdit(this);
    layout->addWidget(search_);
    grid_ = new QTableView(this);
    grid_->setModel(proxy_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    auto* status_label = new QLabel(status, this);
    layout->addWidget(status_label);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("&OK", this);
    auto* back = new QPushButton("&Voltar", this);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The first match is selected after each search, so OK takes it without a click.
        proxy_->setFilterFixedString(text);
        if (proxy_->rowCount() > 0) grid_->setCurrentIndex(proxy_->index(0, 0));
    });
    // 1 and 0 are the results that choose() tests through mostra_com_fundo.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(back, &QPushButton::clicked, this, [this] { done(0); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { done(1); });
    if (proxy_->rowCount() > 0) grid_->setCurrentIndex(proxy_->index(0, 0));
}

std::string CourtCodeList::chosen() const {
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid()) return {};
    // The code is read from the proxy's column 0, so the row that is shown after filtering or
    // sorting is the one returned.
    return us(proxy_->index(index.row(), 0).data().toString());
}

} // namespace korval::ui
