/*
 * Describes each local register as a table of columns plus a RegisterDef, and implements
 * LocalRegister over a DataPacket read from the data folder. Reading maps every column to its
 * packet field by name, so the file may hold the fields in any order but must hold all of them.
 * set() checks a typed value against the column's width, range and the register's rule before it
 * reaches the packet. save() checks every row again, because rows loaded from the file never
 * passed set(), then writes a zero-filled copy and adopts that copy only after the write succeeds.
 */
#include "registers/local_register.h"

#include "data/date.h"
#include "data/routines.h"
#include "generator/field.h"

#include <algorithm>
#include <system_error>

namespace korval::reg {
namespace {

namespace fs = std::filesystem;
using K = Kind;

// Positional fields follow Column's order: name, kind, width (text only), title, then min, max and
// date_mask where given. DataPubLei is entered through the date mask.
constexpr Column kLeiDiarias[] = {
    {"Lei", K::Text, 10, "Número da Lei"},
    {"AnoLei", K::Text, 4, "Ano da Lei"},
    {"DataPubLei", K::DateTime, 0, "Data de Publicação da Lei", 0, 0, true},
    {"NumeroAto", K::Text, 10, "Número do Ato"},
    {"AnoAto", K::Text, 4, "Ano do Ato"},
};

constexpr Column kAudiencia[] = {
    {"NATAUDI", K::Integer, 0, "Natureza da Audiência"},
    {"TIPOAUDI", K::Text, 2, "Tipo de Audiência"},
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},
    {"ANOBASE", K::Integer, 0, "Ano do Exercício"},
    {"DATAENVIO", K::Date, 0, "Data de Envio"},
    {"INDICA_OCORR", K::Text, 1, "Houve Ocorrência? (S/N)"},
    {"DATAAUDI", K::Date, 0, "Data da Audiência"},
    {"LOCALAUDI", K::Text, 250, "Local"},
    {"CHAMAMENTO", K::Text, 100, "Chamamento"},
    {"LEI", K::Integer, 0, "Nº da Lei"},
    {"DATALEI", K::Date, 0, "Data da Lei"},
    {"DATAPUB", K::Date, 0, "Data de Publicação"},
    {"VEICPUB", K::Text, 100, "Veículo de Publicação"},
};

constexpr Column kOcorrExerc[] = {
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},
    {"CodTributo", K::Integer, 0, "Código Tributo Municipal"},
    {"LancExerc", K::Integer, 0, "Nº de Contribuintes incluídos no Lançado do Exercício"},
    {"ArrecPagtoTotal", K::Integer, 0, "Nº de Contribuintes Incluídos no Arrecadado - Pagamento Total"},
    {"DeducaoTotal", K::Integer, 0, "Nº de Contribuintes Incluídos nas Deduções - Deduções Totais"},
    {"InscDividaAtiva", K::Integer, 0, "Nº de Contribuintes Incluídos na Inscrição em Dívida Ativa"},
};

constexpr Column kOcorrDivida[] = {
    {"IDPessoa", K::Text, 7, "Entidade TCE"},
    {"CodTrib", K::Integer, 0, "Código Tributo Municipal"},
    {"InscDividaExerc", K::Integer, 0, "Nº de Contribuintes Inscritos em Dívida Ativa no Exercício"},
    {"IncluiJurosAtual", K::Integer, 0, "Nº de Contribuintes Incluídos em Juros e Atualizações"},
    {"IncluiRecebPagtoTotal", K::Integer, 0,
     "Nº de Contribuintes Incluídos no Recebimento Espontâneo - Pagto Total"},
    {"IncluiCobranADM", K::Integer, 0,
     "Nº de Contribuintes Incluídos na Cobrança Administrativa - Pagto Total"},
    {"IncluiCobranJud", K::Integer, 0, "Nº de Contribuintes Incluídos na Cobrança Judicial - Pagto Total"},
    {"IncluiCanc", K::Integer, 0, "Nº de Contribuintes Incluídos nos Cancelamentos - Deduções Totais"},
};

