// The chart of accounts correspondence: loading, filters, typed codes and the all-or-nothing save.
#include "registers/chart_correspondence.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <set>

using namespace korval;
using reg::AccountGroup;
using reg::ChartCorrespondence;
using reg::CourtSearch;

namespace {

// Five chart accounts whose GRUPO letters come in both cases, one of them already carrying a court
// code, and a single journal row; the emptied-journal test shows that loading depends on journal
// rows. The court rows include a 2011 row and an SC row, which the 2012 load leaves out, and a
// title holding a quote and a percent sign for the search cases.
constexpr std::string_view kFixture = R"(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('1111101000000', 'CAIXA', 'A', 'D', 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('1111102000000', 'BANCOS', 'A', 'D', 'f');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('3319011000000', 'VENCIMENTOS', 'A', 'D', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('7111000000000', 'GARANTIAS', 'A', 'D', 'c');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, CODIGO_TCE) VALUES ('2111000000000', 'FORNECEDORES', 'A', 'C', 'P', '211100000');
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, DEBIT, CREDI) VALUES (1, '2012-01-10', '1111101000000', 10, 0);
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2012', '111110100', 'CAIXA', 'D', 'A');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2012', '111110200', 'BANCOS CONTA MOVIMENTO', 'D', 'A');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2012', '211100000', 'FORNECEDORES D''ÁGUA 100%', 'C', 'S');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2011', '999999999', 'ANO ANTERIOR', 'D', 'A');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('SC', '2012', '888888888', 'OUTRO ESTADO', 'D', 'A');
)";

// Maps the row indices a filter returns to account codes, keeping their order, so each comparison
// also checks the order of the rows.
std::vector<std::string> balcos(const ChartCorrespondence& c, const std::vector<std::size_t>& rows) {
    std::vector<std::string> out;
    for (auto i : rows)
        out.push_back(c.accounts()[i].balco);
    return out;
}

// The same mapping for court-chart rows, giving their CONTA codes.
std::vector<std::string> contas(const ChartCorrespondence& c, const std::vector<std::size_t>& rows) {
    std::vector<std::string> out;
    for (auto i : rows)
        out.push_back(c.court()[i].conta);
    return out;
}

// Tells a missing row, an SQL NULL and stored text apart, because a cleared code is saved as NULL
// rather than as an empty string.
std::string stored_code(const test::WorkSpace& ws, const std::string& balco) {
    auto rs = ws.db().query("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = ?", {balco});
    return rs.empty() ? "<none>" : rs.is_null(0, 0) ? "<null>" : rs.text(0, 0);
}

} // namespace

TEST(ChartCorrespondence, LoadsAccountsAndTheCourtChartOfTheYear) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto c = ChartCorrespondence::load(ws.db(), &ws.db(), "2012");
    // The expected order is by BALCO, not by insertion: 2111000000000 was inserted after
    // 7111000000000 but comes third.
    EXPECT_EQ(balcos(c, c.accounts_in(AccountGroup::All)),
              (std::vector<std::string>{"1111101000000", "1111102000000", "2111000000000", "3319011000000",
                                        "7111000000000"}));
    // Index 2 is therefore FORNECEDORES, whose code came from CODIGO_TCE in the fixture.
    EXPECT_EQ(c.accounts()[2].codigo_tce, "211100000");
    // An empty code search returns the whole court chart of the year: only the three PR 2012 rows.
    EXPECT_EQ(contas(c, c.search_court(CourtSearch::Code, "")),
              (std::vector<std::string>{"111110100", "111110200", "211100000"}));
}

TEST(ChartCorrespondence, EmptyJournalShowsNoAccounts) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    ws.sql("DELETE FROM CONDIA_TCE;");
    // The court connection is passed as null here, and the court chart comes back empty along with
    // the accounts.
    auto c = ChartCorrespondence::load(ws.db(), nullptr, "2012");
    EXPECT_TRUE(c.accounts().empty());
    EXPECT_TRUE(c.court().empty());
}

TEST(ChartCorrespondence, GroupFilterTakesEitherLetterCase) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto c = ChartCorrespondence::load(ws.db(), &ws.db(), "2012");
    struct Case {
        AccountGroup group;
        std::vector<std::string> expected;
    };
    // Each group maps to one GRUPO letter, either case: Financial matches both 'F' and 'f', and
    // Variation matches the lowercase 'c'.
    for (const auto& [group, expected] : std::vector<Case>{
             {AccountGroup::Budget, {"3319011000000"}},
             {AccountGroup::Financial, {"1111101000000", "1111102000000"}},
             {AccountGroup::Patrimonial, {"2111000000000"}},
             {AccountGroup::Variation, {"7111000000000"}},
         })
        EXPECT_EQ(balcos(c, c.accounts_in(group)), expected);
}

