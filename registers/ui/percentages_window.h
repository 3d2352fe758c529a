#pragma once
// TFrmCadPercentual, "   Cadastro de Percentuais de Receita": the budget revenues with their vínculos
// above, the percentages of the current revenue below, and the boxes to add one ("Cód.Aplicação"
// group and code, "Percentual"), with the vínculo search. TFrmPesquisaVinculo: the vínculos, narrowed
// by a search text; OK keeps the chosen one.
#include "registers/percentages.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korval::ui {

class TFrmPesquisaVinculo : public QDialog {
  public:
    explicit TFrmPesquisaVinculo(const db::Connection& db, QWidget* parent = nullptr);
    QLineEdit* EdPesquisa() const { return ed_pesquisa_; }
    QTableWidget* grid() const { return grid_; }
    QPushButton* BtnOk() const { return btn_ok_; }
    // The vínculo of the current row when the window was closed with OK.
    const std::optional<reg::Vinculo>& chosen() const { return chosen_; }
    void search();

  private:
    const db::Connection& db_;
    std::vector<reg::Vinculo> rows_;
    std::optional<reg::Vinculo> chosen_;
    QLineEdit* ed_pesquisa_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* btn_ok_ = nullptr;
};

class TFrmCadPercentual : public QWidget {
  public:
    explicit TFrmCadPercentual(const db::Connection& db, QWidget* parent = nullptr);

    QTableWidget* receitas() const { return receitas_; }
    QTableWidget* percentuais() const { return percentuais_; }
    QLineEdit* EdGrupo() const { return ed_grupo_; }
    QLineEdit* EdCodigo() const { return ed_codigo_; }
    QLineEdit* EdPercentual() const { return ed_percentual_; }
    QPushButton* BtnPesquisa() const { return btn_pesquisa_; }
    QPushButton* BtnIncluir() const { return btn_incluir_; }
    QPushButton* BtnExcluir() const { return btn_excluir_; }

    void BtnIncluirClick();
    void BtnExcluirClick();
    void BtnPesquisaClick();
    // Shows the percentages of the current revenue.
    void refilter();

  private:
    const db::Connection& db_;
    std::vector<reg::RevenueVinculo> revenues_;
    std::vector<reg::Percentual> rows_;
    QTableWidget* receitas_ = nullptr;
    QTableWidget* percentuais_ = nullptr;
    QLineEdit* ed_grupo_ = nullptr;
    QLineEdit* ed_codigo_ = nullptr;
    QLineEdit* ed_percentual_ = nullptr;
    QPushButton* btn_pesquisa_ = nullptr;
    QPushButton* btn_incluir_ = nullptr;
    QPushButton* btn_excluir_ = nullptr;
};

} // namespace korval::ui
