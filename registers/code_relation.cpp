/*
 * Relates rows of several local tables to court codes, which are checked against a CourtTable. A
 * RelationDefinition supplies the load query, how many leading columns form the row key, the
 * UPDATE and the refusal message. CodeRelation loads rows through it, lets codes be typed,
 * filtered and undone, and saves the changed rows in one apply call. CourtTable entries come from
 * a data packet file or from the fixed category list, keyed by so_numeros of their code.
 */
#include "registers/code_relation.h"

#include "data/datapacket.h"
#include "data/routines.h"

namespace korval::reg {

// An empty key is dropped, and try_emplace keeps the first entry when two lookups give the same
// key.
void CourtTable::add(std::string_view lookup, Entry entry) {
    std::string digits = so_numeros(lookup);
    if (!digits.empty()) entries_.try_emplace(std::move(digits), std::move(entry));
}

// The typed text is reduced the same way as in add, so it finds a stored entry whenever both give
// the same key. An empty key finds nothing.
const CourtTable::Entry* CourtTable::find(std::string_view typed) const {
    const std::string digits = so_numeros(typed);
    if (digits.empty()) return nullptr;
    auto it = entries_.find(digits);
    return it == entries_.end() ? nullptr : &it->second;
}

CourtTable CourtTable::from_packet(const std::filesystem::path& path, std::string_view code_field,
                                   std::string_view description_field) {
    const DataPacket packet = DataPacket::load(path);
    CourtTable table;
    for (std::size_t i = 0; i < packet.size(); ++i) {
        const std::string code = packet.value(i, code_field);
        table.add(code, {code, packet.value(i, description_field)});
    }
    return table;
}

CodeRelation::CodeRelation(RelationDefinition definition, CourtTable court)
    : def_(std::move(definition)), court_(std::move(court)) {}

// Each row reads key_count key columns, then the local code, the description, the court code and
// any further columns as extras. For example, expense_relation has key FICHA, local CATEC,
// description NOME, code COD_TCE and extras FICHA_, CODLO, CFPRO. rows_ is replaced only after
// every row is read.
void CodeRelation::load(const db::Connection& conn) {
    const db::ResultSet rs = conn.query(def_.load_sql);
    std::vector<RelationRow> rows;
    rows.reserve(rs.size());
    const int k = def_.key_count;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        RelationRow row;
        for (int c = 0; c < k; ++c)
            row.key.push_back(rs.text(i, c));
        row.local = rs.text(i, k);
        row.description = rs.text(i, k + 1);
        row.code = rs.text(i, k + 2);
        // saved holds the stored code, so discard can restore it and save can move it forward.
        row.saved = row.code;
        for (int c = k + 3; c < static_cast<int>(rs.column_count()); ++c)
            row.extra.push_back(rs.text(i, c));
        rows.push_back(std::move(row));
    }
    rows_ = std::move(rows);
}

std::optional<std::string> CodeRelation::set_code(std::size_t row, std::string_view typed) {
    RelationRow& r = rows_.at(row);
    if (trimmed(typed).empty()) {
        r.code.clear();
        return std::nullopt;
    }
    const CourtTable::Entry* entry = court_.find(typed);
    // An unknown code returns the message and keeps the previous code. A known one stores the
    // table's form of the code rather than the typed text.
    if (!entry) return def_.invalid_message;
    r.code = entry->code;
    return std::nullopt;
}

std::string CodeRelation::court_description(std::size_t row) const {
    const std::string& code = rows_.at(row).code;
    const CourtTable::Entry* entry = court_.find(code);
    return entry ? entry->description : std::string();
}

bool CodeRelation::unrelated(std::size_t row) const {
    const std::string& code = rows_.at(row).code;
    // A blank code, or one absent from the table, counts as unrelated. This includes codes loaded
    // from the database that the table lacks.
    return trimmed(code).empty() || !court_.find(code);
}

