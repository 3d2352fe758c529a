/*
 * A dialog that edits the path of the program used to open generated files, kept in the INI under
 * section KORVAL2012, key BLOCO_NOTAS. Each show refills the field from the INI. The button fills
 * it from a file chooser that tests can replace, and Salvar writes it back and saves the INI.
 */
#include "tools/ui/editor_choice_window.h"

#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korval::ui {

namespace {
constexpr const char* kSection = "KORVAL2012";
}

TfrmCaminhoNotas::TfrmCaminhoNotas(const DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("frmCaminhoNotas");
    setWindowTitle(QString::fromUtf8(kCaminhoNotasTitle));
    // Only the close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QString::fromUtf8("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo "
                                     "do Arquivo Gerado,\n"
                                     "para visualizar o arquivo basta dar um duplo clique no "
                                     "arquivo desejado\n\nEx: C:\\windows\\notepad.exe"),
                   this));
    auto* group = new QGroupBox(" Salvo Arquivos em: ", this);
    auto* row = new QHBoxLayout(group);
    ed_caminho_ = new QLineEdit(group);
    ed_caminho_->setObjectName("edCaminho");
    auto* button = new QToolButton(group);
    button->setObjectName("BtnProcurar");
    button->setText("...");
    row->addWidget(ed_caminho_);
    row->addWidget(button);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* salvar = new QPushButton("&Salvar", this);
    salvar->setObjectName("BtnSalvar");
    buttons->addStretch();
    buttons->addWidget(salvar);
    layout->addLayout(buttons);
    // The default chooser lists executables first, with a second filter for all files.
    chooser_ = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), "Aplicativos (*.exe);;Todos (*)");
    };
    connect(button, &QToolButton::clicked, this, &TfrmCaminhoNotas::browse);
    connect(salvar, &QPushButton::clicked, this, &TfrmCaminhoNotas::save);
    resize(560, 200);
}

void TfrmCaminhoNotas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The field is read again on every show, so text typed but not saved in an earlier opening is
    // discarded.
    ed_caminho_->setText(qs(dm_.ini().get(kSection, kBlocoNotasKey)));
}

void TfrmCaminhoNotas::browse() {
    // With no chooser, or when the dialog is cancelled, the chosen text is empty and the field
    // keeps its text.
    const QString chosen = chooser_ ? chooser_(this) : QString();
    // Native separators give the backslash form on Windows, as in the example the label shows.
    if (!chosen.isEmpty()) ed_caminho_->setText(QDir::toNativeSeparators(chosen));
}

void TfrmCaminhoNotas::save() {
    // If setting the key or saving the file throws, the error is shown and the success message is
    // skipped.
    try {
        auto ini = dm_.ini();
        ini.set(kSection, kBlocoNotasKey, us(ed_caminho_->text()));
        ini.save();
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
        return;
    }
    show_message(this, QString::fromUtf8(kParametroSalvo));
}

} // namespace korval::ui
