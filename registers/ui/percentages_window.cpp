/*
 * Shows the budget revenues and their vínculos in an upper read-only grid. Below them it lists the
 * percentages stored for the current revenue row, re-read through refilter each time that row
 * changes. Incluir passes the three entry boxes and the current revenue to reg::add_percentual,
 * Excluir passes the current percentage row to reg::delete_percentual, and each success re-reads
 * the lower grid. The "..." button opens TFrmPesquisaVinculo, a modal list of vínculos re-queried
 * on every keystroke, whose OK copies the current row for the caller to read through chosen().
 * Both windows index their rows_ vectors by grid row, which holds because neither grid is sorted.
 */
#include "registers/ui/percentages_window.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/window_routines.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korval::ui {
namespace {

// Builds a read-only table with one column per title and no rows, so callers size it with
// setRowCount before calling fill_row. Single whole-row selection means currentRow is the only
// thing the buttons need to read.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& titles) {
    auto* t = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Writes one text item per value into a row that must already exist, going left to right. Columns
// past values.size() keep whatever they held before.
void fill_row(QTableWidget* t, int row, const std::vector<std::string>& values) {
    for (std::size_t c = 0; c < values.size(); ++c)
        t->setItem(row, static_cast<int>(c), new QTableWidgetItem(qs(values[c])));
}

// Builds a fixed-width box that accepts only digits, up to length of them. The pattern also
// accepts an empty box, so "" reaches the register calls when nothing is typed; with length 3 the
// box holds "" up to "999".
QLineEdit* digits_box(QWidget* parent, const char* name, int length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(60);
    return e;
}

} // namespace

