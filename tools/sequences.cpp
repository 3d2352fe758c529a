/*
 * Renumbers, in chronological order, the sequence columns of one entity's budget events
 * (liquidations, payments, commitment reversals and settlements of remaining payables) for one
 * bimester of the fiscal year. Each option maps to a Kind, whose SQL fragments are joined by
 * where, before_where and bimester_rows into the queries. atualiza_sequencias first refuses on a
 * locked bimester, a missing court code, no options, or an unnumbered row in an earlier month. It
 * then continues each sequence from the highest number before the bimester and sends every update
 * to db.apply in one batch. The settlements of remaining payables merge two sources into one
 * sequence kept in TCEPR_BXRAP.
 */
#include "tools/sequences.h"

#include "data/routines.h"

#include <algorithm>
#include <array>

namespace korval::tools {
namespace {

// The table's order is the order the options are processed in, whatever order the request lists
// them in; the last text of each entry is the start of the gap message, to which the month number
// is appended.
constexpr std::array<SequenceOptionInfo, 9> kOptions = {{
    {SequenceOption::BaixaRestos, "Baixa Restos", "baixa-restos",
     "Aguarde: Atualizando Sequência das Baixas de Restos à Pagar por Ordem Cronológica.",
     "Baixa de Restos com código sequencial nulo para o mês "},
    {SequenceOption::EstornoBaixaRestos, "Estorno de Baixa de Restos", "estorno-baixa-restos",
     "Aguarde: Atualizando Sequência de Estorno de Baixa de Pagamentos por Ordem Cronológica.",
     "Pagamento com código sequencial nulo para o mês "},
    {SequenceOption::EstornoEmpenhos, "Estorno de Empenhos", "estorno-empenhos",
     "Aguarde: Atualizando Sequência de Estorno de Empenho por Ordem Cronológica.",
     "Anulação de Empenho com código sequencial nulo para o mês "},
    {SequenceOption::Liquidacao, "Liquidação Orçamentária", "liquidacao",
     "Aguarde: Atualizando Sequência de Liquidação por Ordem Cronológica.",
     "Liquidação com código sequencial nulo para o mês "},
    {SequenceOption::EstornoLiquidacao, "Estorno de Liquidação Orçamentária", "estorno-liquidacao",
     "Aguarde: Atualizando Sequência de Anulação de Liquidação por Ordem Cronológica.",
     "Liquidação de anulação com código sequencial nulo para o mês "},
    {SequenceOption::LiquidacaoRestos, "Liquidação de Restos", "liquidacao-restos",
     "Aguarde: Atualizando Sequência de Liquidação de REstos à Pagar por Ordem Cronológica.",
     "Liquidação com código sequencial nulo para o mês "},
    {SequenceOption::EstornoLiquidacaoRestos, "Estorno de Liquidação de Restos", "estorno-liquidacao-restos",
     "Aguarde: Atualizando Sequência de Anulação de Liquidação de Restos à Pagar por Ordem Cronológica.",
     "Liquidação de anulação com código sequencial nulo para o mês "},
    {SequenceOption::Pagamentos, "Pagamentos", "pagamentos",
     "Aguarde: Atualizando Sequência dos Pagamentos por Ordem Cronológica.",
     "Pagamento com código sequencial nulo para o mês "},
    {SequenceOption::EstornoPagamentos, "Estorno de Pagamentos", "estorno-pagamentos",
     "Aguarde: Atualizando Sequência de Estorno dos Pagamentos por Ordem Cronológica.",
     "Pagamento com código sequencial nulo para o mês "},
}};

// One kind of event: where its rows are, which of them belong to the kind, the column that holds the
// number, and the order of numbering. Every source joins the event to its commitment (B or Z itself),
// its budget line C and its entity E.
struct Kind {
    // The FROM clause with its joins, starting with a space so it can follow a select list
    // directly.
    std::string_view from;
    // The event's date column, used both for the bimester range and for the ordering of gaps.
    std::string_view date;
    // Extra conditions, ANDed after the entity and date conditions, that pick this option's rows
    // out of the shared source.
    std::string_view filter;
    // The sequence column; a null or zero value counts as unnumbered.
    std::string_view column;
    std::string_view keys;  // selected for the update, in the update's order after the number
    std::string_view order; // the numbering order (the keys last, so equal rows keep one order)
    std::string_view update;
    bool distinct = false;
};

// The liquidation source: the event rows Z join their commitment B, then B's budget line C and its
// entity E.
constexpr std::string_view kViewliq =
    " FROM VIEWLIQ Z JOIN DESPES B ON B.PKEMP = Z.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA";
constexpr std::string_view kDespes =
    " FROM DESPES Z JOIN DESDIS C ON C.FICHA = Z.FICHA JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA";
constexpr std::string_view kRateio =
    " FROM RATEIO_PAGAMENTO Z JOIN DESPES B ON B.PKEMP = Z.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA";
// The placeholders are the number, then the keys in the order Kind::keys lists them, which is the
// order numbered() appends them.
constexpr std::string_view kUpdateViewliq =
    "UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = ? WHERE PKEMP = ? AND NUMSUB = ?";
constexpr std::string_view kUpdateDespes = "UPDATE DESPES SET ESTORNOSEQ_ORDCRONOL = ? WHERE PKEMP = ?";
constexpr std::string_view kUpdateRateio = "UPDATE RATEIO_PAGAMENTO SET PAGSEQ_ORDCRONOL = ? WHERE ID = ?";

// Liquidations are keyed by PKEMP and NUMSUB together, so both are passed to the update.
Kind viewliq(std::string_view filter) {
    return {kViewliq,
            "Z.DATAE",
            filter,
            "Z.LIQSEQ_ORDCRONOL",
            "Z.PKEMP, Z.NUMSUB",
            "Z.DATAE, B.NEMPG, Z.NUMSUB, Z.PKEMP",
            kUpdateViewliq};
}
// Payment apportionments are keyed by ID alone and are selected with DISTINCT.
Kind rateio(std::string_view filter) {
    return {
        kRateio,       "Z.DTLAN", filter, "Z.PAGSEQ_ORDCRONOL", "Z.ID", "Z.DTLAN, B.NEMPG, Z.NUMSUB, Z.ID",
        kUpdateRateio, true};
}
// The two sources of the settlements of remaining payables.
const Kind kPagamentosRestos = rateio("Z.VALOR > 0 AND C.BALCO LIKE '3211%'");
// The cancellations side of the remaining-payables settlement: commitments with a negative VADEM,
// numbered in DESPES's own column.
const Kind kCancelamentosRestos = {kDespes,
                                   "Z.DATAE",
                                   "Z.VADEM < 0 AND C.BALCO LIKE '3211%'",
                                   "Z.ESTORNOSEQ_ORDCRONOL",
                                   "Z.PKEMP",
                                   "Z.DATAE, Z.NEMPG, Z.PKEMP",
                                   kUpdateDespes};

// Maps each option to its Kind; several options share a source and differ only in the filter's
// sign or account condition.
Kind kind_of(SequenceOption o) {
    switch (o) {
    case SequenceOption::BaixaRestos:
        return kPagamentosRestos;
    case SequenceOption::EstornoBaixaRestos:
        return rateio("Z.VALOR < 0 AND C.BALCO LIKE '3211%'");
    case SequenceOption::EstornoEmpenhos:
        return {kDespes,
                "Z.DATAE",
                "Z.VADEM < 0 AND Z.TPEM IN ('AN', 'DA') AND C.EXTRA = 'N'",
                "Z.ESTORNOSEQ_ORDCRONOL",
                "Z.PKEMP",
                "Z.DATAE, Z.NEMPG, Z.PKEMP",
                kUpdateDespes};
    case SequenceOption::Liquidacao:
        return viewliq("Z.VADEM > 0 AND C.EXTRA = 'N'");
    case SequenceOption::EstornoLiquidacao:
        return viewliq("Z.VADEM < 0 AND C.EXTRA = 'N'");
    case SequenceOption::LiquidacaoRestos:
        return viewliq("Z.VADEM > 0 AND C.BALCO LIKE '3211%'");
    case SequenceOption::EstornoLiquidacaoRestos:
        return viewliq("Z.VADEM < 0 AND C.BALCO LIKE '3211%'");
    case SequenceOption::Pagamentos:
        return rateio("Z.VALOR > 0 AND C.EXTRA = 'N'");
    case SequenceOption::EstornoPagamentos:
        return rateio("Z.VALOR < 0 AND C.EXTRA = 'N'");
    }
    // Reached only for a value outside the enumeration; the empty Kind has no SQL.
    return {};
}

// The run's scope: the entity's court code and the dates of the fiscal year split around the bimester.
struct Scope {
    std::string codaudesp;
    Date year_start, bimester_start, bimester_end, year_end;
};

// Builds the WHERE clause with the entity code as the first placeholder and `dates` as the date
// condition, e.g. "BETWEEN ? AND ?".
std::string where(const Kind& k, std::string_view dates) {
    return " WHERE E.CODAUDESP = ? AND " + std::string(k.date) + " " + std::string(dates) + " AND " +
           std::string(k.filter);
}
// Parameters for before_where: the entity code, then the half-open range from the first day of the
// year up to, not including, the bimester's first day.
db::Params before(const Scope& s) {
    return {s.codaudesp, s.year_start, s.bimester_start};
}
std::string before_where(const Kind& k) {
    return " WHERE E.CODAUDESP = ? AND " + std::string(k.date) + " >= ? AND " + std::string(k.date) +
           " < ? AND " + std::string(k.filter);
}

// The first earlier month that holds a row of the kind without a number, if any.
std::optional<int> gap_month(const db::Connection& db, const Kind& k, const Scope& s) {
    // ORDER BY 1 sorts by the extracted month, so FIRST 1 gives the earliest month that holds an
    // unnumbered row.
    auto rs = db.query("SELECT FIRST 1 EXTRACT(MONTH FROM " + std::string(k.date) + ") AS MES" +
                           std::string(k.from) + before_where(k) + " AND COALESCE(" + std::string(k.column) +
                           ", 0) = 0 ORDER BY 1",
                       before(s));
    if (rs.empty()) return std::nullopt;
    return static_cast<int>(rs.row(0).integer("MES").value_or(0));
}

// The highest number already given before the bimester, so the bimester's numbering continues it:
// a maximum of 41 makes the first row 42. With no earlier rows COALESCE gives 0.
std::int64_t start_value(const db::Connection& db, const Kind& k, const Scope& s) {
    auto rs = db.query("SELECT COALESCE(MAX(" + std::string(k.column) + "), 0) AS M" + std::string(k.from) +
                           before_where(k),
                       before(s));
    return rs.empty() ? 0 : rs.row(0).integer("M").value_or(0);
}

// Returns the bimester's rows in numbering order, selecting exactly the order columns, which
// include the keys numbered() reads.
db::ResultSet bimester_rows(const db::Connection& db, const Kind& k, const Scope& s,
                            std::string_view extra = {}) {
    std::string select = k.distinct ? "SELECT DISTINCT " : "SELECT ";
    // DISTINCT needs the order columns in the list; they are all of the order.
    select += std::string(k.order);
    if (!extra.empty()) select += ", " + std::string(extra);
    return db.query(select + std::string(k.from) + where(k, "BETWEEN ? AND ?") + " ORDER BY " +
                        std::string(k.order),
                    {s.codaudesp, s.bimester_start, s.bimester_end});
}

// Counts numbered rows after the bimester up to the end of the year; a nonzero count means
// renumbering this bimester may clash with those later numbers.
std::int64_t later_numbered(const db::Connection& db, const Kind& k, const Scope& s) {
    auto rs = db.query("SELECT COUNT(*) AS N" + std::string(k.from) + " WHERE E.CODAUDESP = ? AND " +
                           std::string(k.date) + " > ? AND " + std::string(k.date) + " <= ? AND " +
                           std::string(k.filter) + " AND COALESCE(" + std::string(k.column) + ", 0) <> 0",
                       {s.codaudesp, s.bimester_end, s.year_end});
    return rs.empty() ? 0 : rs.row(0).integer("N").value_or(0);
}

// The update of one row: the number, then its keys (as the keys' columns of the row).
db::Statement numbered(const Kind& k, const db::Row& row, std::int64_t number) {
    // The number is the first parameter, matching the first placeholder of every update.
    db::Statement st{std::string(k.update), {number}};
    std::string_view keys = k.keys;
    // Splits the comma-separated keys; "Z.PKEMP, Z.NUMSUB" gives "PKEMP" then "NUMSUB", and each
    // is read from the row as an integer, 0 when null.
    while (!keys.empty()) {
        auto comma = keys.find(',');
        std::string_view key = keys.substr(0, comma);
        while (!key.empty() && key.front() == ' ')
            key.remove_prefix(1);
        // Drops the table alias up to and including the dot, so the key matches the result set's
        // column name.
        key.remove_prefix(key.find('.') + 1);
        st.params.push_back(row.integer(key).value_or(0));
        keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
    }
    return st;
}

} // namespace

// Builds the message that names an option whose later months were already numbered.
std::string later_months_warning(std::string_view caption) {
    return "Os meses seguintes ao bimestre já têm sequência em \"" + std::string(caption) +
           "\"; atualize também os bimestres seguintes.";
}

std::span<const SequenceOptionInfo> sequence_options() {
    return kOptions;
}

// Results: Refused or Gap leave the database untouched, Failed carries the database's message, and
// Done carries the applied options and any warnings.
SequenceResult atualiza_sequencias(const db::Connection& db, const SequenceRequest& req,
                                   const SequenceObserver& observer) {
    using Outcome = SequenceResult::Outcome;
    // Bimester b covers months 2b−1 and 2b; bimester 3 gives months 5 and 6.
    const int m1 = req.bimester * 2 - 1, m2 = req.bimester * 2;
    // The bimester already sent to the court (the product's lock month) is not renumbered.
    auto lock = db.query("SELECT EXTRACT(MONTH FROM TRAVA) AS T FROM CADCLI");
    // Refused when the lock month reaches the bimester's first month: a lock in month 4 refuses
    // bimesters 1 and 2 but not bimester 3.
    if (!lock.empty() && lock.row(0).integer("T").value_or(0) >= m1)
        return {Outcome::Refused, "Bimestre já enviado ao TCE!!!", {}, {}};
    auto ent = db.query("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t{req.empresa}});
    Scope s;
    // The court code is trimmed, so a code of spaces counts as missing.
    s.codaudesp = ent.empty() ? "" : trimmed(ent.row(0).text("CODAUDESP"));
    if (s.codaudesp.empty())
        return {Outcome::Refused, "Entidade não possui Código do Órgão do TCE cadastrado no sistema", {}, {}};
    if (req.options.empty()) return {Outcome::Refused, "Selecione pelo menos uma das Opções!", {}, {}};
    auto cli = db.query("SELECT MEXER FROM CADCLI");
    // The fiscal year comes from MEXER; a value atoi cannot read gives year 0.
    const int year = cli.empty() ? 0 : std::atoi(trimmed(cli.row(0).text("MEXER")).c_str());
    s.year_start = Date{year, 1, 1};
    s.bimester_start = Date{year, m1, 1};
    // The bimester ends on the last day of its second month, so BETWEEN takes in the whole of that
    // day's date.
    s.bimester_end = Date{year, m2, Date::days_in_month(year, m2)};
    s.year_end = Date{year, 12, 31};

    SequenceResult result;
    try {
        // Every gap is looked for before anything changes: a gap leaves the database as it was.
        std::vector<const SequenceOptionInfo*> chosen;
        // Selecting by scanning kOptions ignores duplicates in the request.
        for (const auto& info : kOptions)
            if (std::find(req.options.begin(), req.options.end(), info.option) != req.options.end())
                chosen.push_back(&info);
        // The first bimester has no earlier months, so no gap is possible; otherwise any gap
        // returns before a single statement is built.
        if (m1 > 1)
            for (const auto* info : chosen) {
                std::vector<Kind> kinds = {kind_of(info->option)};
                // Baixa Restos draws from two sources, so a gap in either stops the run.
                if (info->option == SequenceOption::BaixaRestos) kinds.push_back(kCancelamentosRestos);
                for (const Kind& k : kinds)
                    if (auto month = gap_month(db, k, s))
                        return {
                            Outcome::Gap, std::string(info->gap_message) + std::to_string(*month), {}, {}};
            }

        // The numbers of every chosen option, written together in one transaction.
        std::vector<db::Statement> log;
        // Every option's statements go into the same log; nothing is written until db.apply at the
        // end.
        for (const auto* info : chosen) {
            if (info->option == SequenceOption::BaixaRestos) {
                // Payments ("P") and cancellations ("C") of remaining payables share one sequence, kept
                // per entity in the work table.
                auto start_rs = db.query("SELECT COALESCE(MAX(SEQ), 0) AS M FROM TCEPR_BXRAP WHERE EMPRESA = "
                                         "? AND DATAE >= ? AND DATAE < ?",
                                         {std::int64_t{req.empresa}, s.year_start, s.bimester_start});
                // The shared sequence continues from TCEPR_BXRAP's highest SEQ before the
                // bimester; the first bimester starts at 0.
                std::int64_t n = m1 == 1 || start_rs.empty() ? 0 : start_rs.row(0).integer("M").value_or(0);
                struct Item {
                    Date date;
                    char tipo;
                    std::string chave;
                };
                std::vector<Item> items;
                auto p = bimester_rows(db, kPagamentosRestos, s);
                for (auto r : p)
                    items.push_back({*r.date("DTLAN"), 'P', r.text("ID")});
                auto c = bimester_rows(db, kCancelamentosRestos, s);
                for (auto r : c)
                    items.push_back({*r.date("DATAE"), 'C', r.text("PKEMP")});
                // Date, then "C" before "P", then the key compared as text.
                std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                    if (a.date != b.date) return a.date < b.date;
                    if (a.tipo != b.tipo) return a.tipo < b.tipo;
                    return a.chave < b.chave;
                });
                if (observer.option_started) observer.option_started(info->title, items.size());
                // Deleting the bimester's work rows first lets the inserts below replace them when
                // the same bimester is run again.
                log.push_back({"DELETE FROM TCEPR_BXRAP WHERE EMPRESA = ? AND DATAE BETWEEN ? AND ?",
                               {std::int64_t{req.empresa}, s.bimester_start, s.bimester_end}});
                std::size_t done = 0;
                for (const auto& it : items) {
                    ++n;
                    log.push_back(
                        {"INSERT INTO TCEPR_BXRAP (EMPRESA, TPBAIXA, CHAVE, DATAE, SEQ) VALUES (?, ?, ?, ?, "
                         "?)",
                         {std::int64_t{req.empresa}, std::string(1, it.tipo), it.chave, it.date, n}});
                    // Each item updates its own source: payments by ID in RATEIO_PAGAMENTO,
                    // cancellations by PKEMP in DESPES, with the text key converted back to an
                    // integer.
                    log.push_back({std::string(it.tipo == 'P' ? kUpdateRateio : kUpdateDespes),
                                   {n, std::int64_t{std::atoll(it.chave.c_str())}}});
                    if (observer.progress) observer.progress(++done);
                }
                // A warning is raised when either source already has numbered rows after the
                // bimester.
                if (later_numbered(db, kPagamentosRestos, s) + later_numbered(db, kCancelamentosRestos, s) >
                    0)
                    result.warnings.push_back(std::string(info->caption));
            } else {
                const Kind k = kind_of(info->option);
                // In the first bimester numbering restarts at 1 even if rows already hold numbers.
                std::int64_t n = m1 == 1 ? 0 : start_value(db, k, s);
                auto rows = bimester_rows(db, k, s);
                if (observer.option_started) observer.option_started(info->title, rows.size());
                std::size_t done = 0;
                for (auto r : rows) {
                    log.push_back(numbered(k, r, ++n));
                    if (observer.progress) observer.progress(++done);
                }
                if (later_numbered(db, k, s) > 0) result.warnings.push_back(std::string(info->caption));
            }
            // The option counts as applied once its statements are logged; on a database error a
            // new result is returned, so this list is dropped.
            result.applied.push_back(info->option);
        }
        // All updates for every chosen option are handed to the connection together, in the order
        // they were built.
        db.apply(log);
    } catch (const db::Error& e) {
        // Any db::Error from the queries or the apply ends the run as Failed with the error text.
        return {Outcome::Failed, e.what(), {}, {}};
    }
    result.outcome = Outcome::Done;
    result.message = std::string(kSequenciasOk);
    return result;
}

} // namespace korval::tools
