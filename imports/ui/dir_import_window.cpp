/*
 * Builds and runs the dialog that edits the export folders kept in the INI at ini_, with one box
 * and one browse button per key from imports::export_folder_keys. When the program shows the
 * window, FormShow loads the values into shown_ and the boxes. modified compares the boxes with
 * shown_, and reject uses it to ask before closing. BtnConfirmarClick saves every box, then calls
 * FormShow again, so shown_ holds what is now stored.
 */
#include "imports/ui/dir_import_window.h"

#include "data/platform.h"
#include "ui/dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korval::ui {
namespace {

// The stretch before the two buttons takes the free space and pushes them to the right end of the
// row; both tabs use this row.
QHBoxLayout* button_row(QPushButton* confirm, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    return row;
}

} // namespace

TFrmDirImport::TFrmDirImport(std::filesystem::path ini, QWidget* parent)
    : QDialog(parent), ini_(std::move(ini)) {
    setObjectName("TFrmDirImport");
    setWindowTitle("Diretórios de Arquivos Auxiliares (SIM-AM)");
    tabs_ = new QTabWidget(this);

    auto* folders = new QWidget;
    auto* group = new QGroupBox("Diretórios de Arquivos Auxiliares (SIM-AM)", folders);
    auto* grid = new QGridLayout(group);
    // The loop writes boxes_[i] and browse_[i] for each key, and those arrays hold
    // kExportFolderCount entries, so the key list must not be longer. Each box is named by its key
    // and each button by "Btn" plus the key.
    const auto& keys = imports::export_folder_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        boxes_[i] = new QLineEdit(group);
        boxes_[i]->setObjectName(qs(keys[i].key));
        browse_[i] = new QPushButton(group);
        browse_[i]->setObjectName(qs("Btn" + std::string(keys[i].key)));
        browse_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        browse_[i]->setToolTip("Procurar pasta");
        grid->addWidget(new QLabel(qs(keys[i].label), group), static_cast<int>(i), 0);
        grid->addWidget(boxes_[i], static_cast<int>(i), 1);
        grid->addWidget(browse_[i], static_cast<int>(i), 2);
        // i is captured by value, so each button opens the chooser for its own row.
        connect(browse_[i], &QPushButton::clicked, this, [this, i] { BrowseClick(i); });
    }
    btn_confirmar_ = new QPushButton("&Confirmar", folders);
    btn_confirmar_->setObjectName("BtnConfirmar");
    btn_cancelar_ = new QPushButton("Cancela&r", folders);
    btn_cancelar_->setObjectName("BtnCancelar");
    auto* folders_layout = new QVBoxLayout(folders);
    folders_layout->addWidget(group);
    folders_layout->addStretch();
    folders_layout->addLayout(button_row(btn_confirmar_, btn_cancelar_));
    tabs_->addTab(folders, "Diretórios");

    // The connections tab has no settings yet: its confirm button does nothing.
    auto* connections = new QWidget;
    auto* conn_group = new QGroupBox("Conexão com Outros Sistemas (SIM-AM)", connections);
    conn_group->setMinimumHeight(120);
    auto* conn_confirm = new QPushButton("&Confirmar", connections);
    conn_confirm->setObjectName("BtnConfirmarConexoes");
    auto* conn_cancel = new QPushButton("Cancela&r", connections);
    conn_cancel->setObjectName("BtnCancelarConexoes");
    auto* conn_layout = new QVBoxLayout(connections);
    conn_layout->addWidget(conn_group);
    conn_layout->addStretch();
    conn_layout->addLayout(button_row(conn_confirm, conn_cancel));
    tabs_->addTab(connections, "Conexões");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(600, 300);

    connect(btn_confirmar_, &QPushButton::clicked, this, &TFrmDirImport::BtnConfirmarClick);
    connect(btn_cancelar_, &QPushButton::clicked, this, &QDialog::close);
    connect(conn_cancel, &QPushButton::clicked, this, &QDialog::close);
}

// FormShow reloads the INI on every show the program asks for, so edits left unsaved from an
// earlier showing are replaced.
void TFrmDirImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow(); // not again when the window comes back from minimised
}

void TFrmDirImport::FormShow() {
    try {
        shown_ = imports::load_export_folders(ini_);
    } catch (const std::exception& e) {
        // The boxes stay empty; "&Confirmar" cannot write over an INI it could not read either.
        shown_ = {};
        show_error(this, qs(e.what()));
    }
    // The boxes are filled from shown_ itself, so modified() is false right after they are filled.
    for (std::size_t i = 0; i < shown_.size(); ++i)
        boxes_[i]->setText(qs(shown_[i]));
}

// The boxes are compared with shown_, not with the file. After a failed load shown_ holds empty
// texts, so any typed text counts as a change.
bool TFrmDirImport::modified() const {
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (us(boxes_[i]->text()) != shown_[i]) return true;
    return false;
}

void TFrmDirImport::reject() {
    if (modified()) {
        // Cancel is the default answer. No falls through to QDialog::reject and drops the edits.
        const Answer a =
            show_box(this, {QStringLiteral("Atenção"),
                            QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de sair?"),
                            Icon::Question, Buttons::YesNoCancel, Answer::Cancel});
        if (a == Answer::Cancel) return;                      // stay with the edits
        if (a == Answer::Yes && !BtnConfirmarClick()) return; // not written: stay with the edits
    }
    QDialog::reject();
}

void TFrmDirImport::BrowseClick(std::size_t i) {
    const std::string current = us(boxes_[i]->text());
    // The box holds the INI form of the folder. It goes through platform::local_path before it is
    // offered as the starting folder, and the chosen folder goes through imports::ini_folder_text
    // before it is put back.
    const QString start = current.empty() ? QString() : qs(platform::local_path(current).string());
    const QString chosen = choose_folder(this, start);
    // An empty result, such as a cancelled chooser, leaves the box as it was.
    if (!chosen.isEmpty()) boxes_[i]->setText(qs(imports::ini_folder_text(us(chosen))));
}

bool TFrmDirImport::BtnConfirmarClick() {
    // Every box is written, changed or not.
    imports::ExportFolders values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = us(boxes_[i]->text());
    try {
        imports::save_export_folders(ini_, values);
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
        return false;
    }
    // The reload makes modified() false, so a later close does not ask again.
    FormShow();
    show_message(this, "Salvo com Sucesso!");
    // reject relies on this result to close after a save it asked for.
    return true;
}

} // namespace korval::ui