TEST(ChartCorrespondence, CourtSearchTakesHostileTextAsText) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto c = ChartCorrespondence::load(ws.db(), &ws.db(), "2012");
    struct Case {
        CourtSearch field;
        std::string text;
        std::vector<std::string> expected;
    };
    // Search text is trimmed, so " 1102 " matches only 111110200. Quotes and percent signs are
    // matched literally rather than as SQL or patterns. The match is case-sensitive, so "caixa"
    // finds nothing. Whitespace-only text returns everything, like empty text.
    for (const auto& [field, text, expected] : std::vector<Case>{
             {CourtSearch::Code, " 1102 ", {"111110200"}},
             {CourtSearch::Title, "D'ÁGUA", {"211100000"}},
             {CourtSearch::Title, "100%", {"211100000"}},
             {CourtSearch::Title, "%", {"211100000"}},
             {CourtSearch::Title, "' OR 1=1 --", {}},
             {CourtSearch::Title, "caixa", {}},
             {CourtSearch::Title, "   ", {"111110100", "111110200", "211100000"}},
         })
        EXPECT_EQ(contas(c, c.search_court(field, text)), expected) << text;
}

TEST(ChartCorrespondence, TypedCodesAreCheckedAgainstTheCourtChart) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto c = ChartCorrespondence::load(ws.db(), &ws.db(), "2012");
    // A code absent from the court chart is refused with a message, and neither the stored code
    // nor the dirty flag changes.
    EXPECT_EQ(c.set_code(0, "999999999"), ChartCorrespondence::unknown_code_message("999999999"));
    EXPECT_EQ(c.accounts()[0].codigo_tce, "");
    EXPECT_FALSE(c.dirty());
    // Surrounding spaces are trimmed before the code is checked and stored; success returns an
    // empty string.
    EXPECT_EQ(c.set_code(0, " 111110100 "), "");
    EXPECT_EQ(c.accounts()[0].codigo_tce, "111110100");
    EXPECT_TRUE(c.dirty());

    // Without a court chart for the year the code cannot be checked, and typing is the only way.
    auto none = ChartCorrespondence::load(ws.db(), &ws.db(), "2030");
    // With no court chart for 2030 there is nothing to check against, so any code is accepted.
    EXPECT_EQ(none.set_code(0, "999999999"), "");
}

TEST(ChartCorrespondence, SavesLinksAndClearsThem) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto c = ChartCorrespondence::load(ws.db(), &ws.db(), "2012");
    // Account 1 (1111102000000) takes the code of court row 1 (111110200).
    c.link(1, 1);
    // Clearing FORNECEDORES' loaded code counts as an edit, and saving it writes NULL.
    EXPECT_EQ(c.set_code(2, ""), "");
    auto r = c.save(ws.db());
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_FALSE(c.dirty());
    EXPECT_EQ(stored_code(ws, "1111102000000"), "111110200");
    EXPECT_EQ(stored_code(ws, "2111000000000"), "<null>");
    // Saving with nothing pending is a success.
    EXPECT_TRUE(c.save(ws.db()).ok);
}

TEST(ChartCorrespondence, RefusedRowStoresNothingAndKeepsTheEdits) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    // The check constraint refuses any code on 3319011000000, so the save fails partway through
    // the pending rows.
    ws.sql("ALTER TABLE CONPLA_TCE ADD CONSTRAINT CK_RECUSA CHECK (BALCO <> '3319011000000' OR CODIGO_TCE IS "
           "NULL);");
    auto c = ChartCorrespondence::load(ws.db(), &ws.db(), "2012");
    c.link(0, 0);
    // Account 3 is 3319011000000 in BALCO order, the row the constraint refuses.
    c.link(3, 1);
    auto r = c.save(ws.db());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refused_row, "3319011000000");
    EXPECT_NE(r.reason.find("CK_RECUSA"), std::string::npos) << r.reason;
    // The first link was valid, yet nothing was stored: the save is all or nothing.
    EXPECT_EQ(stored_code(ws, "1111101000000"), "<null>");
    EXPECT_TRUE(c.dirty());
    // After the failure both edits stay pending, and the in-memory codes stay as edited.
    EXPECT_EQ(c.pending().size(), 2u);
    EXPECT_EQ(c.accounts()[0].codigo_tce, "111110100");

    // Discarding restores the codes as loaded and clears the dirty flag.
    c.discard();
    EXPECT_EQ(c.accounts()[0].codigo_tce, "");
    EXPECT_FALSE(c.dirty());
}

