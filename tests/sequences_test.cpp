// The chronological sequences: numbering order, continuation after the earlier months, gaps (nothing
// changed), the settlements of remaining payables per entity, the lock month.
#include "tests/support.h"
#include "tools/sequences.h"

#include <gtest/gtest.h>

using namespace korval;
using namespace korval::tools;

namespace {

class Sequences : public ::testing::Test {
  protected:
    void SetUp() override {
        ws_ = std::make_unique<test::WorkSpace>(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (3, 'SEM CÓDIGO', '', '5');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '3339039000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 1, 'S', '3211000000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 2, 'N', '3339039000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (4, 2, 'S', '3211000000000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (10, 5, 1, '2012-01-05', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (11, 3, 1, '2012-01-05', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (20, 7, 2, '2011-06-01', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (21, 8, 2, '2012-03-10', -40, 'AN');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (30, 1, 3, '2012-01-05', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (40, 2, 4, '2011-05-05', 100, 'OR');
-- Liquidations: January (two on one date), February, March, May.
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 2, '2012-01-20', 10, 99);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 1, '2012-01-20', 10, 98);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (11, 1, '2012-01-20', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (11, 2, '2012-02-02', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 3, '2012-03-01', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 4, '2012-05-02', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (30, 1, '2012-01-03', 10, 7);
-- Payments of remaining payables of entity 1 (keys 9 and 10) and of entity 2.
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (9, 20, 1, '2012-03-10', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (10, 20, 2, '2012-03-10', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (12, 20, 3, '2012-03-02', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (50, 40, 1, '2012-03-04', 10);
INSERT INTO TCEPR_BXRAP (EMPRESA, TPBAIXA, CHAVE, DATAE, SEQ) VALUES (2, 'P', '50', '2012-03-04', 1);
)");
    }
    SequenceResult run(int bimester, std::vector<SequenceOption> options, int empresa = 1) {
        return atualiza_sequencias(ws_->db(), {empresa, bimester, std::move(options)});
    }
    // "PKEMP/NUMSUB=SEQ" of every liquidation, in key order.
    std::string liquidations() {
        std::string s;
        for (auto r :
             ws_->db().query("SELECT PKEMP, NUMSUB, LIQSEQ_ORDCRONOL FROM VIEWLIQ ORDER BY PKEMP, NUMSUB"))
            s += r.text("PKEMP") + "/" + r.text("NUMSUB") + "=" + r.text("LIQSEQ_ORDCRONOL") + " ";
        return s;
    }
    std::unique_ptr<test::WorkSpace> ws_;
};

TEST_F(Sequences, NumbersTheBimesterInOrderAndContinuesAfterTheEarlierMonths) {
    // First bimester: from 1 whatever the rows held; same date: lower commitment number, then lower
    // liquidation number. Another entity's liquidation is not touched.
    auto r = run(1, {SequenceOption::Liquidacao});
    ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
    EXPECT_EQ(r.message, "Atualização de Códigos Realizada com Sucesso");
    EXPECT_EQ(liquidations(), "10/1=2 10/2=3 10/3= 10/4= 11/1=1 11/2=4 30/1=7 ");
    // Second bimester continues after the highest number of January and February.
    ws_->sql("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 57 WHERE PKEMP = 11 AND NUMSUB = 2;");
    r = run(2, {SequenceOption::Liquidacao});
    ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
    EXPECT_EQ(liquidations(), "10/1=2 10/2=3 10/3=58 10/4= 11/1=1 11/2=57 30/1=7 ");
    // Numbering an earlier bimester again warns when a later one is numbered.
    r = run(1, {SequenceOption::Liquidacao});
    EXPECT_EQ(r.warnings, std::vector<std::string>{"Liquidação Orçamentária"});
}

TEST_F(Sequences, AGapInAnEarlierMonthChangesNothing) {
    const std::string before = liquidations();
    // January's liquidation 11/1 has no number; the commitment reversal option comes first and would
    // have numbered its row: it does not either.
    auto r = run(2, {SequenceOption::EstornoEmpenhos, SequenceOption::Liquidacao});
    EXPECT_EQ(r.outcome, SequenceResult::Outcome::Gap);
    EXPECT_EQ(r.message, "Liquidação com código sequencial nulo para o mês 1");
    EXPECT_EQ(liquidations(), before);
}

TEST_F(Sequences, SettlementsOfRemainingPayablesArePerEntityCancellationsFirstKeysAsText) {
    auto r = run(2, {SequenceOption::BaixaRestos});
    ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
    std::string s;
    for (auto row :
         ws_->db().query("SELECT EMPRESA, TPBAIXA, CHAVE, SEQ FROM TCEPR_BXRAP ORDER BY EMPRESA, SEQ"))
        s += row.text("EMPRESA") + row.text("TPBAIXA") + row.text("CHAVE") + "=" + row.text("SEQ") + " ";
    // 2 March payment 12; 10 March: the cancellation 21 before the payments, "10" before "9".
    EXPECT_EQ(s, "1P12=1 1C21=2 1P10=3 1P9=4 2P50=1 ");
    auto pag = ws_->db().query("SELECT ID, PAGSEQ_ORDCRONOL FROM RATEIO_PAGAMENTO ORDER BY ID");
    EXPECT_EQ(pag.row(0).text("PAGSEQ_ORDCRONOL"), "4");
    EXPECT_EQ(pag.row(1).text("PAGSEQ_ORDCRONOL"), "3");
    EXPECT_EQ(pag.row(2).text("PAGSEQ_ORDCRONOL"), "1");
    EXPECT_EQ(pag.row(3).text("PAGSEQ_ORDCRONOL"), "");
    EXPECT_EQ(ws_->db().query("SELECT ESTORNOSEQ_ORDCRONOL FROM DESPES WHERE PKEMP = 21").row(0).text(0),
              "2");
}

TEST_F(Sequences, ChecksBeforeAnythingRuns) {
    struct Case {
        const char* setup;
        int empresa;
        std::vector<SequenceOption> options;
        const char* message;
    } cases[] = {
        {"UPDATE CADCLI SET TRAVA = '2012-03-31';",
         1,
         {SequenceOption::Liquidacao},
         "Bimestre já enviado ao TCE!!!"},
        {"UPDATE CADCLI SET TRAVA = NULL;",
         3,
         {SequenceOption::Liquidacao},
         "Entidade não possui Código do Órgão do TCE cadastrado no sistema"},
        {"", 1, {}, "Selecione pelo menos uma das Opções!"},
    };
    const std::string before = liquidations();
    for (const auto& c : cases) {
        if (*c.setup) ws_->sql(c.setup);
        auto r = run(2, c.options, c.empresa);
        EXPECT_EQ(r.outcome, SequenceResult::Outcome::Refused) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_EQ(liquidations(), before);
}

} // namespace
