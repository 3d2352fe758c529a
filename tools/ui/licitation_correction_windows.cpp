/*
 * Three licitation correction grids (sequence, dates and opinion) share one table model and one
 * dialog, and CorrectionKind chooses their columns, checks and editable fields. The model holds
 * the rows loaded for a bimester and a copy taken at each reset. It colours faulty cells from the
 * tools checks and accepts edits only in the kind's editable fields. The delegate supplies pick
 * lists, the date mask and the species ellipsis. The dialog loads through tools::load_corrections
 * and saves the snapshot and the current rows through tools::save_corrections. It asks before a
 * bimester change or closing would drop unsaved edits. TFListaEspecie is the picker behind the
 * species cell.
 */
#include "tools/ui/licitation_correction_windows.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/window_routines.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace korval::ui {

using tools::CorrectionKind;
using tools::LicField;
using tools::LicitationRow;

namespace {

using C = LicColumn;

// Same red as the "Itens com Problema" sample in the dialog's footer.
const QColor kErro(255, 85, 85);
const QColor kSelecao(255, 182, 108);
// Pixel width of the species cell's button, also added to that cell's size hint.
constexpr int kEllipsisWidth = 20;
constexpr const char* kSalvarAntesDeTrocar =
    "Existem alterações não salvas. Deseja salvá-las antes de trocar o bimestre?";
constexpr const char* kSalvarAntesDeSair = "Existem alterações não salvas. Deseja salvá-las antes de sair?";

// The first five columns are common to every kind. The model treats column positions 0 to 5 as
// fixed in the dates and opinion grids and checks faults only from position 6 on, so reordering
// these lists changes which cells can be edited and coloured.
std::vector<std::pair<QString, LicColumn>> columns_of(CorrectionKind kind) {
    std::vector<std::pair<QString, LicColumn>> out = {{"LICIT.", C::Numlic},
                                                      {"MODALIDADE", C::Licit},
                                                      {"NUM.", C::Numpro},
                                                      {"ST.", C::Situacao},
                                                      {"ANO", C::Ano}};
    switch (kind) {
    case CorrectionKind::Sequence:
        out.insert(out.end(), {{"DATA EDIT.", C::Datae},
                               {"DATA PUB.", C::Dtpub},
                               {"DATA HOM.", C::Dtenc},
                               {"OBJETO", C::Discr}});
        break;
    case CorrectionKind::Dates:
        out.insert(out.end(), {{"DATA EDITAL", C::Datae},
                               {"DATA PUB.", C::Dtpub},
                               {"DATA ABERT.", C::Dtenv},
                               {"DATA JULG.", C::Dtenc},
                               {"DATA HOM.", C::Dthom},
                               {"DATA ADJ.", C::Dtadj},
                               {QString::fromUtf8("ESPÉCIE"), C::Especie},
                               {"PRZ", C::Prazoex},
                               {"UN.", C::Prazoextp}});
        break;
    case CorrectionKind::Opinion:
        out.insert(out.end(), {{"DATA EDITAL", C::Datae},
                               {QString::fromUtf8("RESPONSÁVEL"), C::Resp},
                               {"DOC", C::TpDoc},
                               {QString::fromUtf8("NÚMERO"), C::Doc},
                               {"PARECER", C::Parecer},
                               {"DATA", C::Parecerdt}});
        break;
    }
    return out;
}

// The columns that return nothing (number, modality, process, situation, object) are never
// editable or clearable.
std::optional<LicField> field_of(LicColumn c) {
    switch (c) {
    case C::Ano:
        return LicField::Ano;
    case C::Datae:
        return LicField::Datae;
    case C::Dtpub:
        return LicField::Dtpub;
    case C::Dtenv:
        return LicField::Dtenv;
    case C::Dtenc:
        return LicField::Dtenc;
    case C::Dthom:
        return LicField::Dthom;
    case C::Dtadj:
        return LicField::Dtadj;
    case C::Especie:
        return LicField::Especietce;
    case C::Prazoex:
        return LicField::Prazoex;
    case C::Prazoextp:
        return LicField::Prazoextp;
    case C::Resp:
        return LicField::Parecerresp;
    case C::TpDoc:
        return LicField::Parecerresptpdoc;
    case C::Doc:
        return LicField::Parecerrespdoc;
    case C::Parecer:
        return LicField::Parecer;
    case C::Parecerdt:
        return LicField::Parecerdt;
    default:
        return std::nullopt;
    }
}

template <class T> bool contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// Returns the row's date member for a date column, or nullptr. data and setData try this before
// text_slot.
std::optional<Date>* date_slot(LicitationRow& r, LicColumn c) {
    switch (c) {
    case C::Datae:
        return &r.datae;
    case C::Dtpub:
        return &r.dtpub;
    case C::Dtenv:
        return &r.dtenv;
    case C::Dtenc:
        return &r.dtenc;
    case C::Dthom:
        return &r.dthom;
    case C::Dtadj:
        return &r.dtadj;
    case C::Parecerdt:
        return &r.parecerdt;
    default:
        return nullptr;
    }
}

// Ano is text here, while the species column has no text member and is handled apart.
std::string* text_slot(LicitationRow& r, LicColumn c) {
    switch (c) {
    case C::Numlic:
        return &r.numlic;
    case C::Licit:
        return &r.licit;
    case C::Numpro:
        return &r.numpro;
    case C::Situacao:
        return &r.situacao;
    case C::Ano:
        return &r.ano;
    case C::Discr:
        return &r.discr;
    case C::Prazoex:
        return &r.prazoex;
    case C::Prazoextp:
        return &r.prazoextp;
    case C::Resp:
        return &r.parecerresp;
    case C::TpDoc:
        return &r.parecerresptpdoc;
    case C::Doc:
        return &r.parecerrespdoc;
    case C::Parecer:
        return &r.parecer;
    default:
        return nullptr;
    }
}

// The grids' cells: a selected or focused cell is drawn black on orange, over the row and error
// colours.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // The selected state is removed so the style paints no highlight of its own, leaving the
    // orange background with black text.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = kSelecao;
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }
};

