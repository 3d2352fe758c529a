/*
 * Pairs the revenues in use with accounts of the revenue chart, and adds chart accounts by
 * unfolding a synthetic parent. The constructor loads rc_ once under a wait window.
 * UsedRevenuesModel shows rc_.revenues() row for row and edits their TCE code, while
 * RevenueChartModel shows the chart rows found by a code or title search; both sit behind sort
 * proxies. In edit mode, typed codes and double-clicks on the chart are held in rc_ until Salvar.
 * The Cadastro tab runs a separate inclusion: a parent comes from pick_parent_, reg::unfold fills
 * the nine group boxes, and the panel's own Salvar checks and inserts the account before the chart
 * is reloaded.
 */
#include "registers/ui/receitas_tce_window.h"

#include "registers/ui/leave_question.h"
#include "registers/ui/localiza_balco_window.h"
#include "registers/ui/sorted_grid.h"
#include "ui/dialogs.h"
#include "ui/wait_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace korval::ui {

class UsedRevenuesModel : public QAbstractTableModel {
  public:
    // Keeps no row list of its own: model row r is rc_.revenues()[r].
    UsedRevenuesModel(TFrmReceitasTCE& w, reg::RevenueCorrespondence& rc) : w_(w), rc_(rc) {}
    // An empty reset, used after rc_ changes as a whole (auto match, chart reload) so the views
    // re-read every row.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void changed(int row) { emit dataChanged(index(row, 0), index(row, 2)); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(rc_.revenues().size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* h[] = {"Receita TCE", "Receita ORBE8", "Descrição"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(h[s]);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const auto& r = rc_.revenues()[static_cast<std::size_t>(i.row())];
        // Column 0 is painted red for any row that rc_.code_faulty flags, in edit mode or not.
        if (role == Qt::ForegroundRole && i.column() == 0 &&
            rc_.code_faulty(static_cast<std::size_t>(i.row())))
            return QColor(Qt::red);
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        const std::string* v[] = {&r.cod_tce, &r.codre, &r.nomre};
        return qs(*v[i.column()]);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        auto f = QAbstractTableModel::flags(i);
        if (i.column() == 0 && w_.editing()) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (role != Qt::EditRole || i.column() != 0) return false;
        // An empty string means the code was accepted. Otherwise a warning is shown and false is
        // returned, so the cell keeps its previous code.
        std::string refusal = rc_.set_code(static_cast<std::size_t>(i.row()), us(v.toString()));
        if (!refusal.empty()) {
            show_box(&w_, {QString::fromUtf8("Atenção"), qs(refusal), Icon::Warning});
            return false;
        }
        changed(i.row());
        return true;
    }

  private:
    TFrmReceitasTCE& w_;
    reg::RevenueCorrespondence& rc_;
};

