/*
 * Converts a code-table spreadsheet into a data packet. convert_sheet walks the rows of a Sheet:
 * RowReader reads the cells, row_code and row_is_code check each row's code, and build_row maps
 * the cells onto the fields that code_table_fields lists. String widths are checked before each
 * row is added. import_code_table chains reading, converting and saving, and turns every failure
 * into a ConversionError that carries the rows read so far. kTables ties each table to its
 * command-line kind, window and output file, and default_output resolves that file in the INI's
 * "TD" folder.
 */
#include "imports/code_tables.h"

#include "data/ini.h"
#include "data/paths.h"
#include "data/platform.h"
#include "data/routines.h"

#include <array>
#include <fstream>
#include <system_error>

namespace korval::imports {
namespace {

// One entry per CodeTable value. Lookups by table or by kind scan this list in order and return
// the first match.
constexpr CodeTableInfo kTables[] = {
    {CodeTable::Receitas, "receitas", "TFrmReceita_PR", "Importar Receitas do TCE e gerar XML",
     "PR_NATUREZARECEITA.XML"},
    {CodeTable::Despesas, "despesas", "TFrmCatec_PR", "Importar Categorias do TCE e gerar XML",
     "PR_NATUREZADESPESA.XML"},
    {CodeTable::Fontes, "fontes", "TFrmFontes_PR", "Importar Fontes de Recursos do TCE e gerar XML",
     "PR_FONTESRECURSOS.XML"},
    {CodeTable::PlanoContabil, "plano", "TFrmImportaPlanoContabil_PR",
     "Importa Plano Contábil de XLS para XML Datapacket", "PR_PLANOTCE.XML"},
    {CodeTable::ReceitasFontes, "receitas-fontes", "TFrmImportaReceitasFontes_PR",
     "FrmImportaReceitasFontes_PR", "PR_RECEITASFONTES.XML"},
};

// --- text -------------------------------------------------------------------------------------------

std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2,
        // 1110xxxx gives 3 and 11110xxx gives 4. Any other byte is taken as one code point of its
        // own value. For "é" (C3 A9): 0xC3 >> 5 is 6, so len is 2 and cp starts as 0x03; then
        // (0x03 << 6) | 0x29 gives 0xE9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut short by the end of the text keeps only the bytes that are present. i
        // then passes the end and the loop stops.
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Writes each code point as 1 to 4 UTF-8 bytes chosen by its range. For example, 0xE9 is under
// 0x800, so it becomes 0xC3 then 0xA9.
std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Upper-cases a to z and the accented lower-case letters of Latin-1.
std::string upper(std::string_view text) {
    std::u32string s = decode(text);
    for (auto& c : s)
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
    return encode(s);
}

// The chart's cleaning: accented letters lose their accents, ordinal signs become letters, "#", "$" and
// "%" become "0", accent marks and the apostrophe become blanks.
std::string plain_chart_text(std::string_view text) {
    // The strings are matched by position: a character found at index p of from becomes the
    // character at index p of to.
    static const std::u32string from = U"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜº°ª#$%´`'";
    static const std::u32string to = U"aaeouaoaeioucuAAEOUAOAEIOUCUooa000    ";
    std::u32string s = decode(text);
    for (auto& c : s)
        if (auto p = from.find(c); p != std::u32string::npos) c = to[p];
    return encode(s);
}

// Counts code points, so field widths count "Ç" as one character, not two bytes.
std::size_t char_count(std::string_view s) {
    return decode(s).size();
}

// An empty text is not a number, so an empty code fails every digit test.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Column letter for messages, with 0 giving A. It is only used here for columns 0 to 2 (A, B, C).
std::string column_name(std::size_t col) {
    return std::string(1, static_cast<char>('A' + col));
}

// --- one row ----------------------------------------------------------------------------------------

struct RowReader {
    // Reads the cells of one sheet row. row counts from 1, as in Sheet::cell, and columns count
    // from 0.
    const Sheet& sheet;
    CodeTable table;
    std::size_t row;

