/*
 * Builds the fund-source report. The first query lists every fund source referenced by a revenue
 * allocation, an expense allocation, an agreement or a bank account. Each of four further queries
 * then appends one text line per matching row to one memo of that source. The sources stay in the
 * first query's order and are found again through a map keyed by group and code.
 */
#include "tools/agreements_report.h"

#include "data/routines.h"

#include <charconv>
#include <map>
#include <utility>

namespace korval::tools {

namespace {

constexpr std::string_view kFontes = R"(
SELECT V.VINCODIGO_TCE2, V.VINGRUPO, V.VINCODIGO, V.VINCODIGONOME FROM VINCODIGO V
WHERE EXISTS (SELECT 1 FROM RECDIS R WHERE R.VINGRUPO = V.VINGRUPO AND R.VINCODIGO = V.VINCODIGO)
   OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.VINGRUPO = V.VINGRUPO AND D.VINCODIGO = V.VINCODIGO)
   OR EXISTS (SELECT 1 FROM CADCONV C WHERE C.VINGRUPO = V.VINGRUPO AND C.VINCODIGO = V.VINCODIGO)
   OR EXISTS (SELECT 1 FROM DESCON B WHERE B.VINGRUPO = V.VINGRUPO AND B.VINCODIGO = V.VINCODIGO)
ORDER BY V.VINGRUPO, V.VINCODIGO)";

// Each pass: the fund source in the first two columns, then the parts of the line.
struct Pass {
    std::string_view sql;
    // Points to the FundSourceUse string that this pass's lines are appended to.
    std::string FundSourceUse::*memo;
};
const Pass kPasses[] = {
    {"SELECT R.VINGRUPO, R.VINCODIGO, R.FICHA, R.CODRE, T.COD_TCE FROM RECDIS R "
     "JOIN RECTAB T ON T.CODRE = R.CODRE ORDER BY R.FICHA",
     &FundSourceUse::receita},
    {"SELECT D.VINGRUPO, D.VINCODIGO, D.FICHA, D.PROJATIV, SUBSTRING(T.NOME FROM 1 FOR 60) FROM DESDIS D "
     "JOIN TABACAO T ON T.PROJATIV = D.PROJATIV AND T.ACAO = D.ACAO ORDER BY D.FICHA",
     &FundSourceUse::despesa},
    {"SELECT VINGRUPO, VINCODIGO, CONTA, CONTAC, RECUR FROM DESCON ORDER BY CONTA", &FundSourceUse::conta},
    {"SELECT VINGRUPO, VINCODIGO, CONVENIO, SUBSTRING(NOME FROM 1 FOR 40) FROM CADCONV ORDER BY CONVENIO",
     &FundSourceUse::convenio},
};

// Trims the text, then accepts it only if it parses whole as a long long. " 42 " gives 42, while
// "", "12A" or an out-of-range value give none.
std::optional<long long> as_number(const std::string& text) {
    const std::string t = trimmed(text);
    long long n = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return n;
}

} // namespace

std::vector<FundSourceUse> relacao_convenios(const db::Connection& db) {
    std::vector<FundSourceUse> out;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (auto r : db.query(kFontes)) {
        FundSourceUse f;
        f.cod_tce = as_number(r.text(0));
        f.vingrupo = r.text(1);
        f.vincodigo = r.text(2);
        f.nome = r.text(3);
        // Maps group and code to the source's position. If a pair repeats, emplace keeps the first
        // position.
        index.emplace(std::make_pair(f.vingrupo, f.vincodigo), out.size());
        out.push_back(std::move(f));
    }
    for (const auto& pass : kPasses) {
        auto rs = db.query(pass.sql);
        for (std::size_t i = 0; i < rs.size(); ++i) {
            auto it = index.find({rs.text(i, 0), rs.text(i, 1)});
            if (it == index.end()) continue; // a fund source without a row of its own
            std::string line = " (";
            // Joins the columns from the third on with "-". A revenue row with allocation 5,
            // revenue code 1100 and court code 7 becomes " (5-1100-7)" followed by CR.
            for (int c = 2; c < static_cast<int>(rs.column_count()); ++c) {
                if (c > 2) line += "-";
                line += rs.text(i, c);
            }
            line += ")\r";
            out[it->second].*pass.memo += line;
        }
    }
    return out;
}

} // namespace korval::tools
