// The revenue code correspondence: used revenues, the automatic match, linking, candidate parents,
// the unfolding of an account and its inclusion.
#include "registers/revenue_correspondence.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korval;
using reg::RevenueCorrespondence;
using reg::RevenueSearch;

namespace {

// Revenues 1113050100 and 1113060100 are budgeted, 1.9.9 only as a budgetary revenue account, 2.0.0 only
// as an extra-budgetary one (not in use).
constexpr std::string_view kFixture = R"(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4000000000000', 'RECEITA', 'S', 'C', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4110000000000', 'IMPOSTOS', 'S', 'C', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N6) VALUES ('4111202000000', 'IPTU', 'S', 'C', 'O', '4111202000000');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N6, N7) VALUES ('4111202010000', 'IPTU PRINCIPAL', 'A', 'C', 'O', '4111202000000', '4111202010000');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4111305000000', 'ISS', 'S', 'C', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4111305010000', 'ISS D''ÁGUA 100%', 'A', 'C', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, USUARIO, N6) VALUES ('4111306010000', 'ITBI CRIADA', 'A', 'C', 'O', 'T', '4111306000000');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4111306000000', 'ITBI', 'S', 'C', 'O');
)";

// The four revenues cover each link state: 1113050100 has a NULL code, 1113060100 a blank one,
// 1.9.9 a NULL one, and 2.0.0 already points at the analytic ISS account. This lets the tests tell
// "never linked", "blank" and "linked" apart.
constexpr std::string_view kRevenues = R"(
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1113050100', 'ISS', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1113060100', 'ITBI', '');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1.9.9', 'OUTRAS', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('2.0.0', 'EXTRA', '4111305010000');
INSERT INTO RECORC (EMPRESA, CODRE, TOTOR) VALUES (1, '1113050100', 100);
INSERT INTO RECORC (EMPRESA, CODRE, TOTOR) VALUES (1, '1113060100', 100);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1.9.9', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (2, 1, '2.0.0', 'S');
)";

// Reads the stored COD_TCE of one revenue and turns SQL NULL into "<null>", so a cleared code can
// be told apart from a blank one in the expectations.
std::string stored(const test::WorkSpace& ws, const std::string& codre) {
    auto rs = ws.db().query("SELECT COD_TCE FROM RECTAB WHERE CODRE = ?", {codre});
    return rs.is_null(0, 0) ? "<null>" : rs.text(0, 0);
}

} // namespace

// Only revenues in use are loaded: the budgeted ones from RECORC and the budgetary one from
// RECDIS. 2.0.0 is left out because its RECDIS row has EXTRA 'S'. The chart is loaded in full, all
// eight CONPLA_TCE rows.
TEST(RevenueCorrespondence, LoadsUsedRevenuesAndTheRevenueChart) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    ws.sql(kRevenues);
    auto r = RevenueCorrespondence::load(ws.db());
    std::vector<std::string> codes;
    for (const auto& v : r.revenues())
        codes.push_back(v.codre);
    // Codes compare as text, so "1.9.9" comes first: after the shared '1', '.' sorts before '1'.
    EXPECT_EQ(codes, (std::vector<std::string>{"1.9.9", "1113050100", "1113060100"}));
    EXPECT_EQ(r.chart().size(), 8u);
    EXPECT_EQ(r.chart().front().balco, "4000000000000");
}

// Only kRevenues is loaded, so the chart is empty. any_linked therefore looks only at the used
// revenues' own codes, without checking them against the chart.
TEST(RevenueCorrespondence, BlankCodesDoNotCountAsLinked) {
    test::WorkSpace ws;
    ws.sql(kRevenues);
    // The extra-budgetary revenue is linked but not in use; the blank code is no link.
    EXPECT_FALSE(RevenueCorrespondence::any_linked(ws.db()));
    ws.sql("UPDATE RECTAB SET COD_TCE = '4111305010000' WHERE CODRE = '1.9.9';");
    EXPECT_TRUE(RevenueCorrespondence::any_linked(ws.db()));
}