    std::string raw(std::size_t col) const { return trimmed(sheet.cell(row, col)); }
    // The cell as the converters store it: trimmed and upper-cased (the chart cleaned first).
    std::string text(std::size_t col) const {
        std::string t = raw(col);
        if (table == CodeTable::PlanoContabil) t = plain_chart_text(t);
        return upper(t);
    }
    // Concatenates the converted texts of columns first to last inclusive, with no separator. A
    // code split over columns A to G becomes one string of digits.
    std::string joined(std::size_t first, std::size_t last) const {
        std::string out;
        for (std::size_t c = first; c <= last; ++c)
            out += text(c);
        return out;
    }
    // A whole number with an optional leading minus. More than 15 digits is refused, which keeps
    // stoll from overflowing. A lone "-" leaves no digits and gives nullopt, and "+5" or "5.0"
    // fail too.
    std::optional<long long> whole(std::size_t col) const {
        std::string t = raw(col);
        std::string_view digits = t;
        if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
        if (!all_digits(digits) || digits.size() > 15) return std::nullopt;
        return std::stoll(t);
    }
};

// The code of a row as the table's stop and header rules see it.
std::string row_code(const RowReader& r) {
    switch (r.table) {
    case CodeTable::Receitas:
    case CodeTable::PlanoContabil:
        return r.joined(0, 6);
    case CodeTable::Despesas:
        return r.joined(0, 5);
    case CodeTable::Fontes:
        // Fontes, and the fund code of ReceitasFontes, use raw cells, so they are trimmed but not
        // upper-cased.
        return r.raw(0) + r.raw(1) + r.raw(2);
    case CodeTable::ReceitasFontes:
        return r.raw(0) + r.joined(1, 7);
    }
    return {};
}

bool row_is_code(const RowReader& r) {
    // Fontes needs whole numbers in A, B and C. Unlike the digit test, this accepts a minus sign.
    if (r.table == CodeTable::Fontes) return r.whole(0) && r.whole(1) && r.whole(2);
    if (r.table == CodeTable::ReceitasFontes) return all_digits(r.raw(0)) && all_digits(r.joined(1, 7));
    return all_digits(row_code(r));
}

// The type is the second character of column J, or the third when the second is a blank and a
// third exists. A text of one character or none is returned unchanged. Both "AB" and "A B" give
// "B".
std::string chart_type(const std::string& j) {
    if (j.size() <= 1) return j;
    return j[1] == ' ' && j.size() > 2 ? std::string(1, j[2]) : std::string(1, j[1]);
}

// values and sources run parallel to the fields of code_table_fields, one entry per field, so
// convert_sheet indexes all three by the same f.
struct Built {
    std::vector<DataPacket::Value> values;
    std::vector<std::string> sources; // column(s) each value came from, for messages
};

// rows_read is passed in only so the Fontes checks can throw with the right count.
Built build_row(const RowReader& r, std::size_t rows_read) {
    using V = DataPacket::Value;
    switch (r.table) {
    case CodeTable::Receitas:
        return {{V(r.joined(0, 6)), V(r.text(7)), V(r.text(8)), V(r.text(9))}, {"A a G", "H", "I", "J"}};
    case CodeTable::Despesas:
        return {{V(r.text(0)), V(r.text(1)), V(r.text(2)), V(r.text(3)), V(r.text(4)), V(r.text(5)),
                 V(r.text(6)), V(r.text(7)), V(r.text(8)), V(r.joined(0, 5))},
                {"A", "B", "C", "D", "E", "F", "G", "H", "I", "A a F"}};
    case CodeTable::Fontes: {
        std::array<long long, 3> n{};
        for (std::size_t c = 0; c < 3; ++c) {
            auto v = r.whole(c);
            if (!v)
                throw ConversionError(rows_read, "Linha " + std::to_string(r.row) + ", coluna " +
                                                     column_name(c) + ": \"" + r.raw(c) +
                                                     "\" não é um número inteiro.");
            n[c] = *v;
        }
        V ano;
        // The year in D is optional: an empty cell leaves ANO null, and anything else must be a
        // whole number.
        if (!r.raw(3).empty()) {
            auto v = r.whole(3);
            if (!v)
                throw ConversionError(rows_read, "Linha " + std::to_string(r.row) + ", coluna D: \"" +
                                                     r.raw(3) + "\" não é um ano.");
            ano = std::to_string(*v);
        }
        // The fund code joins the three parsed numbers written out again, so leading zeros are
        // dropped. Cells "1", "05" and "100" give "15100".
        std::string fonte = trimmed(std::to_string(n[0]) + std::to_string(n[1]) + std::to_string(n[2]));
        // IDUSO and GRUPO hold the parsed numbers as text, CODIGO holds the upper-cased text of C,
        // and OBS, the last field, is always null.
        return {{V(fonte), V(std::to_string(n[0])), V(std::to_string(n[1])), V(r.text(2)), ano, V(r.text(4)),
                 V(r.text(5)), V(r.text(6)), std::nullopt},
                {"A, B e C", "A", "B", "C", "D", "E", "F", "G", ""}};
    }
    case CodeTable::PlanoContabil: {
        std::string natur = r.text(10);
        // Column K holding "X" is stored as an empty NATUR.
        if (natur == "X") natur.clear();
        // ANO is fixed at "2012" for every row, and SISTEMA, ESPECIFIC and FUNCAO are null. DESCR
        // comes from P, RPPS from I, and the three flags from L, M and N.
        return {{V("2012"), V(r.joined(0, 6)), V(r.text(15)), V(natur), V(chart_type(r.text(9))),
                 std::nullopt, std::nullopt, std::nullopt, V(r.text(8)), V(r.text(11)), V(r.text(12)),
                 V(r.text(13))},
                {"", "A a G", "P", "K", "J", "", "", "", "I", "L", "M", "N"}};
    }
    case CodeTable::ReceitasFontes:
        return {{V(r.raw(0)), V(r.joined(1, 7))}, {"A", "B a H"}};
    }
    return {};
}

std::string row_text(std::size_t row) {
    return "A linha " + std::to_string(row) + " da planilha";
}

} // namespace

std::span<const CodeTableInfo> code_tables() {
    return kTables;
}

const CodeTableInfo& code_table_info(CodeTable table) {
    for (const auto& t : kTables)
        if (t.table == table) return t;
    // An unknown value falls back to the first entry, so the reference returned always points into
    // kTables.
    return kTables[0];
}

std::optional<CodeTable> code_table_by_kind(std::string_view kind) {
    for (const auto& t : kTables)
        if (t.kind == kind) return t.table;
    return std::nullopt;
}

std::vector<FieldDef> code_table_fields(CodeTable table) {
    // s makes a string field of the given width, and i makes an "i4" field with no width. The
    // order of each list is the order of the values that build_row returns.
    auto s = [](const char* name, int width) { return FieldDef{name, "string", width, "", 0}; };
    auto i = [](const char* name) { return FieldDef{name, "i4", 0, "", 0}; };
    switch (table) {
    case CodeTable::Receitas:
        return {s("RECEITA", 20), s("NOME", 100), s("NIVEL", 1), s("RPPS", 1)};
    case CodeTable::Despesas:
        return {s("CATEGORIA", 1), s("GRUPO", 1),  s("MODALIDADE", 2), s("ELEMENTO", 2), s("DESDOBRO", 2),
                s("DETALHE", 2),   s("NOME", 100), s("NIVEL", 1),      s("RPPS", 1),     s("CATEC", 20)};
    case CodeTable::Fontes:
        return {s("FONTERECURSO", 10),
                i("IDUSO"),
                i("GRUPO"),
                s("CODIGO", 4),
                i("ANO"),
                s("DESCRICAO", 250),
                s("PERMITEALTERACAO", 1),
                s("CATEG_DESTINACOES", 250),
                s("OBS", 250)};
    case CodeTable::PlanoContabil:
        return {i("ANO"),           s("CONTA", 18),
                s("DESCR", 90),     s("NATUR", 1),
                s("TIPO", 1),       s("SISTEMA", 1),
                s("ESPECIFIC", 50), FieldDef{"FUNCAO", "bin.hex", 0, "Text", 0},
                s("RPPS", 1),       s("POSSUI_SALDO", 1),
                s("ACEIT_NEG", 1),  s("ACEIT_SITUA_DIFER_NATUR", 1)};
    case CodeTable::ReceitasFontes:
        return {s("FONCODIGO", 4), s("CODRE", 20)};
    }
    return {};
}

ConversionError::ConversionError(std::size_t rows_read, const std::string& detail)
    : std::runtime_error(detail), rows_read_(rows_read), detail_(detail) {}

std::string error_message(const ConversionError& e) {
    // A failure after 41 rows reads "ERRO.41--", followed by the detail on the next line.
    return "ERRO." + std::to_string(e.rows_read()) + "--\n" + e.detail();
}

DataPacket convert_sheet(CodeTable table, const Sheet& sheet, const Progress& progress) {
    DataPacket packet(code_table_fields(table));
    const auto& fields = packet.fields();
    const std::size_t last = sheet.row_count();
    std::size_t first = 1;
    // A title or column header in the first row is not data.
    if (last >= 1 && !row_is_code(RowReader{sheet, table, 1})) first = 2;
    for (std::size_t row = first; row <= last; ++row) {
        // Every row before this one is counted as read, including a skipped header row.
        const std::size_t rows_read = row - 1;
        RowReader r{sheet, table, row};
        // row_empty also treats a row whose cells hold only blanks as empty.
        if (sheet.row_empty(row))
            throw ConversionError(rows_read,
                                  row_text(row) + " está vazia, mas há linhas preenchidas depois dela.");
        std::string code = row_code(r);
        if (code.empty()) throw ConversionError(rows_read, row_text(row) + " não tem código.");
        // Fontes codes are checked as whole numbers inside build_row, which names the failing
        // column.
        if (table != CodeTable::Fontes && !row_is_code(r))
            throw ConversionError(rows_read,
                                  row_text(row) + " tem o código \"" + code + "\", que não é numérico.");
        Built built = build_row(r, rows_read);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const auto& v = built.values[f];
            // Only string fields with a width are measured; null values and integer fields pass.
            if (!v || fields[f].type != "string" || fields[f].width <= 0) continue;
            // The width counts characters, not bytes: "CONSTRUÇÃO" is 10 characters although it is
            // 12 bytes.
            std::size_t n = char_count(*v);
            if (n > static_cast<std::size_t>(fields[f].width))
                throw ConversionError(rows_read, row_text(row) + ", coluna " + built.sources[f] +
                                                     ": o valor \"" + *v + "\" tem " + std::to_string(n) +
                                                     " caracteres e o campo " + fields[f].name + " aceita " +
                                                     std::to_string(fields[f].width) + ".");
        }
        packet.add_row(std::move(built.values));
        // Progress gets the sheet row just stored and the last row number, so after a skipped
        // header the first call reports 2.
        if (progress) progress(row, last);
    }
    // A sheet with no rows, or only a header row, ends here with rows_read 0.
    if (packet.empty()) throw ConversionError(0, "A planilha não tem nenhuma linha de dados.");
    return packet;
}

