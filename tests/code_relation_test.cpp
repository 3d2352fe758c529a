/*
 * Checks the code relations that pair local register keys with court codes. A CodeRelation is
 * built from a relation definition and a court table, load reads its rows from the database,
 * set_code checks and normalises a typed code or returns a refusal, and save writes the changes.
 * For fund sources, the court's XML packet must first be imported into FONTES_TCE with
 * import_fund_sources and read back with load_fund_sources, because the court table is built from
 * those records. Each test works in its own WorkSpace, and the searches and description edits run
 * on the same imported data.
 */
#include "registers/code_relation.h"
#include "registers/fund_sources.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;

namespace {

// Court tables are read from the work space's local folder TD.
std::filesystem::path court_file(test::WorkSpace& ws, const char* name) {
    return ws.dm().local_folder("TD") / name;
}

// Returns the first column of every row as text, so counts and concatenated fields can be compared
// as vectors of strings.
std::vector<std::string> column(const db::Connection& conn, const std::string& sql) {
    std::vector<std::string> out;
    for (const db::Row& r : conn.query(sql))
        out.push_back(r.text(0));
    return out;
}

class FundSources : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three links of group 001. Only 000 has a court code, the name of 103 holds a % and the
        // name of 303 an apostrophe, which the search test uses to see that both match as plain
        // characters.
        ws_.sql(R"(
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'TESOURO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '000', 'LIVRES', '01000');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '103', 'ENSINO 25%', NULL);
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '303', 'SAÚDE O''BRIEN', NULL);
)");
    }
    test::WorkSpace ws_{false};
};

TEST_F(FundSources, ImportsTheCourtFileOnceAndReportsAFailure) {
    const auto xml = court_file(ws_, reg::kFundSourcesXml);
    const reg::ImportResult first = reg::import_fund_sources(ws_.db(), xml);
    EXPECT_EQ(first.status, reg::ImportResult::Status::Imported);
    const auto count = column(ws_.db(), "SELECT COUNT(*) FROM FONTES_TCE");
    EXPECT_EQ(count, std::vector<std::string>{std::to_string(first.rows)});
    // The fields are joined with | so that a single comparison checks IDUSO, GRUPO, CODIGO and
    // DESCRICAO of source 1303.
    EXPECT_EQ(column(ws_.db(), "SELECT IDUSO||'|'||GRUPO||'|'||CODIGO||'|'||DESCRICAO FROM FONTES_TCE"
                               " WHERE FONTERECURSO = '1303'"),
              std::vector<std::string>{"0|1|303|SAÚDE - RECEITAS VINCULADAS (EC 29/00 - 15%)"});
    // A second opening leaves the table as it is.
    EXPECT_EQ(reg::import_fund_sources(ws_.db(), xml).status, reg::ImportResult::Status::AlreadyLoaded);
    EXPECT_EQ(column(ws_.db(), "SELECT COUNT(*) FROM FONTES_TCE"), count);

    // A broken file into an empty table: reported, nothing stored.
    ws_.sql("DELETE FROM FONTES_TCE;");
    const auto broken = ws_.dir() / "broken.xml";
    test::write_file(broken, "<DATAPACKET><METADATA>");
    const reg::ImportResult failed = reg::import_fund_sources(ws_.db(), broken);
    EXPECT_EQ(failed.status, reg::ImportResult::Status::Failed);
    EXPECT_NE(failed.message.find("broken.xml"), std::string::npos) << failed.message;
    EXPECT_EQ(column(ws_.db(), "SELECT COUNT(*) FROM FONTES_TCE"), std::vector<std::string>{"0"});
    EXPECT_EQ(reg::import_fund_sources(ws_.db(), ws_.dir() / "none.xml").status,
              reg::ImportResult::Status::NoFile);
}

