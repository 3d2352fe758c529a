/*
 * Builds and runs the converter dialog for one code table. The constructor keeps the table in
 * table_, takes the window's object name and caption from imports::code_table_info, and prefills
 * the output box from the INI. BtnCaminhoClick fills the spreadsheet box from a file dialog.
 * BtnGerarClick checks both boxes and turns the buttons off. It then runs
 * imports::import_code_table for table_, with a callback that moves the gauge, and turns the
 * buttons back on before it reports success or the error.
 */
#include "imports/ui/code_table_window.h"

#include "data/ini.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace korval::ui {

TFrmImportaTabelaTCE::TFrmImportaTabelaTCE(imports::CodeTable table, const std::filesystem::path& ini,
                                           QWidget* parent)
    : QDialog(parent), table_(table) {
    const auto& info = imports::code_table_info(table);
    setObjectName(qs(info.window_class));
    setWindowTitle(qs(info.caption));

    edt_caminho_ = new QLineEdit(this);
    edt_caminho_->setObjectName("EdtCaminho");
    btn_caminho_ = new QPushButton("Caminho", this);
    btn_caminho_->setObjectName("BtnCaminho");
    edt_destino_ = new QLineEdit(this);
    edt_destino_->setObjectName("EdtDestino");
    // The table's place in the court-tables folder, offered only where the file can be written.
    if (auto out = imports::default_output(table, IniFile(ini))) edt_destino_->setText(qs(out->string()));
    btn_gerar_ = new QPushButton("Gerar XML", this);
    btn_gerar_->setObjectName("BtnGerar");
    btn_fechar_ = new QPushButton("Fechar", this);
    btn_fechar_->setObjectName("BtnFechar");
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("Gauge");
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress callback sets the
    // real total.
    gauge_->setRange(0, 1);
    gauge_->setValue(0);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Planilha do TCE", this), 0, 0);
    grid->addWidget(edt_caminho_, 0, 1);
    grid->addWidget(btn_caminho_, 0, 2);
    grid->addWidget(new QLabel("Arquivo XML", this), 1, 0);
    grid->addWidget(edt_destino_, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_gerar_);
    buttons->addWidget(btn_fechar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(gauge_);
    layout->addLayout(buttons);
    resize(620, 170);

    connect(btn_caminho_, &QPushButton::clicked, this, &TFrmImportaTabelaTCE::BtnCaminhoClick);
    connect(btn_gerar_, &QPushButton::clicked, this, &TFrmImportaTabelaTCE::BtnGerarClick);
    connect(btn_fechar_, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmImportaTabelaTCE::BtnCaminhoClick() {
    // The dialog opens at whatever the spreadsheet box holds. Its filter offers the three
    // spreadsheet extensions, then every file.
    QFileDialog dialog(this, windowTitle(), edt_caminho_->text(),
                       "Planilhas (*.xls *.xlsx *.ods);;Todos (*)");
    dialog.setObjectName("OpenDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The box changes only when the dialog was accepted with a file chosen; a cancelled dialog
    // keeps the old path.
    if (exec_dialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edt_caminho_->setText(dialog.selectedFiles().front());
}

void TFrmImportaTabelaTCE::BtnGerarClick() {
    // Both paths are trimmed first, so a box holding only spaces counts as empty and stops with a
    // warning before anything is disabled.
    const std::string sheet = us(edt_caminho_->text().trimmed());
    const std::string out = us(edt_destino_->text().trimmed());
    if (sheet.empty()) {
        show_box(this, Box{"Atenção", "Informe a planilha do TCE.", Icon::Warning});
        return;
    }
    if (out.empty()) {
        show_box(this, Box{"Atenção", "Informe o arquivo XML a gerar.", Icon::Warning});
        return;
    }
    // The buttons stay off while the rows are read (the gauge lets pending events through).
    btn_gerar_->setEnabled(false);
    btn_fechar_->setEnabled(false);
    btn_caminho_->setEnabled(false);
    // Called on success and in both handlers, so the three buttons come back after a finished or
    // failed conversion.
    auto enable = [this] {
        btn_gerar_->setEnabled(true);
        btn_fechar_->setEnabled(true);
        btn_caminho_->setEnabled(true);
    };
    gauge_->setValue(0);
    try {
        // Each call resets the gauge to the latest counts, for example done 40 of total 200 shows
        // a fifth of the bar. processEvents repaints the bar and handles clicks between rows.
        imports::import_code_table(table_, sheet, out, [this](std::size_t done, std::size_t total) {
            gauge_->setRange(0, static_cast<int>(total));
            gauge_->setValue(static_cast<int>(done));
            QApplication::processEvents();
        });
        enable();
        show_box(this, Box{QApplication::applicationName(), "Conversão OK.", Icon::Information});
    } catch (const imports::ConversionError& e) {
        enable();
        std::string text = imports::error_message(e);
        for (auto& c : text)
            if (c == '\n') c = '\r';
        show_error(this, qs(text));
    } catch (const std::exception& e) {
        enable();
        show_error(this, qs(e.what()));
    }
}

} // namespace korval::ui