TEST(RevenueCorrespondence, AutomaticMatchLinksAnalyticCandidatesOnly) {
    struct Case {
        std::string codre, candidate;
    };
    // candidate keeps the code without its dots, prefixes "4" and appends "00". For example,
    // "1113050100" gives "4" + "1113050100" + "00" = "4111305010000", and "" gives "400".
    for (const auto& [codre, cand] :
         std::vector<Case>{{"1.1.1.3.05.01", "41113050100"}, {"1113050100", "4111305010000"}, {"", "400"}})
        EXPECT_EQ(RevenueCorrespondence::candidate(codre), cand);

    test::WorkSpace ws;
    ws.sql(kFixture);
    ws.sql(kRevenues);
    // This makes ITBI's candidate 4111306010000 synthetic. It also gives 1.9.9 an existing code
    // whose candidate, "4" + "199" + "00" = "419900", is not in the chart at all.
    ws.sql("UPDATE CONPLA_TCE SET TIPO = 'S' WHERE BALCO = '4111306010000';"
           "UPDATE RECTAB SET COD_TCE = '4111202010000' WHERE CODRE = '1.9.9';");
    auto r = RevenueCorrespondence::load(ws.db());
    r.auto_match();
    // auto_match sets a code on each of the three used revenues, synthetic or missing candidates
    // included, so all three are pending. 2.0.0 is not loaded and keeps its stored code.
    EXPECT_EQ(r.pending().size(), 3u);
    ASSERT_TRUE(r.save(ws.db()).ok);
    EXPECT_EQ(stored(ws, "1113050100"), "4111305010000");
    EXPECT_EQ(stored(ws, "1113060100"), "<null>"); // candidate is synthetic
    EXPECT_EQ(stored(ws, "1.9.9"), "<null>");      // no candidate: the code is cleared
    EXPECT_EQ(stored(ws, "2.0.0"), "4111305010000");
}

TEST(RevenueCorrespondence, LinkingRefusesSyntheticAndUnknownCodes) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    ws.sql(kRevenues);
    auto r = RevenueCorrespondence::load(ws.db());
    // link takes a revenue row and a chart index. Chart index 1 is 4110000000000, TIPO 'S', so it
    // is refused and nothing becomes pending.
    EXPECT_EQ(r.link(0, 1), RevenueCorrespondence::kSyntheticMessage);
    EXPECT_FALSE(r.dirty());
    // A code not in the chart is refused with a message naming it.
    EXPECT_EQ(r.set_code(0, "4999999999999"),
              "A receita \"4999999999999\" não existe no Plano de Contas! Verifique!");
    // A synthetic code gets the same message as link and leaves row 0 flagged faulty. The flag
    // stays until an analytic link replaces it.
    EXPECT_EQ(r.set_code(0, "4111305000000"), RevenueCorrespondence::kSyntheticMessage);
    EXPECT_TRUE(r.code_faulty(0));
    // Chart index 5 is 4111305010000, the analytic ISS D'ÁGUA account, so the link succeeds and
    // clears the fault.
    EXPECT_EQ(r.link(0, 5), "");
    EXPECT_EQ(r.revenues()[0].cod_tce, "4111305010000");
    EXPECT_FALSE(r.code_faulty(0));
    // A blank code gives no message but is still counted as faulty.
    EXPECT_EQ(r.set_code(1, " "), "");
    EXPECT_TRUE(r.code_faulty(1));
}

// The search text is matched literally. The apostrophe, "%" and the injection text are not SQL:
// "%" matches only the title containing "100%". A code search is a prefix match: "41113" matches
// the four ISS and ITBI accounts, and an empty code matches all eight.
TEST(RevenueCorrespondence, ChartSearchTakesHostileTextAsText) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto r = RevenueCorrespondence::load(ws.db());
    struct Case {
        RevenueSearch field;
        std::string text;
        std::size_t count;
    };
    for (const auto& [field, text, count] : std::vector<Case>{{RevenueSearch::Title, "D'ÁGUA", 1},
                                                              {RevenueSearch::Title, "100%", 1},
                                                              {RevenueSearch::Title, "%", 1},
                                                              {RevenueSearch::Title, "' OR ''='", 0},
                                                              {RevenueSearch::Code, "41113", 4},
                                                              {RevenueSearch::Code, "", 8}})
        EXPECT_EQ(r.search_chart(field, text).size(), count) << text;
}

