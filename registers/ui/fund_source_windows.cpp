/*
 * Two modal pickers: TFLista filters fund sources, read once into sources_, with five search
 * boxes. It lists the matches through shown_, a vector of indexes into sources_ that the grid rows
 * follow one to one. The editing_ flag switches TFLista between picking a row and editing its
 * description: BtnAlterarClick enters the edit state, BtnCancelarAltClick leaves it and restores
 * the text, and BtnSalvarClick stores the text, updates sources_ and closes with that row as the
 * choice. TFrmPesquisaVinculo shows vínculos as a tree of group nodes and leaves. Both dialogs end
 * with done(1) for a choice and done(0) otherwise.
 */
#include "registers/ui/fund_source_windows.h"

#include "data/routines.h"
#include "registers/ui/leave_question.h"
#include "ui/dialogs.h"
#include "ui/window_routines.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korval::ui {

TFLista::TFLista(DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("TFLista");
    setWindowTitle("Pesquisa de Fontes de Recursos do TCE");
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    // Each search box reruns Pesquisa on every keystroke and on Enter, and sends its keys through
    // eventFilter so Down can jump to the grid; the stretch of 3 makes the description box wider
    // than the other four.
    auto box = [&](const char* caption, const char* name, int stretch) {
        boxes->addWidget(new QLabel(caption, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        boxes->addWidget(e, stretch);
        connect(e, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
        connect(e, &QLineEdit::returnPressed, this, [this] { Pesquisa(); });
        e->installEventFilter(this);
        return e;
    };
    ed_fonte_ = box("Fonte TCE", "EdFonte", 1);
    ed_iduso_ = box("Iduso", "EdIduso", 1);
    ed_grupo_ = box("Grupo", "EdGrupo", 1);
    ed_codigo_ = box("Código", "EdCodigo", 1);
    ed_descricao_ = box("Descrição:", "EdDescricao", 3);
    btn_pesquisa_ = new QPushButton("Pesquisa", this);
    boxes->addWidget(btn_pesquisa_);
    layout->addLayout(boxes);

    // Seven columns in the order fill writes the FundSource fields; column 4 (DESCRICAO) is the
    // only one that BtnAlterarClick ever makes editable.
    model_ = new QStandardItemModel(0, 7, this);
    model_->setHorizontalHeaderLabels({"F.R.", "IDUSO", "GRUPO", "CODIGO", "DESCRICAO", "ANO", "OBS"});
    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(4, 380);
    layout->addWidget(grid_, 1);

    status_ = new QLabel(this);
    status_->setObjectName("StatusBar1");
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    btn_alterar_ = new QPushButton("&Alterar", this);
    btn_salvar_ = new QPushButton("Salvar Alterações", this);
    btn_cancelar_alt_ = new QPushButton("Cancelar Alterações", this);
    btn_ok_ = new QPushButton("&OK", this);
    btn_voltar_ = new QPushButton("&Voltar", this);
    // Auto-default is off on every button so Enter in a box or in the grid reaches Pesquisa or
    // eventFilter instead of clicking a button; the stretch inserted at index 3 separates the edit
    // buttons from OK and Voltar.
    for (QPushButton* b : {btn_alterar_, btn_salvar_, btn_cancelar_alt_, btn_ok_, btn_voltar_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(3);
    layout->addLayout(buttons);

    connect(btn_pesquisa_, &QPushButton::clicked, this, [this] { Pesquisa(); });
    connect(btn_alterar_, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(btn_salvar_, &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(btn_cancelar_alt_, &QPushButton::clicked, this, [this] { BtnCancelarAltClick(); });
    connect(btn_ok_, &QPushButton::clicked, this, [this] { done(1); });
    connect(btn_voltar_, &QPushButton::clicked, this, [this] { BtnVoltarClick(); });
    grid_->installEventFilter(this);
    // A double-click picks the row only outside the edit state, so double-clicking the description
    // cell while editing opens its editor instead of closing the dialog.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (!editing_) done(1);
    });
    // reload fills the grid; BtnCancelarAltClick then sets the starting button states, with Salvar
    // and Cancelar disabled and OK and Alterar enabled.
    reload();
    BtnCancelarAltClick();
}

void TFLista::reload() {
    // The sources are read from the database only here; every later search filters this in-memory
    // copy without querying again.
    sources_ = reg::load_fund_sources(dm_.db());
    Pesquisa();
}

void TFLista::Pesquisa() {
    // The five box texts, in the order fonte, iduso, grupo, codigo, descricao, form the criteria;
    // search_fund_sources returns indexes into sources_, which become shown_.
    reg::FundSourceSearch s{us(ed_fonte_->text()), us(ed_iduso_->text()), us(ed_grupo_->text()),
                            us(ed_codigo_->text()), us(ed_descricao_->text())};
    shown_ = reg::search_fund_sources(sources_, s);
    fill();
}

void TFLista::fill() {
    // The model is rebuilt from scratch, so grid row r always shows sources_[shown_[r]] and every
    // cell starts non-editable.
    model_->removeRows(0, model_->rowCount());
    for (std::size_t i : shown_) {
        const reg::FundSource& f = sources_[i];
        QList<QStandardItem*> items;
        for (const std::string* v : {&f.fonte, &f.iduso, &f.grupo, &f.codigo, &f.descricao, &f.ano, &f.obs}) {
            auto* item = new QStandardItem(qs(*v));
            item->setEditable(false);
            items.push_back(item);
        }
        model_->appendRow(items);
    }
    // Selecting the first match gives current() a row whenever there is at least one match; with
    // none the grid has no current index and current() yields nothing.
    if (!shown_.empty()) grid_->setCurrentIndex(model_->index(0, 0));
}

std::optional<reg::FundSource> TFLista::current() const {
    const QModelIndex index = grid_->currentIndex();
    // An invalid index or a row past the end of shown_ yields nothing instead of reading outside
    // the vector.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_.size()) return std::nullopt;
    return sources_[shown_[index.row()]];
}

void TFLista::set_current(std::size_t shown_row) {
    // shown_row counts grid rows, not positions in sources_; the cursor lands in column 0.
    grid_->setCurrentIndex(model_->index(static_cast<int>(shown_row), 0));
}

void TFLista::BtnAlterarClick() {
    const auto source = current();
    // Only a selected source whose editable() holds may be changed; otherwise an error box is
    // shown and no state changes.
    if (!source || !source->editable()) {
        show_box(this, {"Aviso", "Selecione uma Fonte de Recurso que permita alteração", Icon::Error});
        return;
    }
    // Entering the edit state disables OK and Alterar, leaving Salvar, Cancelar and Voltar as the
    // ways out; only the current row's description cell becomes editable, any edit trigger opens
    // its editor, and the cursor moves to that cell.
    editing_ = true;
    btn_ok_->setEnabled(false);
    btn_alterar_->setEnabled(false);
    btn_salvar_->setEnabled(true);
    btn_cancelar_alt_->setEnabled(true);
    const QModelIndex index = grid_->currentIndex();
    QStandardItem* item = model_->item(index.row(), 4);
    item->setEditable(true);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setCurrentIndex(model_->index(index.row(), 4));
}

bool TFLista::BtnSalvarClick() {
    const auto source = current();
    if (!source) return false;
    const QModelIndex index = grid_->currentIndex();
    const std::string description = us(model_->item(index.row(), 4)->text());
    // save_fund_source_description returns a refusal text when the store fails and nothing when it
    // succeeds; the refusal text is appended to the error message.
    if (auto refusal = reg::save_fund_source_description(dm_.db(), *source, description)) {
        show_box(this, {"Erro", qs("Erro ao Gravar o Registro!\r" + *refusal), Icon::Error});
        return false; // stays open, still editing
    }
    show_message(this, "Salvo com sucesso!");
    const std::size_t row = index.row();
    // sources_ takes the new text first because BtnCancelarAltClick rewrites the cell from
    // sources_ and would otherwise restore the old description; set_current then reselects the
    // saved row in column 0, and done(1) returns it as the choice.
    sources_[shown_[row]].descricao = description;
    BtnCancelarAltClick();
    set_current(row);
    done(1);
    return true;
}

bool TFLista::description_changed() const {
    const auto source = current();
    if (!editing_ || !source) return false;
    // Compares the current row's cell with its stored description; outside the edit state the
    // result is false, so leaving without pressing Alterar never asks.
    return us(model_->item(grid_->currentIndex().row(), 4)->text()) != source->descricao;
}

void TFLista::BtnVoltarClick() {
    // Example: the user edits, presses Esc, answers Yes and the save works, so BtnSalvarClick has
    // already called done(1) and saved is true, and the early return keeps done(0) from replacing
    // that result; answering No runs BtnCancelarAltClick and continues to done(0), while Cancel or
    // a failed save keeps the dialog open with the edit.
    if (description_changed()) {
        bool saved = false;
        if (!may_leave_with_changes(
                this, [&] { return saved = BtnSalvarClick(); }, [this] { BtnCancelarAltClick(); }))
            return;
        if (saved) return; // the saved row was taken as the choice
    }
    // An edit state with no change is left quietly before the dialog ends with 0.
    if (editing_) BtnCancelarAltClick();
    done(0);
}

bool TFLista::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the grid confirms the current row only outside the edit state, so while editing it
    // reaches the cell editor; Down in any search box moves focus to the grid and is consumed.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == grid_) {
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !editing_) {
                done(1);
                return true;
            }
        } else if (key == Qt::Key_Down) {
            grid_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFLista::BtnCancelarAltClick() {
    editing_ = false;
    // Every row's description cell is locked again, whichever row was edited.
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->item(r, 4)->setEditable(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btn_ok_->setEnabled(true);
    btn_alterar_->setEnabled(true);
    btn_salvar_->setEnabled(false);
    btn_cancelar_alt_->setEnabled(false);
    // Only the current row's cell, or row 0 when there is no current index, is rewritten from
    // sources_. Example: stored descricao "A", cell typed to "B", cancel, and the cell shows "A"
    // again.
    if (!shown_.empty()) {
        const QModelIndex index = grid_->currentIndex();
        const int row = index.isValid() ? index.row() : 0;
        model_->item(row, 4)->setText(qs(sources_[shown_[row]].descricao));
    }
}

// ---- vínculo tree

TFrmPesquisaVinculo::TFrmPesquisaVinculo(const db::Connection& db, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName("TFrmPesquisaVinculo");
    // The title carries the string returned by versao_exe.
    setWindowTitle(qs("Contas (" + versao_exe() + ")"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("   PESQUISA CÓDIGO DE APLICAÇÃO (VÍNCULO)", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* search_row = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName("EdPesquisa");
    auto* btn_pesquisar = new QPushButton("&Pesquisar", this);
    btn_pesquisar->setAutoDefault(false);
    search_row->addWidget(search_, 1);
    search_row->addWidget(btn_pesquisar);
    layout->addLayout(search_row);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    layout->addWidget(tree_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* confirmar = new QPushButton("&Confirmar", this);
    auto* cancelar = new QPushButton("Cancela&r", this);
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    buttons->addWidget(confirmar);
    buttons->addWidget(cancelar);
    layout->addLayout(buttons);
    // Enter in the search box and the Pesquisar button both rerun the query; Confirmar and a
    // double-click both go through BtnConfirmarClick, and a single click on a group node moves the
    // selection to its first leaf.
    connect(btn_pesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(confirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(0); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { BtnConfirmarClick(); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->childCount() > 0) tree_->setCurrentItem(item->child(0));
    });
    // The tree is filled on opening, using the empty search text.
    BtnPesquisarClick();
}

void TFrmPesquisaVinculo::BtnPesquisarClick() {
    // rows_ is replaced before the tree is rebuilt, so the index stored on each leaf points into
    // the current rows_.
    rows_ = reg::search_vinculos(db_, us(search_->text()));
    // Repainting is suspended while the tree is cleared and refilled, and resumed once it is
    // expanded.
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    QTreeWidgetItem* group = nullptr;
    std::string group_code;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const reg::Vinculo& v = rows_[i];
        // A group node starts whenever grupo differs from the previous row's. Example: grupos A,
        // A, B give node A with two leaves and node B with one, while A, B, A give two separate A
        // nodes.
        if (!group || v.grupo != group_code) {
            group_code = v.grupo;
            group = new QTreeWidgetItem(tree_, {qs(v.grupo + "   " + v.grupo_nome)});
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
            group->setForeground(0, Qt::white);
            group->setBackground(0, QColor(0, 64, 64));
        }
        auto* item = new QTreeWidgetItem(group, {qs(v.grupo + " " + v.codigo + "   " + v.nome)});
        // Leaves carry their index into rows_ under Qt::UserRole; group nodes carry none, which is
        // how selected tells the two kinds apart.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    tree_->expandAll();
    tree_->setUpdatesEnabled(true);
}

std::optional<reg::Vinculo> TFrmPesquisaVinculo::selected() const {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return std::nullopt;
    // A group node stands for its first child.
    if (item->childCount() > 0) item = item->child(0);
    const QVariant index = item->data(0, Qt::UserRole);
    // An item with no stored index yields nothing.
    if (!index.isValid()) return std::nullopt;
    return rows_.at(index.toInt());
}

void TFrmPesquisaVinculo::BtnConfirmarClick() {
    // chosen_ is overwritten on each confirm, so a failed confirm leaves it empty and the dialog
    // open with a hint.
    chosen_ = selected();
    if (!chosen_) {
        show_box(this, {"Atenção", "Clique duas vezes sobre o grupo e escolha o vínculo!", Icon::Warning});
        return;
    }
    done(1);
}

} // namespace korval::ui