class RevenueChartModel : public QAbstractTableModel {
  public:
    explicit RevenueChartModel(const reg::RevenueCorrespondence& rc) : rc_(rc) {
        // An empty code search fills the chart grid as soon as the model exists.
        search(reg::RevenueSearch::Code, "");
    }
    void search(reg::RevenueSearch f, const std::string& text) {
        beginResetModel();
        rows_ = rc_.search_chart(f, text);
        endResetModel();
    }
    std::size_t account(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* h[] = {"Receita TCE", "Descrição", "Tipo"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(h[s]);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const auto& a = rc_.chart()[account(i.row())];
        // Rows of type "S", the value BtnSalvarInclusaoClick stores for the first tipo_ item
        // "SINTÉTICA(TÍTULO)", get a teal background with white text so they stand apart from the
        // others.
        if (role == Qt::BackgroundRole && a.tipo == "S") return QColor(0, 128, 128);
        if (role == Qt::ForegroundRole && a.tipo == "S") return QColor(Qt::white);
        if (role != Qt::DisplayRole) return {};
        const std::string* v[] = {&a.balco, &a.titco, &a.tipo};
        return qs(*v[i.column()]);
    }

  private:
    const reg::RevenueCorrespondence& rc_;
    std::vector<std::size_t> rows_;
};

namespace {

// The account search restricted to the candidate parents.
std::string pick_with_search(DataModule& dm, QWidget* parent, const std::vector<std::string>& candidates) {
    Tfrmlocalizabalco search(dm, parent);
    // The search window lists only the candidate accounts. BtnProcurarClick runs the search before
    // the dialog opens, so the list is already filled.
    search.search().set_caller_filter(std::set<std::string>(candidates.begin(), candidates.end()));
    search.BtnProcurarClick();
    // Cancelling returns an empty string, which BtnIncluirClick treats as no parent chosen.
    if (exec_dialog(search) != QDialog::Accepted) return {};
    return search.balco();
}

// Digits allowed in each group box E1 to E9: five boxes of one digit and four of two, 13 digits in
// all. The same value also sets each box's width.
constexpr std::array<int, 9> kWidths = {1, 1, 1, 1, 1, 2, 2, 2, 2};

} // namespace

// A null pick_parent falls back to the account search restricted to the candidates; a caller may
// pass any picker with the same signature. That fallback holds dm by reference, just as dm_ does.
TFrmReceitasTCE::TFrmReceitasTCE(DataModule& dm, QWidget* parent, ParentPicker pick_parent)
    : QDialog(parent), dm_(dm),
      pick_parent_(pick_parent ? std::move(pick_parent)
                               : ParentPicker([&dm](QWidget* p, const std::vector<std::string>& c) {
                                     return pick_with_search(dm, p, c);
                                 })) {
    setObjectName("FrmReceitasTCE");
    setWindowTitle(QString::fromUtf8("Relacionamento Entre Naturezas de Receitas"));
    resize(1000, 700);
    {
        TFrmAguarde wait(this);
        wait.label()->setText(QString::fromUtf8("Aguarde: Carregando Receitas do ORBE e TCE."));
        wait.progress()->hide();
        wait.show_now();
        rc_ = reg::RevenueCorrespondence::load(dm_.db());
    }
    // The models are built only after the load, because RevenueChartModel's constructor already
    // searches rc_.
    revenues_model_ = std::make_unique<UsedRevenuesModel>(*this, rc_);
    chart_model_ = std::make_unique<RevenueChartModel>(rc_);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf8("  Relacionamento Entre Naturezas de Receitas"), this);
    title->setStyleSheet("font-weight: bold; font-size: 14pt;");
    layout->addWidget(title);
    upper_ = make_sorted_grid(this, revenues_model_.get(), upper_sort_);
    upper_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    layout->addWidget(upper_, 3);