// The correction grid's cells: a pick list in the cells that have one (the field keeps the first
// character of the entry), dates typed through the DD/MM/YYYY mask, and the species cell's "…" button.
class CorrectionDelegate : public GridDelegate {
  public:
    CorrectionDelegate(const LicitationCorrectionModel& model,
                       std::function<void(const QModelIndex&)> ellipsis, QObject* parent)
        : GridDelegate(parent), model_(model), ellipsis_(std::move(ellipsis)) {}

    // Pick-list columns get a combo box; every other column gets the default editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& index) const override {
        const LicColumn c = model_.column_at(index.column());
        const QStringList items = pick_list(c);
        if (!items.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(items);
            // Choosing an entry stores it at once.
            auto* self = const_cast<CorrectionDelegate*>(this);
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box);
            });
            return box;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, o, index);
        // An unfilled mask leaves "  /  /    ", which setData treats as clearing the date.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && is_date(c))
            line->setInputMask("00/00/0000");
        return editor;
    }
    // Selects the entry that starts with the stored value, for example "J" selects "J - JURÍDICO
    // JULGAMENTO". An empty value leaves the first entry selected.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString v = index.data(Qt::EditRole).toString();
            for (int i = 0; i < box->count(); ++i)
                if (!v.isEmpty() && box->itemText(i).startsWith(v)) box->setCurrentIndex(i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Only the first character is stored: "O - JURÍDICO OUTROS" gives "O" and "OAB" also
            // gives "O", and setEditorData maps them back on the next edit.
            model->setData(index, box->currentText().left(1), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // The button is painted over the right edge of the cell, after the cell itself.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        GridDelegate::paint(painter, option, index);
        if (!has_ellipsis(index)) return;
        QStyleOptionButton button;
        button.rect = ellipsis_rect(option.rect);
        button.text = QString::fromUtf8("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, w);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = GridDelegate::sizeHint(option, index);
        if (has_ellipsis(index)) s.rwidth() += kEllipsisWidth;
        return s;
    }
    // Inside the button both press and release are consumed, so the click neither selects nor
    // starts editing; only the release of the left button runs the callback.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (has_ellipsis(index) &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                ellipsis_rect(option.rect).contains(mouse->position().toPoint())) {
                if (event->type() == QEvent::MouseButtonRelease) ellipsis_(index);
                return true;
            }
        }
        return GridDelegate::editorEvent(event, model, option, index);
    }

  private:
    static bool is_date(LicColumn c) {
        return c == C::Datae || c == C::Dtpub || c == C::Dtenv || c == C::Dtenc || c == C::Dthom ||
               c == C::Dtadj || c == C::Parecerdt;
    }
    // Looks only at the column, whatever the kind; only the dates grid has a species column.
    bool has_ellipsis(const QModelIndex& index) const {
        return index.isValid() && model_.column_at(index.column()) == C::Especie;
    }
    const LicitationCorrectionModel& model_;
    std::function<void(const QModelIndex&)> ellipsis_;
};

} // namespace