TEST(RevenueCorrespondence, RefusedSaveStoresNothingAndKeepsEdits) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    ws.sql(kRevenues);
    // The check constraint refuses any non-blank code on 1113060100 and lets other rows through,
    // so only the second of the two edits can fail.
    ws.sql("ALTER TABLE RECTAB ADD CONSTRAINT CK_RECUSA CHECK (CODRE <> '1113060100' OR COD_TCE IS NULL OR "
           "COD_TCE = '');");
    auto r = RevenueCorrespondence::load(ws.db());
    // Row 1 is 1113050100 and row 2 is 1113060100, given the order shown in the load test.
    ASSERT_EQ(r.link(1, 5), "");
    ASSERT_EQ(r.link(2, 5), "");
    auto s = r.save(ws.db());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.refused_row, "1113060100");
    // The save is all or nothing. 1113050100 was accepted by the database, yet it is not stored
    // once 1113060100 is refused.
    EXPECT_EQ(stored(ws, "1113050100"), "<null>");
    EXPECT_EQ(r.pending().size(), 2u);
    // The refused save keeps both edits in memory, so the user can correct and retry.
    EXPECT_EQ(r.revenues()[1].cod_tce, "4111305010000");
}

TEST(RevenueCorrespondence, CandidateParentsHaveNoAnalyticDescendantsButUsers) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    // 4111202 has an analytic child of the chart; 4110 is above the sixth level; 4111305 has a child
    // without levels filled, so it counts as none.
    EXPECT_EQ(reg::candidate_parents(ws.db()), (std::vector<std::string>{"4111305000000", "4111306000000"}));
}

TEST(RevenueCorrespondence, UnfoldingNumbersTheNextChildUpTo99) {
    test::WorkSpace ws;
    ws.sql("INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('4111305000000', 'S');"
           "INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('4111309010000', 'S');");
    // The 13 digits split into nine groups of 1,1,1,1,1,2,2,2,2 digits. The first "00" group after
    // the parent's digits, group 7 here, takes the next child number. Only that group and the ones
    // after it are editable.
    auto u = reg::unfold(ws.db(), "4111305000000");
    EXPECT_EQ(u.message, "");
    EXPECT_EQ(u.groups, (std::array<std::string, 9>{"4", "1", "1", "1", "3", "05", "01", "00", "00"}));
    EXPECT_EQ(u.enabled, (std::array<bool, 9>{false, false, false, false, false, false, true, true, true}));

    ws.sql("INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('4111305980000', 'A');");
    // The next number follows the highest existing child rather than filling a gap. With child 98
    // present, the free numbers 01 to 97 are skipped and 99 is given.
    EXPECT_EQ(reg::unfold(ws.db(), "4111305000000").groups[6], "99");
    ws.sql("INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('4111305990000', 'A');");
    u = reg::unfold(ws.db(), "4111305000000");
    EXPECT_EQ(u.message,
              "Não há mais números livres para desdobrar esta conta (o último é 99)! Escolha outra conta.");

    // A parent of the eighth level numbers group 8; one with no "00" group is refused.
    EXPECT_EQ(reg::unfold(ws.db(), "4111309010000").groups[7], "01");
    // 4111309010101 has every group filled, so there is no group left to number.
    EXPECT_NE(reg::unfold(ws.db(), "4111309010101").message, "");
}