std::vector<std::size_t> CodeRelation::filter(std::string_view text) const {
    // Matching is case-insensitive through upper_ascii on both sides and covers the local code,
    // the description and the court code. A blank text keeps every row.
    const std::string needle = upper_ascii(trimmed(text));
    std::vector<std::size_t> out;
    out.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const RelationRow& r = rows_[i];
        if (needle.empty() || upper_ascii(r.local).find(needle) != std::string::npos ||
            upper_ascii(r.description).find(needle) != std::string::npos ||
            upper_ascii(r.code).find(needle) != std::string::npos)
            out.push_back(i);
    }
    return out;
}

bool CodeRelation::modified() const {
    for (const RelationRow& r : rows_)
        if (r.changed()) return true;
    return false;
}

RelationSaveResult CodeRelation::save(const db::Connection& conn) {
    std::vector<db::Statement> log;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const RelationRow& r = rows_[i];
        if (!r.changed()) continue;
        // Rows are checked in order. The first changed row with an unknown non-blank code stops
        // the save before anything is applied, and its position is returned.
        if (!trimmed(r.code).empty() && !court_.find(r.code)) return {false, def_.invalid_message, i};
        db::Statement st{def_.update_sql, {}};
        // Parameters follow update_sql's placeholders: the code, or null when blank, then the key
        // columns in order. For category_type_relation that is COD_TCE followed by the five key
        // values.
        if (trimmed(r.code).empty())
            st.params.emplace_back(std::monostate{});
        else
            st.params.emplace_back(r.code);
        for (const std::string& key : r.key)
            st.params.emplace_back(key);
        log.push_back(std::move(st));
    }
    // With no changed rows nothing is sent, and the same value as a completed save is returned.
    if (log.empty()) return {};
    try {
        conn.apply(log);
    } catch (const db::Error& e) {
        // On a database error saved is not updated, so the edits remain for another attempt.
        return {false, e.what(), std::nullopt};
    }
    for (RelationRow& r : rows_)
        r.saved = r.code;
    return {};
}

void CodeRelation::discard() {
    for (RelationRow& r : rows_)
        r.code = r.saved;
}

namespace {
// Refusal message shared by the asset type, write-off and asset account relations.
constexpr const char* kInvalidCourtCode = "Código Inválido para o TCE/PR!!!\rTecle F2 para pesquisar!!!";
}

RelationDefinition asset_type_relation() {
    return {"SELECT T.CODIGO_TIP, T.CODIGO_TIP AS LOCAL, T.DESCRICAO_TIP, T.CODIGO_TCE_TIP FROM PT_CADTIP T"
            " WHERE EXISTS (SELECT 1 FROM PT_CADPAT P WHERE P.CODIGO_TIP_PAT = T.CODIGO_TIP)"
            " ORDER BY T.CODIGO_TIP",
            1, "UPDATE PT_CADTIP SET CODIGO_TCE_TIP = ? WHERE CODIGO_TIP = ?", kInvalidCourtCode};
}

RelationDefinition write_off_relation() {
    return {"SELECT B.CODIGO_BAI, B.CODIGO_BAI AS LOCAL, B.DESCRICAO_BAI, B.CODIGO_TCE_BAI FROM PT_CADBAI B"
            " WHERE EXISTS (SELECT 1 FROM PT_MOVBEM M WHERE M.CODIGO_BAI_MOV = B.CODIGO_BAI)"
            " ORDER BY B.CODIGO_BAI",
            1, "UPDATE PT_CADBAI SET CODIGO_TCE_BAI = ? WHERE CODIGO_BAI = ?", kInvalidCourtCode};
}

RelationDefinition asset_account_relation() {
    return {"SELECT C.BALCO, C.BALCO AS LOCAL, C.TITCO, C.CODIGO_TCE FROM CONPLA_TCE C"
            " WHERE EXISTS (SELECT 1 FROM PT_CADPAT P WHERE P.CODIGO_CPL_PAT = C.BALCO)"
            " ORDER BY C.BALCO",
            1, "UPDATE CONPLA_TCE SET CODIGO_TCE = ? WHERE BALCO = ?", kInvalidCourtCode};
}

