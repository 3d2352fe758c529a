/*
 * Loads licitations for three correction windows, marks the rows with faults, and writes back only
 * the columns the user changed. load_corrections selects rows either by the calls or closings of a
 * bimester or by the year of any of three dates. It gives each row a state letter and, for the
 * sequence window, the out-of-order mark that mark_sequence sets; the fault checks then read these
 * marks. correction_statements compares the loaded rows with the edited copy through value_of and
 * the column table. save_corrections applies the updates in one call and, when the database
 * refuses them, tries them one at a time to find the licitation at fault. species_list reads the
 * species XML in the given folder, creating it first when it is absent.
 */
#include "tools/licitation_corrections.h"

#include "data/datapacket.h"
#include "data/routines.h"
#include "tools/system_lock.h"

#include <algorithm>
#include <map>

namespace korval::tools {

namespace {

using OptDate = std::optional<Date>;

// The bimester windows select the licitations called in the bimester or closed in it, of the year.
constexpr std::string_view kBimesterWhere = " WHERE ((EXTRACT(MONTH FROM DATAE) IN (?, ?)) OR (EXTRACT(MONTH "
                                            "FROM DTENC) IN (?, ?) AND COMP IN (3, 4)))"
                                            " AND ANO = ? ORDER BY LICIT, NUMPRO";
// The sequence window ignores the bimester and takes any licitation with a call, publication or
// closing date in the fiscal year. Both selections order by type and process number, and
// mark_sequence relies on that order.
constexpr std::string_view kSequenceWhere =
    " WHERE EXTRACT(YEAR FROM DATAE) = ? OR EXTRACT(YEAR FROM DTPUB) = ?"
    " OR EXTRACT(YEAR FROM DTENC) = ? ORDER BY LICIT, NUMPRO";
constexpr std::string_view kColumns =
    "SELECT NUMLIC, LICIT, NUMPRO, ANO, DISCR, DATAE, DTPUB, DTENV, DTENC, DTHOM, DTADJ, ESPECIETCE, PRAZOEX,"
    " PRAZOEXTP, PARECERRESP, PARECERRESPTPDOC, PARECERRESPDOC, PARECER, PARECERDT, COMP FROM CADLIC";

// Pairs each editable field with its CADLIC column. column_name searches this table, and
// correction_statements builds its SET clauses from it.
struct FieldInfo {
    LicField field;
    std::string_view column;
};
constexpr FieldInfo kFields[] = {
    {LicField::Ano, "ANO"},
    {LicField::Datae, "DATAE"},
    {LicField::Dtpub, "DTPUB"},
    {LicField::Dtenv, "DTENV"},
    {LicField::Dtenc, "DTENC"},
    {LicField::Dthom, "DTHOM"},
    {LicField::Dtadj, "DTADJ"},
    {LicField::Especietce, "ESPECIETCE"},
    {LicField::Prazoex, "PRAZOEX"},
    {LicField::Prazoextp, "PRAZOEXTP"},
    {LicField::Parecerresp, "PARECERRESP"},
    {LicField::Parecerresptpdoc, "PARECERRESPTPDOC"},
    {LicField::Parecerrespdoc, "PARECERRESPDOC"},
    {LicField::Parecer, "PARECER"},
    {LicField::Parecerdt, "PARECERDT"},
};

// The value of a column of a row as a bound parameter (empty text and no date are NULL).
db::Param value_of(const LicitationRow& r, LicField f) {
    // Whitespace-only text binds as NULL, but non-blank text is bound untrimmed. As a result,
    // changing an empty field to blanks counts as no change.
    auto text = [](const std::string& s) { return trimmed(s).empty() ? db::Param{} : db::Param{s}; };
    auto date = [](const OptDate& d) { return d ? db::Param{*d} : db::Param{}; };
    switch (f) {
    case LicField::Ano:
        return text(r.ano);
    case LicField::Datae:
        return date(r.datae);
    case LicField::Dtpub:
        return date(r.dtpub);
    case LicField::Dtenv:
        return date(r.dtenv);
    case LicField::Dtenc:
        return date(r.dtenc);
    case LicField::Dthom:
        return date(r.dthom);
    case LicField::Dtadj:
        return date(r.dtadj);
    case LicField::Especietce:
        // The species is an integer and is bound widened to int64.
        return r.especietce ? db::Param{static_cast<std::int64_t>(*r.especietce)} : db::Param{};
    case LicField::Prazoex:
        return text(r.prazoex);
    case LicField::Prazoextp:
        return text(r.prazoextp);
    case LicField::Parecerresp:
        return text(r.parecerresp);
    case LicField::Parecerresptpdoc:
        return text(r.parecerresptpdoc);
    case LicField::Parecerrespdoc:
        return text(r.parecerrespdoc);
    case LicField::Parecer:
        return text(r.parecer);
    case LicField::Parecerdt:
        return date(r.parecerdt);
    }
    return {};
}

// Works out the letter from COMP and the closing month. COMP 1 or 2 is always T. In the sequence
// window only COMP decides: 4 gives D and 3 gives H. Otherwise, take bimester 1, which covers
// months 1 and 2. COMP 3 closed in May gives T, and closed in February gives H. COMP 4 closed in
// January gives D. A missing closing date counts as month 0 and gives an empty letter.
std::string state_letter(CorrectionKind kind, const std::optional<long long>& comp, const OptDate& dtenc,
                         int m1, int m2) {
    const long long c = comp.value_or(0);
    if (c == 1 || c == 2) return "T";
    if (kind == CorrectionKind::Sequence) return c == 4 ? "D" : c == 3 ? "H" : "";
    const int m = dtenc ? dtenc->month : 0;
    if ((c == 4 || c == 3) && m > m2) return "T";
    if (c == 4 && (m == m1 || m == m2)) return "D";
    if (c == 3 && (m == m1 || m == m2)) return "H";
    return "";
}

bool blank(const std::string& s) {
    return trimmed(s).empty();
}

} // namespace

// Linear search of kFields; a field that is not listed gives an empty view.
std::string_view column_name(LicField field) {
    for (const auto& f : kFields)
        if (f.field == field) return f.column;
    return {};
}

std::vector<LicField> editable_fields(CorrectionKind kind) {
    using F = LicField;
    switch (kind) {
    case CorrectionKind::Sequence:
        return {F::Ano, F::Datae};
    case CorrectionKind::Dates:
        return {F::Dtpub, F::Dtenv, F::Dtenc, F::Dthom, F::Dtadj, F::Especietce, F::Prazoex, F::Prazoextp};
    case CorrectionKind::Opinion:
        return {F::Parecerresp, F::Parecerresptpdoc, F::Parecerrespdoc, F::Parecer, F::Parecerdt};
    }
    return {};
}

// The dates window cannot clear the execution term or its type, and the sequence window clears
// nothing.
std::vector<LicField> clearable_fields(CorrectionKind kind) {
    using F = LicField;
    switch (kind) {
    case CorrectionKind::Dates:
        return {F::Dtpub, F::Dtenv, F::Dtenc, F::Dthom, F::Dtadj, F::Especietce};
    // "Apagar Campo" of the opinion window empties its opinion columns (never the licitation's own year or
    // call date, which that window does not let the user change).
    case CorrectionKind::Opinion:
        return editable_fields(kind);
    case CorrectionKind::Sequence:
        return {};
    }
    return {};
}

// Empties one field of an in-memory row: text becomes an empty string, while dates and the species
// lose their value. Nothing reaches the database until save_corrections.
void clear_field(LicitationRow& r, LicField f) {
    switch (f) {
    case LicField::Ano:
        r.ano.clear();
        break;
    case LicField::Datae:
        r.datae.reset();
        break;
    case LicField::Dtpub:
        r.dtpub.reset();
        break;
    case LicField::Dtenv:
        r.dtenv.reset();
        break;
    case LicField::Dtenc:
        r.dtenc.reset();
        break;
    case LicField::Dthom:
        r.dthom.reset();
        break;
    case LicField::Dtadj:
        r.dtadj.reset();
        break;
    case LicField::Especietce:
        r.especietce.reset();
        break;
    case LicField::Prazoex:
        r.prazoex.clear();
        break;
    case LicField::Prazoextp:
        r.prazoextp.clear();
        break;
    case LicField::Parecerresp:
        r.parecerresp.clear();
        break;
    case LicField::Parecerresptpdoc:
        r.parecerresptpdoc.clear();
        break;
    case LicField::Parecerrespdoc:
        r.parecerrespdoc.clear();
        break;
    case LicField::Parecer:
        r.parecer.clear();
        break;
    case LicField::Parecerdt:
        r.parecerdt.reset();
        break;
    }
}

std::vector<LicitationRow> load_corrections(const db::Connection& db, CorrectionKind kind, int bimester) {
    const std::int64_t year = fiscal_year(db);
    // Clamps the bimester to 1..6 and turns it into its two months. Bimester 3 gives months 5 and
    // 6, and bimester 9 is treated as 6, giving months 11 and 12.
    const int m1 = 2 * std::clamp(bimester, 1, 6) - 1, m2 = m1 + 1;
    // The year is bound as a number three times against extracted years. In the bimester query it
    // is bound as text against the ANO column.
    db::ResultSet rs = kind == CorrectionKind::Sequence
                           ? db.query(std::string(kColumns) + std::string(kSequenceWhere), {year, year, year})
                           : db.query(std::string(kColumns) + std::string(kBimesterWhere),
                                      {std::int64_t{m1}, std::int64_t{m2}, std::int64_t{m1}, std::int64_t{m2},
                                       std::to_string(year)});
    std::vector<LicitationRow> rows;
    rows.reserve(rs.size());
    for (auto r : rs) {
        LicitationRow l;
        l.numlic = r.text("NUMLIC");
        l.licit = r.text("LICIT");
        l.numpro = r.text("NUMPRO");
        l.ano = r.text("ANO");
        l.discr = r.text("DISCR");
        l.datae = r.date("DATAE");
        l.dtpub = r.date("DTPUB");
        l.dtenv = r.date("DTENV");
        l.dtenc = r.date("DTENC");
        l.dthom = r.date("DTHOM");
        l.dtadj = r.date("DTADJ");
        l.especietce = r.integer("ESPECIETCE");
        l.prazoex = r.text("PRAZOEX");
        l.prazoextp = r.text("PRAZOEXTP");
        l.parecerresp = r.text("PARECERRESP");
        l.parecerresptpdoc = r.text("PARECERRESPTPDOC");
        l.parecerrespdoc = r.text("PARECERRESPDOC");
        l.parecer = r.text("PARECER");
        l.parecerdt = r.date("PARECERDT");
        // Derived from COMP and the closing date while the row is read; COMP itself is not kept in
        // the row.
        l.situacao = state_letter(kind, r.integer("COMP"), l.dtenc, m1, m2);
        rows.push_back(std::move(l));
    }
    // Only the sequence window gets the out-of-order marks, and they depend on the rows staying in
    // query order.
    if (kind == CorrectionKind::Sequence) mark_sequence(rows);
    return rows;
}

// Marks S on a row whose call date is earlier than the previous row's of the same type. The first
// row, and the first row of each new type, gets N. Under std::optional ordering a missing date is
// smaller than any date. So a missing date after a dated row of the same type is marked S, while a
// dated row after a missing one is not.
void mark_sequence(std::vector<LicitationRow>& rows) {
    if (rows.empty()) return;
    std::string licit = rows.front().licit;
    OptDate datae = rows.front().datae;
    for (auto& r : rows) {
        r.destaca = r.licit != licit ? "N" : (r.datae >= datae ? "N" : "S");
        licit = r.licit;
        datae = r.datae;
    }
}

// ANO is trimmed before it is compared with the call-date year: "2012 " matches 2012, but "12"
// does not.
bool sequence_ano_fault(const LicitationRow& r) {
    // An empty call date has no year of the licitation's.
    return !r.datae || std::to_string(r.datae->year) != trimmed(r.ano);
}

bool sequence_datae_fault(const LicitationRow& r) {
    return r.destaca == "S";
}

// A row is faulty when the species, execution term, its type or the homologation date is missing.
// It is also faulty when the call date is after publication; a set call date with no publication
// counts, since an empty optional compares lower. Otherwise the row passes when publication <
// sending < closing, call < closing, closing is not after homologation, and adjudication is set.
// When that chain fails, H and D rows are faulty. T rows are faulty only when sending is missing
// or not after publication.
bool dates_row_faulty(const LicitationRow& r) {
    if (!r.especietce) return true;
    if (r.datae > r.dtpub) return true;
    if (blank(r.prazoex) || blank(r.prazoextp) || !r.dthom) return true;
    const bool chain = r.dtpub < r.dtenv && r.dtenv && r.dtpub < r.dtenc && r.dtenc && r.dtenv < r.dtenc &&
                       r.datae < r.dtenc && !(r.dtenc > r.dthom) && r.dtadj;
    if (chain) return false;
    if (r.situacao == "H" || r.situacao == "D") return true;
    return (!(r.dtpub < r.dtenv) || !r.dtenv) && r.situacao == "T";
}

bool opinion_row_faulty(const LicitationRow& r) {
    return blank(r.parecerresp) || blank(r.parecerresptpdoc) || blank(r.parecerrespdoc) || blank(r.parecer) ||
           !r.parecerdt;
}

// opinion_row_faulty is true whenever PARECERDT is empty, so the year is read only from a date
// that exists. That year must equal the trimmed ANO.
bool opinion_date_fault(const LicitationRow& r) {
    return opinion_row_faulty(r) || std::to_string(r.parecerdt->year) != trimmed(r.ano);
}

// Rows are matched by NUMLIC, and a NUMLIC repeated in `before` keeps its first row. For each
// match, only the window's editable fields whose bound value differs are set. For example,
// changing ANO alone from 2012 to 2013 gives "UPDATE CADLIC SET ANO = ? WHERE NUMLIC = ?" with
// 2013 and the number. Rows with no change produce no statement.
std::vector<db::Statement> correction_statements(CorrectionKind kind,
                                                 const std::vector<LicitationRow>& before,
                                                 const std::vector<LicitationRow>& after) {
    std::map<std::string, const LicitationRow*> old;
    for (const auto& r : before)
        old.emplace(r.numlic, &r);
    std::vector<db::Statement> out;
    for (const auto& r : after) {
        auto it = old.find(r.numlic);
        if (it == old.end()) continue; // rows are never added here
        db::Statement s{"UPDATE CADLIC SET ", {}};
        for (LicField f : editable_fields(kind)) {
            db::Param v = value_of(r, f);
            if (v == value_of(*it->second, f)) continue;
            if (!s.params.empty()) s.sql += ", ";
            s.sql += std::string(column_name(f)) + " = ?";
            s.params.push_back(std::move(v));
        }
        if (s.params.empty()) continue;
        s.sql += " WHERE NUMLIC = ?";
        // NUMLIC is always the last parameter, and save_corrections reads it from there to name a
        // refused licitation.
        s.params.emplace_back(r.numlic);
        out.push_back(std::move(s));
    }
    return out;
}

CorrectionSaveResult save_corrections(const db::Connection& db, CorrectionKind kind,
                                      const std::vector<LicitationRow>& before,
                                      const std::vector<LicitationRow>& after) {
    // All updates go to the database in a single apply call; on success refused_numlic is left
    // unset.
    const auto statements = correction_statements(kind, before, after);
    CorrectionSaveResult result;
    try {
        db.apply(statements);
        result.saved = true;
        return result;
    } catch (const db::Error& e) {
        result.message = e.what();
    }
    // Everything was rolled back; find the licitation the database refused, each update tried in a
    // transaction that a statement bound to fail always rolls back.
    const db::Statement fail{"INSERT INTO CADLIC (NUMLIC) VALUES (NULL)", {}};
    std::string fail_message;
    try {
        db.apply({fail});
    } catch (const db::Error& e) {
        fail_message = e.what();
    }
    for (const auto& s : statements) {
        try {
            // Each update is paired with the failing probe, so it never persists. The first update
            // whose error text differs from the probe's is the one refused, and its NUMLIC comes
            // from the last parameter. If no text differs, only the message is set.
            db.apply({s, fail});
        } catch (const db::Error& e) {
            if (e.what() != fail_message) {
                result.refused_numlic = std::get<std::string>(s.params.back());
                break;
            }
        }
    }
    return result;
}

// Reads TCEPR_ESP_BEM.XML from the folder. When the file is absent, it is first built from the
// list below and saved, so later calls read the file.
std::vector<Species> species_list(const std::filesystem::path& folder) {
    const auto path = folder / "TCEPR_ESP_BEM.XML";
    DataPacket packet;
    if (std::filesystem::exists(path)) {
        packet = DataPacket::load(path);
    } else {
        packet = DataPacket({{"CODIGO", "string", 2}, {"DESCRICAO", "string", 60}});
        const std::pair<const char*, const char*> kSpecies[] = {
            {"04", "Contratação por Tempo Determinado"},
            {"08", "Outros Benefícios Assistenciais"},
            {"30", "Material de Consumo"},
            {"31", "Premiações Culturais, Artísticas, Científicas, Desportivas e Outras"},
            {"32", "Material de Distribuição Gratuita"},
            {"33", "Passagens e Despesas com Locomoção"},
            {"34", "Outras Despesas de Pessoal decorrentes de Contratos de Terceirização"},
            {"35", "Serviços de Consultoria"},
            {"36", "Outros Serviços de Terceiros - Pessoa Física"},
            {"37", "Locação de Mão-de-Obra"},
            {"38", "Arrendamento Mercantil"},
            {"39", "Outros Serviços de Terceiros - Pessoa Jurídica"},
            {"51", "Obras e Instalações"},
            {"52", "Equipamentos e Material Permanente"},
            {"61", "Aquisição de Imóveis"},
            {"62", "Aquisição de Produtos para Revenda"},
            {"63", "Aquisição de Títulos de Crédito"},
            {"64", "Aquisição de Títulos Representativos de Capital já integralizado"},
        };
        for (const auto& [codigo, descricao] : kSpecies)
            packet.add_row({std::string(codigo), std::string(descricao)});
        packet.save(path);
    }
    std::vector<Species> out;
    for (std::size_t i = 0; i < packet.size(); ++i)
        out.push_back({packet.value(i, "CODIGO"), packet.value(i, "DESCRICAO")});
    // Stable sort by description with byte-wise std::string comparison. An accented letter
    // therefore sorts after every unaccented one, and equal descriptions keep their file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Species& a, const Species& b) { return a.descricao < b.descricao; });
    return out;
}

} // namespace korval::tools