TEST_F(FundSources, CodesAreCheckedAndStoredAsTheWritersReadThem) {
    ASSERT_EQ(reg::import_fund_sources(ws_.db(), court_file(ws_, reg::kFundSourcesXml)).status,
              reg::ImportResult::Status::Imported);
    const auto sources = reg::load_fund_sources(ws_.db());
    reg::CodeRelation rel(reg::vinculo_relation(), reg::fund_source_table(sources));
    rel.load(ws_.db());
    ASSERT_EQ(rel.rows().size(), 3u);
    // Rows come in link order, and each local key is the group and the code joined by a space. The
    // stored 01000 of row 0 has a court description, while row 1 has no code and is unrelated.
    EXPECT_EQ(rel.rows()[0].local, "001 000");
    EXPECT_EQ(rel.court_description(0), "RECURSOS ORDINÁRIOS (LIVRES)");
    EXPECT_TRUE(rel.unrelated(1));

    struct Case {
        const char* typed;
        const char* stored; // nullptr: refused
    };
    // Source 1303 is stored with IDUSO 0, GRUPO 1 and CODIGO 303. In the same way, 0.1.103 is
    // stored as IDUSO followed by FONTERECURSO, 0 + 1103 = 01103, and FONTERECURSO typed alone is
    // completed to the same value.
    const Case cases[] = {
        {"0.1.103", "01103"}, // the stored form typed with separators
        {"1103", "01103"},    // FONTERECURSO alone
        {"9999", nullptr},    // not a court fund source
        {"abc", nullptr},     // no digits
        {"  ", ""},           // blank clears
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Row 1 is reset to 01000 before each case, so a refused code can be seen to leave the
        // previous one in place; set_code returns nothing on acceptance and the refusal message
        // otherwise.
        rel.set_code(1, "01000");
        const auto refusal = rel.set_code(1, c.typed);
        if (c.stored) {
            EXPECT_FALSE(refusal);
            EXPECT_EQ(rel.rows()[1].code, c.stored);
        } else {
            EXPECT_EQ(refusal, "Fonte de Recurso Inválida para o TCE/PR!!!\rTecle F2 para pesquisar!!!");
            EXPECT_EQ(rel.rows()[1].code, "01000");
        }
    }
    ASSERT_FALSE(rel.set_code(1, "1103"));
    const reg::RelationSaveResult saved = rel.save(ws_.db());
    EXPECT_TRUE(saved.ok) << saved.message;
    // A successful save clears modified. The query shows that 000 kept 01000, 103 took 01103 and
    // 303 stayed NULL, printed as -.
    EXPECT_FALSE(rel.modified());
    EXPECT_EQ(column(ws_.db(), "SELECT COALESCE(VINCODIGO_TCE2, '-') FROM VINCODIGO ORDER BY VINCODIGO"),
              (std::vector<std::string>{"01000", "01103", "-"}));
}

TEST_F(FundSources, ARefusedSaveStoresNothingAndKeepsTheEdits) {
    reg::import_fund_sources(ws_.db(), court_file(ws_, reg::kFundSourcesXml));
    reg::CodeRelation rel(reg::vinculo_relation(), reg::fund_source_table(reg::load_fund_sources(ws_.db())));
    rel.load(ws_.db());
    // The constraint is added after loading, so only the write of 303's code fails. The save must
    // then store neither change, name the constraint, and keep both edits in memory with modified
    // still set.
    ws_.sql("ALTER TABLE VINCODIGO ADD CONSTRAINT CK_NO_SAUDE CHECK (VINCODIGO <> '303' OR VINCODIGO_TCE2 IS "
            "NULL);");
    ASSERT_FALSE(rel.set_code(1, "01103"));
    ASSERT_FALSE(rel.set_code(2, "01303"));
    const reg::RelationSaveResult refused = rel.save(ws_.db());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("CK_NO_SAUDE"), std::string::npos) << refused.message;
    EXPECT_TRUE(rel.modified());
    EXPECT_EQ(rel.rows()[1].code, "01103");
    EXPECT_EQ(rel.rows()[2].code, "01303");
    EXPECT_EQ(column(ws_.db(), "SELECT COALESCE(VINCODIGO_TCE2, '-') FROM VINCODIGO ORDER BY VINCODIGO"),
              (std::vector<std::string>{"01000", "-", "-"}));
}

