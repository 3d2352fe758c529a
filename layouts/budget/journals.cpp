// The three daily journals of the bimester: general accounting, treasury and revenue collection. Each
// lists the entity's journal entries per date, kind (debit "D", credit "C") and account, and numbers
// them by accounting day, going on from the journal dates of the earlier months.
#include "layouts/budget/revenue_bank.h"

#include "generator/field.h"
#include "generator/row_groups.h"
#include "layouts/budget/commitments.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korval::layouts {
namespace {

// One journal: its account condition on CONDIA_TCE (alias A), the columns and joins of its selection,
// and the order of its rows (DATAE, TIPO, the columns and VALOR, by name).
struct Journal {
    std::string_view accounts;
    std::string_view columns; // after DATAE
    std::string_view joins;
    std::vector<std::string_view> order;
};

// The entries of the bimester in the entity's journal (opening and closing entries left out), read
// once: each entry brings its debit (DEBITO) and its credit (CREDITO) when it has one. The debit rows
// and the credit rows are summed per date and the journal's other columns in memory.
std::string journal_sql(const Journal& j) {
    return "SELECT A.DATAE, " + std::string(j.columns) +
           ", CASE WHEN CAST(A.DEBIT AS NUMERIC(14,2)) > 0 THEN A.DEBIT END AS DEBITO"
           ", CASE WHEN CAST(A.CREDI AS NUMERIC(14,2)) > 0 THEN A.CREDI END AS CREDITO\n"
           "FROM CONDIA_TCE A\nJOIN TABEMPRESA E ON E.EMPRESA = A.UG\n" +
           std::string(j.joins) +
           "WHERE E.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND A.IE NOT IN (0, 1) AND " +
           std::string(j.accounts) +
           " AND (CAST(A.DEBIT AS NUMERIC(14,2)) > 0 OR CAST(A.CREDI AS NUMERIC(14,2)) > 0)";
}

// A row of a journal: the group of entries and its kind, debit "D" or credit "C".
struct JournalRow {
    std::size_t group;
    char tipo;
    Decimal valor;
};

// The journal's rows in its order; rows that tie on it keep the order of all their columns, date,
// kind, the journal's columns and value, as the database's union of the debit and credit rows has it.
std::vector<JournalRow> journal_rows(const db::ResultSet& rs, const gen::RowGroups& groups,
                                     const Journal& j) {
    std::vector<JournalRow> rows;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (auto d = groups.sum(g, 0)) rows.push_back({g, 'D', *d});
        if (auto c = groups.sum(g, 1)) rows.push_back({g, 'C', *c});
    }
    // The order: the journal's columns first, then every column (-1: TIPO, -2: VALOR).
    std::vector<int> keys;
    auto key = [&](std::string_view name) {
        return name == "TIPO" ? -1 : name == "VALOR" ? -2 : rs.index_of(name);
    };
    for (auto name : j.order)
        keys.push_back(key(name));
    keys.push_back(rs.index_of("DATAE"));
    keys.push_back(-1);
    for (int c = 1; c < static_cast<int>(rs.column_count()); ++c) {
        auto name = rs.column_info(c).name;
        if (name != "DEBITO" && name != "CREDITO") keys.push_back(c);
    }
    keys.push_back(-2);
    std::stable_sort(rows.begin(), rows.end(), [&](const JournalRow& a, const JournalRow& b) {
        for (int k : keys) {
            int d = k == -1   ? (a.tipo < b.tipo   ? -1
                                 : a.tipo > b.tipo ? 1
                                                   : 0)
                    : k == -2 ? (a.valor < b.valor   ? -1
                                 : b.valor < a.valor ? 1
                                                     : 0)
                              : groups.compare(a.group, b.group, k);
            if (d) return d < 0;
        }
        return false;
    });
    return rows;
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

// The journal's own fields of a row, after the day, the date and the kind.
using Fields = void (*)(const db::Row&, const std::string& valor, gen::Record&);

void journal_writer(gen::FileWriter& w, const Journal& j, Fields fields) {
    w.start();
    long first = first_day(w, j);
    auto rs = w.query(journal_sql(j), bimester_params(w.run()));
    const gen::RowGroups groups(rs, {"DEBITO", "CREDITO"}, {});
    const std::vector<JournalRow> rows = journal_rows(rs, groups, j);
    DayCounter day(first);
    const std::string& id = w.run().id_pessoa;
    if (!w.each_index(rows.size(), [&](std::size_t i, gen::Record& r) {
            const db::Row row = groups.row(rows[i].group);
            const std::string date = row.text("DATAE");
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("DIA")
                .field("N", day.next(date), 15)
                .named("DATAE")
                .field("DTRACO", date, 10)
                .named("TIPO")
                .field("S", std::string(1, rows[i].tipo), 1);
            fields(row, rows[i].valor.text(','), r);
        }))
        return;
    w.finish();
}

const Journal kContabilidade{"A.MASCARA IS NOT NULL", "A.MASCARA AS CONTA", "", {"DATAE", "TIPO", "CONTA"}};

const Journal kTesouraria{"(A.MASCARA STARTING WITH '301' OR A.MASCARA STARTING WITH '30204')",
                          "A.MASCARA AS CONTA, SUBSTRING(M.TITCO FROM 1 FOR 50) AS HISTORICO",
                          "LEFT JOIN CONPLA_TCE_MASCARA M ON M.MASCARA = A.MASCARA\n",
                          {"TIPO", "DATAE", "CONTA"}};

// The taxpayer of a revenue entry comes from its receipt.
const Journal kArrecadacao{
    "A.BALCO IS NOT NULL AND A.BALCO STARTING WITH '4'",
    "SUBSTRING(A.BALCO FROM 2 FOR 12) AS CONTA, SUBSTRING(P.TITCO FROM 1 FOR 255) AS HISTORICO, "
    "SUBSTRING(F.NOME FROM 1 FOR 50) AS CONTRIBUINTE, "
    "CASE F.CODTIP WHEN 2 THEN 'CPF' WHEN 1 THEN 'CNPJ' ELSE '' END AS TIPODOC, "
    "REPLACE(REPLACE(REPLACE(F.INSMF, '.', ''), '-', ''), '/', '') AS DOCUMENTO",
    "LEFT JOIN CONPLA_TCE P ON P.BALCO = A.BALCO\nLEFT JOIN RECEIT R ON R.NLANC = A.RECEIT\n"
    "LEFT JOIN DESFOR F ON F.CODIF = R.CODIF\n",
    {"TIPO", "DATAE", "CONTA", "CONTRIBUINTE", "DOCUMENTO", "VALOR"}};

} // namespace

