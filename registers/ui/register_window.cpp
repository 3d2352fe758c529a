/*
 * Shows a local register in an editable grid. RegisterModel adapts the reg::LocalRegister it owns
 * to Qt's table model, and TFrmRegistroLocal builds the grid, buttons and key handling over that
 * model. Edits reach the register through setData and its set, which may refuse them. Insert, Down
 * and Delete reach the window through an event filter on the grid, which changes rows through
 * append and remove. Save and reload replace the data as a whole, so each is followed by refresh.
 * Closing by button, Esc or the title bar passes through may_close.
 */
#include "registers/ui/register_window.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/window_routines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace korval::ui {
namespace {

// Odd records on light green, the others on the window colour; black text.
const QColor kOddRow(0xEA, 0xF4, 0xEA);

// Dates typed through the mask "99/99/9999".
class MaskedDateDelegate : public QStyledItemDelegate {
  public:
    // def_ is a reference, so the RegisterDef handed in must outlive this delegate, which the grid
    // owns.
    MaskedDateDelegate(const reg::RegisterDef& def, QObject* parent)
        : QStyledItemDelegate(parent), def_(def) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The view's column indexes the description's columns directly, so the grid's columns must
        // follow the register's columns in order.
        const auto& c = def_.columns[static_cast<std::size_t>(index.column())];
        // Editors other than line edits are returned as created. In the mask, each 9 requires a
        // digit and blanks show as '_'. A text column is capped at its width in characters.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (c.date_mask) line->setInputMask(QStringLiteral("99/99/9999;_"));
            if (c.kind == reg::Kind::Text) line->setMaxLength(c.width);
        }
        return editor;
    }

  private:
    const reg::RegisterDef& def_;
};

// The grid, telling whether a cell is being edited.
class Grid : public QTableView {
  public:
    using QTableView::QTableView;
    // Lets BtnOkClick tell whether a cell editor is open and still holds uncommitted text.
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};

} // namespace

RegisterModel::RegisterModel(std::unique_ptr<reg::LocalRegister> reg, QObject* parent)
    : QAbstractTableModel(parent), reg_(std::move(reg)) {}

int RegisterModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, one per record.
    return parent.isValid() ? 0 : static_cast<int>(reg_->size());
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(reg_->columns());
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Display and edit both use the stored text, so an editor opens on exactly what the register
    // holds.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return qs(
            reg_->value(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column())));
    // Row index 0 is headed 1 by headerData, so even indexes are the odd records: rows 0, 2 and 4
    // are green.
    if (role == Qt::BackgroundRole) return index.row() % 2 == 0 ? kOddRow : window_colour();
    if (role == Qt::ForegroundRole) return QColor(Qt::black);
    return {};
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1: index 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    return qs(reg_->def().columns[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex& index) const {
    // Every cell is editable; the register's set decides what it accepts.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool RegisterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    const std::string text = us(value.toString());
    // Unchanged text returns true without calling set, so committing the same text again never
    // reaches the register.
    if (text == reg_->value(row, column)) return true;
    // set returns a message when it refuses the value. The message is shown over the model's
    // parent, the window, and returning false leaves the cell as it was.
    if (auto refusal = reg_->set(row, column, text)) {
        show_box(qobject_cast<QWidget*>(QObject::parent()),
                 Box{QStringLiteral("Atenção"), qs(*refusal), Icon::Warning, Buttons::Ok, Answer::Ok});
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

int RegisterModel::append() {
    // The new row's index is the size before appending: with 5 records it is 5. Wrapping the
    // register call in begin/endInsertRows lets views add the row in place.
    const int row = static_cast<int>(reg_->size());
    beginInsertRows({}, row, row);
    reg_->append();
    endInsertRows();
    return row;
}

void RegisterModel::remove(int row) {
    // The views are told before and after the record goes, so they can adjust the current index
    // and selection.
    beginRemoveRows({}, row, row);
    reg_->remove(static_cast<std::size_t>(row));
    endRemoveRows();
}

void RegisterModel::refresh() {
    // Nothing changes inside the model. The reset makes attached views drop their rows and reread
    // the register after a save or reload.
    beginResetModel();
    endResetModel();
}

TFrmRegistroLocal::TFrmRegistroLocal(const reg::RegisterDef& def, const std::filesystem::path& folder,
                                     QWidget* parent)
    : QDialog(parent) {
    // The register is read first. If it throws reg::RegisterError, nothing else is built and the
    // exception reaches the caller.
    auto reg = std::make_unique<reg::LocalRegister>(def, folder);
    // The object name is def.window without its first character.
    setObjectName(qs(def.window).mid(1));
    setWindowTitle(qs(def.caption));
    resize(1000, 560);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 8);
    v->addWidget(title_band(qs(def.caption).trimmed(), this));

    model_ = new RegisterModel(std::move(reg), this);
    dbg_ = new Grid(this);
    dbg_->setObjectName(QStringLiteral("DBG"));
    dbg_->setModel(model_);
    dbg_->setItemDelegate(new MaskedDateDelegate(def, dbg_));
    // Any edit trigger opens the editor, so typing on a cell starts editing at once.
    dbg_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbg_->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbg_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg_->setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgb(255,204,102);"
                                       " selection-color: black; }"));
    dbg_->horizontalHeader()->setDefaultSectionSize(150);
    // The window filters the grid's key presses, so Insert, Down and Delete are handled in
    // eventFilter before the grid sees them.
    dbg_->installEventFilter(this);
    auto* grid_box = new QVBoxLayout;
    grid_box->setContentsMargins(8, 8, 8, 0);
    grid_box->addWidget(dbg_);
    auto* hint = new QLabel(QStringLiteral("Insert: novo registro   Delete: excluir registro"), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(90,90,80);"));
    grid_box->addWidget(hint);
    v->addLayout(grid_box, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // No button becomes the dialog's default, so Enter does not press one.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
        return b;
    };
    btn_ok_ = button("BtnOk", QStringLiteral("&Salvar"));
    btn_cancel_ = button("BtnCancel", QStringLiteral("Cancela&r"));
    btn_sair_ = button("BtnSair", QStringLiteral("Sair (Esc)"));
    v->addLayout(buttons);
    connect(btn_ok_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btn_cancel_, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(btn_sair_, &QPushButton::clicked, this, [this] { BtnSairClick(); });
}

TFrmRegistroLocal::~TFrmRegistroLocal() = default;

bool TFrmRegistroLocal::BtnOkClick() {
    if (static_cast<Grid*>(dbg_)->editing()) { // moving away commits the open cell
        const QModelIndex current = dbg_->currentIndex();
        dbg_->setCurrentIndex(QModelIndex());
        dbg_->setCurrentIndex(current);
    }
    // A failed save shows the error and returns false, so may_close learns that the save did not
    // happen.
    try {
        reg().save();
    } catch (const reg::RegisterError& e) {
        show_box(this, Box{QStringLiteral("Erro"), qs(e.what()), Icon::Error, Buttons::Ok, Answer::Ok});
        return false;
    }
    // Refresh after saving so the grid rereads the register as saved.
    model_->refresh();
    show_box(this, Box{QStringLiteral("OK"), qs(reg::kSalvos), Icon::Information, Buttons::Ok, Answer::Ok});
    return true;
}

void TFrmRegistroLocal::BtnCancelClick() {
    // With no changes there is nothing to cancel, and no question is asked.
    if (!reg().modified()) return;
    const Answer a = show_box(this, Box{QStringLiteral("Deseja Cancelar?"), qs(reg::kDesejaCancelar),
                                        Icon::Question, Buttons::YesNo, Answer::No});
    if (a != Answer::Yes) return;
    // A failed reload is reported, and the grid is refreshed all the same so it matches whatever
    // the register now holds.
    try {
        reg().reload();
    } catch (const reg::RegisterError& e) {
        show_error(this, qs(e.what()));
    }
    model_->refresh();
}

void TFrmRegistroLocal::BtnSairClick() {
    if (!may_close()) return;
    // closing_ records that the question was already answered, so closeEvent accepts without
    // asking again.
    closing_ = true;
    reject();
}

bool TFrmRegistroLocal::may_close() {
    if (!reg().modified()) return true;
    // The save choice runs BtnOkClick and gets its result. The discard choice reloads the register
    // and ignores read errors.
    return may_leave_with_changes(
        this, [this] { return BtnOkClick(); },
        [this] {
            try {
                reg().reload();
            } catch (const reg::RegisterError&) {
            }
        });
}

void TFrmRegistroLocal::delete_current() {
    const QModelIndex current = dbg_->currentIndex();
    if (!current.isValid()) return;
    const Answer a = show_box(this, Box{QStringLiteral("Deseja Excluir:"), qs(reg::kDesejaExcluir),
                                        Icon::Question, Buttons::YesNo, Answer::No});
    // The default answer is No; only Yes removes the row.
    if (a == Answer::Yes) model_->remove(current.row());
}

void TFrmRegistroLocal::keyPressEvent(QKeyEvent* e) {
    // Esc goes through BtnSairClick instead of QDialog's own handling, so unsaved changes are
    // asked about.
    if (e->key() == Qt::Key_Escape) {
        BtnSairClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmRegistroLocal::closeEvent(QCloseEvent* e) {
    // A title-bar close asks only when BtnSairClick has not already asked.
    if (closing_ || may_close()) {
        e->accept();
        return;
    }
    e->ignore();
}

bool TFrmRegistroLocal::eventFilter(QObject* watched, QEvent* e) {
    if (watched == dbg_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex current = dbg_->currentIndex();
        if (k->key() == Qt::Key_Delete) {
            delete_current();
            // Returning true keeps the grid from also handling the key.
            return true;
        }
        // Down appends only on the last row or with no current cell. With 3 rows, Down on row 2,
        // column 1 appends row 3 and moves to (3, 1). On row 1 it moves normally. With no current
        // cell, the new row is entered at column 0.
        if (k->key() == Qt::Key_Insert ||
            (k->key() == Qt::Key_Down && (!current.isValid() || current.row() == model_->rowCount() - 1))) {
            const int row = model_->append();
            dbg_->setCurrentIndex(model_->index(row, current.isValid() ? current.column() : 0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void open_register_window(QWidget* parent, const reg::RegisterDef& def, const std::filesystem::path& folder) {
    std::unique_ptr<TFrmRegistroLocal> window;
    try {
        // A register that cannot be read is reported, and no window opens.
        window = std::make_unique<TFrmRegistroLocal>(def, folder, parent);
    } catch (const reg::RegisterError& e) {
        show_error(parent, qs(e.what()));
        return;
    }
    // The unique_ptr destroys the window when this function returns.
    mostra_com_fundo(*window);
}

} // namespace korval::ui
