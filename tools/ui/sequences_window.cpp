/*
 * Builds and runs the chronological-sequence dialog. The constructor lays out the entity and
 * bimester combos and one check box per entry of tools::sequence_options(). showEvent refills the
 * entity list from the database each time the window appears. BtnOkClick turns the selection into
 * a SequenceRequest for tools::atualiza_sequencias. Progress reaches a wait window through the
 * observer callbacks, and the result is reported in message boxes.
 */
#include "tools/ui/sequences_window.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/wait_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace korval::ui {

TFrmAtualizaViewliq::TFrmAtualizaViewliq(const DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("FrmAtualizaViewliq");
    setWindowTitle(QString::fromUtf8(kSequenciasTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_band(QString::fromUtf8(kSequenciasTitle), this));
    auto* form = new QFormLayout;
    cbent_ = new QComboBox(this);
    cbent_->setObjectName("cbent");
    cb_mes_ = new QComboBox(this);
    cb_mes_->setObjectName("CbMes");
    // BtnOkClick depends on the order of gen::bimester_items(): it sends the item index plus one
    // as the bimester number.
    for (auto item : gen::bimester_items())
        cb_mes_->addItem(qs(item));
    form->addRow("Entidade", cbent_);
    form->addRow(QString::fromUtf8("Bimestre de Referência"), cb_mes_);
    layout->addLayout(form);
    auto* group = new QGroupBox(QString::fromUtf8(" Opções"), this);
    auto* boxes = new QVBoxLayout(group);
    // Boxes are pushed in the order sequence_options() returns, and BtnOkClick pairs each box with
    // that list by index, so the two orders must keep matching.
    for (const auto& info : tools::sequence_options()) {
        auto* box = new QCheckBox(qs(info.caption), group);
        boxes->addWidget(box);
        options_.push_back(box);
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* executar = new QPushButton("&Executar", this);
    executar->setObjectName("BtnOk");
    auto* sair = new QPushButton("Sair", this);
    sair->setObjectName("BtnSair");
    buttons->addStretch();
    buttons->addWidget(executar);
    buttons->addWidget(sair);
    layout->addLayout(buttons);
    connect(executar, &QPushButton::clicked, this, &TFrmAtualizaViewliq::BtnOkClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 480);
}

void TFrmAtualizaViewliq::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Clearing first makes every showing rebuild the list. If list_entities throws, the combo
    // stays empty and BtnOkClick then refuses to run.
    cbent_->clear();
    try {
        entity_list_ = gen::list_entities(dm_.db());
    } catch (const std::exception& ex) {
        show_error(this, qs(ex.what()));
        return;
    }
    for (const auto& item : entity_list_.items)
        cbent_->addItem(qs(item.caption()));
    // Each showing selects the first entity and the first bimester, so choices from an earlier
    // showing are not kept.
    if (cbent_->count() > 0) cbent_->setCurrentIndex(0);
    cb_mes_->setCurrentIndex(0);
    // The stop message comes after the list is filled and is only a warning; the dialog stays open
    // and usable.
    if (entity_list_.stop_message)
        show_box(this, {QString::fromUtf8("Atenção"), qs(*entity_list_.stop_message), Icon::Warning});
}

void TFrmAtualizaViewliq::BtnOkClick() {
    const int index = cbent_->currentIndex();
    // This catches index -1, which means no entity is selected or the list is empty.
    if (index < 0 || index >= static_cast<int>(entity_list_.items.size())) {
        show_message(this, QString::fromUtf8("Selecione uma Entidade."));
        return;
    }
    tools::SequenceRequest request;
    request.empresa = entity_list_.items[static_cast<std::size_t>(index)].empresa;
    // Item 0 of CbMes becomes bimester 1, so choosing the third item sends 3.
    request.bimester = cb_mes_->currentIndex() + 1;
    // Indexing all[i] needs this call to return at least as many entries, in the same order, as
    // the list the constructor used for the boxes.
    const auto all = tools::sequence_options();
    for (std::size_t i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked()) request.options.push_back(all[i].option);

    TFrmAguarde wait(this);
    tools::SequenceObserver observer;
    // Each option resets the bar to the range 0..total at value 0 and makes the wait window
    // visible at once.
    observer.option_started = [&wait](std::string_view title, std::size_t total) {
        wait.label()->setText(qs(title));
        wait.progress()->setRange(0, static_cast<int>(total));
        wait.progress()->setValue(0);
        wait.show_now();
    };
    // The work runs inside this click handler, so processEvents is what lets the bar repaint
    // between steps.
    observer.progress = [&wait](std::size_t done) {
        wait.progress()->setValue(static_cast<int>(done));
        QApplication::processEvents();
    };
    const auto result = tools::atualiza_sequencias(dm_.db(), request, observer);
    wait.hide();

    using Outcome = tools::SequenceResult::Outcome;
    // Refused returns before any warnings or the closing box. Gap and Failed show their message
    // and then go on to the warnings and the closing box.
    switch (result.outcome) {
    case Outcome::Refused:
        show_message(this, qs(result.message));
        return;
    case Outcome::Gap:
        show_box(this, {QStringLiteral("Aviso"), qs(result.message), Icon::Warning});
        break;
    case Outcome::Failed:
        show_error(this, qs(result.message));
        break;
    case Outcome::Done:
        break;
    }
    // Each warning gets its own box, with text built by later_months_warning.
    for (const auto& w : result.warnings)
        show_box(this, {QStringLiteral("Aviso"), qs(tools::later_months_warning(w)), Icon::Warning});
    // Only Done gets the success box; both Gap and Failed end with the error box.
    if (result.outcome == Outcome::Done)
        show_box(this, {QStringLiteral("OK"), qs(tools::kSequenciasOk), Icon::Information});
    else
        show_box(this, {QStringLiteral("OK"), qs(tools::kSequenciasErro), Icon::Error});
}

} // namespace korval::ui