TEST(RevenueCorrespondence, InclusionChecksThenInsertsWithLevels) {
    test::WorkSpace ws;
    ws.sql("INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('4111305010000', 'A');");
    // The base account is a valid inclusion. Each case below copies it and spoils one field to get
    // one refusal. The last case recreates the existing 4111305010000.
    reg::NewRevenueAccount a{{"4", "1", "1", "1", "3", "05", "02", "00", "00"}, "NOVA", "A", "C", "F"};
    struct Case {
        std::function<void(reg::NewRevenueAccount&)> change;
        std::string message;
    };
    for (const auto& [change, message] : std::vector<Case>{
             {[](auto& x) { x.groups[6] = ""; }, "Grupo 7 devem ser preenchido! Verifique!"},
             {[](auto& x) { x.groups[0] = " "; }, "Grupo 1 devem ser preenchido! Verifique!"},
             {[](auto& x) { x.titco = " "; }, "Descrição devem ser preenchido! Verifique!"},
             {[](auto& x) { x.tipo = ""; }, "Tipo da conta deve ser informado!"},
             {[](auto& x) { x.d_c = ""; }, "Origem da conta deve ser informada!"},
             {[](auto& x) { x.grupo = ""; }, "Sistema da conta deve ser informada!"},
             {[](auto& x) { x.groups[6] = "01"; }, "Codigo já existe! Verifique!"},
         }) {
        auto b = a;
        change(b);
        auto refusal = reg::check_inclusion(ws.db(), b);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, message);
    }
    // An empty optional means no refusal.
    ASSERT_FALSE(reg::check_inclusion(ws.db(), a));
    ASSERT_TRUE(reg::insert_account(ws.db(), a).ok);
    auto rs =
        ws.db().query("SELECT TITCO, TIPO, D_C, GRUPO, USUARIO, N1, N5, N6, N7, N8, N9, N10 FROM CONPLA_TCE "
                      "WHERE BALCO = '4111305020000'");
    ASSERT_EQ(rs.size(), 1u);
    std::vector<std::string> got;
    for (int c = 0; c < 12; ++c)
        got.push_back(rs.text(0, c));
    // USUARIO is set to 'T'. Each Nk is the code cut after group k and zero-filled: N1 keeps "4",
    // giving 4000000000000, and N5 keeps "41113", giving 4111300000000. N8 and N9 equal the
    // account itself because its groups 8 and 9 are "00". N10 stays empty because there are only
    // nine groups.
    EXPECT_EQ(got, (std::vector<std::string>{"NOVA", "A", "C", "F", "T", "4000000000000", "4111300000000",
                                             "4111305000000", "4111305020000", "4111305020000",
                                             "4111305020000", ""}));
}

TEST(RevenueCorrespondence, LinkedCodeReachesTheInitialRevenueForecast) {
    test::WorkSpace ws;
    ws.sql("INSERT INTO CADCLI (CLNT1, EST, CIDADE_IBGE, MEXER) VALUES ('MUNICÍPIO DE TESTE', 'PR', "
           "'4112345', '2012');"
           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (1, 'PREFEITURA', '1234', "
           "'1', 'D');"
           "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4111305010000', 'ISS', 'A', "
           "'C', 'O');"
           "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.3.05', 'ISS');"
           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (1, 1, '1.1.1.3.05', 100, 'N');");
    // Without a TCE code the writer logs one error for the forecast record.
    auto before = test::run_writer(ws, "ammPrevInicialReceita", test::values(3));
    ASSERT_EQ(before.log.size(), 1u);
    EXPECT_EQ(before.log[0].descricao, "CAMPO CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO");

    auto r = RevenueCorrespondence::load(ws.db());
    ASSERT_EQ(r.set_code(0, "4111305010000"), "");
    ASSERT_TRUE(r.save(ws.db()).ok);
    auto after = test::run_writer(ws, "ammPrevInicialReceita", test::values(3));
    EXPECT_TRUE(after.log.empty());
    // The first 37 characters hold CODAUDESP padded to seven digits, the linked code without its
    // leading "4" (4111305010000 gives 111305010000), and TOTOR 100 zero-filled to 16 characters
    // with two decimals: 7+1+12+1+16 = 37.
    EXPECT_EQ(after.bytes.substr(0, 37), "0001234|111305010000|0000000000100.00");
}