TEST_F(FundSources, SearchesTreatHostileTextAsText) {
    reg::import_fund_sources(ws_.db(), court_file(ws_, reg::kFundSourcesXml));
    const auto sources = reg::load_fund_sources(ws_.db());
    reg::CodeRelation rel(reg::vinculo_relation(), reg::fund_source_table(sources));
    rel.load(ws_.db());
    // filter returns row indexes and ignores case, so o'brien finds row 2 (SAÚDE O'BRIEN). The
    // characters % and ' are literal: % finds only the 25% row, the injection text finds nothing
    // and the empty text finds every row.
    EXPECT_EQ(rel.filter("o'brien"), std::vector<std::size_t>{2});
    EXPECT_EQ(rel.filter("25%"), std::vector<std::size_t>{1});
    EXPECT_TRUE(rel.filter("%").size() == 1 && rel.filter("' OR 1=1 --").empty());
    EXPECT_EQ(rel.filter("").size(), 3u);

    reg::FundSourceSearch both;
    both.iduso = "0";
    both.grupo = "1";
    // In this court file every source has IDUSO 0 and GRUPO 1, so the filter on both keeps all of
    // them, and group 2 keeps none.
    EXPECT_EQ(reg::search_fund_sources(sources, both).size(), sources.size());
    both.grupo = "2";
    EXPECT_TRUE(reg::search_fund_sources(sources, both).empty());
    reg::FundSourceSearch text;
    // descricao matches part of a description in any case; text shaped like SQL finds nothing.
    text.descricao = "ensino";
    const auto found = reg::search_fund_sources(sources, text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sources[found[0]].fonte, "1103");
    text.descricao = "%' OR '1'='1";
    EXPECT_TRUE(reg::search_fund_sources(sources, text).empty());

    // search_vinculos needs the typed text at the start of a name, and saÚde finding SAÚDE shows
    // the case of plain letters is ignored. The text with ; and an apostrophe still finds only
    // 303, together with its group's name.
    EXPECT_EQ(reg::search_vinculos(ws_.db(), "brien").size(), 0u); // names match from their start
    EXPECT_EQ(reg::search_vinculos(ws_.db(), "saÚde").size(), 1u); // accents as typed
    const auto saude = reg::search_vinculos(ws_.db(), "SAÚDE;o'brien");
    ASSERT_EQ(saude.size(), 1u);
    EXPECT_EQ(saude[0].grupo_nome, "TESOURO");
    EXPECT_TRUE(reg::search_vinculos(ws_.db(), "%").empty());
    EXPECT_TRUE(reg::search_vinculos(ws_.db(), "").empty()); // none used by a revenue or an expense
    // An empty search lists only links that an appropriation uses, so one DESDIS row on 103 makes
    // that link appear.
    ws_.sql("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (1, '001', '103');");
    EXPECT_EQ(reg::search_vinculos(ws_.db(), "").size(), 1u);
}

TEST_F(FundSources, OnlyAnEditableSourceTakesANewDescription) {
    reg::import_fund_sources(ws_.db(), court_file(ws_, reg::kFundSourcesXml));
    // Only source 1510 is marked editable, so every other source must get a refusal. The
    // apostrophe in the new text is stored as typed, as the doubled quote in the query shows.
    ws_.sql("UPDATE FONTES_TCE SET PERMITEALTERACAO = 'S' WHERE FONTERECURSO = '1510';");
    const auto sources = reg::load_fund_sources(ws_.db());
    for (const reg::FundSource& s : sources) {
        const auto refusal = reg::save_fund_source_description(ws_.db(), s, "TAXAS D'ÁGUA");
        EXPECT_EQ(refusal.has_value(), s.fonte != "1510") << s.fonte;
    }
    EXPECT_EQ(column(ws_.db(), "SELECT FONTERECURSO FROM FONTES_TCE WHERE DESCRICAO = 'TAXAS D''ÁGUA'"),
              std::vector<std::string>{"1510"});
}