// TipoDoc has min 1 and max 2, so set() and check() refuse any other whole number, e.g. "3".
constexpr Column kInscricao[] = {
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},           {"CodDivida", K::Integer, 0, "Cód. da Dívida"},
    {"CodTrib", K::Integer, 0, "Cód. do Tributo"},      {"NumEdital", K::Integer, 0, "Nº Edital"},
    {"TipoDoc", K::Integer, 0, "Tipo Documento", 1, 2}, {"Doc", K::LargeInteger, 0, "CPF/CNPJ Contribuinte"},
    {"NomeContrib", K::Text, 100, "Nome Contribuinte"}, {"DataEdital", K::Date, 0, "Data Edital", 0, 0, true},
    {"ValorLanc", K::Currency, 0, "Valor Lançado"},
};

constexpr Column kSaldo[] = {
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},
    {"CodDivida", K::Integer, 0, "Cód. da Dívida"},
    {"CodTrib", K::Integer, 0, "Cód. do Tributo"},
    {"ExercDivida", K::Text, 4, "Exercício da Dívida"},
    {"ExercInscricaoDivida", K::Text, 4, "Exercício de Inscrição da Dívida"},
    {"TipoDoc", K::Integer, 0, "Tipo de Documento Contrib.", 1, 2},
    {"Doc", K::LargeInteger, 0, "CPF/CNPJ Contribuinte"},
    {"NomeContrib", K::Text, 50, "Nome Contribuinte"},
    {"ValorLanc", K::Currency, 0, "Valor Lançado"},
};

constexpr Column kEdital[] = {
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},
    {"Edital", K::Integer, 0, "Nº do Edital"},
    {"DataEdital", K::Date, 0, "Data do Edital", 0, 0, true},
    {"Objeto", K::Text, 255, "Objeto do Edital"},
};

constexpr Column kDeducoes[] = {
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},           {"CodTrib", K::Integer, 0, "Código do Tributo"},
    {"Ded", K::Integer, 0, "Tipo de Dedução"},          {"ValorLanc", K::Currency, 0, "Valor da Dedução"},
    {"Descricao", K::Text, 150, "Descrição"},           {"Exercicio", K::Text, 4, "Exercício"},
    {"TipoContrib", K::Text, 4, "Tipo Pessoa"},         {"Doc", K::LargeInteger, 0, "CPF/CNPJ Contribuinte"},
    {"NomeContrib", K::Text, 100, "Nome Contribuinte"},
};

constexpr Column kCanc[] = {
    {"IDPESSOA", K::Text, 7, "Entidade TCE"},
    {"CodTrib", K::Integer, 0, "Código do Tributo"},
    {"Exercicio", K::Text, 4, "Exercício"},
    {"QtdeContrib", K::Integer, 0, "Número de Contribuintes"},
    {"NomeContrib", K::Text, 100, "Nome Contribuinte"},
    {"ValorLanc", K::Currency, 0, "Valor Cancelado"},
    {"Descricao", K::Text, 250, "Motivo Cancelamento"},
    {"TipoCanc", K::Integer, 0, "Tipo Cancelamento"},
};

// Each RegisterDef gives the window's class name, caption, menu text, file name and columns. kAud
// also selects the hearings rule on INDICA_OCORR.
const RegisterDef kLei{"TFrmLeiDiarias", "  Cadastro de Lei de Diárias", "Lei de Diárias", "LeiDiarias.xml",
                       kLeiDiarias};
const RegisterDef kAud{"TFrmAudienciaPublica",
                       "  Audiências Públicas",
                       "Audiências Públicas",
                       "SIMAM_Audiencia_Publica.xml",
                       kAudiencia,
                       Rules::Hearings};

