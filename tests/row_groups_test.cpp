#include "generator/row_groups.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;

namespace {

// Rows grouped in memory give the groups, sums and order that GROUP BY ... ORDER BY gives.
TEST(RowGroupsTest, GroupsLikeTheDatabaseAndOrdersNullsFirst) {
    auto t = test::fresh_database();
    t->conn.run_script(R"(
        CREATE TABLE T_ROWS (N INTEGER, D DATE, NOME VARCHAR(20), V NUMERIC(15,2));
        INSERT INTO T_ROWS VALUES (2, '2012-01-05', 'ANA', 10.50);
        INSERT INTO T_ROWS VALUES (1, '2012-01-09', 'BIA', 1.00);
        INSERT INTO T_ROWS VALUES (2, '2012-01-05', 'ANA  ', 0.25);
        INSERT INTO T_ROWS VALUES (2, '2012-01-05', 'ABEL', 3.00);
        INSERT INTO T_ROWS VALUES (NULL, '2012-01-01', NULL, NULL);
        INSERT INTO T_ROWS VALUES (NULL, '2012-01-01', NULL, 2.00);
        INSERT INTO T_ROWS VALUES (1, '2012-01-02', 'CAIO', NULL);
        INSERT INTO T_ROWS VALUES (10, '2012-01-01', 'ANA', 7.00);
    )");
    auto rs = t->conn.query("SELECT N, D, NOME, V FROM T_ROWS");
    gen::RowGroups groups(rs, {"V"}, {"N", "D"});

    // The database's own grouping of the same rows, for comparison.
    auto expected = t->conn.query("SELECT N, D, NOME, SUM(V) AS V, COUNT(*) - COUNT(V) AS NULOS FROM T_ROWS "
                                  "GROUP BY N, D, NOME ORDER BY N NULLS FIRST, D, NOME");
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(i);
        auto row = groups.row(i);
        EXPECT_EQ(row.text("N"), expected.text(i, 0));
        EXPECT_EQ(row.text("D"), expected.text(i, 1));
        EXPECT_EQ(row.text("NOME").substr(0, 4), expected.text(i, 2).substr(0, 4));
        auto sum = groups.sum(i, 0);
        EXPECT_EQ(sum ? sum->text(',') : "NULL", expected.is_null(i, 3) ? "NULL" : expected.text(i, 3));
        EXPECT_EQ(std::to_string(groups.nulls(i, 0)), expected.text(i, 4));
    }
    // Spelled out: NULL first, "ANA" and "ANA  " are one group, numbers order as numbers.
    EXPECT_EQ(groups.row(0).text("N"), "");
    EXPECT_EQ(groups.sum(0, 0)->text(','), "2");
    EXPECT_EQ(groups.nulls(0, 0), 1);
    EXPECT_EQ(groups.row(3).text("NOME"), "ABEL");
    EXPECT_EQ(groups.sum(4, 0)->text(','), "10,75");
    EXPECT_EQ(groups.row(5).text("N"), "10");
    EXPECT_FALSE(groups.sum(1, 0).has_value()); // CAIO: every value NULL

    // Texts order as the database orders them: by their Windows-1252 bytes ("Š" before "É").
    auto names = t->conn.query("SELECT NOME FROM (SELECT 'ÉLIO' AS NOME FROM RDB$DATABASE UNION ALL "
                               "SELECT 'ŠIMON' FROM RDB$DATABASE UNION ALL SELECT 'ELIO' FROM RDB$DATABASE) "
                               "ORDER BY NOME");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_LT(gen::compare_cells(names, 0, 0, 1), 0) << names.text(0, 0) << " " << names.text(1, 0);
    EXPECT_LT(gen::compare_cells(names, 0, 1, 2), 0) << names.text(1, 0) << " " << names.text(2, 0);
}

} // namespace