void AMMDIARIOCONTABILIDADE(gen::FileWriter& w) {
    journal_writer(w, kContabilidade, [](const db::Row& row, const std::string& valor, gen::Record& r) {
        // The value has the width of the other journals' values.
        // The history is the same on every line: its 500 characters are formatted once.
        static const std::string kHistorico = formata_campo("S", "LANCAMENTO CONTABIL", 500);
        r.field(row, "CONTA", "N", 13).named("VALOR").field("V", valor, 16).text(kHistorico);
    });
}

void AMMDIARIOTESOURARIA(gen::FileWriter& w) {
    journal_writer(w, kTesouraria, [](const db::Row& row, const std::string& valor, gen::Record& r) {
        r.field(row, "CONTA", "N", 13)
            .named("VALOR")
            .field("V", valor, 16)
            .field("S", "", 15)
            .field(row, "HISTORICO", "S", 50);
    });
}

void ammDiarioArrecadaco(gen::FileWriter& w) {
    journal_writer(w, kArrecadacao, [](const db::Row& row, const std::string& valor, gen::Record& r) {
        r.field(row, "CONTA", "N", 12)
            .named("VALOR")
            .field("V", valor, 16)
            .field(row, "CONTRIBUINTE", "S", 50)
            .field(row, "TIPODOC", "S", 4)
            .field(row, "DOCUMENTO", "N", 14)
            .field(row, "HISTORICO", "S", 255);
    });
}

} // namespace korval::layouts
