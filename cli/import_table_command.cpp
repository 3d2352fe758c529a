/*
 * Looks up the code table by kind and, when the kind is unknown, lists every known kind on stderr.
 * It then takes the output path from --out or the INI's default, converts the spreadsheet and
 * reports the record count.
 */
#include "cli/import_table_command.h"

#include "data/ini.h"
#include "imports/code_tables.h"

namespace korval::cli {

int import_table_command(const std::filesystem::path& ini, const std::string& kind,
                         const std::string& spreadsheet, const std::string& out, std::ostream& os,
                         std::ostream& err) {
    auto table = imports::code_table_by_kind(kind);
    if (!table) {
        err << "Tabela desconhecida: " << kind << " (use";
        for (const auto& t : imports::code_tables())
            err << " " << t.kind;
        err << ")\n";
        return 2;
    }
    std::filesystem::path output = out;
    // Without --out, the table's default output comes from the INI; when there is no usable
    // default, 2 is returned before anything is read.
    if (output.empty()) {
        auto fallback = imports::default_output(*table, IniFile(ini));
        if (!fallback) {
            err << "A pasta das tabelas do TCE (TD) do orbe.ini não existe ou não pode ser gravada; use "
                   "--out.\n";
            return 2;
        }
        output = *fallback;
    }
    try {
        std::size_t rows = imports::import_code_table(*table, spreadsheet, output);
        os << output.string() << ": " << rows << " registros\nConversão OK.\n";
        return 0;
    } catch (const imports::ConversionError& e) {
        err << imports::error_message(e) << "\n";
        return 1;
    }
}

} // namespace korval::cli