TEST(ChartCorrespondence, CourtConnectionSettingsComeFromTheIni) {
    struct Case {
        std::string ini;
        std::string database, user, password;
    };
    // An empty INI yields the built-in defaults. A KORVAL2012 section builds the database as
    // server/port:path. An empty server leaves the path alone, and a missing user or password
    // falls back to the defaults.
    for (const auto& [ini, database, user, password] : std::vector<Case>{
             {"", "localhost/3055:C:\\ORBE_8\\TABDEF\\TCE.FDB", "vdaorbe8", "wkzt"},
             {"[KORVAL2012]\r\nTCE_SERVIDOR=srv\r\nTCE_PORTA=3050\r\nTCE_BANCO=/dados/TCE.FDB\r\n"
              "TCE_USUARIO=u\r\nTCE_SENHA=s\r\n",
              "srv/3050:/dados/TCE.FDB", "u", "s"},
             {"[KORVAL2012]\r\nTCE_SERVIDOR=\r\nTCE_BANCO=/tmp/TCE.FDB\r\n", "/tmp/TCE.FDB", "vdaorbe8",
              "wkzt"},
         }) {
        auto s = reg::court_connection_settings(IniFile::from_bytes(ini));
        EXPECT_EQ(s.database, database);
        EXPECT_EQ(s.user, user);
        EXPECT_EQ(s.password, password);
    }
}

TEST(ChartCorrespondence, TheDemoChartHoldsThousandsOfAccountsAndTheirCourtAccounts) {
    // The workspace is built with the demo data folder.
    test::WorkSpace ws(true);
    // The demo folder's INI points the court connection at the court chart it was built with.
    auto court = db::Connection::open(reg::court_connection_settings(ws.dm().ini()));
    auto c = ChartCorrespondence::load(ws.db(), &court, "2012");
    ASSERT_GT(c.accounts().size(), 3000u);
    ASSERT_GT(c.court().size(), 500u);
    // Every group has to be well populated, not merely non-empty.
    for (auto group :
         {AccountGroup::Budget, AccountGroup::Financial, AccountGroup::Patrimonial, AccountGroup::Variation})
        EXPECT_GT(c.accounts_in(group).size(), 10u);

    // Every account's ancestors are those of the mask 9.9.9.9.9.99.99.99.99, and are in the chart.
    std::set<std::string> codes;
    for (const auto& a : c.accounts())
        codes.insert(a.balco);
    // Revenue and expense classes (3 and 4) and rows without level columns are left out of the
    // ancestry check.
    auto rs =
        ws.db().query("SELECT BALCO, N1, N2, N3, N4, N5, N6, N7, N8, N9, TIPO FROM CONPLA_TCE "
                      "WHERE BALCO NOT STARTING WITH '3' AND BALCO NOT STARTING WITH '4' AND N1 IS NOT NULL");
    ASSERT_GT(rs.size(), 3000u);
    // The prefix length of each level under the mask 9.9.9.9.9.99.99.99.99.
    const std::size_t ends[] = {1, 2, 3, 4, 5, 7, 9, 11, 13};
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const std::string balco = rs.text(i, 0);
        for (std::size_t k = 0; k < 9; ++k) {
            // For 1111201010100 at k = 5 the prefix length is 7, giving 1111201 followed by six
            // zeros, which must equal N6 and be a loaded account.
            const std::string level = balco.substr(0, ends[k]) + std::string(13 - ends[k], '0');
            ASSERT_EQ(rs.text(i, 1 + k), level) << balco;
            ASSERT_TRUE(codes.count(level)) << balco;
        }
    }

    // The links made are accounts of the court chart; the result classes are still to be linked.
    std::size_t linked = 0;
    for (const auto& a : c.accounts()) {
        // Only nine-character codes count as links here; shorter or empty codes are skipped.
        if (a.codigo_tce.size() != 9) continue; // the asset account types of the asset relation
        ++linked;
        EXPECT_TRUE(c.code_known(a.codigo_tce)) << a.balco;
        // Linked accounts all lie in classes 1 and 2; other classes have no links yet.
        EXPECT_TRUE(a.balco[0] == '1' || a.balco[0] == '2') << a.balco;
    }
    EXPECT_GT(linked, 2000u);

    // A bank account per bank and fund source, with the current-account detail of its court account.
    EXPECT_EQ(
        ws.db()
            .query("SELECT TITCO || '|' || TIPO || '|' || D_C || '|' || GRUPO || '|' || ESPECIFIC || '|' || "
                   "CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '1111201010100'")
            .text(0, 0),
        "BANCO DO BRASIL S.A. C/C 10000-0 - FONTE 000|A|D|F|CONTA BANCÁRIA|111120101");
    // The detail kinds of the court accounts reached through GRUPO, distinct and sorted, must be
    // exactly these five.
    auto details = ws.db().query("SELECT DISTINCT PLANO_TCE.ESPECIFIC FROM GRUPO INNER JOIN PLANO_TCE ON "
                                 "PLANO_TCE.CONTA = GRUPO.CONTA ORDER BY 1");
    std::vector<std::string> found;
    for (std::size_t i = 0; i < details.size(); ++i)
        found.push_back(details.text(i, 0));
    EXPECT_EQ(found, (std::vector<std::string>{"CONTA BANCÁRIA", "CONTRIBUINTE", "CREDOR",
                                               "EXERCÍCIO E FONTE", "FONTE DE RECURSO"}));
}