RelationDefinition expense_relation() {
    return {"SELECT D.FICHA, D.CATEC, T.NOME, D.COD_TCE, D.FICHA AS FICHA_,"
            " (D.PODER||'.'||D.ORGAO||'.'||D.UNIDADE) AS CODLO,"
            " (D.FUNCAO||'.'||D.SUBFUNCAO||'.'||D.PROGRAMA||'.'||D.PROJATIV) AS CFPRO FROM DESDIS D"
            " LEFT JOIN TABCATEC T ON T.CATEGORIA = D.CATEGORIA AND T.GRUPO = D.GRUPO"
            " AND T.MODALIDADE = D.MODALIDADE AND T.ELEMENTO = D.ELEMENTO"
            " AND COALESCE(T.DESDOBRO, '00') = COALESCE(D.DESDOBRO, '00')"
            " ORDER BY D.CATEC, D.FICHA",
            1, "UPDATE DESDIS SET COD_TCE = ? WHERE FICHA = ?",
            "Natureza de Despesa Inválida para o TCE/PR!!!\rDê um duplo clique na natureza desejada!!!"};
}

CourtTable expense_natures(const std::filesystem::path& xml) {
    return CourtTable::from_packet(xml, "CATEC", "NOME");
}

RelationDefinition category_type_relation() {
    // The four optional key parts are read through COALESCE to match the COALESCE in the UPDATE,
    // so rows with null parts are still found.
    return {"SELECT T.CATEGORIA, COALESCE(T.GRUPO, ''), COALESCE(T.MODALIDADE, ''), COALESCE(T.ELEMENTO, ''),"
            " COALESCE(T.DESDOBRO, ''), T.CATEC, T.NOME, T.COD_TCE, T.CATEGORIA AS CATEGORIA_, T.GRUPO,"
            " T.MODALIDADE, T.ELEMENTO, T.DESDOBRO FROM TABCATEC T"
            " ORDER BY T.CATEGORIA, T.GRUPO, T.MODALIDADE, T.ELEMENTO, T.DESDOBRO",
            5,
            "UPDATE TABCATEC SET COD_TCE = ? WHERE CATEGORIA = ? AND COALESCE(GRUPO, '') = ?"
            " AND COALESCE(MODALIDADE, '') = ? AND COALESCE(ELEMENTO, '') = ? AND COALESCE(DESDOBRO, '') = ?",
            "Tipo de Categoria Inválido!!!\rTecle F3 para escolher o tipo!!!"};
}

const std::vector<CategoryType>& category_types() {
    static const std::vector<CategoryType> types = {
        {1, "Folha de Pagamento"},
        {2, "Obrigações Patronais"},
        {3, "Material de Consumo"},
        {4, "Material para distribuição gratuita"},
        {5, "Serviços de Terceiros pessoas Física e Jurídica"},
        {6, "Obrigações Tributárias e Contributivas"},
        {7, "Conservação e reformas de bens móveis e imóveis"},
        {8, "Auxílio Financeiro"},
        {9, "Bolsas de Estudo"},
        {10, "Material Permanente"},
        {11, "Devolução de Saldo"},
        {12, "Cancelamento de Empenho"},
        {13, "Tomada de Contas"},
        {14, "Ação Trabalhista"},
        {15, "Parcelamento de Obrigações Trabalhistas"},
        {16, "Multas"},
        {17, "Honorários Advocatícios"},
    };
    return types;
}

// Codes 1 to 17 are keyed by their decimal text, and that same text is the stored code.
CourtTable category_type_table() {
    CourtTable table;
    for (const CategoryType& t : category_types()) {
        const std::string code = std::to_string(t.codigo);
        table.add(code, {code, t.descr});
    }
    return table;
}

} // namespace korval::reg