// Example: a cell from x 100 to 199, 24 high, gives QRect(180, top + 1, 20, 22). A cell narrower
// than 20 gets a button as wide as the cell.
QRect ellipsis_rect(const QRect& cell) {
    const int w = std::min(kEllipsisWidth, cell.width());
    return QRect(cell.right() - w + 1, cell.top() + 1, w, std::max(0, cell.height() - 2));
}

QStringList pick_list(LicColumn c) {
    switch (c) {
    case C::Prazoextp:
        return {"D", "M"};
    case C::TpDoc:
        return {"CPF", "OAB"};
    case C::Parecer:
        return {QString::fromUtf8("T - TÉCNICO"),
                QString::fromUtf8("E - JURÍDICO EDITAL"),
                QString::fromUtf8("J - JURÍDICO JULGAMENTO"),
                QString::fromUtf8("D - JURÍDICO DISPENSA"),
                QString::fromUtf8("I - JURÍDICO INEXIGIBILIDADE"),
                QString::fromUtf8("O - JURÍDICO OUTROS")};
    default:
        return {};
    }
}

// The text shown in lblHelp for the current cell; columns without a hint show an empty text. The
// last branch serves the opinion grid.
QString column_hint(CorrectionKind kind, LicColumn c) {
    const char* hint = "";
    if (kind == CorrectionKind::Sequence) {
        if (c == C::Ano) hint = "Verificar o Ano com a Data do Edital";
        if (c == C::Datae) hint = "A Data do Edital Deve Obedecer a Sequência Cronológica";
    } else if (kind == CorrectionKind::Dates) {
        switch (c) {
        case C::Datae:
            hint = "Data do Edital (primeira Data)";
            break;
        case C::Dtpub:
            hint = "Preencher com a Data da Publicação (maior que Edital)";
            break;
        case C::Dtenv:
            hint = "Preencher com a Data da Abertura dos Envelopes (maior que Publicação)";
            break;
        case C::Dtenc:
            hint = "Preencher com a Data de Julgamento/Encerramento (maior que Abertura)";
            break;
        case C::Dthom:
            hint = "Preencher com a Data de Homologação (maior que a Data de Julgamento)";
            break;
        case C::Dtadj:
            hint = "Preencher com a Data de Adjudicação (não pode ficar vázia)";
            break;
        case C::Especie:
            hint = "Preencher com a Espécie de Bens e Serviços";
            break;
        case C::Ano:
            hint = "Exercício de Referência";
            break;
        default:
            break;
        }
    } else {
        switch (c) {
        case C::Resp:
            hint = "Preencher com o Nome do Responsável pelo Parecer";
            break;
        case C::TpDoc:
            hint = "Selecione o Tipo de Documento do Resposável";
            break;
        case C::Doc:
            hint = "Preencher com o Número do Documento do Responsável";
            break;
        case C::Parecer:
            hint = "Selecione o Tipo de Parecer";
            break;
        case C::Parecerdt:
            hint = "Preencher com a Data do Parecer";
            break;
        default:
            break;
        }
    }
    return QString::fromUtf8(hint);
}

LicitationCorrectionModel::LicitationCorrectionModel(CorrectionKind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), columns_(columns_of(kind)) {}

