/*
 * Collects an entity, a date range and an output folder for tools::gera_empenhos_web, then reports
 * its outcome. Each time the window shows, showEvent resets both dates to today, reloads the
 * entity list and leaves no entity selected. choose_output_folder normalises the folder the user
 * picks. confirm builds the WebCommitmentsRequest, shows progress through the observer callbacks
 * and maps the result's outcome to message boxes.
 */
#include "tools/ui/web_commitments_window.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/wait_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korval::ui {

namespace {

// Each date editor gets a calendar popup, a dd/MM/yyyy display and the given object name.
QDateEdit* date_field(const char* name, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("dd/MM/yyyy");
    return edit;
}

// Copies the year, month and day fields one by one, with no range check here.
Date to_date(const QDate& d) {
    return Date{d.year(), d.month(), d.day()};
}

} // namespace

TFrmEmpenhosWeb::TFrmEmpenhosWeb(const DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("FrmEmpenhosWeb");
    setWindowTitle(kEmpenhosWebTitle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_band(kEmpenhosWebTitle, this));
    auto* form = new QFormLayout;
    cbent_ = new QComboBox(this);
    cbent_->setObjectName("cbent");
    form->addRow("Entidade", cbent_);
    ini_ = date_field("INI", this);
    fim_ = date_field("FIM", this);
    form->addRow("Data Inicial", ini_);
    form->addRow("Data Final", fim_);
    auto* folder_row = new QHBoxLayout;
    ed_pasta_ = new QLineEdit(this);
    ed_pasta_->setObjectName("EdPasta");
    auto* browse = new QToolButton(this);
    browse->setObjectName("BtnPasta");
    browse->setText("...");
    folder_row->addWidget(ed_pasta_);
    folder_row->addWidget(browse);
    form->addRow(QString::fromUtf8("Pasta onde os arquivos serão salvos"), folder_row);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* confirmar = new QPushButton("&Confirmar", this);
    confirmar->setObjectName("BtnConfirmar");
    auto* cancelar = new QPushButton("Cancela&r", this);
    cancelar->setObjectName("BtnCancelar");
    buttons->addStretch();
    buttons->addWidget(confirmar);
    buttons->addWidget(cancelar);
    layout->addLayout(buttons);
    connect(browse, &QToolButton::clicked, this, &TFrmEmpenhosWeb::choose_output_folder);
    connect(confirmar, &QPushButton::clicked, this, &TFrmEmpenhosWeb::confirm);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 260);
}

void TFrmEmpenhosWeb::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Both dates go back to today on every showing, so a range entered earlier is not kept.
    ini_->setDate(QDate::currentDate());
    fim_->setDate(QDate::currentDate());
    cbent_->clear();
    try {
        entity_list_ = tools::web_entities(dm_.db());
    } catch (const std::exception& ex) {
        show_error(this, qs(ex.what()));
        return;
    }
    for (const auto& item : entity_list_.items)
        cbent_->addItem(qs(item.caption()).toUpper());
    // Index -1 leaves no entity selected, so the user has to pick one.
    cbent_->setCurrentIndex(-1);
    if (entity_list_.stop_message)
        show_box(this, {qs("Atenção"), qs(*entity_list_.stop_message), Icon::Warning});
}

void TFrmEmpenhosWeb::choose_output_folder() {
    // An empty result means the picker was cancelled, and the current folder text stays as it is.
    QString chosen = choose_folder(this, ed_pasta_->text());
    if (chosen.isEmpty()) return;
    chosen = QDir::toNativeSeparators(chosen);
    // Native separators plus a trailing one, so on Windows "C:/out" becomes "C:\out\".
    if (!chosen.endsWith(QDir::separator())) chosen += QDir::separator();
    ed_pasta_->setText(chosen);
}

void TFrmEmpenhosWeb::confirm() {
    tools::WebCommitmentsRequest request;
    const int index = cbent_->currentIndex();
    // With no valid selection, codaudesp keeps its default value and the request is still sent.
    if (index >= 0 && index < static_cast<int>(entity_list_.items.size()))
        request.codaudesp = entity_list_.items[static_cast<std::size_t>(index)].codaudesp;
    request.inicial = to_date(ini_->date());
    request.final_ = to_date(fim_->date());
    // An empty folder field gives an empty path.
    request.folder = std::filesystem::path(us(ed_pasta_->text()));

    TFrmAguarde wait(this);
    tools::WebCommitmentsObserver observer;
    // The fixed waiting text and the bar range are set before the window is shown, once the total
    // is known.
    observer.started = [&wait](std::size_t total) {
        wait.label()->setText(qs(tools::kWebAguarde));
        wait.progress()->setRange(0, static_cast<int>(total));
        wait.show_now();
    };
    // The generation runs inside this handler, so processEvents keeps the wait window repainting.
    observer.progress = [&wait](std::size_t done) {
        wait.progress()->setValue(static_cast<int>(done));
        QApplication::processEvents();
    };
    const auto result = tools::gera_empenhos_web(dm_, request, observer);
    wait.hide();

    using Outcome = tools::WebCommitmentsResult::Outcome;
    const QString title = qs("Atenção");
    // front() and back() need result.messages to be non-empty for those outcomes. Refused shows
    // the first message, Failed the last, and Errors only the first. Done shows every message in
    // its own box.
    switch (result.outcome) {
    case Outcome::Refused:
        show_message(this, qs(result.messages.front()));
        break;
    case Outcome::Failed:
        show_error(this, qs(result.messages.back()));
        break;
    case Outcome::Errors:
        show_box(this, {title, qs(result.messages.front()), Icon::Error});
        break;
    case Outcome::Done:
        for (const auto& m : result.messages)
            show_box(this, {title, qs(m), Icon::Information});
        break;
    }
}

} // namespace korval::ui