// The asset relations: only the types, write-off types and accounts in use are listed, court codes
// are checked against the court tables, and the save writes the changed codes only.
TEST(AssetRelations, ListCheckAndSave) {
    test::WorkSpace ws(false);
    // Type 2 is used only by asset 2 and write-off 1 only by the movement of 10/01. Type 3,
    // write-off 2 and account 1239 have no use, so they get no row.
    ws.sql(R"(
INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE) VALUES ('1231', 'MÓVEIS', '1');
INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE) VALUES ('1239', 'SEM USO', NULL);
INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (1, 'MÓVEIS', '101');
INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (2, 'PRÉDIOS', NULL);
INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (3, 'SEM USO', NULL);
INSERT INTO PT_CADBAI (CODIGO_BAI, DESCRICAO_BAI, CODIGO_TCE_BAI) VALUES (1, 'LEILÃO', '3');
INSERT INTO PT_CADBAI (CODIGO_BAI, DESCRICAO_BAI, CODIGO_TCE_BAI) VALUES (2, 'SEM USO', NULL);
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT) VALUES (1, 'MESA', '1', 1, '1231');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT) VALUES (2, 'SEDE', '2', 2, '1231');
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV) VALUES (1, 1, 'B', 10, '2012-01-10', 1);
)");
    // Each case gives its relation, its court packet, the local keys expected in order, a typed
    // code with its stored form and the query that reads the column back: 2.01 becomes 201, -4
    // becomes 4 and 2. becomes 2.
    struct Case {
        reg::RelationDefinition def;
        const char* xml;
        std::vector<std::string> locals;
        const char* typed; // a code of the court table, typed with a separator
        const char* stored;
        const char* check_sql;
    };
    const Case cases[] = {
        {reg::asset_type_relation(),
         reg::kAssetTypesXml,
         {"1", "2"},
         "2.01",
         "201",
         "SELECT COALESCE(CODIGO_TCE_TIP, '-') FROM PT_CADTIP ORDER BY CODIGO_TIP"},
        {reg::write_off_relation(),
         reg::kWriteOffTypesXml,
         {"1"},
         "-4",
         "4",
         "SELECT COALESCE(CODIGO_TCE_BAI, '-') FROM PT_CADBAI ORDER BY CODIGO_BAI"},
        {reg::asset_account_relation(),
         reg::kAssetAccountTypesXml,
         {"1231"},
         "2.",
         "2",
         "SELECT COALESCE(CODIGO_TCE, '-') FROM CONPLA_TCE ORDER BY BALCO"},
    };
    // After each save only the last listed row holds the new code; type 1 keeps 101, and the
    // unused rows stay NULL, shown as -.
    const std::vector<std::string> expected[] = {{"101", "201", "-"}, {"4", "-"}, {"2", "-"}};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        SCOPED_TRACE(k.xml);
        reg::CodeRelation rel(k.def, reg::CourtTable::from_packet(court_file(ws, k.xml)));
        rel.load(ws.db());
        std::vector<std::string> locals;
        for (const auto& r : rel.rows())
            locals.push_back(r.local);
        EXPECT_EQ(locals, k.locals);
        // The last listed row is edited. A code outside the court table is refused with its
        // message, then the typed code is stored without separators and gets a court description.
        const std::size_t last = rel.rows().size() - 1;
        EXPECT_EQ(rel.set_code(last, "987654"),
                  "Código Inválido para o TCE/PR!!!\rTecle F2 para pesquisar!!!");
        ASSERT_FALSE(rel.set_code(last, k.typed));
        EXPECT_EQ(rel.rows()[last].code, k.stored);
        EXPECT_FALSE(rel.court_description(last).empty());
        const reg::RelationSaveResult saved = rel.save(ws.db());
        EXPECT_TRUE(saved.ok) << saved.message;
        EXPECT_EQ(column(ws.db(), k.check_sql), expected[c]);
    }
}

} // namespace

