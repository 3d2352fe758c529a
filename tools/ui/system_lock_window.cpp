/*
 * Moves or lifts the database lock date. showEvent calls load, which selects the combo item
 * matching the stored lock. confirm turns the chosen item and the fiscal year into a lock date,
 * asks the user to confirm, and writes the date.
 */
#include "tools/ui/system_lock_window.h"

#include "tools/system_lock.h"
#include "ui/dialogs.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korval::ui {

TFrmTrava::TFrmTrava(const DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("FrmTrava");
    setWindowTitle(kTravaTitle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_band(kTravaTitle, this));
    layout->addWidget(new QLabel(QString::fromUtf8("Mês de Referência para Trava"), this));
    cb_mes_ = new QComboBox(this);
    cb_mes_->setObjectName("CbMes");
    for (auto item : tools::lock_month_items())
        cb_mes_->addItem(qs(item));
    layout->addWidget(cb_mes_);
    auto* buttons = new QHBoxLayout;
    confirmar_ = new QPushButton("&Confirmar", this);
    confirmar_->setObjectName("BtnConfirmar");
    auto* fechar = new QPushButton("Fechar", this);
    fechar->setObjectName("BtnFechar");
    buttons->addStretch();
    buttons->addWidget(confirmar_);
    buttons->addWidget(fechar);
    layout->addLayout(buttons);
    connect(confirmar_, &QPushButton::clicked, this, &TFrmTrava::confirm);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject); // Esc closes as well
    resize(360, 170);
}

void TFrmTrava::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    load();
}

// On a read failure the error is shown and the combo keeps whatever item it already had.
void TFrmTrava::load() {
    try {
        cb_mes_->setCurrentIndex(tools::lock_item_for(tools::read_lock(dm_.db())));
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
    }
}

void TFrmTrava::confirm() {
    try {
        const int item = cb_mes_->currentIndex();
        const auto lock = tools::lock_date_for_item(item, tools::fiscal_year(dm_.db()));
        // For item 0 an empty date is accepted and means the lock is removed. For any higher item
        // it means the client's fiscal year gave no usable date, and nothing is written.
        if (item > 0 && !lock) {
            show_error(this, QString::fromUtf8("Exercício inválido no cadastro do cliente."));
            return;
        }
        // Moving the lock changes what may still be written for the court: ask first.
        const QString question =
            lock ? QString::fromUtf8("Travar o sistema até a data: ") + qs(lock->text()) + "?"
                 : QString::fromUtf8("Retirar a trava do sistema?");
        // The default answer is No, so pressing Enter does not move the lock. Any answer other
        // than Yes leaves the database untouched.
        if (show_box(this, {qs("Confirmação"), question, Icon::Question, Buttons::YesNo, Answer::No}) !=
            Answer::Yes)
            return;
        // The optional is passed as it is: an empty value clears the lock and a date sets it.
        tools::write_lock(dm_.db(), lock);
    } catch (const std::exception&) {
        // A failure can come from fiscal_year or write_lock. Reloading puts the combo back on the
        // lock actually stored instead of the unsaved choice.
        show_message(this, qs(tools::kTravaErro));
        load();
        return;
    }
    // This is reached only when write_lock returned without throwing.
    show_message(this, qs(tools::kTravaSalvo));
}

} // namespace korval::ui