// The copy in before_ is what save_corrections compares against and what may_leave restores when
// edits are dropped.
void LicitationCorrectionModel::reset(std::vector<LicitationRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    before_ = rows_;
    endResetModel();
}

// Returns -1 for a column that this kind does not show.
int LicitationCorrectionModel::column_of(LicColumn c) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].second == c) return static_cast<int>(i);
    return -1;
}

int LicitationCorrectionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}
int LicitationCorrectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// In the sequence grid only Ano and Datae are checked. In the dates grid a faulty row reddens
// every column from position 6. In the opinion grid the opinion date has its own check and the
// other columns from 6 share the row check. A column that is not shown gets -1, below 6, so it is
// never faulty.
bool LicitationCorrectionModel::faulty(int row, LicColumn c) const {
    const auto& r = rows_[static_cast<std::size_t>(row)];
    switch (kind_) {
    case CorrectionKind::Sequence:
        return (c == C::Ano && tools::sequence_ano_fault(r)) ||
               (c == C::Datae && tools::sequence_datae_fault(r));
    case CorrectionKind::Dates:
        return column_of(c) >= 6 && tools::dates_row_faulty(r);
    case CorrectionKind::Opinion:
        if (column_of(c) < 6) return false;
        return c == C::Parecerdt ? tools::opinion_date_fault(r) : tools::opinion_row_faulty(r);
    }
    return false;
}

QVariant LicitationCorrectionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The slot helpers take a non-const row; data only reads through them.
    auto& r = const_cast<LicitationRow&>(rows_[static_cast<std::size_t>(index.row())]);
    const LicColumn c = column_at(index.column());
    // Fixed cells: in the sequence grid all but Ano and Datae; in the other grids the first six
    // positions.
    const bool fixed =
        kind_ == CorrectionKind::Sequence ? !(c == C::Ano || c == C::Datae) : index.column() < 6;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // An empty date shows as an empty text.
        if (auto* d = date_slot(r, c)) return *d ? QString::fromStdString(d->value().text()) : QString();
        if (c == C::Especie) return r.especietce ? QString::number(*r.especietce) : QString();
        if (auto* t = text_slot(r, c)) return qs(*t);
        return {};
    }
    case Qt::BackgroundRole:
        if (faulty(index.row(), c)) return kErro;
        if (fixed) return teal();
        return index.row() % 2 == 0 ? QColor(218, 218, 197) : QColor(249, 249, 247);
    case Qt::ForegroundRole:
        // White text only on teal; a faulty cell is red with black text, even when it is fixed.
        return fixed && !faulty(index.row(), c) ? QColor(Qt::white) : QColor(Qt::black);
    default:
        return {};
    }
}

QVariant LicitationCorrectionModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columns_[static_cast<std::size_t>(section)].first;
    return {};
}

