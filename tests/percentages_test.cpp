// Revenue percentages by vínculo: the revenue list, the add checks in order, the percentage rules
// and the delete.
#include "registers/percentages.h"
#include "tests/support.h"

#include <gtest/gtest.h>

namespace korval::reg {
namespace {

// Each test gets its own fixture, so every test starts from these rows: vínculos 1-2 and 1-3, two
// revenues that point through COD_TCE at court accounts, and four distribution rows, one of
// another EMPRESA and one marked EXTRA 'S'.
class Percentages : public ::testing::Test {
  protected:
    void SetUp() override {
        ws_.sql(R"(
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('1', '2', 'RECURSOS LIVRES', '0100001');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('1', '3', 'SAÚDE', '0103031');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('11120200', 'IPTU', '41112020000000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('19990000', 'EXTRA', '49990000000000');
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('41112020000000', 'IMPOSTO PREDIAL');
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('49990000000000', 'OUTRA');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (1, 1, '11120200', '1', '2', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (2, 2, '11120200', '1', '2', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (3, 1, '11120200', '1', '3', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (4, 1, '19990000', '1', '3', 'S');
)");
    }
    test::WorkSpace ws_;
};

// Only two rows come back from the four distributions: the EXTRA 'S' revenue and the second 1-2
// pairing of EMPRESA 2 add none. The expected codre is COD_TCE without its first digit, so
// '41112020000000' gives '1112020000000'.
TEST_F(Percentages, RevenuesWithTheirVinculos) {
    auto rows = revenue_vinculos(ws_.db());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].codre, "1112020000000");
    EXPECT_EQ(rows[0].titulo, "IMPOSTO PREDIAL");
    EXPECT_EQ(rows[0].vinculo, "1-2");
    EXPECT_EQ(rows[0].vinculo_nome, "RECURSOS LIVRES");
    EXPECT_EQ(rows[0].fonte_tce, "0000");
    EXPECT_EQ(rows[1].vinculo, "1-3");
    EXPECT_EQ(rows[1].fonte_tce, "0303");
}

// The cases run in order against one database, so order matters: the "30" refusal as already
// registered depends on the "050" add before it. Where several inputs are bad, only the first
// failing check is reported, e.g. the all-empty case reports the grupo message with box 0.
TEST_F(Percentages, AddChecksInOrder) {
    const std::string balco = "1112020000000";
    struct Case {
        const char *grupo, *codigo, *pct;
        const char* message; // nullptr: added
        int box;
    };
    const Case cases[] = {
        {"", "", "", "Grupo do Vínculo deve ser informado!!!", 0},
        {"1", "", "", "Código do Vínculo deve ser informado!!!", 1},
        {"1", "2", "", "Percentual deve ser informado!!!", 2},
        {"1", "2", "0", "Percentual deve ser informado!!!", 2},
        {"1", "2", "00", "Percentual deve ser informado!!!", 2},
        {"1", "2", "101", "Percentual inválido: informe um número inteiro de 1 a 100!!!", 2},
        {"1", "2", "5a", "Percentual inválido: informe um número inteiro de 1 a 100!!!", 2},
        {"1", "9", "50", "Código de Aplicação Inválido ou não Cadastrado!!!", 0},
        {"1", "2", "050", nullptr, -1},
        {"1", "2", "30", "Percentual já Cadastrado para o Vínculo!!! 1.2", 0},
        {"1", "3", "100", nullptr, -1},
    };
    for (const auto& c : cases) {
        auto refusal = add_percentual(ws_.db(), balco, c.grupo, c.codigo, c.pct);
        if (!c.message) {
            EXPECT_FALSE(refusal) << c.pct << " " << (refusal ? refusal->message : "");
            continue;
        }
        ASSERT_TRUE(refusal) << c.pct;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->box, c.box) << c.message;
    }
    // Both accepted adds are listed, with "050" stored and shown as "50".
    auto rows = percentuais(ws_.db(), balco);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].vincodigo, "2");
    EXPECT_EQ(rows[0].percentual, "50");
    EXPECT_EQ(rows[1].percentual, "100");
    // A balco carrying a quoted OR condition matches nothing, so it is compared as plain text.
    EXPECT_TRUE(percentuais(ws_.db(), "x' OR '1'='1").empty());
}

TEST_F(Percentages, ADatabaseRefusalIsReportedAndSavesNothing) {
    // The insert fails in the database itself, and the refusal marks this with database set.
    const std::string long_code(19, '9'); // wider than BALCO
    auto refusal = add_percentual(ws_.db(), long_code, "1", "2", "10");
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->database);
    EXPECT_TRUE(ws_.db().query("SELECT 1 FROM TCEPR_PERCENTUAL").empty());
}

TEST_F(Percentages, Delete) {
    // With no row to delete, the call refuses with a message. With a listed row it returns no
    // refusal and the list becomes empty.
    EXPECT_EQ(delete_percentual(ws_.db(), std::nullopt)->message, "Não há Percentual a ser excluído!!!");
    // "B" is not a seeded revenue, yet the add is accepted.
    ASSERT_FALSE(add_percentual(ws_.db(), "B", "1", "2", "10"));
    auto rows = percentuais(ws_.db(), "B");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(delete_percentual(ws_.db(), rows[0]));
    EXPECT_TRUE(percentuais(ws_.db(), "B").empty());
}

// "%" finds nothing, so it is not taken as a wildcard. "1.3" finds the vínculo by grupo and
// código.
TEST_F(Percentages, VinculoSearchIsPlainText) {
    EXPECT_EQ(vinculos(ws_.db()).size(), 2u);
    ASSERT_EQ(vinculos(ws_.db(), "saúde").size(), 0u); // upper-casing leaves accents alone
    EXPECT_EQ(vinculos(ws_.db(), "SAÚDE").size(), 1u);
    EXPECT_EQ(vinculos(ws_.db(), "%").size(), 0u);
    EXPECT_EQ(vinculos(ws_.db(), "1.3").at(0).nome, "SAÚDE");
}

} // namespace
} // namespace korval::reg
