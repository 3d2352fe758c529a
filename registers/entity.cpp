/*
 * One table of TABEMPRESA columns drives the SELECT, the window's fields, the per-field edit
 * checks and the UPDATE. EntityRegister holds every entity as strings in that column order, with
 * dates in Date::text form. It also keeps a copy as last read or saved, and modified and save
 * compare the two row by row. set validates one field as typed; check validates a whole entity.
 * save runs check on each changed entity, then builds one UPDATE per entity and applies them all
 * together.
 */
#include "registers/entity.h"

#include "data/date.h"
#include "data/routines.h"

#include <algorithm>
#include <array>

namespace korval::reg {
namespace {

// Indexed by EntityField::tab, so this order must match the tab numbers 0 to 5 in kFields; check
// uses it to name the tab of a bad mandate.
constexpr std::string_view kTabs[] = {"Dados Entidade",   "Dados Autoridade",       "Dados Contador",
                                      "Dados Tesoureiro", "Autorizador de Despesa", "Secretário de Finanças"};

// A field's position here is its column index in select_sql, reload and save. Width 0 marks a date
// field. Only EMPRESA and NOME are read-only, so save leaves only those two out of the UPDATE.
constexpr EntityField kFields[] = {
    {"EMPRESA", "Cód.", 0, 4, true},
    {"NOME", "Nome da Entidade", 0, 100, true},
    {"CGC", "CNPJ", 0, 18},
    {"ENDERECO", "Endereço", 0, 100},
    {"BAIRRO", "Bairro", 0, 50},
    {"CEP", "CEP", 0, 10},
    {"FONE", "Telefone", 0, 20},
    {"FAX", "FAX", 0, 20},
    {"CODAUDESP", "Código da Entidade TCE", 0, 7},

    {"NOME_AUTORID", "Nome", 1, 100},
    {"CPF_AUTORID", "CPF", 1, 14},
    {"RG_AUTORID", "RG", 1, 20},
    {"END_AUTORID", "Endereço", 1, 100},
    {"FONE_AUTORID", "Telefone", 1, 20},
    {"FILIACAO_AUTORID", "Filiação", 1, 150},
    {"EMAIL_AUTORID", "E-mail", 1, 100},
    {"INIMANDATO_AUTORID", "Início do Mandato", 1, 0},
    {"FIMMANDATO_AUTORID", "Fim do Mandato", 1, 0},
    {"CARGO_AUTORID", "Cargo", 1, 50},
    {"UF_AUTORID", "UF", 1, 2},
    {"CEP_AUTORID", "CEP", 1, 10},
    {"BAIRRO_AUTORID", "Bairro", 1, 50},
    {"CIDADE_AUTORID", "Cidade", 1, 50},

    {"NOME_CONT", "Nome", 2, 100},
    {"CPF_CONT", "CPF", 2, 14},
    {"RG_CONT", "RG", 2, 20},
    {"FONE_CONT", "Telefone", 2, 20},
    {"END_CONT", "Endereço", 2, 100},
    {"FILIACAO_CONT", "Filiação", 2, 150},
    {"EMAIL_CONT", "E-mail", 2, 100},
    {"INIMANDATO_CONT", "Início do Mandato", 2, 0},
    {"FIMMANDATO_CONT", "Fim do Mandato", 2, 0},
    {"CRC_CONT", "CRC", 2, 20},
    {"UF_CRC_CONT", "UF do CRC", 2, 2},

    {"NOME_TESOU", "Nome", 3, 100},
    {"CPF_TESOU", "CPF", 3, 14},
    {"RG_TESOU", "RG", 3, 20},
    {"FONE_TESOU", "Telefone", 3, 20},
    {"END_TESOU", "Endereço", 3, 100},
    {"FILIACAO_TESOU", "Filiação", 3, 150},
    {"EMAIL_TESOU", "E-mail", 3, 100},
    {"CARGO_TESOU", "Cargo", 3, 50},
    {"INIMANDATO_TESOU", "Início do Mandato", 3, 0},
    {"FIMMANDATO_TESOU", "Fim do Mandato", 3, 0},

    {"NOME_ORDENA", "Nome", 4, 100},
    {"CPF_ORDENA", "CPF", 4, 14},
    {"RG_ORDENA", "RG", 4, 20},
    {"FONE_ORDENA", "Telefone", 4, 20},
    {"END_ORDENA", "Endereço", 4, 100},
    {"FILIACAO_ORDENA", "Filiação", 4, 150},
    {"EMAIL_ORDENA", "E-mail", 4, 100},
    {"CARGO_ORDENA", "Cargo", 4, 50},
    {"INIMANDATO_ORDENA", "Início do Mandato", 4, 0},
    {"FIMMANDATO_ORDENA", "Fim do Mandato", 4, 0},
    {"MATR_ORDENA", "Matricula", 4, 20},

    {"NOME_FINAN", "Nome", 5, 100},
    {"CPF_FINAN", "CPF", 5, 14},
    {"RG_FINAN", "RG", 5, 20},
    {"FONE_FINAN", "Telefone", 5, 20},
    {"END_FINAN", "Endereço", 5, 100},
    {"FILIACAO_FINAN", "Filiação", 5, 150},
    {"EMAIL_FINAN", "E-mail", 5, 100},
    {"CARGO_FINAN", "Cargo", 5, 50},
    {"INIMANDATO_FINAN", "Início do Mandato", 5, 0},
    {"FIMMANDATO_FINAN", "Fim do Mandato", 5, 0},
};

constexpr std::string_view kStates[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                        "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                        "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

struct CpfColumn {
    std::string_view column, message;
};
// Only these columns get a CPF check; cpf_refusal matches the column name exactly.
constexpr CpfColumn kCpfColumns[] = {
    {"CPF_AUTORID", "Campo CPF DA AUTORIDADE Inválido!"},
    {"CPF_CONT", "Campo CPF DO CONTADOR Inválido!"},
    {"CPF_TESOU", "Campo CPF DO TESOUREIRO Inválido!"},
    {"CPF_ORDENA", "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
    {"CPF_FINAN", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
};

// Lists every field in kFields order, giving SELECT EMPRESA, NOME, CGC, ... FROM TABEMPRESA ORDER
// BY EMPRESA.
std::string select_sql() {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        sql += (i ? ", " : "") + std::string(kFields[i].name);
    return sql + " FROM TABEMPRESA ORDER BY EMPRESA";
}

bool is_date(const EntityField& f) {
    return f.width == 0;
}

// Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx). For
// example, "Finanças" is 9 bytes but 8 characters, so widths are checked in characters.
std::size_t utf8_length(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

} // namespace

std::span<const std::string_view> entity_tabs() {
    return kTabs;
}
std::span<const EntityField> entity_fields() {
    return kFields;
}
std::span<const std::string_view> state_codes() {
    return kStates;
}

// Separators are dropped and any other character refuses the text. Each check digit weights the
// digits before it from count+1 down to 2; a remainder of 0 or 1 gives check digit 0, and a
// remainder of 8 gives 11 − 8 = 3.
bool cpf_valido(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' && c != '-' && c != '.' && c != '/' && c != '_')
            return false;
    }
    if (digits.size() != 11) return false;
    // A run of one repeated digit passes both checksums (for d, the sums leave remainder 11 − d,
    // giving check digit d), so such runs are refused first.
    if (std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits[0]; })) return false;
    auto check = [&](std::size_t count) {
        int sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum += (digits[i] - '0') * static_cast<int>(count + 1 - i);
        const int rest = sum % 11;
        return rest < 2 ? 0 : 11 - rest;
    };
    return check(9) == digits[9] - '0' && check(10) == digits[10] - '0';
}

// A blank value is accepted, so an official's CPF may be left empty; columns outside kCpfColumns
// are never refused here.
std::optional<std::string> cpf_refusal(std::string_view column, std::string_view value) {
    for (const auto& c : kCpfColumns)
        if (c.column == column) {
            if (trimmed(value).empty() || cpf_valido(value)) return std::nullopt;
            return std::string(c.message);
        }
    return std::nullopt;
}

// Only a reference to the connection is kept, so the connection must outlive the register.
EntityRegister::EntityRegister(const db::Connection& db) : db_(db) {
    reload();
}

void EntityRegister::reload() {
    auto rs = db_.query(select_sql());
    rows_.clear();
    for (const auto& row : rs) {
        std::vector<std::string> values;
        for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i) {
            // A NULL date becomes an empty string; other dates are kept as Date::text, which set
            // and save parse back.
            if (is_date(kFields[i])) {
                auto d = row.date(i);
                values.push_back(d ? d->text() : std::string());
            } else {
                values.push_back(row.text(i));
            }
        }
        rows_.push_back(std::move(values));
    }
    // The copy is taken after all rows are read, so each reload drops edits and makes modified()
    // false.
    stored_ = rows_;
}

// Linear search by exact column name; an unknown name throws invalid_argument, so value, set and
// check fail at once on a wrong field name.
int EntityRegister::index(std::string_view field) const {
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (kFields[i].name == field) return static_cast<int>(i);
    throw std::invalid_argument("campo desconhecido: " + std::string(field));
}

std::string EntityRegister::value(std::size_t row, std::string_view field) const {
    return rows_.at(row).at(static_cast<std::size_t>(index(field)));
}

std::optional<std::string> EntityRegister::set(std::size_t row, std::string_view field,
                                               std::string_view text) {
    const EntityField& f = kFields[index(field)];
    if (f.read_only) return "O campo " + std::string(f.label) + " não pode ser alterado.";
    std::string v(text);
    if (is_date(f)) {
        // Text made only of slashes, underscores and blanks, such as "__/__/____", counts as no
        // date and is stored empty; save writes it as NULL.
        if (v.find_first_not_of("/_ ") == std::string::npos) {
            v.clear();
        } else {
            auto d = Date::parse(v);
            if (!d) return "Data inválida no campo " + std::string(f.label) + ": '" + v + "'";
            v = d->text();
        }
    } else if (utf8_length(v) > static_cast<std::size_t>(f.width)) {
        return "O campo " + std::string(f.label) + " aceita no máximo " + std::to_string(f.width) +
               " caracteres.";
    }
    // The CPF check sees the text after the date and width checks; the stored value changes only
    // when every check passes.
    if (auto refusal = cpf_refusal(field, v)) return refusal;
    rows_.at(row).at(static_cast<std::size_t>(index(field))) = v;
    return std::nullopt;
}

bool EntityRegister::modified() const {
    return rows_ != stored_;
}

std::optional<std::string> EntityRegister::check(std::size_t row) const {
    for (const auto& c : kCpfColumns)
        if (auto refusal = cpf_refusal(c.column, value(row, c.column))) return refusal;
    for (const auto& f : kFields) {
        const std::string name(f.name);
        // Each INIMANDATO_ field is paired with the FIMMANDATO_ field of the same suffix (11 is
        // the length of "INIMANDATO_"), e.g. INIMANDATO_CONT with FIMMANDATO_CONT. A blank or
        // unparsable date on either side skips the pair.
        if (name.rfind("INIMANDATO_", 0) != 0) continue;
        const std::string end = "FIMMANDATO_" + name.substr(11);
        auto a = Date::parse(value(row, name));
        auto b = Date::parse(value(row, end));
        if (a && b && *b < *a)
            return "O fim do mandato é anterior ao início (" + std::string(kTabs[f.tab]) + ").";
    }
    return std::nullopt;
}

void EntityRegister::save() {
    std::vector<db::Statement> log;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // Rows past the end of stored_ count as changed. An unchanged row is skipped, so it is
        // never checked.
        if (r < stored_.size() && rows_[r] == stored_[r]) continue;
        // The first failing entity throws before anything is applied, so no row is written and
        // stored_ stays as it was.
        if (auto refusal = check(r)) throw EntityError("Entidade " + value(r, "EMPRESA") + ": " + *refusal);
        db::Statement s;
        s.sql = "UPDATE TABEMPRESA SET ";
        bool first = true;
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            const EntityField& f = kFields[i];
            if (f.read_only) continue;
            s.sql += (first ? "" : ", ") + std::string(f.name) + " = ?";
            first = false;
            const std::string& v = rows_[r][i];
            // Empty text is bound as NULL, and dates are parsed back from their stored text.
            if (v.empty())
                s.params.emplace_back(std::monostate{});
            else if (is_date(f))
                s.params.emplace_back(*Date::parse(v));
            else
                s.params.emplace_back(v);
        }
        s.sql += " WHERE EMPRESA = ?";
        // The key is bound as an integer; std::stoll throws on text that does not start with a
        // number.
        s.params.emplace_back(std::int64_t{std::stoll(value(r, "EMPRESA"))});
        log.push_back(std::move(s));
    }
    if (log.empty()) return;
    try {
        db_.apply(log);
    } catch (const db::Error& e) {
        // The shown message is kErroGravar with the database's text kept apart; stored_ is not
        // updated, so the edits remain and modified() stays true.
        throw EntityError(kErroGravar, e.what());
    }
    stored_ = rows_;
}

} // namespace korval::reg