TFrmPesquisaVinculo::TFrmPesquisaVinculo(const db::Connection& db, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    resize(640, 480);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Pesquisar:"), this));
    ed_pesquisa_ = new QLineEdit(this);
    ed_pesquisa_->setObjectName(QStringLiteral("EdPesquisa"));
    h->addWidget(ed_pesquisa_, 1);
    v->addLayout(h);
    grid_ = table(this, "DBGrid1",
                  {QStringLiteral("Grupo"), QStringLiteral("Código"), QStringLiteral("Descrição")});
    v->addWidget(grid_, 1);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btn_ok_ = new QPushButton(QStringLiteral("&OK"), this);
    btn_ok_->setObjectName(QStringLiteral("BtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    b->addWidget(btn_ok_);
    b->addWidget(cancel);
    v->addLayout(b);
    // Every keystroke re-runs the query, so the grid always matches the current text.
    connect(ed_pesquisa_, &QLineEdit::textChanged, this, [this] { search(); });
    connect(btn_ok_, &QPushButton::clicked, this, [this] {
        // currentRow is -1 on an empty grid, and the bound check keeps OK from indexing rows_ in
        // that case or outside the list.
        const int row = grid_->currentRow();
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        chosen_ = rows_[static_cast<std::size_t>(row)];
        accept();
    });
    // A double-click goes through the OK button's click, so it gets the same row check and accept.
    connect(grid_, &QTableWidget::cellDoubleClicked, btn_ok_, &QPushButton::click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first search, with an empty box, fills the list before the dialog is shown.
    search();
}

void TFrmPesquisaVinculo::search() {
    // rows_ is replaced before the grid is resized, so grid row i and rows_[i] name the same
    // vínculo; the OK handler relies on that pairing.
    rows_ = reg::vinculos(db_, us(ed_pesquisa_->text()));
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        fill_row(grid_, static_cast<int>(i), {rows_[i].grupo, rows_[i].codigo, rows_[i].nome});
    // Selecting row 0 lets OK work without a click. An empty result leaves no current row, and OK
    // then does nothing.
    if (!rows_.empty()) grid_->selectRow(0);
}

TFrmCadPercentual::TFrmCadPercentual(const db::Connection& db, QWidget* parent) : QWidget(parent), db_(db) {
    setObjectName(QStringLiteral("FrmCadPercentual"));
    setWindowTitle(QStringLiteral("   Cadastro de Percentuais de Receita"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 8);
    v->addWidget(title_band(QStringLiteral("Cadastro de Percentuais de Receita"), this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    v->addLayout(body, 1);

    receitas_ =
        table(this, "DBGrid1",
              {QStringLiteral("Receita"), QStringLiteral("Descrição Receita"), QStringLiteral("Vínculo"),
               QStringLiteral("Descrição do Vínculo"), QStringLiteral("Fonte TCE/PR")});
    // Revenues are read only once, here. Later only the lower grid is re-read.
    revenues_ = reg::revenue_vinculos(db_);
    receitas_->setRowCount(static_cast<int>(revenues_.size()));
    for (std::size_t i = 0; i < revenues_.size(); ++i) {
        const auto& r = revenues_[i];
        fill_row(receitas_, static_cast<int>(i), {r.codre, r.titulo, r.vinculo, r.vinculo_nome, r.fonte_tce});
    }
    receitas_->setColumnWidth(0, 130);
    receitas_->setColumnWidth(1, 330);
    receitas_->setColumnWidth(3, 250);
    body->addWidget(receitas_, 3);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Cód.Aplicação"), this));
    ed_grupo_ = digits_box(this, "EdGrupo", 3);
    ed_codigo_ = digits_box(this, "EdCodigo", 3);
    entry->addWidget(ed_grupo_);
    entry->addWidget(ed_codigo_);
    btn_pesquisa_ = new QPushButton(QStringLiteral("..."), this);
    btn_pesquisa_->setObjectName(QStringLiteral("BtnPesquisa"));
    btn_pesquisa_->setToolTip(QStringLiteral("Pesquisar Vínculo"));
    btn_pesquisa_->setFixedWidth(32);
    entry->addWidget(btn_pesquisa_);
    entry->addSpacing(16);
    entry->addWidget(new QLabel(QStringLiteral("Percentual"), this));
    // The percentage box takes whole numbers from 0 to 999 and no decimal point. It starts at "0"
    // and goes back to "0" after each successful inclusion.
    ed_percentual_ = digits_box(this, "EdPercentual", 3);
    ed_percentual_->setText(QStringLiteral("0"));
    entry->addWidget(ed_percentual_);
    btn_incluir_ = new QPushButton(QStringLiteral("&Incluir"), this);
    btn_incluir_->setObjectName(QStringLiteral("BtnIncluir"));
    btn_excluir_ = new QPushButton(QStringLiteral("&Excluir"), this);
    btn_excluir_->setObjectName(QStringLiteral("BtnExcluir"));
    entry->addWidget(btn_incluir_);
    entry->addWidget(btn_excluir_);
    entry->addStretch(1);
    body->addLayout(entry);

    percentuais_ = table(this, "DBGrid2",
                         {QStringLiteral("Receita"), QStringLiteral("VinGrupo"), QStringLiteral("VinCódigo"),
                          QStringLiteral("Percentual")});
    body->addWidget(percentuais_, 2);

    // Moving to another revenue row re-reads that revenue's percentages.
    connect(receitas_, &QTableWidget::currentCellChanged, this, [this] { refilter(); });
    connect(btn_incluir_, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    connect(btn_excluir_, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(btn_pesquisa_, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    if (!revenues_.empty()) receitas_->selectRow(0);
    // Called directly as well, so the lower grid is set up even when there are no revenues and no
    // row change fires.
    refilter();
}

void TFrmCadPercentual::refilter() {
    const int row = receitas_->currentRow();
    rows_.clear();
    // With no valid current revenue, rows_ stays empty and the lower grid is emptied.
    if (row >= 0 && row < static_cast<int>(revenues_.size()))
        rows_ = reg::percentuais(db_, revenues_[static_cast<std::size_t>(row)].codre);
    percentuais_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        fill_row(percentuais_, static_cast<int>(i),
                 {rows_[i].balco, rows_[i].vingrupo, rows_[i].vincodigo, rows_[i].percentual});
    if (!rows_.empty()) percentuais_->selectRow(0);
}

void TFrmCadPercentual::BtnIncluirClick() {
    const int row = receitas_->currentRow();
    // Without a current revenue the click does nothing and shows no message.
    if (row < 0 || row >= static_cast<int>(revenues_.size())) return;
    auto refusal =
        reg::add_percentual(db_, revenues_[static_cast<std::size_t>(row)].codre, us(ed_grupo_->text()),
                            us(ed_codigo_->text()), us(ed_percentual_->text()));
    // A refusal flagged as database goes to the database error handler. Any other refusal is shown
    // as a warning below.
    if (refusal && refusal->database) {
        trata_erro_banco(this, korval::trata_erro_banco(refusal->message, {}));
        return;
    }
    if (refusal) {
        // The boxes keep what was typed, so the user can correct it.
        show_box(this, Box{QStringLiteral("Atenção"), qs(refusal->message), Icon::Warning, Buttons::Ok,
                           Answer::Ok});
        QLineEdit* boxes[] = {ed_grupo_, ed_codigo_, ed_percentual_};
        // refusal->box picks the box to focus: 0 is the group, 1 the code, 2 the percentage. A
        // negative value leaves the focus where it is.
        if (refusal->box >= 0) boxes[refusal->box]->setFocus();
        return;
    }
    // On success the lower grid is re-read so the new percentage shows. The boxes are then reset
    // for the next entry, starting at the group.
    refilter();
    ed_grupo_->clear();
    ed_codigo_->clear();
    ed_percentual_->setText(QStringLiteral("0"));
    ed_grupo_->setFocus();
}

void TFrmCadPercentual::BtnExcluirClick() {
    const int row = percentuais_->currentRow();
    std::optional<reg::Percentual> current;
    // With no current percentage row an empty optional is passed, and reg::delete_percentual
    // decides what refusal that gets.
    if (row >= 0 && row < static_cast<int>(rows_.size())) current = rows_[static_cast<std::size_t>(row)];
    if (auto refusal = reg::delete_percentual(db_, current)) {
        if (refusal->database) {
            trata_erro_banco(this, korval::trata_erro_banco(refusal->message, {}));
            return;
        }
        show_box(this, Box{QStringLiteral("Atenção"), qs(refusal->message), Icon::Warning, Buttons::Ok,
                           Answer::Ok});
        return;
    }
    // Only a successful delete re-reads the list; a refusal leaves the grid as it was.
    refilter();
}

void TFrmCadPercentual::BtnPesquisaClick() {
    TFrmPesquisaVinculo search(db_, this);
    // The boxes are filled only when the search closed with OK and a row was kept. Cancel leaves
    // them as typed.
    if (mostra_com_fundo(search) == QDialog::Accepted && search.chosen()) {
        ed_grupo_->setText(qs(search.chosen()->grupo));
        ed_codigo_->setText(qs(search.chosen()->codigo));
        // Focus goes on to Percentual because group and code are now filled.
        ed_percentual_->setFocus();
    }
}

} // namespace korval::ui