namespace {

// Expense natures: appropriations whose category is missing from TABCATEC are listed too; typed
// natures are checked against the court's table. Category types: 1 to 17 only, stored as text.
TEST(ExpenseRelations, AppropriationsAndCategoryTypes) {
    test::WorkSpace ws(false);
    ws.sql(R"(
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC, COD_TCE) VALUES ('3', '1', '90', '11', '00', 'VENCIMENTOS', '3.1.90.11.00', '1');
INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME, CATEC) VALUES ('3', '3', '90', '30', NULL, 'CONSUMO', '3.3.90.30.00');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO)
  VALUES (1, '02', '02', '001', '04', '122', '0002', '2001', '3.1.90.11.00', '3', '1', '90', '11');
INSERT INTO DESDIS (FICHA, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO) VALUES (2, '3.3.90.47.00', '3', '3', '90', '47');
)");
    reg::CodeRelation desp(reg::expense_relation(),
                           reg::expense_natures(court_file(ws, reg::kExpenseNaturesXml)));
    desp.load(ws.db());
    // Appropriation 1 carries its nature's name and the extras 1, PODER.ORGAO.UNIDADE and
    // FUNCAO.SUBFUNCAO.PROGRAMA.PROJATIV. The nature of appropriation 2 has no TABCATEC row, so
    // its description is empty.
    ASSERT_EQ(desp.rows().size(), 2u);
    EXPECT_EQ(desp.rows()[0].description, "VENCIMENTOS");
    EXPECT_EQ(desp.rows()[0].extra, (std::vector<std::string>{"1", "02.02.001", "04.122.0002.2001"}));
    EXPECT_EQ(desp.rows()[1].local, "3.3.90.47.00"); // its category is not in TABCATEC
    EXPECT_EQ(desp.rows()[1].description, "");
    // A code outside the court table is refused. A known nature typed with dots is stored without
    // them, so 3.3.90.30.00.00 becomes 3390300000, and save writes it to DESDIS.
    EXPECT_TRUE(desp.set_code(1, "3.9.9.9"));
    ASSERT_FALSE(desp.set_code(1, "3.3.90.30.00.00"));
    EXPECT_EQ(desp.rows()[1].code, "3390300000");
    EXPECT_TRUE(desp.save(ws.db()).ok);
    EXPECT_EQ(column(ws.db(), "SELECT COD_TCE FROM DESDIS WHERE FICHA = 2"),
              std::vector<std::string>{"3390300000"});

    reg::CodeRelation tipos(reg::category_type_relation(), reg::category_type_table());
    tipos.load(ws.db());
    ASSERT_EQ(tipos.rows().size(), 2u);
    EXPECT_EQ(tipos.court_description(0), "Folha de Pagamento");
    // Each TABCATEC row is listed with CATEGORIA, GRUPO, MODALIDADE, ELEMENTO and DESDOBRO, a NULL
    // DESDOBRO shown as empty text.
    EXPECT_EQ(tipos.rows()[1].extra, (std::vector<std::string>{"3", "3", "90", "30", ""}));
    // 0 and 18 fall outside 1 to 17 and x is no number, so each call returns a refusal.
    for (const char* refused : {"0", "18", "x"})
        EXPECT_TRUE(tipos.set_code(1, refused)) << refused;
    ASSERT_FALSE(tipos.set_code(1, "10"));
    ASSERT_FALSE(tipos.set_code(0, ""));
    EXPECT_TRUE(tipos.save(ws.db()).ok);
    // In ELEMENTO order, row 11 was cleared with the empty code and stored as NULL, and row 30
    // took 10, stored as text.
    EXPECT_EQ(column(ws.db(), "SELECT COALESCE(COD_TCE, '-') FROM TABCATEC ORDER BY ELEMENTO"),
              (std::vector<std::string>{"-", "10"}));
    EXPECT_EQ(reg::category_types().size(), 17u);
}

} // namespace