// The tax registers in menu order. The last two also carry the rules for TipoContrib and for
// QtdeContrib with NomeContrib.
const RegisterDef kLrf[] = {
    {"TFrmOcorrTributosExercicio", "  Quantidade de Ocorrências nos Tributos Municipais do Exercício  ",
     "1 - Quantidade de Ocorrências nos Tributos Municipais do Exercício", "SIMAM_LRF_OcorrTributosExerc.xml",
     kOcorrExerc},
    {"TFrmOcorrTributosDividaAtiva", "  Quantidade de Ocorrências no Tributos Municipais em Dívida Ativa",
     "2 - Quantidade de Ocorrências nos Tributos Municipais em Divida Ativa",
     "SIMAM_LRF_OcorrTributosDividaAtiva.xml", kOcorrDivida},
    {"TFrmInscricaoTributo", "  Inscrição de Tributos Municipais - Contribuição de Melhoria",
     "3 - Inscrição de Tributos Municipais - Contribuição de Melhoria", "SIMAM_LRF_InscricaoTributo.xml",
     kInscricao},
    {"TFrmSaldoDividaAtiva", "  Inscrição de Saldo de Dívida Ativa", "4 - Inscrição de Saldo de Divida Ativa",
     "SIMAM_LRF_SaldoDividaAtiva.xml", kSaldo},
    {"TFrmEditalMelhoria", "  Edital de Contribuição de Melhoria", "5 - Edital de Contribuição de Melhoria",
     "SIMAM_LRF_EditalMelhoria.xml", kEdital},
    {"TFrmDeducoesTributos", "  Deduções dos Tributos", "7 - Deduções dos Tributos",
     "SIMAM_LRF_DeducoesTributos.xml", kDeducoes, Rules::Deductions},
    {"TFrmCancTributos", "  Cancelamentos dos Tributos", "8 - Cancelamentos dos Tributos",
     "SIMAM_LRF_CancTributos.xml", kCanc, Rules::Cancellations},
};

// Text becomes "string" with its width, whole numbers "i4" or "i8", currency "r8" with subtype
// Money, and dates "date" or "dateTime". Only text fields carry a width.
FieldDef field_def(const Column& c) {
    FieldDef f;
    f.name = std::string(c.name);
    switch (c.kind) {
    case K::Text:
        f.type = "string";
        f.width = c.width;
        break;
    case K::Integer:
        f.type = "i4";
        break;
    case K::LargeInteger:
        f.type = "i8";
        break;
    case K::Currency:
        f.type = "r8";
        f.subtype = "Money";
        break;
    case K::Date:
        f.type = "date";
        break;
    case K::DateTime:
        f.type = "dateTime";
        break;
    }
    return f;
}

// The upper-cased comparison makes the "IDPessoa" column of kOcorrDivida count as the entity id
// too, so it is checked as seven digits and zero-filled on save like IDPESSOA.
bool is_id(const Column& c) {
    return upper_ascii(c.name) == "IDPESSOA";
}

// The file of the register: an existing file whose name differs only in letter case is the same
// register (the writers find it so); otherwise the name as designed.
fs::path register_path(const fs::path& folder, std::string_view file) {
    const std::string wanted = upper_ascii(file);
    std::error_code ec;
    // The directory is scanned only when the exact name is missing. A scan error ends the scan and
    // the designed name is returned, so the register then reads as empty.
    if (!fs::exists(folder / file, ec))
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (upper_ascii(it->path().filename().string()) == wanted) return it->path();
    return folder / file;
}

