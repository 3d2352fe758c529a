/*
 * Reads the revenue and vínculo list and the TCEPR_PERCENTUAL rows of one revenue, and adds or
 * deletes those rows. add_percentual validates its inputs in memory before any query, so a
 * Refusal's box points at the first bad input. Database errors from any of its queries or from the
 * insert come back as a Refusal flagged database, with no box.
 */
#include "registers/percentages.h"

#include "data/routines.h"

#include <algorithm>

namespace korval::reg {
namespace {

// Lists only non-extra RECDIS rows whose revenue, vínculo and court account all join. CODRE drops
// the first character of COD_TCE, FONTE_TCE is characters 3 to 6 of VINCODIGO_TCE2, and DISTINCT
// collapses repeated revenue and vínculo pairs.
constexpr const char* kRevenuesSql = R"(SELECT DISTINCT SUBSTRING(R.COD_TCE FROM 2 FOR 13) AS CODRE,
  C.TITCO AS TITULO, D.VINGRUPO || '-' || D.VINCODIGO AS VINCULO, V.VINCODIGONOME,
  SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4) AS FONTE_TCE
FROM RECDIS D
JOIN RECTAB R ON R.CODRE = D.CODRE
JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO
JOIN CONPLA_TCE C ON C.BALCO = R.COD_TCE
WHERE D.EXTRA = 'N'
ORDER BY 1, 3)";

bool digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<RevenueVinculo> revenue_vinculos(const db::Connection& db) {
    std::vector<RevenueVinculo> out;
    for (const auto& r : db.query(kRevenuesSql))
        out.push_back({r.text("CODRE"), r.text("TITULO"), r.text("VINCULO"), r.text("VINCODIGONOME"),
                       r.text("FONTE_TCE")});
    return out;
}

std::vector<Percentual> percentuais(const db::Connection& db, std::string_view balco) {
    std::vector<Percentual> out;
    auto rs = db.query("SELECT BALCO, VINGRUPO, VINCODIGO, PERCENTAL FROM TCEPR_PERCENTUAL WHERE BALCO = ? "
                       "ORDER BY VINGRUPO, VINCODIGO",
                       {std::string(balco)});
    for (const auto& r : rs) {
        std::string p = r.text("PERCENTAL");
        // When PERCENTAL reads as a decimal, its text is rebuilt with a comma separator. Otherwise
        // the raw text is kept.
        if (auto d = r.decimal("PERCENTAL")) p = d->text(',');
        out.push_back({r.text("BALCO"), r.text("VINGRUPO"), r.text("VINCODIGO"), p});
    }
    return out;
}

std::vector<Vinculo> vinculos(const db::Connection& db, std::string_view search) {
    std::vector<Vinculo> out;
    const std::string wanted = upper_ascii(trimmed(search));
    for (const auto& r : db.query("SELECT VINGRUPO, VINCODIGO, VINCODIGONOME FROM VINCODIGO ORDER BY 1, 2")) {
        Vinculo v{r.text("VINGRUPO"), r.text("VINCODIGO"), r.text("VINCODIGONOME")};
        // Matching is a plain upper-cased substring of "group.code name", so "1.02" finds group 1
        // code 02. An empty search returns every row.
        const std::string hay = upper_ascii(v.grupo + "." + v.codigo + " " + v.nome);
        if (wanted.empty() || hay.find(wanted) != std::string::npos) out.push_back(std::move(v));
    }
    return out;
}

std::optional<Refusal> add_percentual(const db::Connection& db, std::string_view balco,
                                      std::string_view grupo_in, std::string_view codigo_in,
                                      std::string_view percentual_in) {
    const std::string grupo = trimmed(grupo_in), codigo = trimmed(codigo_in), pct = trimmed(percentual_in);
    if (grupo.empty()) return Refusal{"Grupo do Vínculo deve ser informado!!!", 0};
    if (codigo.empty()) return Refusal{"Código do Vínculo deve ser informado!!!", 1};
    // Zero counts as missing: "0", "00" and "000" all give this message. stoi reads at most nine
    // digits, which keeps it within int range.
    if (pct.empty() || (digits(pct) && std::stoi(pct.substr(0, 9)) == 0))
        return Refusal{"Percentual deve ser informado!!!", 2};
    // size() is tested before stoi, so long inputs never reach it. "007" is accepted and stored as
    // 7, while "150", "1000" and "-5" are refused.
    if (!digits(pct) || pct.size() > 3 || std::stoi(pct) > 100)
        return Refusal{"Percentual inválido: informe um número inteiro de 1 a 100!!!", 2};
    try {
        if (db.query("SELECT 1 FROM VINCODIGO WHERE VINGRUPO = ? AND VINCODIGO = ?", {grupo, codigo}).empty())
            return Refusal{"Código de Aplicação Inválido ou não Cadastrado!!!", 0};
        if (!db.query("SELECT 1 FROM TCEPR_PERCENTUAL WHERE VINGRUPO = ? AND VINCODIGO = ? AND BALCO = ?",
                      {grupo, codigo, std::string(balco)})
                 .empty())
            return Refusal{"Percentual já Cadastrado para o Vínculo!!! " + grupo + "." + codigo, 0};
        db.apply({{"INSERT INTO TCEPR_PERCENTUAL (BALCO, VINGRUPO, VINCODIGO, PERCENTAL) VALUES (?, ?, ?, ?)",
                   {std::string(balco), grupo, codigo, std::int64_t{std::stoi(pct)}}}});
    } catch (const db::Error& e) {
        return Refusal{e.what(), -1, true};
    }
    return std::nullopt;
}

std::optional<Refusal> delete_percentual(const db::Connection& db, const std::optional<Percentual>& row) {
    if (!row) return Refusal{"Não há Percentual a ser excluído!!!", -1};
    try {
        db.apply({{"DELETE FROM TCEPR_PERCENTUAL WHERE BALCO = ? AND VINGRUPO = ? AND VINCODIGO = ?",
                   {row->balco, row->vingrupo, row->vincodigo}}});
    } catch (const db::Error& e) {
        return Refusal{e.what(), -1, true};
    }
    return std::nullopt;
}

} // namespace korval::reg