Qt::ItemFlags LicitationCorrectionModel::flags(const QModelIndex& index) const {
    auto f = QAbstractTableModel::flags(index);
    const auto field = field_of(column_at(index.column()));
    // The species cell is never edited in place; it changes only through the picker and
    // set_species, which skips these flags.
    if (field && contains(tools::editable_fields(kind_), *field) && column_at(index.column()) != C::Especie)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LicitationCorrectionModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Refuses other roles and read-only cells, so a paste or a programmatic call cannot change a
    // fixed column.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    auto& r = rows_[static_cast<std::size_t>(index.row())];
    const LicColumn c = column_at(index.column());
    const std::string text = us(value.toString().trimmed());
    if (auto* d = date_slot(r, c)) {
        // "  /  /    " trims to "/  /", which holds only these characters, so the date becomes
        // empty.
        if (text.find_first_not_of("/ ") == std::string::npos) { // nothing typed in the mask
            d->reset();
        } else {
            auto parsed = Date::parse(text);
            if (!parsed) return false; // not a date: the cell keeps its value
            *d = parsed;
        }
    } else if (auto* t = text_slot(r, c)) {
        *t = text;
    }
    // The whole row is reported because the row-level checks can recolour its other cells.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// Empties the current cell for "Apagar Campo", only for the kind's clearable fields.
bool LicitationCorrectionModel::clear_cell(const QModelIndex& index) {
    if (!index.isValid()) return false;
    const auto field = field_of(column_at(index.column()));
    if (!field || !contains(tools::clearable_fields(kind_), *field)) return false;
    tools::clear_field(rows_[static_cast<std::size_t>(index.row())], *field);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// Writes the code with no editable check and reports the whole row, whose colours can change.
void LicitationCorrectionModel::set_species(int row, long long code) {
    rows_[static_cast<std::size_t>(row)].especietce = code;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

TFrmCorrecaoLicitacao::TFrmCorrecaoLicitacao(const DataModule& dm, CorrectionKind kind, QWidget* parent)
    : QDialog(parent), dm_(dm), kind_(kind), model_(kind) {
    setObjectName(kind == CorrectionKind::Sequence ? "FrmCorrigirLicitacaoSequencia"
                  : kind == CorrectionKind::Dates  ? "FrmCorrigirLicitacao"
                                                   : "FrmCorrigirParecerLicitacao");
    setWindowTitle(QString::fromUtf8(kCorrecaoTitle));
    auto* layout = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(title_band(QString::fromUtf8(kCorrecaoTitle), this), 1);
    lbltot_ = new QLabel(this);
    lbltot_->setObjectName("lbltot");
    band->addWidget(lbltot_);
    layout->addLayout(band);
    // Only the dates and opinion grids choose a bimester; the sequence grid always loads with
    // bimester 1.
    if (kind != CorrectionKind::Sequence) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8("Bimestre de Referência:"), this));
        cb_mes_ = new QComboBox(this);
        cb_mes_->setObjectName("CbMes");
        cb_mes_->addItems({"1 - Janeiro - Fevereiro", QString::fromUtf8("2 - Março - Abril"),
                           "3 - Maio - Junho", "4 - Julho -  Agosto", "5 - Setembro - Outubro ",
                           "6 - Novembro - Dezembro"});
        row->addWidget(cb_mes_);
        row->addStretch();
        layout->addLayout(row);
        // Another bimester: the changes of the one shown are saved or dropped first, or it stays.
        connect(cb_mes_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Moving back to the bimester already shown needs no question and no reload.
            if (index == bimester_shown_) return;
            if (!may_leave(kSalvarAntesDeTrocar)) {
                // With the signals blocked, putting the old index back does not run this handler
                // again.
                const QSignalBlocker block(cb_mes_);
                cb_mes_->setCurrentIndex(bimester_shown_);
                return;
            }
            reload();
        });
    } else {
        layout->addWidget(
            new QLabel(QString::fromUtf8("Toda vez que  for feita uma alteração nos dados clique no "
                                         "botão APLICAR  para que o sistema possa ilustrar onde está "
                                         "o problema"),
                       this));
    }
    grid_ = new QTableView(this);
    grid_->setObjectName("grid");
    grid_->setModel(&model_);
    // The grid owns the delegate. The button's callback makes its cell current first, because
    // choose_species works on the current index.
    grid_->setItemDelegate(new CorrectionDelegate(
        model_,
        [this](const QModelIndex& i) {
            grid_->setCurrentIndex(i);
            choose_species();
        },
        grid_));
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The menu entry exists only when the kind has clearable fields, and it acts on the current
    // cell.
    if (!tools::clearable_fields(kind).empty()) {
        auto* apagar = new QAction("Apagar Campo", grid_);
        grid_->addAction(apagar);
        connect(apagar, &QAction::triggered, this, [this] { model_.clear_cell(grid_->currentIndex()); });
    }
    layout->addWidget(grid_, 1);
    if (kind != CorrectionKind::Sequence) {
        layout->addWidget(new QLabel(QString::fromUtf8("Objeto da Licitação:"), this));
        objeto_ = new QPlainTextEdit(this);
        objeto_->setReadOnly(true);
        objeto_->setMaximumHeight(60);
        layout->addWidget(objeto_);
    }
    auto* foot = new QHBoxLayout;
    auto* legend = new QLabel("T = Andamento\nH = Homologada\nD = Anulada", this);
    legend->setObjectName("legenda");
    foot->addWidget(legend);
    auto* sample = new QLabel("Itens com Problema", this);
    sample->setStyleSheet("QLabel { background: rgb(255,85,85); padding: 4px; }");
    foot->addWidget(sample);
    lbl_help_ = new QLabel(this);
    lbl_help_->setObjectName("lblHelp");
    foot->addWidget(lbl_help_, 1);
    auto* save_button = new QPushButton(
        kind == CorrectionKind::Sequence ? QString::fromUtf8("&Aplicar Alterações") : "&Salvar", this);
    save_button->setObjectName("BtnSalvar");
    auto* close_button = new QPushButton(kind == CorrectionKind::Sequence ? "&Sair" : "&Voltar", this);
    close_button->setObjectName("BtnVoltar");
    foot->addWidget(save_button);
    foot->addWidget(close_button);
    layout->addLayout(foot);
    connect(save_button, &QPushButton::clicked, this, [this] {
        // The sequence grid reloads after a save so that the colours come from the rows as stored,
        // then it confirms. The other grids confirm inside save.
        if (save() && kind_ == CorrectionKind::Sequence) {
            reload();
            show_message(this, qs(tools::kAtualizado));
        }
    });
    connect(close_button, &QPushButton::clicked, this, &TFrmCorrecaoLicitacao::reject);
    connect(
        grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
            lbl_help_->setText(i.isValid() ? column_hint(kind_, model_.column_at(i.column())) : QString());
            if (objeto_)
                objeto_->setPlainText(i.isValid() ? qs(model_.rows()[static_cast<std::size_t>(i.row())].discr)
                                                  : QString());
        });
    // One click on an editable pick-list cell opens its list.
    connect(grid_, &QTableView::clicked, this, &TFrmCorrecaoLicitacao::open_pick_list);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (kind_ == CorrectionKind::Dates && model_.column_at(i.column()) == C::Especie) choose_species();
    });
    resize(1000, 600);
}

