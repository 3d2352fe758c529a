// The account search: criteria, the caller's filter and the user-accounts check box, balances.
#include "registers/account_search.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;
using reg::AccountSearch;
using reg::AccountSearchCriteria;

namespace {

// The fixture rows used by each test's expectations. 1111102000000 has an empty GRUPO and a title
// with a quote and a percent sign. Only 1111101000000 has ESPECIFIC 'X' and balance rows, in
// entities 1 and 2. USUARIO 'T' marks two of the accounts.
constexpr std::string_view kFixture = R"(
INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO, GRUPO, ESPECIFIC, USUARIO) VALUES ('1111101000000', 'A', 'CAIXA GERAL', 'F', 'X', NULL);
INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO, GRUPO, USUARIO) VALUES ('1111102000000', 'A', 'BANCOS D''ÁGUA 100%', '', 'T');
INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO, GRUPO, USUARIO) VALUES ('4111305000000', 'S', 'ISS - IMPOSTO SOBRE SERVIÇOS', 'O', NULL);
INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO, GRUPO, USUARIO) VALUES ('4111305010000', 'A', 'ISS PRINCIPAL', 'O', 'T');
INSERT INTO CONDIA_TCE (UG, BALCO, DEBIT, CREDI) VALUES (1, '1111101000000', 100, 30);
INSERT INTO CONDIA_TCE (UG, BALCO, DEBIT, CREDI) VALUES (2, '1111101000000', 5, 0);
)";

// Turns the indices returned by search into account codes, in the order search returns them.
std::vector<std::string> found(const AccountSearch& s, const AccountSearchCriteria& c) {
    std::vector<std::string> out;
    for (auto i : s.search(c))
        out.push_back(s.accounts()[i].balco);
    return out;
}

} // namespace

// Quotes, "%" and SQL fragments must match only as literal text, so "%" and the OR fragment find
// nothing. "iss;serviços" finds the ISS account whose title also has SERVIÇOS, not ISS PRINCIPAL.
TEST(AccountSearch, CriteriaTakeHostileTextAsText) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto s = AccountSearch::load(ws.db());
    struct Case {
        AccountSearchCriteria criteria;
        std::vector<std::string> expected;
    };
    for (const auto& [criteria, expected] : std::vector<Case>{
             {{"", "", " 1 ", ""}, {"1111101000000", "1111102000000"}},
             {{"F", "", "", ""}, {"1111101000000", "1111102000000"}}, // an empty GRUPO is admitted
             {{"", "iss;serviços", "", ""}, {"4111305000000"}},
             {{"", "bancos d'água 100%", "", ""}, {"1111102000000"}},
             {{"", "%", "", ""}, {}},
             {{"", "' OR ''='", "", ""}, {}},
             {{"", "", "", "X"}, {"1111101000000"}},
         })
        EXPECT_EQ(found(s, criteria), expected) << criteria.descricao;
}

// Checking the box replaces the caller's filter with the USUARIO 'T' accounts. Clearing it
// restores the filter.
TEST(AccountSearch, ClearingTheCheckBoxGivesBackTheCallersFilter) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    auto s = AccountSearch::load(ws.db());
    s.set_caller_filter(std::set<std::string>{"4111305000000"});
    EXPECT_EQ(found(s, {}), std::vector<std::string>{"4111305000000"});
    s.set_user_only(true);
    EXPECT_EQ(found(s, {}), (std::vector<std::string>{"1111102000000", "4111305010000"}));
    s.set_user_only(false);
    EXPECT_EQ(found(s, {}), std::vector<std::string>{"4111305000000"});
}

// For all entities the balance is (100+5)−(30+0) = 75. Entity 2 alone gives 5−0 = 5. Entity 9 has
// no rows, so the map is empty.
TEST(AccountSearch, BalancesOfOneEntityOrAll) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    EXPECT_EQ(AccountSearch::balances(ws.db(), std::nullopt).at("1111101000000").fixed(2, ','), "75,00");
    EXPECT_EQ(AccountSearch::balances(ws.db(), 2).at("1111101000000").fixed(2, ','), "5,00");
    EXPECT_TRUE(AccountSearch::balances(ws.db(), 9).empty());
    auto systems = AccountSearch::systems(ws.db());
    EXPECT_EQ(systems.size(), 3u); // "", "F", "O"
}

// Only grouped accounts count: CAIXA is not in GRUPO and DEPÓSITOS has a NULL ESPECIFIC. BANCOS,
// present in both 2011 and 2012, still yields one "CONTA BANCÁRIA".
TEST(AccountSearch, DetailsAreThoseOfTheGroupedCourtAccounts) {
    test::WorkSpace ws;
    ws.sql(R"(
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, ESPECIFIC) VALUES ('PR', '2012', '111110100', 'CAIXA', 'FONTE');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, ESPECIFIC) VALUES ('PR', '2012', '111120100', 'BANCOS', 'CONTA BANCÁRIA');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, ESPECIFIC) VALUES ('PR', '2011', '111120100', 'BANCOS', 'CONTA BANCÁRIA');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, ESPECIFIC) VALUES ('PR', '2012', '211110100', 'CONSIGNAÇÕES', 'CREDOR');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, ESPECIFIC) VALUES ('PR', '2012', '211120100', 'DEPÓSITOS', NULL);
INSERT INTO GRUPO (CONTA) VALUES ('111120100');
INSERT INTO GRUPO (CONTA) VALUES ('211110100');
INSERT INTO GRUPO (CONTA) VALUES ('211120100');
)");
    EXPECT_EQ(AccountSearch::details(ws.db()), (std::vector<std::string>{"CONTA BANCÁRIA", "CREDOR"}));
}
