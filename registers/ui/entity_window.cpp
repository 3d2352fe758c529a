/*
 * Builds the entity configuration window: a grid of the register's rows beside a tab widget whose
 * boxes come from reg::entity_fields, each kept in boxes_ under its field name. Picking a grid row
 * sets current_, and show_entity copies that row's stored values into the boxes. set_editing
 * switches between browse and edit states and locks the grid while editing. Confirming moves
 * changed texts into the register with take_boxes and then saves; cancelling reloads the register
 * and shows it again. closeEvent compares the boxes with the register to offer a save before
 * leaving, and eventFilter turns Enter, Down and Up into focus moves.
 */
#include "registers/ui/entity_window.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/window_routines.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korval::ui {
namespace {

// Checks only the prefix: rfind starting at position 0 can only match there, so "CPF_X" is true
// and "XCPF_" is false.
bool is_cpf(const std::string& field) {
    return field.rfind("CPF_", 0) == 0;
}

void warn(QWidget* parent, const std::string& text) {
    show_box(parent, Box{QStringLiteral("Atenção"), qs(text), Icon::Warning, Buttons::Ok, Answer::Ok});
}

} // namespace

TFrmEntidade::TFrmEntidade(const db::Connection& db, QWidget* parent)
    : QWidget(parent), reg_(std::make_unique<reg::EntityRegister>(db)) {
    setObjectName(QStringLiteral("FrmEntidade"));
    setWindowTitle(QStringLiteral("Configurações da Entidade"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 8);
    v->addWidget(title_band(QStringLiteral("Configurações da Entidade"), this));
    auto* h = new QHBoxLayout;
    h->setContentsMargins(8, 8, 8, 0);
    v->addLayout(h, 1);

    // One grid row per register row, code from EMPRESA and name from NOME; the cells cannot be
    // edited and only one row can be selected.
    grid_ = new QTableWidget(static_cast<int>(reg_->size()), 2, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Entidade"), QStringLiteral("Nome da Entidade")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 60);
    grid_->setFixedWidth(300);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(qs(reg_->value(static_cast<std::size_t>(r), "EMPRESA"))));
        grid_->setItem(r, 1, new QTableWidgetItem(qs(reg_->value(static_cast<std::size_t>(r), "NOME"))));
    }
    h->addWidget(grid_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    std::vector<QFormLayout*> forms;
    // One page and form per tab name, in order, so a field's f.tab has to be a valid index into
    // both tabs_ and forms.
    for (std::string_view tab : reg::entity_tabs()) {
        auto* page = new QWidget(tabs_);
        auto* form = new QFormLayout(page);
        form->setLabelAlignment(Qt::AlignRight);
        forms.push_back(form);
        tabs_->addTab(page, qs(tab));
    }
    for (const auto& f : reg::entity_fields()) {
        const std::string name(f.name);
        QWidget* box = nullptr;
        // UF_CRC_CONT gets a state list whose first item is empty, so an unset state shows as
        // index 0; every other field gets a line edit.
        if (name == "UF_CRC_CONT") {
            auto* combo = new QComboBox(tabs_->widget(f.tab));
            combo->addItem(QString());
            for (std::string_view uf : reg::state_codes())
                combo->addItem(qs(uf));
            box = combo;
        } else {
            auto* edit = new QLineEdit(tabs_->widget(f.tab));
            // A width of 0 marks a date box, which gets the dd/mm/yyyy digit mask with "_" as the
            // blank character instead of a length limit.
            if (f.width == 0)
                edit->setInputMask(QStringLiteral("99/99/9999;_"));
            else
                edit->setMaxLength(f.width);
            if (f.read_only) edit->setReadOnly(true);
            // The lambda captures name by value because the loop's string is gone by the time
            // editingFinished fires.
            if (is_cpf(name))
                connect(edit, &QLineEdit::editingFinished, this,
                        [this, edit, name] { leave_cpf(edit, name); });
            box = edit;
        }
        box->setObjectName(qs(f.name));
        box->setProperty(kDataBound, true);
        // Routes every box's key presses through this window's eventFilter.
        box->installEventFilter(this);
        forms[static_cast<std::size_t>(f.tab)]->addRow(qs(f.label), box);
        boxes_[name] = box;
    }
    h->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
        return b;
    };
    btn_alterar_ = button("BtnAlterar", QStringLiteral("Alterar"));
    btn_confirmar_ = button("BtnOk", QStringLiteral("&Confirmar"));
    btn_fechar_ = button("BtnFechar", QStringLiteral("Cancela&r"));
    v->addLayout(buttons);
    connect(btn_alterar_, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(btn_confirmar_, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(btn_fechar_, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    // Only the new row is taken from the signal; select ignores it while editing.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { select(row); });

    // Opening: browse state, the stored data, the first tab.
    select(grid_->rowCount() > 0 ? 0 : -1);
    // Must come after select, because Alterar is enabled only when current_ already holds a row.
    set_editing(false);
    tabs_->setCurrentIndex(0);
}

TFrmEntidade::~TFrmEntidade() = default;

QString TFrmEntidade::text_of(const std::string& field) const {
    QWidget* b = boxes_.at(field);
    // The constructor builds only combos and line edits, so anything that is not a combo is cast
    // to QLineEdit; boxes_.at throws for an unknown field.
    if (auto* combo = qobject_cast<QComboBox*>(b)) return combo->currentText();
    return static_cast<QLineEdit*>(b)->text();
}

void TFrmEntidade::select(int row) {
    // While editing, row changes are ignored so the typed texts stay in the boxes.
    if (editing_) return;
    current_ = row;
    // Moves the grid's selection only when it points elsewhere, so a call coming from the grid's
    // own signal does not select again.
    if (row >= 0 && grid_->currentRow() != row) grid_->selectRow(row);
    show_entity();
}

void TFrmEntidade::show_entity() {
    for (const auto& [name, box] : boxes_) {
        const QString v =
            current_ < 0 ? QString() : qs(reg_->value(static_cast<std::size_t>(current_), name));
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setCurrentIndex(std::max(0, combo->findText(v)));
        else
            static_cast<QLineEdit*>(box)->setText(v);
    }
}

void TFrmEntidade::set_editing(bool on) {
    editing_ = on;
    if (on)
        libera_campos(*this);
    else
        bloqueia_campos(*this);
    // Read-only fields are disabled after the general routine in both states, so they can never be
    // edited.
    for (const auto& f : reg::entity_fields())
        if (f.read_only) boxes_.at(std::string(f.name))->setEnabled(false);
    btn_alterar_->setEnabled(!on && current_ >= 0);
    btn_confirmar_->setEnabled(on);
    btn_fechar_->setEnabled(true);
    // The close button cancels an edit or closes the window, and its caption follows the state.
    btn_fechar_->setText(on ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
    grid_->setEnabled(!on);
}

void TFrmEntidade::BtnAlterarClick() {
    if (current_ < 0) return;
    set_editing(true);
    tabs_->setCurrentIndex(0);
    // An edit always starts on the first tab with the CGC box focused.
    boxes_.at("CGC")->setFocus();
}

bool TFrmEntidade::take_boxes() {
    // current_ is a valid row here, because BtnConfirmarClick calls this only while editing, and
    // an edit starts only with a row selected.
    const auto row = static_cast<std::size_t>(current_);
    for (const auto& f : reg::entity_fields()) {
        if (f.read_only) continue;
        const std::string name(f.name);
        std::string text = us(text_of(name));
        // A date box holding only mask characters, such as "__/__/____", counts as empty, so it
        // matches an empty stored value.
        if (f.width == 0 && text.find_first_not_of("/_ ") == std::string::npos) text.clear();
        if (text == reg_->value(row, name)) continue;
        // The first refusal stops the loop, shows its message, opens the field's tab and focuses
        // the box; fields before it keep the values already set in the register.
        if (auto refusal = reg_->set(row, name, text)) {
            warn(this, *refusal);
            tabs_->setCurrentIndex(f.tab);
            boxes_.at(name)->setFocus();
            return false;
        }
    }
    return true;
}

bool TFrmEntidade::BtnConfirmarClick() {
    // Returning false outside the edit state or after a refusal lets closeEvent keep the window
    // open.
    if (!editing_ || !take_boxes()) return false;
    try {
        reg_->save();
    } catch (const reg::EntityError& e) {
        show_box(this, Box{QStringLiteral("Erro"), qs(e.what()), Icon::Error, Buttons::Ok, Answer::Ok});
        // When the error carries a database message, that message also goes to the database error
        // handler after the general box.
        if (!e.database_message().empty())
            trata_erro_banco(this, korval::trata_erro_banco(e.database_message(), {}));
        return false;
    }
    set_editing(false);
    if (current_ >= 0)
        grid_->item(current_, 0)->setText(qs(reg_->value(static_cast<std::size_t>(current_), "EMPRESA")));
    return true;
}

void TFrmEntidade::BtnFecharClick() {
    if (editing_) {
        // Cancel: the stored data back, browse state.
        reg_->reload();
        set_editing(false);
        show_entity();
        return;
    }
    // Outside the edit state, closes the MDI subwindow holding the form when there is one,
    // otherwise the form itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool TFrmEntidade::leave_cpf(QLineEdit* edit, const std::string& field) {
    // checking_ stops a second check while the warning holds the focus, since the box losing focus
    // can fire editingFinished again; outside an edit any text passes.
    if (!editing_ || checking_) return true;
    if (auto refusal = reg::cpf_refusal(field, us(edit->text()))) {
        checking_ = true;
        warn(this, *refusal);
        edit->setFocus();
        checking_ = false;
        return false;
    }
    return true;
}

void TFrmEntidade::closeEvent(QCloseEvent* e) {
    bool changed = false;
    // Compares the boxes the way take_boxes does and also asks the register, because after a
    // refused confirm the fields before the refusal already sit in it and match their boxes.
    if (editing_ && current_ >= 0) {
        const auto row = static_cast<std::size_t>(current_);
        for (const auto& f : reg::entity_fields()) {
            std::string text = us(text_of(std::string(f.name)));
            if (f.width == 0 && text.find_first_not_of("/_ ") == std::string::npos) text.clear();
            if (!f.read_only && text != reg_->value(row, f.name)) changed = true;
        }
        changed = changed || reg_->modified();
    }
    if (changed) {
        const Answer a = show_box(
            this, Box{QStringLiteral("Atenção"),
                      QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de sair?"),
                      Icon::Question, Buttons::YesNoCancel, Answer::Cancel});
        // Cancel keeps the window open, Yes keeps it open when the save fails, and No closes
        // without reloading the register.
        if (a == Answer::Cancel || (a == Answer::Yes && !BtnConfirmarClick())) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

bool TFrmEntidade::eventFilter(QObject* watched, QEvent* e) {
    // Only line edits get this handling, so the state list keeps Up and Down for its own items,
    // and Enter moves on instead of pressing a button.
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace korval::ui