void TFrmCorrecaoLicitacao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A programmatic show, such as opening the dialog, loads the first bimester again.
    if (e->spontaneous()) return; // back from minimised: the grid keeps its rows and edits
    // Changing the index runs the combo's handler, which asks about unsaved edits and then
    // reloads; when the index is already 0 the reload is called directly.
    if (cb_mes_ && cb_mes_->currentIndex() != 0)
        cb_mes_->setCurrentIndex(0); // reloads
    else
        reload();
}

void TFrmCorrecaoLicitacao::reload() {
    const int bimester = cb_mes_ ? cb_mes_->currentIndex() : 0;
    try {
        model_.reset(tools::load_corrections(dm_.db(), kind_, bimester + 1));
    } catch (const std::exception& e) {
        // load_corrections threw before the reset, so the model still holds the earlier rows, and
        // the combo is put back to match them without running its handler.
        if (cb_mes_) { // the list still holds the bimester shown before
            const QSignalBlocker block(cb_mes_);
            cb_mes_->setCurrentIndex(bimester_shown_);
        }
        trata_erro_banco(this, dm_, e.what());
        return;
    }
    bimester_shown_ = bimester;
    lbltot_->setText(QString::number(model_.rowCount()) + " Registros Encontrados...");
    grid_->resizeColumnsToContents();
    // Making the first cell current fills the help text and the object box at once.
    if (model_.rowCount() > 0) grid_->setCurrentIndex(model_.index(0, 0));
}

bool TFrmCorrecaoLicitacao::save() {
    // A cell being edited is committed when its editor loses the focus.
    if (QWidget* w = QApplication::focusWidget(); w && w != grid_ && grid_->isAncestorOf(w))
        grid_->setFocus();
    const auto result = tools::save_corrections(dm_.db(), kind_, model_.before(), model_.rows());
    if (!result.saved) {
        // Nothing was written: the edits stay on screen.
        show_message(this, QString::fromUtf8(
                               "Nenhuma alteração foi gravada. Licitação recusada pelo banco de dados: ") +
                               qs(result.refused_numlic.empty() ? "?" : result.refused_numlic));
        trata_erro_banco(this, dm_, result.message);
        return false;
    }
    // After a successful save, the current rows become the new baseline for modified() and for
    // later saves.
    model_.accept_changes();
    if (kind_ != CorrectionKind::Sequence) show_message(this, qs(tools::kAlteracaoSalva));
    return true;
}