// The integer a text holds, when it holds one.
std::optional<long long> whole(std::string_view text) {
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        // stoll must consume the whole trimmed text: " 12 " gives 12, while "12a" and "1,5" give
        // nothing. A number beyond long long throws out_of_range, which is caught below as no
        // number.
        long long v = std::stoll(t, &used);
        if (used == t.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// IDPESSOA as the writers read it: digits only, zero-filled to seven; nothing when it cannot be.
std::optional<std::string> seven_digits(std::string_view text) {
    // A blank id is refused outright. Otherwise formata_campo's result counts only when it is
    // exactly seven ASCII digits.
    if (trimmed(text).empty()) return std::nullopt;
    std::string f = formata_campo("N", trimmed(text), 7);
    if (f.size() != 7 || !std::all_of(f.begin(), f.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    return f;
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "ção" is five bytes but three
// characters, so text widths are checked in characters.
std::size_t utf8_length(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

} // namespace

const RegisterDef& lei_diarias() {
    return kLei;
}
const RegisterDef& audiencia_publica() {
    return kAud;
}
std::span<const RegisterDef> lrf_registers() {
    return kLrf;
}
// Compared against the window class names of all nine registers: kLei, kAud, then the seven tax
// registers.
const RegisterDef* find_register(std::string_view window) {
    if (window == kLei.window) return &kLei;
    if (window == kAud.window) return &kAud;
    for (const auto& d : kLrf)
        if (d.window == window) return &d;
    return nullptr;
}

// Fields follow the definition's column order. read() uses this packet for a register whose file
// does not exist yet.
DataPacket empty_packet(const RegisterDef& def) {
    std::vector<FieldDef> fields;
    for (const auto& c : def.columns)
        fields.push_back(field_def(c));
    return DataPacket(std::move(fields));
}

// def_ keeps a reference to def, so the definition must outlive the register. The definitions
// returned above have static storage.
LocalRegister::LocalRegister(const RegisterDef& def, std::filesystem::path folder)
    : def_(def), path_(register_path(folder, def.file)) {
    read();
}

void LocalRegister::read() {
    std::error_code ec;
    // exists_ is set from the path chosen at construction. A file that later appears under another
    // letter case is not looked for again.
    exists_ = fs::exists(path_, ec);
    DataPacket p = empty_packet(def_);
    if (exists_) {
        try {
            p = DataPacket::load(path_);
        } catch (const DataPacketError& e) {
            // Load errors surface as RegisterError carrying the packet's own message.
            throw RegisterError(e.what());
        }
    }
    // index[k] is the packet field of column k, because the file's field order need not match the
    // definition. Every missing column is collected, so the message names them all, e.g. "...:
    // Lei, AnoAto".
    std::vector<int> index;
    std::string missing;
    for (const auto& c : def_.columns) {
        int i = p.field_index(c.name);
        if (i < 0) missing += (missing.empty() ? "" : ", ") + std::string(c.name);
        index.push_back(i);
    }
    if (!missing.empty())
        throw RegisterError(path_.string() + ": campos não encontrados no arquivo: " + missing);
    // packet_ and field_index_ are replaced only after every column was found. A reload that
    // throws therefore leaves the rows in memory as they were, although exists_ has already been
    // updated.
    packet_ = std::move(p);
    field_index_ = std::move(index);
    modified_ = false;
}

void LocalRegister::reload() {
    read();
}

std::string LocalRegister::value(std::size_t row, std::size_t column) const {
    // .at() throws std::out_of_range for a row or column beyond the packet. A NULL value reads as
    // the empty string.
    const auto& v = packet_.rows().at(row).values.at(static_cast<std::size_t>(field_of(column)));
    return v ? *v : std::string();
}

std::string LocalRegister::value(std::size_t row, std::string_view name) const {
    return packet_.value(row, name);
}

// Checks run in a fixed order and the first failure is returned with the value untouched: width in
// characters, the blank date mask, the min–max range, then the register's rule. A value passing
// all of these may still be refused by the packet's own typing.
std::optional<std::string> LocalRegister::set(std::size_t row, std::size_t column, std::string_view text) {
    const Column& c = def_.columns[column];
    const std::string title(c.title);
    std::string v(text);
    if (c.kind == K::Text && utf8_length(v) > static_cast<std::size_t>(c.width))
        return "O campo " + title + " aceita no máximo " + std::to_string(c.width) + " caracteres.";
    // An empty date typed through the mask "99/99/9999" leaves only its separators and blanks.
    if ((c.kind == K::Date || c.kind == K::DateTime) && v.find_first_not_of("/_ ") == std::string::npos)
        v.clear();
    // Only non-blank values are range-checked, so an empty TipoDoc is allowed. "1.5" or "abc" is
    // refused like an out-of-range number, because whole() accepts only an integer.
    if (c.max > c.min && !trimmed(v).empty()) {
        auto n = whole(v);
        if (!n || *n < c.min || *n > c.max)
            return "O campo " + title + " aceita valores de " + std::to_string(c.min) + " a " +
                   std::to_string(c.max) + ".";
    }
    // INDICA_OCORR is compared trimmed and upper-cased, so " s " passes. TipoContrib below must be
    // exactly "CPF" or "CNPJ" as typed.
    if (def_.rules == Rules::Hearings && c.name == "INDICA_OCORR") {
        const std::string u = upper_ascii(trimmed(v));
        if (!u.empty() && u != "S" && u != "N") return std::string(kOcorrenciaInvalida);
    }
    if (def_.rules == Rules::Deductions && c.name == "TipoContrib" && !v.empty() && v != "CPF" && v != "CNPJ")
        return std::string(kTipoContribInvalido);
    // The old value is kept to undo a cancellation refusal, which can only be judged once the new
    // value is in the row.
    const std::string before = value(row, column);
    try {
        // A blank value in a non-text column is stored as NULL, while a text column keeps the
        // string as typed even when empty. A value the packet cannot convert comes back as a
        // message.
        packet_.set(row, packet_.fields()[static_cast<std::size_t>(field_of(column))].name,
                    trimmed(v).empty() && c.kind != K::Text ? std::nullopt : std::optional<std::string>(v));
    } catch (const DataPacketError&) {
        return "Valor inválido para o campo " + title + ": '" + v + "'";
    }
    // Take a row whose NomeContrib is filled: setting QtdeContrib to "2" stores it, rule_refusal
    // then refuses the row, and the previous value is written back before the message is returned.
    if (def_.rules == Rules::Cancellations && (c.name == "QtdeContrib" || c.name == "NomeContrib")) {
        if (auto refusal = rule_refusal(row)) {
            packet_.set(row, packet_.fields()[static_cast<std::size_t>(field_of(column))].name,
                        before.empty() && c.kind != K::Text ? std::nullopt
                                                            : std::optional<std::string>(before));
            return refusal;
        }
    }
    // modified_ is set only once a value is accepted. Refused values leave it as it was.
    modified_ = true;
    return std::nullopt;
}

std::size_t LocalRegister::append() {
    modified_ = true;
    return packet_.add_row();
}

void LocalRegister::remove(std::size_t row) {
    packet_.remove_row(row);
    modified_ = true;
}

// Re-runs set()'s range checks on values that may come straight from the file. It also refuses any
// IDPESSOA that does not yield seven digits, a check set() does not make.
std::optional<std::string> LocalRegister::row_refusal(std::size_t row) const {
    for (std::size_t c = 0; c < columns(); ++c) {
        const Column& col = def_.columns[c];
        const std::string v = value(row, c);
        if (is_id(col) && !seven_digits(v))
            return "o campo " + std::string(col.title) + " deve ter de 1 a 7 dígitos.";
        if (col.max > col.min && !trimmed(v).empty()) {
            auto n = whole(v);
            if (!n || *n < col.min || *n > col.max)
                return "o campo " + std::string(col.title) + " aceita valores de " + std::to_string(col.min) +
                       " a " + std::to_string(col.max) + ".";
        }
    }
    return rule_refusal(row);
}

// Cancellations refuses only when QtdeContrib is a whole number above 1 and NomeContrib is
// non-blank, so "1" or an unreadable quantity passes.
std::optional<std::string> LocalRegister::rule_refusal(std::size_t row) const {
    switch (def_.rules) {
    case Rules::Hearings: {
        const std::string u = upper_ascii(trimmed(value(row, "INDICA_OCORR")));
        if (!u.empty() && u != "S" && u != "N") return std::string(kOcorrenciaInvalida);
        break;
    }
    case Rules::Deductions: {
        const std::string t = value(row, "TipoContrib");
        if (!t.empty() && t != "CPF" && t != "CNPJ") return std::string(kTipoContribInvalido);
        break;
    }
    case Rules::Cancellations: {
        auto n = whole(value(row, "QtdeContrib"));
        if (n && *n > 1 && !trimmed(value(row, "NomeContrib")).empty())
            return std::string(kNomeComQuantidade);
        break;
    }
    case Rules::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> LocalRegister::check() const {
    for (std::size_t r = 0; r < size(); ++r)
        if (auto refusal = row_refusal(r)) return "Registro " + std::to_string(r + 1) + ": " + *refusal;
    return std::nullopt;
}

void LocalRegister::save() {
    // check() refuses every row whose id fails seven_digits, so each id reaching the dereference
    // below has already passed it.
    if (auto refusal = check()) throw RegisterError(*refusal);
    // The zero-filling is done on a copy. packet_ is replaced only after the write succeeds, so a
    // failed save keeps the rows as the user left them and modified_ stays set.
    DataPacket out = packet_;
    for (std::size_t c = 0; c < columns(); ++c) {
        if (!is_id(def_.columns[c])) continue;
        const std::string name = out.fields()[static_cast<std::size_t>(field_of(c))].name;
        for (std::size_t r = 0; r < out.size(); ++r)
            out.set(r, name, *seven_digits(out.value(r, name)));
    }
    try {
        out.save(path_);
    } catch (const DataPacketError& e) {
        throw RegisterError(e.what());
    } catch (const fs::filesystem_error& e) {
        // Filesystem errors are reported with the register's path in front of their message.
        throw RegisterError(path_.string() + ": " + e.what());
    }
    packet_ = std::move(out);
    exists_ = true;
    modified_ = false;
}

} // namespace korval::reg
