// The percentages window: the revenue list, add with its refusals, the vínculo search, delete.
#include "app/main_window.h"
#include "registers/ui/percentages_window.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using test::DialogRecorder;

// The seed gives two vínculos (group 1, codes 2 and 3), one revenue with its TCE account and one
// RECDIS row that links that revenue to vínculo 1/2.
class PercentagesWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws_.sql(R"(
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('1', '2', 'RECURSOS LIVRES', '0100001');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('1', '3', 'SAÚDE', '0103031');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('11120200', 'IPTU', '41112020000000');
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('41112020000000', 'IMPOSTO PREDIAL');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (1, 1, '11120200', '1', '2', 'N');
)");
        // The rows are inserted before the window is built because the test reads the revenue list
        // at once, with no reload.
        w_ = std::make_unique<TFrmCadPercentual>(ws_.db());
        w_->resize(1024, 768);
        w_->show();
    }
    test::WorkSpace ws_;
    std::unique_ptr<TFrmCadPercentual> w_;
};

TEST_F(PercentagesWindowTest, AddRefuseSearchAndDelete) {
    ASSERT_EQ(w_->receitas()->rowCount(), 1);
    // Column 0 shows the revenue's TCE code without its first digit: '41112020000000' becomes
    // '1112020000000'.
    EXPECT_EQ(w_->receitas()->item(0, 0)->text(), QStringLiteral("1112020000000"));
    EXPECT_EQ(w_->EdPercentual()->text(), QStringLiteral("0"));
    DialogRecorder boxes;
    w_->EdGrupo()->setText("1");
    w_->EdCodigo()->setText("2");
    // The percentage still holds its default "0", which counts as not informed; the typed group
    // and code are kept for correction.
    w_->BtnIncluir()->click();
    EXPECT_EQ(boxes.last(), "Percentual deve ser informado!!!");
    EXPECT_EQ(w_->EdGrupo()->text(), QStringLiteral("1")); // the typed boxes stay
    // 150 is outside 1..100, so it is refused and the typed value stays.
    w_->EdPercentual()->setText("150");
    w_->BtnIncluir()->click();
    EXPECT_EQ(boxes.last(), "Percentual inválido: informe um número inteiro de 1 a 100!!!");
    EXPECT_EQ(w_->EdPercentual()->text(), QStringLiteral("150"));
    // 60 is accepted: one row appears with the percentage in column 3, the group box empties and
    // the percentage returns to "0".
    w_->EdPercentual()->setText("60");
    w_->BtnIncluir()->click();
    ASSERT_EQ(w_->percentuais()->rowCount(), 1);
    EXPECT_EQ(w_->percentuais()->item(0, 3)->text(), QStringLiteral("60"));
    EXPECT_EQ(w_->EdGrupo()->text(), QString());
    EXPECT_EQ(w_->EdPercentual()->text(), QStringLiteral("0"));

    // The search fills group and code from the chosen vínculo.
    boxes.on_exec = [](QDialog& d) {
        // The search dialog runs through the recorder's exec hook; filtering on "SAÚDE" leaves one
        // of the two seeded vínculos, and OK accepts it.
        auto& s = dynamic_cast<TFrmPesquisaVinculo&>(d);
        s.EdPesquisa()->setText("SAÚDE");
        EXPECT_EQ(s.grid()->rowCount(), 1);
        s.BtnOk()->click();
        return s.result();
    };
    w_->BtnPesquisa()->click();
    // Group 1, code 3 is the seeded 'SAÚDE' vínculo.
    EXPECT_EQ(w_->EdGrupo()->text(), QStringLiteral("1"));
    EXPECT_EQ(w_->EdCodigo()->text(), QStringLiteral("3"));

    w_->percentuais()->selectRow(0);
    w_->BtnExcluir()->click();
    EXPECT_EQ(w_->percentuais()->rowCount(), 0);
    // With the list now empty, a second delete is refused with a message.
    w_->BtnExcluir()->click();
    EXPECT_EQ(boxes.last(), "Não há Percentual a ser excluído!!!");
}

TEST(PercentagesWindowMenu, TheSideBarOpensThePercentagesWindow) {
    test::WorkSpace ws(true);
    TFrmPrincipalKORVAL2012 main(ws.ini());
    main.show();
    main.button("BtnPercentuais")->click();
    EXPECT_NE(dynamic_cast<TFrmCadPercentual*>(main.child()), nullptr);
}

} // namespace
} // namespace korval::ui