bool TFrmCorrecaoLicitacao::may_leave(const char* question) {
    if (!model_.modified()) return true;
    const Answer a = show_box(this, {QString::fromUtf8("Atenção"), QString::fromUtf8(question),
                                     Icon::Question, Buttons::YesNoCancel, Answer::Cancel});
    // Cancel keeps the dialog and its edits; Yes leaves only if the save succeeds; No restores the
    // snapshot and leaves.
    if (a == Answer::Cancel) return false; // stay with the edits
    if (a == Answer::Yes) return save();   // refused: stay with the edits
    // The reset also copies the restored rows into before_ again, so the model is no longer
    // modified.
    model_.reset(model_.before());         // dropped
    return true;
}

// The close button and Escape both go through this, so neither can drop unsaved edits without
// asking.
void TFrmCorrecaoLicitacao::reject() {
    if (may_leave(kSalvarAntesDeSair)) QDialog::reject();
}

void TFrmCorrecaoLicitacao::open_pick_list(const QModelIndex& index) {
    // Only editable cells that have a pick list respond.
    if (!index.isValid() || pick_list(model_.column_at(index.column())).isEmpty() ||
        !(model_.flags(index) & Qt::ItemIsEditable))
        return;
    grid_->setCurrentIndex(index);
    grid_->edit(index);
    // Once editing starts the combo box is the cell's index widget; opening its popup turns one
    // click into an open list.
    if (auto* box = qobject_cast<QComboBox*>(grid_->indexWidget(index))) box->showPopup();
}

void TFrmCorrecaoLicitacao::choose_species() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) return;
    std::vector<tools::Species> species;
    try {
        // The species come from the local folder "TD". If reading them fails, the error is shown
        // and the cell keeps its value.
        species = tools::species_list(dm_.local_folder("TD"));
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
        return;
    }
    TFListaEspecie lista(std::move(species), this);
    if (mostra_com_fundo(lista) != QDialog::Accepted) return; // over the darkened backdrop
    // The chosen code is stored as a number on the row that was current when the picker opened.
    if (auto code = lista.chosen()) model_.set_species(current.row(), std::stoll(*code));
}

// A read-only list of species codes and descriptions that selects whole rows. With rows present
// the first one is current, so OK or Enter chooses it without a click.
TFListaEspecie::TFListaEspecie(std::vector<tools::Species> species, QWidget* parent)
    : QDialog(parent), species_(std::move(species)) {
    setObjectName("FListaEspecie");
    setWindowTitle("LISTA");
    // No close box in the title bar: the list is left through OK, Voltar or a double click.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_band(QString::fromUtf8("Espécies de Bens e Serviços"), this));
    auto* model = new QStandardItemModel(static_cast<int>(species_.size()), 2, this);
    model->setHorizontalHeaderLabels({QString::fromUtf8(" Código"), QString::fromUtf8(" Descrição")});
    for (int i = 0; i < static_cast<int>(species_.size()); ++i) {
        model->setItem(i, 0, new QStandardItem(qs(species_[static_cast<std::size_t>(i)].codigo)));
        model->setItem(i, 1, new QStandardItem(qs(species_[static_cast<std::size_t>(i)].descricao)));
    }
    grid_ = new QTableView(this);
    grid_->setModel(model);
    grid_->setItemDelegate(new GridDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("&OK", this);
    auto* voltar = new QPushButton("&Voltar", this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(voltar);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
    ok->setDefault(true); // Enter in the grid chooses
    if (!species_.empty()) grid_->setCurrentIndex(model->index(0, 0));
    resize(560, 480);
}

// The code of the current row, or none when the list is empty.
std::optional<std::string> TFListaEspecie::chosen() const {
    const QModelIndex i = grid_->currentIndex();
    if (!i.isValid()) return std::nullopt;
    return species_[static_cast<std::size_t>(i.row())].codigo;
}

} // namespace korval::ui