std::size_t import_code_table(CodeTable table, const std::filesystem::path& spreadsheet,
                              const std::filesystem::path& output, const Progress& progress) {
    Sheet sheet;
    try {
        sheet = Sheet::read(spreadsheet);
    } catch (const SpreadsheetError& e) {
        // Read failures become conversion errors with no rows read, so callers catch a single
        // type.
        throw ConversionError(0, e.what());
    }
    DataPacket packet = convert_sheet(table, sheet, progress);
    try {
        // Saving happens only after the whole sheet has converted. A save failure reports every
        // sheet row as read.
        packet.save(output);
    } catch (const std::exception& e) {
        throw ConversionError(sheet.row_count(),
                              "O arquivo " + output.string() + " não pôde ser gravado: " + e.what());
    }
    return packet.size();
}

bool folder_writable(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code overloads keep is_directory and remove from throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    auto probe = folder / ".korval_escrita.tmp";
    // Writability is shown by actually creating a probe file and then removing it.
    bool ok = static_cast<bool>(std::ofstream(probe, std::ios::binary));
    std::filesystem::remove(probe, ec);
    return ok;
}

std::optional<std::filesystem::path> default_output(CodeTable table, const IniFile& ini) {
    std::string folder = caminho_pasta("TD", ini);
    // A blank "TD" folder gives no default path.
    if (trimmed(folder).empty()) return std::nullopt;
    auto local = platform::local_path(folder);
    if (!folder_writable(local)) return std::nullopt;
    // lexically_normal tidies separators and dot segments that the folder text may carry.
    return (local / std::string(code_table_info(table).file_name)).lexically_normal();
}

} // namespace korval::imports
