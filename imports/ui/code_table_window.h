#pragma once
// The converter windows of the court code tables: a spreadsheet path with "Caminho", the XML file to
// write (by default the table's file in the court-tables folder, when that folder can be written),
// "Gerar XML", "Fechar" and a gauge. One class per table, as the side bar opens them.
#include "imports/code_tables.h"

#include <QDialog>

#include <filesystem>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace korval::ui {

class TFrmImportaTabelaTCE : public QDialog {
    Q_OBJECT
  public:
    TFrmImportaTabelaTCE(imports::CodeTable table, const std::filesystem::path& ini,
                         QWidget* parent = nullptr);

    imports::CodeTable table() const { return table_; }
    QLineEdit* EdtCaminho() const { return edt_caminho_; }
    QLineEdit* EdtDestino() const { return edt_destino_; }
    QPushButton* BtnCaminho() const { return btn_caminho_; }
    QPushButton* BtnGerar() const { return btn_gerar_; }
    QPushButton* BtnFechar() const { return btn_fechar_; }
    QProgressBar* Gauge() const { return gauge_; }

    void BtnCaminhoClick();
    void BtnGerarClick();

  private:
    imports::CodeTable table_;
    QLineEdit* edt_caminho_;
    QLineEdit* edt_destino_;
    QPushButton* btn_caminho_;
    QPushButton* btn_gerar_;
    QPushButton* btn_fechar_;
    QProgressBar* gauge_;
};

#define KORVAL_CODE_TABLE_WINDOW(Name, Table)                                                                \
    class Name : public TFrmImportaTabelaTCE {                                                               \
      public:                                                                                                \
        explicit Name(const std::filesystem::path& ini, QWidget* parent = nullptr)                           \
            : TFrmImportaTabelaTCE(imports::CodeTable::Table, ini, parent) {}                                \
    };
KORVAL_CODE_TABLE_WINDOW(TFrmReceita_PR, Receitas)
KORVAL_CODE_TABLE_WINDOW(TFrmCatec_PR, Despesas)
KORVAL_CODE_TABLE_WINDOW(TFrmFontes_PR, Fontes)
KORVAL_CODE_TABLE_WINDOW(TFrmImportaPlanoContabil_PR, PlanoContabil)
KORVAL_CODE_TABLE_WINDOW(TFrmImportaReceitasFontes_PR, ReceitasFontes)
#undef KORVAL_CODE_TABLE_WINDOW

} // namespace korval::ui