    auto* tabs = new QTabWidget(this);
    auto* search_tab = new QWidget;
    auto* sl = new QHBoxLayout(search_tab);
    search_ = new QLineEdit(search_tab);
    // textEdited fires only for user typing, so the upper-casing setText does not fire it again.
    // The text the search later reads is therefore upper case.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) search_->setText(t.toUpper());
    });
    search_field_ = new QComboBox(search_tab);
    search_field_->addItem(QString::fromUtf8("Código da Receita"));
    search_field_->addItem(QString::fromUtf8("Título da Receita "));
    auto* go = new QPushButton(QString::fromUtf8("&Pesquisar"), search_tab);
    sl->addWidget(search_, 1);
    sl->addWidget(search_field_);
    sl->addWidget(go);
    tabs->addTab(search_tab, QString::fromUtf8("Pesquisa Receitas"));

    auto* reg_tab = new QWidget;
    auto* rl = new QHBoxLayout(reg_tab);
    incluir_ = new QPushButton(QString::fromUtf8("&Incluir Receita"), reg_tab);
    rl->addWidget(incluir_, 0, Qt::AlignTop);
    panel_ = new QWidget(reg_tab);
    auto* form = new QFormLayout(panel_);
    code_ = new QLineEdit(panel_);
    auto* groups = new QHBoxLayout;
    // Each box gets a length limit and a digits-only validator of up to kWidths[g] digits, plus an
    // object name from E1 to E9.
    for (std::size_t g = 0; g < 9; ++g) {
        groups_[g] = new QLineEdit(panel_);
        groups_[g]->setObjectName(QString("E%1").arg(g + 1));
        groups_[g]->setMaxLength(kWidths[g]);
        groups_[g]->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString("\\d{0,%1}").arg(kWidths[g])), groups_[g]));
        groups_[g]->setFixedWidth(kWidths[g] == 1 ? 24 : 34);
        groups->addWidget(groups_[g]);
    }
    groups->addStretch();
    titco_ = new QLineEdit(panel_);
    titco_->setMaxLength(90);
    origem_ = new QComboBox(panel_);
    origem_->addItems({"DEVEDORA", "CREDORA"});
    tipo_ = new QComboBox(panel_);
    tipo_->addItems({QString::fromUtf8("SINTÉTICA(TÍTULO)"), QString::fromUtf8("ANALÍTICA")});
    sistema_ = new QComboBox(panel_);
    // This order must match gr in BtnSalvarInclusaoClick (O, F, P, C, then an empty system), just
    // as origem_ matches dc and tipo_ matches tp.
    sistema_->addItems({QString::fromUtf8("ORÇAMENTÁRIO"), "FINANCEIRO", "PATRIMONIAL",
                        QString::fromUtf8("COMPENSAÇÃO"), ""});
    form->addRow("Codigo", code_);
    form->addRow("", groups);
    form->addRow(QString::fromUtf8("Descrição"), titco_);
    auto* combos = new QHBoxLayout;
    combos->addWidget(new QLabel("Origem"));
    combos->addWidget(origem_);
    combos->addWidget(new QLabel("Tipo"));
    combos->addWidget(tipo_);
    combos->addWidget(new QLabel("Sistema"));
    combos->addWidget(sistema_);
    form->addRow(combos);
    auto* inc_buttons = new QHBoxLayout;
    inc_save_ = new QPushButton(QString::fromUtf8("&Salvar"), panel_);
    inc_cancel_ = new QPushButton(QString::fromUtf8("Cancela&r"), panel_);
    inc_save_->setObjectName("BtnSalvarInclusao");
    inc_cancel_->setObjectName("BtnCancelarInclusao");
    inc_buttons->addStretch();
    inc_buttons->addWidget(inc_save_);
    inc_buttons->addWidget(inc_cancel_);
    form->addRow(inc_buttons);
    rl->addWidget(panel_, 1);
    tabs->addTab(reg_tab, QString::fromUtf8("Cadastro de Receitas"));
    layout->addWidget(tabs);

    lower_ = make_sorted_grid(this, chart_model_.get(), lower_sort_);
    lower_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lower_, 2);

    upper_->setColumnWidth(0, 120);
    upper_->setColumnWidth(1, 120);
    lower_->setColumnWidth(0, 120);
    lower_->setColumnWidth(1, 620);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const char* t : {"&Alterar", "&Salvar", "Cancela&r", "Sair (Esc)"}) {
        auto* b = new QPushButton(QString::fromUtf8(t), this);
        // Object names keep the caption as written, for example "Btn&Alterar".
        b->setObjectName(QString("Btn") + t);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(go, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(lower_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { GridTCEDblClick(i.row()); });
    connect(button("&Alterar"), &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(button("&Salvar"), &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(button("Cancela&r"), &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(button("Sair (Esc)"), &QPushButton::clicked, this, [this] { reject(); });
    connect(incluir_, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    connect(inc_save_, &QPushButton::clicked, this, [this] { BtnSalvarInclusaoClick(); });
    connect(inc_cancel_, &QPushButton::clicked, this, [this] { BtnCancelarInclusaoClick(); });
    // Starts in neither edit nor inclusion mode. The buttons and panel must already exist, because
    // both calls use them.
    set_editing(false);
    set_including(false);
}

TFrmReceitasTCE::~TFrmReceitasTCE() = default;

void TFrmReceitasTCE::FormShow() {
    // Auto-matching is offered only when the database has no links yet and there are revenues to
    // match.
    if (reg::RevenueCorrespondence::any_linked(dm_.db()) || rc_.revenues().empty()) return;
    Answer a = show_box(this, {QString::fromUtf8("Atenção"),
                               QString::fromUtf8("Deseja relacionar os códigos de Receitas semelhantes "
                                                 "automaticamente? !\r"),
                               Icon::Question, Buttons::YesNo, Answer::No});
    if (a != Answer::Yes) return;
    // After matching, the model is reset and edit mode opens with the first row current, so the
    // proposed codes can be reviewed and saved or cancelled.
    rc_.auto_match();
    revenues_model_->reset();
    BtnAlterarClick();
    upper_->setCurrentIndex(upper_sort_->index(0, 0));
}

QPushButton* TFrmReceitasTCE::button(const QString& caption) const {
    // The inclusion button is returned directly. Other captions are looked up only among the
    // dialog's direct children, because the inclusion panel has its own "&Salvar" and "Cancela&r"
    // that must not be found instead.
    if (caption == QString::fromUtf8("&Incluir Receita")) return incluir_;
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == caption && b->parent() == this) return b;
    return nullptr;
}

std::size_t TFrmReceitasTCE::revenue_at(int grid_row) const {
    // No model lookup is needed here: the source row equals the revenue index, because
    // UsedRevenuesModel shows rc_.revenues() unfiltered.
    return static_cast<std::size_t>(upper_sort_->mapToSource(upper_sort_->index(grid_row, 0)).row());
}

std::size_t TFrmReceitasTCE::chart_at(int grid_row) const {
    // Two steps: proxy row to source row, then through the search result to the chart position.
    return chart_model_->account(lower_sort_->mapToSource(lower_sort_->index(grid_row, 0)).row());
}

// The upper grid is enabled only in edit mode, and Sair only outside it, as in the
// chart-of-accounts window.
void TFrmReceitasTCE::set_editing(bool on) {
    editing_ = on;
    upper_->setEnabled(on);
    button("&Alterar")->setEnabled(!on);
    button("&Salvar")->setEnabled(on);
    button("Cancela&r")->setEnabled(on);
    button("Sair (Esc)")->setEnabled(!on);
}

// The panel and its Salvar are enabled only while including, which may_leave relies on. The chart
// grid is disabled meanwhile, so no link can be made, and the group boxes are hidden outside
// inclusion.
void TFrmReceitasTCE::set_including(bool on) {
    panel_->setEnabled(on);
    inc_save_->setEnabled(on);
    incluir_->setEnabled(!on);
    lower_->setEnabled(!on);
    for (auto* g : groups_)
        g->setVisible(on);
}

void TFrmReceitasTCE::BtnAlterarClick() {
    set_editing(true);
    if (!upper_->currentIndex().isValid() && upper_sort_->rowCount() > 0)
        upper_->setCurrentIndex(upper_sort_->index(0, 0));
    upper_->setFocus();
}

bool TFrmReceitasTCE::BtnSalvarClick() {
    // A code still being typed joins the pending links first.
    commit_open_editors(upper_);
    if (!report_save(this, rc_.save(dm_.db()), "Receita ")) return false;
    BtnCancelarClick();
    return true;
}

void TFrmReceitasTCE::BtnCancelarClick() {
    set_editing(false);
}

void TFrmReceitasTCE::BtnPesquisarClick() {
    chart_model_->search(search_field_->currentIndex() == 0 ? reg::RevenueSearch::Code
                                                            : reg::RevenueSearch::Title,
                         us(search_->text()));
}

void TFrmReceitasTCE::GridTCEDblClick(int grid_row) {
    if (!editing_ || grid_row < 0) return;
    QModelIndex cur = upper_->currentIndex();
    if (!cur.isValid()) return;
    // link may refuse. A refusal is shown without a title; an accepted link repaints its source
    // row.
    std::string refusal = rc_.link(revenue_at(cur.row()), chart_at(grid_row));
    if (!refusal.empty())
        show_box(this, {"", qs(refusal), Icon::None});
    else
        revenues_model_->changed(upper_sort_->mapToSource(cur).row());
    // After every double-click, refused or not, the search text is cleared and the whole chart is
    // listed again by code.
    search_->clear();
    chart_model_->search(reg::RevenueSearch::Code, "");
}

void TFrmReceitasTCE::reload_chart() {
    // The revenue model is reset as well, because it reads from the same rc_ that was just
    // reloaded.
    rc_.reload_chart(dm_.db());
    revenues_model_->reset();
    chart_model_->search(reg::RevenueSearch::Code, "");
}

void TFrmReceitasTCE::BtnIncluirClick() {
    // Inclusion opens first. No candidates, or no parent picked, closes it through
    // BtnCancelarInclusaoClick. A "No" answer or an unfold message returns with the panel still
    // open.
    set_including(true);
    auto candidates = reg::candidate_parents(dm_.db());
    if (candidates.empty()) {
        show_box(this, {QString::fromUtf8("Atenção"),
                        QString::fromUtf8("Nenhuma conta sintética de receita pode ser desdobrada."),
                        Icon::Warning});
        BtnCancelarInclusaoClick();
        return;
    }
    std::string parent = pick_parent_(this, candidates);
    if (parent.empty()) {
        BtnCancelarInclusaoClick();
        return;
    }
    if (show_box(this, {"", QString::fromUtf8("Deseja realmente desdobrar a Receita selecionada."),
                        Icon::Question, Buttons::YesNo, Answer::No}) != Answer::Yes)
        return;
    // Returns the nine group values and which boxes may be edited, or a message. A message leaves
    // the inclusion open with the boxes unfilled.
    reg::Unfolding u = reg::unfold(dm_.db(), parent);
    if (!u.message.empty()) {
        show_box(this, {QString::fromUtf8("Atenção"), qs(u.message), Icon::Warning});
        return;
    }
    // Example: if u.enabled is true only for g = 8, only E9, the last two-digit box, can be typed.
    // The other eight boxes show their u.groups values read-only.
    for (std::size_t g = 0; g < 9; ++g) {
        groups_[g]->setText(qs(u.groups[g]));
        groups_[g]->setEnabled(u.enabled[g]);
    }
    titco_->clear();
    sistema_->setCurrentIndex(1); // "F"
    tipo_->setCurrentIndex(1);    // "A"
    origem_->setCurrentIndex(1);  // "C"
    // The code and the three combos are locked, so every unfolded account is stored as origem "C",
    // tipo "A" and sistema "F". Only the description and the enabled groups are typed.
    code_->setEnabled(false);
    origem_->setEnabled(false);
    tipo_->setEnabled(false);
    sistema_->setEnabled(false);
    lower_->setEnabled(false);
    titco_->setFocus();
}

bool TFrmReceitasTCE::BtnSalvarInclusaoClick() {
    // Lookup tables indexed by combo position, so their order must match the items added in the
    // constructor. An index of -1, meaning no item, gives "".
    static const char* dc[] = {"D", "C"};
    static const char* tp[] = {"S", "A"};
    static const char* gr[] = {"O", "F", "P", "C", ""};
    reg::NewRevenueAccount a;
    for (std::size_t g = 0; g < 9; ++g)
        a.groups[g] = us(groups_[g]->text());
    a.titco = us(titco_->text());
    a.d_c = origem_->currentIndex() >= 0 ? dc[origem_->currentIndex()] : "";
    a.tipo = tipo_->currentIndex() >= 0 ? tp[tipo_->currentIndex()] : "";
    a.grupo = sistema_->currentIndex() >= 0 ? gr[sistema_->currentIndex()] : "";
    // A refusal names the field to focus. Warning refusals get the "Atenção" title and icon;
    // others get a plain box.
    if (auto refusal = reg::check_inclusion(dm_.db(), a)) {
        Box box{"", qs(refusal->message), Icon::None};
        if (refusal->warning) box = {QString::fromUtf8("Atenção"), qs(refusal->message), Icon::Warning};
        show_box(this, box);
        switch (refusal->field) {
        case reg::InclusionField::Group:
            // refusal->group picks which of the nine boxes takes the focus.
            groups_[static_cast<std::size_t>(refusal->group)]->setFocus();
            break;
        case reg::InclusionField::Description:
            titco_->setFocus();
            break;
        case reg::InclusionField::Type:
            tipo_->setFocus();
            break;
        case reg::InclusionField::Nature:
            origem_->setFocus();
            break;
        case reg::InclusionField::System:
            sistema_->setFocus();
            break;
        case reg::InclusionField::Code:
            // code_ is disabled during unfolding, so it is focused only when enabled.
            if (code_->isEnabled()) code_->setFocus();
            break;
        }
        return false;
    }
    reg::SaveResult r = reg::insert_account(dm_.db(), a);
    if (!r.ok) {
        // The inclusion stays open for correction or cancel.
        show_box(this,
                 {"Erro", QString::fromUtf8("Erro ao Gravar o Registro!\r") + qs(r.reason), Icon::Error});
        return false;
    }
    // On success the chart is reloaded so the new account shows in the lower grid, and the
    // inclusion closes.
    reload_chart();
    set_including(false);
    return true;
}

void TFrmReceitasTCE::BtnCancelarInclusaoClick() {
    // Clears the typed groups and the description. The combo positions stay until the next
    // BtnIncluirClick sets them.
    for (auto* g : groups_)
        g->clear();
    titco_->clear();
    set_including(false);
}

bool TFrmReceitasTCE::may_leave() {
    // An open inclusion is an account not yet stored, as pending links are links not yet saved.
    const bool including = inc_save_->isEnabled();
    if (!rc_.dirty() && !including) return true;
    return may_leave_with_changes(
        this,
        [this, including] {
            // The save path stores an open inclusion first and stops if it is refused. It then
            // saves links only when some are pending.
            if (including && !BtnSalvarInclusaoClick()) return false;
            return !rc_.dirty() || BtnSalvarClick();
        },
        [this, including] {
            // The discard path closes any open inclusion and then drops the pending links.
            if (including) BtnCancelarInclusaoClick();
            rc_.discard();
        });
}

void TFrmReceitasTCE::reject() {
    // Closes only when may_leave agrees.
    if (may_leave()) QDialog::reject();
}

} // namespace korval::ui
