// The three daily journals of the bimester: general accounting, treasury and revenue collection. Each
// lists the entity's journal entries per date, kind (debit "D", credit "C") and account, and numbers
// them by accounting day, going on from the journal dates of the earlier months.
#include "layouts/budget/revenue_bank.h"

#include "layouts/budget/commitments.h"

#include <string>

namespace korval::layouts {
namespace {

// One journal: its account condition on CONDIA_TCE (alias A), the columns, joins and grouping of its
// selection, and the order of its rows.
struct Journal {
    std::string_view accounts;
    std::string_view columns; // after DATAE and the kind
    std::string_view joins;
    std::string_view group_by;
    std::string_view order_by; // column positions
};

// The entries of the bimester in the entity's journal (opening and closing entries left out), debit
// and credit rows each summed per date and the journal's other columns.
std::string journal_sql(const Journal& j) {
    auto selection = [&](std::string_view kind, std::string_view column) {
        return "SELECT A.DATAE, '" + std::string(kind) + "' AS TIPO, " + std::string(j.columns) + ", SUM(A." +
               std::string(column) + ") AS VALOR\n" +
               "FROM CONDIA_TCE A\nJOIN TABEMPRESA E ON E.EMPRESA = A.UG\n" + std::string(j.joins) +
               "WHERE E.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND A.IE NOT IN (0, 1) AND " +
               std::string(j.accounts) + " AND CAST(A." + std::string(column) + " AS NUMERIC(14,2)) > 0\n" +
               "GROUP BY A.DATAE, " + std::string(j.group_by) + "\n";
    };
    return selection("D", "DEBIT") + "UNION\n" + selection("C", "CREDI") + "ORDER BY " +
           std::string(j.order_by);
}

// The first day number of the bimester: 1, plus the journal dates of the months before it (of any
// entity or year).
long first_day(gen::FileWriter& w, const Journal& j) {
    if (w.run().bimester <= 1) return 1;
    auto rs =
        w.query("SELECT COUNT(DISTINCT A.DATAE) FROM CONDIA_TCE A WHERE EXTRACT(MONTH FROM A.DATAE) < ? "
                "AND A.IE NOT IN (0, 1) AND " +
                    std::string(j.accounts),
                {std::int64_t{std::stoi(w.run().mes1)}});
    return 1 + static_cast<long>(rs.integer(0, 0).value_or(0));
}

// The day counter: it goes up by one each time the date changes from the previous row's.
class DayCounter {
  public:
    explicit DayCounter(long first) : day_(first) {}
    std::string next(const std::string& date) {
        if (started_ && date != last_) ++day_;
        started_ = true;
        last_ = date;
        return std::to_string(day_);
    }

  private:
    long day_;
    bool started_ = false;
    std::string last_;
};

using Fields = void (*)(const db::Row&, gen::Record&);

void journal_writer(gen::FileWriter& w, const Journal& j, Fields fields) {
    w.start();
    long first = first_day(w, j);
    auto rs = w.query(journal_sql(j), twice(bimester_params(w.run()))); // debit and credit rows
    DayCounter day(first);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string date = row.text("DATAE");
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("DIA")
                .field("N", day.next(date), 15)
                .named("DATAE")
                .field("DTRACO", date, 10)
                .field(row, "TIPO", "S", 1);
            fields(row, r);
        }))
        return;
    w.finish();
}

constexpr Journal kContabilidade{"A.MASCARA IS NOT NULL", "A.MASCARA AS CONTA", "", "A.MASCARA", "1, 2, 3"};

constexpr Journal kTesouraria{"(A.MASCARA STARTING WITH '301' OR A.MASCARA STARTING WITH '30204')",
                              "A.MASCARA AS CONTA, SUBSTRING(M.TITCO FROM 1 FOR 50) AS HISTORICO",
                              "LEFT JOIN CONPLA_TCE_MASCARA M ON M.MASCARA = A.MASCARA\n", "3, 4", "2, 1, 3"};

// The taxpayer of a revenue entry comes from its receipt.
constexpr Journal kArrecadacao{
    "A.BALCO IS NOT NULL AND A.BALCO STARTING WITH '4'",
    "SUBSTRING(A.BALCO FROM 2 FOR 12) AS CONTA, SUBSTRING(P.TITCO FROM 1 FOR 255) AS HISTORICO, "
    "SUBSTRING(F.NOME FROM 1 FOR 50) AS CONTRIBUINTE, "
    "CASE F.CODTIP WHEN 2 THEN 'CPF' WHEN 1 THEN 'CNPJ' ELSE '' END AS TIPODOC, "
    "REPLACE(REPLACE(REPLACE(F.INSMF, '.', ''), '-', ''), '/', '') AS DOCUMENTO",
    "LEFT JOIN CONPLA_TCE P ON P.BALCO = A.BALCO\nLEFT JOIN RECEIT R ON R.NLANC = A.RECEIT\n"
    "LEFT JOIN DESFOR F ON F.CODIF = R.CODIF\n",
    "3, 4, 5, 6, 7", "2, 1, 3, 5, 7, 8"};

} // namespace

void AMMDIARIOCONTABILIDADE(gen::FileWriter& w) {
    journal_writer(w, kContabilidade, [](const db::Row& row, gen::Record& r) {
        // The value has the width of the other journals' values.
        r.field(row, "CONTA", "N", 13)
            .field(row, "VALOR", "V", 16)
            .named("HISTORICO")
            .field("S", "LANCAMENTO CONTABIL", 500);
    });
}

void AMMDIARIOTESOURARIA(gen::FileWriter& w) {
    journal_writer(w, kTesouraria, [](const db::Row& row, gen::Record& r) {
        r.field(row, "CONTA", "N", 13)
            .field(row, "VALOR", "V", 16)
            .field("S", "", 15)
            .field(row, "HISTORICO", "S", 50);
    });
}

void ammDiarioArrecadaco(gen::FileWriter& w) {
    journal_writer(w, kArrecadacao, [](const db::Row& row, gen::Record& r) {
        r.field(row, "CONTA", "N", 12)
            .field(row, "VALOR", "V", 16)
            .field(row, "CONTRIBUINTE", "S", 50)
            .field(row, "TIPODOC", "S", 4)
            .field(row, "DOCUMENTO", "N", 14)
            .field(row, "HISTORICO", "S", 255);
    });
}

} // namespace korval::layouts
