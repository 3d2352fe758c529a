/*
 * Handles the court's fund sources. It imports the court's XML packet once into FONTES_TCE, then
 * loads those rows for in-memory search and edits single descriptions. fund_source_table turns the
 * loaded rows into a CourtTable. vinculo_relation defines how fund links (VINCODIGO) relate to
 * their court code, and search_vinculos finds links by name.
 */
#include "registers/fund_sources.h"

#include "data/datapacket.h"
#include "data/routines.h"

namespace korval::reg {

// Imports only into an empty table: when FONTES_TCE already has a row, the default result is
// returned and no file is read. A missing file reports NoFile, and any exception from the count,
// the packet or the insert becomes Failed with its message.
ImportResult import_fund_sources(const db::Connection& conn, const std::filesystem::path& xml) {
    try {
        const db::ResultSet count = conn.query("SELECT COUNT(*) FROM FONTES_TCE");
        if (count.integer(0, 0).value_or(0) > 0) return {};
        if (!std::filesystem::exists(xml)) return {ImportResult::Status::NoFile, 0, {}};
        const DataPacket packet = DataPacket::load(xml);
        constexpr std::size_t kFields = 9; // the columns of FONTES_TCE, in the file's order
        std::vector<db::Params> rows;
        rows.reserve(packet.size());
        for (const DataPacket::Row& row : packet.rows()) {
            db::Params params;
            for (std::size_t f = 0; f < kFields; ++f) {
                // Each row is padded or cut to nine values; a value that is absent or missing is
                // bound as NULL.
                if (f < row.values.size() && row.values[f])
                    params.emplace_back(*row.values[f]);
                else
                    params.emplace_back(std::monostate{});
            }
            rows.push_back(std::move(params));
        }
        conn.insert_many("INSERT INTO FONTES_TCE (FONTERECURSO, IDUSO, GRUPO, CODIGO, ANO, DESCRICAO,"
                         " PERMITEALTERACAO, CATEG_DESTINACOES, OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         rows);
        return {ImportResult::Status::Imported, rows.size(), {}};
    } catch (const std::exception& e) {
        return {ImportResult::Status::Failed, 0, e.what()};
    }
}

// Joins the digits of the three parts; for example, iduso "1", grupo "02" and codigo "0001" give
// "1020001".
std::string FundSource::stored_code() const {
    return so_numeros(iduso) + so_numeros(grupo) + so_numeros(codigo);
}

std::vector<FundSource> load_fund_sources(const db::Connection& conn) {
    const db::ResultSet rs =
        conn.query("SELECT FONTERECURSO, IDUSO, GRUPO, CODIGO, ANO, DESCRICAO, PERMITEALTERACAO,"
                   " OBS FROM FONTES_TCE ORDER BY FONTERECURSO");
    std::vector<FundSource> out;
    out.reserve(rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i)
        out.push_back({rs.text(i, 0), rs.text(i, 1), rs.text(i, 2), rs.text(i, 3), rs.text(i, 4),
                       rs.text(i, 5), rs.text(i, 6), rs.text(i, 7)});
    return out;
}

// Every source is first added under its stored code, then under its FONTERECURSO. Because the
// first entry per digits wins, a FONTERECURSO whose digits equal another source's stored code
// still leads to that other source. Both ways store the stored code.
CourtTable fund_source_table(const std::vector<FundSource>& sources) {
    CourtTable table;
    for (const FundSource& s : sources)
        table.add(s.stored_code(), {s.stored_code(), s.descricao});
    for (const FundSource& s : sources)
        table.add(s.fonte, {s.stored_code(), s.descricao});
    return table;
}

// The two key columns, VINGRUPO and VINCODIGO, fill the UPDATE's two key parameters in that order;
// the shown code is group and code joined by a blank.
RelationDefinition vinculo_relation() {
    return {
        "SELECT V.VINGRUPO, V.VINCODIGO, (V.VINGRUPO||' '||V.VINCODIGO) AS CODIGO,"
        " V.VINCODIGONOME AS DESCRICAO, V.VINCODIGO_TCE2 FROM VINCODIGO V ORDER BY V.VINGRUPO, V.VINCODIGO",
        2, "UPDATE VINCODIGO SET VINCODIGO_TCE2 = ? WHERE VINGRUPO = ? AND VINCODIGO = ?",
        "Fonte de Recurso Inválida para o TCE/PR!!!\rTecle F2 para pesquisar!!!"};
}

namespace {
// An empty prefix matches every text.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

std::vector<std::size_t> search_fund_sources(const std::vector<FundSource>& sources,
                                             const FundSourceSearch& s) {
    const std::string fonte = trimmed(s.fonte), iduso = trimmed(s.iduso), grupo = trimmed(s.grupo),
                      codigo = trimmed(s.codigo), descricao = upper_ascii(trimmed(s.descricao));
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const FundSource& f = sources[i];
        // FONTERECURSO and CODIGO match by prefix, IDUSO and GRUPO exactly, and the description as
        // an upper-cased substring; blank criteria are ignored.
        if (!fonte.empty() && !starts_with(f.fonte, fonte)) continue;
        if (!iduso.empty() && f.iduso != iduso) continue;
        if (!grupo.empty() && f.grupo != grupo) continue;
        if (!codigo.empty() && !starts_with(f.codigo, codigo)) continue;
        if (!descricao.empty() && upper_ascii(f.descricao).find(descricao) == std::string::npos) continue;
        out.push_back(i);
    }
    return out;
}

std::optional<std::string> save_fund_source_description(const db::Connection& conn, const FundSource& source,
                                                        std::string_view description) {
    // Refused before any database call when the source does not allow changes; a database failure
    // returns its message instead of throwing.
    if (!source.editable()) return std::string("Selecione uma Fonte de Recurso que permita alteração");
    try {
        conn.apply({{"UPDATE FONTES_TCE SET DESCRICAO = ? WHERE FONTERECURSO = ?",
                     {std::string(description), source.fonte}}});
    } catch (const db::Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Splits the search on semicolons into trimmed, upper-cased words and drops blank ones, so "saude;
// rec" gives SAUDE and REC.
std::vector<Vinculo> search_vinculos(const db::Connection& conn, std::string_view search) {
    std::vector<std::string> words;
    std::string_view rest = search;
    while (true) {
        const std::size_t semi = rest.find(';');
        const std::string word = upper_ascii(trimmed(rest.substr(0, semi)));
        if (!word.empty()) words.push_back(word);
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    std::string sql = "SELECT V.VINGRUPO, G.VINGRUPONOME, V.VINCODIGO, V.VINCODIGONOME FROM VINCODIGO V"
                      " LEFT JOIN VINGRUPO G ON G.VINGRUPO = V.VINGRUPO";
    // With no words, only links referenced from RECDIS, DESDIS or DESCON are listed; with words,
    // every link is read and then filtered below.
    if (words.empty())
        sql +=
            " WHERE EXISTS (SELECT 1 FROM RECDIS R WHERE R.VINGRUPO = V.VINGRUPO AND R.VINCODIGO = "
            "V.VINCODIGO)"
            " OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.VINGRUPO = V.VINGRUPO AND D.VINCODIGO = V.VINCODIGO)"
            " OR EXISTS (SELECT 1 FROM DESCON C WHERE C.VINGRUPO = V.VINGRUPO AND C.VINCODIGO = V.VINCODIGO)";
    sql += " ORDER BY V.VINGRUPO, V.VINCODIGO";
    const db::ResultSet rs = conn.query(sql);
    std::vector<Vinculo> out;
    out.reserve(rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i) {
        // The words are compared in memory, so "%", "_" and quotes are plain text, and the name and
        // the words are upper-cased alike.
        const std::string name = upper_ascii(rs.text(i, 3));
        bool keep = true;
        for (std::size_t w = 0; w < words.size() && keep; ++w) {
            const std::size_t at = name.find(words[w]);
            // The first word must begin the name, while each later word may appear anywhere. For
            // example, SAUDE;REC keeps "SAUDE RECURSOS" but not "RECURSOS SAUDE".
            keep = w == 0 ? at == 0 : at != std::string::npos;
        }
        if (keep) out.push_back({rs.text(i, 0), rs.text(i, 1), rs.text(i, 2), rs.text(i, 3)});
    }
    return out;
}

} // namespace korval::reg
