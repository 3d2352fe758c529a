// The entity register: CPF checks of the officials, mandate dates, and the all-or-nothing save.
#include "registers/entity.h"
#include "tests/support.h"

#include <gtest/gtest.h>

namespace korval::reg {
namespace {

// Dots, blanks, slashes and underscores between digits are ignored. Letters, counts other than
// eleven digits, the empty text and digits all alike are refused, and so is a wrong check digit
// (…-26).
TEST(EntityRegister, CpfChecks) {
    struct Case {
        const char* cpf;
        bool valid;
    };
    for (const Case c :
         {Case{"529.982.247-25", true}, Case{"52998224725", true}, Case{"529 982 247/25", true},
          Case{"529_982_247_25", true}, Case{"111.111.111-11", false}, Case{"00000000000", false},
          Case{"529.982.247-26", false}, Case{"529.982.247-2A", false}, Case{"529.982.a247-25", false},
          Case{"5299822472", false}, Case{"529982247250", false}, Case{"", false}})
        EXPECT_EQ(cpf_valido(c.cpf), c.valid) << c.cpf;
}

TEST(EntityRegister, EachOfficialsCpfHasItsMessage) {
    struct Case {
        const char* column;
        const char* message;
    };
    for (const Case c : {Case{"CPF_AUTORID", "Campo CPF DA AUTORIDADE Inválido!"},
                         Case{"CPF_CONT", "Campo CPF DO CONTADOR Inválido!"},
                         Case{"CPF_TESOU", "Campo CPF DO TESOUREIRO Inválido!"},
                         Case{"CPF_ORDENA", "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
                         Case{"CPF_FINAN", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"}}) {
        // Each CPF column has its own refusal message. A valid CPF or a blank value gives no
        // refusal.
        EXPECT_EQ(cpf_refusal(c.column, "111.111.111-11").value_or(""), c.message);
        EXPECT_EQ(cpf_refusal(c.column, "529.982.247-25"), std::nullopt);
        EXPECT_EQ(cpf_refusal(c.column, "  "), std::nullopt);
    }
    // A column that is not one of the CPF columns is never checked, whatever its value.
    EXPECT_EQ(cpf_refusal("RG_CONT", "X"), std::nullopt);
}

class EntityRegisterDb : public ::testing::Test {
  protected:
    void SetUp() override {
        ws_.sql(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');");
    }
    // Reads the committed value straight from the table, bypassing the register, so the tests see
    // what save actually wrote. row(0) assumes the entity exists.
    std::string stored(int empresa, const char* column) {
        auto rs = ws_.db().query(std::string("SELECT ") + column + " FROM TABEMPRESA WHERE EMPRESA = ?",
                                 {std::int64_t{empresa}});
        return rs.row(0).text(0);
    }
    test::WorkSpace ws_;
};

TEST_F(EntityRegisterDb, EditsAreSavedAndReadBack) {
    // Index 0 holds EMPRESA 1 and index 1 holds EMPRESA 2, as the reads below and stored(1, …)
    // show.
    EntityRegister r(ws_.db());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r.value(1, "NOME"), "CÂMARA");
    // A refused edit returns its message instead of nullopt. NOME cannot be changed at all.
    EXPECT_EQ(r.set(0, "NOME", "OUTRA").value_or(""), "O campo Nome da Entidade não pode ser alterado.");
    EXPECT_EQ(r.set(0, "CPF_CONT", "111.111.111-11").value_or(""), "Campo CPF DO CONTADOR Inválido!");
    // 31/02 does not exist, so the date is refused with the field's label and the value quoted.
    EXPECT_EQ(r.set(0, "INIMANDATO_AUTORID", "31/02/2013").value_or(""),
              "Data inválida no campo Início do Mandato: '31/02/2013'");
    for (auto [field, value] : {std::pair{"CODAUDESP", "7654"},
                                {"CPF_AUTORID", "529.982.247-25"},
                                {"NOME_AUTORID", "JOÃO D'ÁVILA"},
                                {"INIMANDATO_AUTORID", "1/1/2009"},
                                {"FIMMANDATO_AUTORID", "31/12/2012"},
                                {"UF_CRC_CONT", "PR"}})
        EXPECT_EQ(r.set(0, field, value), std::nullopt) << field;
    // The edits are held in memory until save, and modified() reports them.
    EXPECT_TRUE(r.modified());
    r.save();
    EXPECT_FALSE(r.modified());
    EXPECT_EQ(stored(1, "CODAUDESP"), "7654");
    EXPECT_EQ(stored(1, "NOME_AUTORID"), "JOÃO D'ÁVILA");
    EntityRegister again(ws_.db());
    // The date entered as "1/1/2009" reads back zero-padded after a fresh load.
    EXPECT_EQ(again.value(0, "INIMANDATO_AUTORID"), "01/01/2009");
    EXPECT_EQ(again.value(0, "CPF_AUTORID"), "529.982.247-25");
    // Entity 2 was never edited, so it keeps its stored code.
    EXPECT_EQ(again.value(1, "CODAUDESP"), "1235");
}

// A save with a refused entity names it, saves nothing (not even the other entity's edit) and keeps
// the edits.
TEST_F(EntityRegisterDb, ASaveWithARefusedEntitySavesNothing) {
    EntityRegister r(ws_.db());
    r.set(0, "CODAUDESP", "9999");
    r.set(1, "INIMANDATO_FINAN", "01/01/2013");
    // set accepts an end before the start. The mandate order is only checked at save.
    r.set(1, "FIMMANDATO_FINAN", "31/12/2012");
    try {
        r.save();
        ADD_FAILURE() << "saved";
    } catch (const EntityError& e) {
        // The error names the entity by its EMPRESA number (2), not by its index.
        EXPECT_STREQ(e.what(), "Entidade 2: O fim do mandato é anterior ao início (Secretário de Finanças).");
    }
    // Entity 1's valid edit was not written either, yet it stays in the register so that a later
    // save can retry.
    EXPECT_EQ(stored(1, "CODAUDESP"), "1234");
    EXPECT_EQ(r.value(0, "CODAUDESP"), "9999");
    EXPECT_TRUE(r.modified());
    r.set(1, "FIMMANDATO_FINAN", "31/12/2016");
    // Once the dates are corrected, the same register saves every kept edit.
    r.save();
    EXPECT_EQ(stored(1, "CODAUDESP"), "9999");
}

// A database refusal of one entity rolls back the others' updates too.
TEST_F(EntityRegisterDb, ADatabaseRefusalSavesNothing) {
    // The trigger raises an exception on any update of entity 2, so the database refuses that
    // entity's row during save.
    ws_.sql("CREATE EXCEPTION E_RECUSA 'recusado';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER T_RECUSA FOR TABEMPRESA BEFORE UPDATE AS BEGIN IF (NEW.EMPRESA = 2) THEN "
            "EXCEPTION E_RECUSA; END^\n"
            "SET TERM ; ^\n");
    EntityRegister r(ws_.db());
    r.set(0, "FONE", "4499");
    r.set(1, "FONE", "4488");
    try {
        r.save();
        ADD_FAILURE() << "saved";
    } catch (const EntityError& e) {
        // The user gets a generic message, while the database's own text is kept separately in
        // database_message().
        EXPECT_STREQ(e.what(), "Erro ao Gravar o Registro!");
        EXPECT_NE(e.database_message().find("recusado"), std::string::npos) << e.database_message();
    }
    // Entity 1's phone reads back empty: its update, made in the same save, was rolled back with
    // the refused one.
    EXPECT_EQ(stored(1, "FONE"), "");
    EXPECT_EQ(r.value(0, "FONE"), "4499");
    EXPECT_TRUE(r.modified());
}

} // namespace
} // namespace korval::reg
