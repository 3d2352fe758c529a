#include "sample/work_folder.h"

#include "data/accounting_db.h"
#include "data/embedded_sql.h"
#include "data/export_folders.h"
#include "data/ini.h"
#include "data/platform.h"

#include <fstream>

namespace korval {
namespace {

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    if (!f) throw std::runtime_error("Não foi possível gravar " + path.string());
}

// The folder as the INI writes it: a Windows path on Windows, the local path elsewhere (where "\" is
// read as a separator, so the rules that append "ARQ2012\" still give a local folder).
std::string ini_folder(const std::filesystem::path& p) {
    std::string s = platform::path_text(std::filesystem::absolute(p));
    for (auto& c : s)
        if (c == '/') c = '\\';
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

} // namespace

std::filesystem::path create_work_folder(const std::filesystem::path& dir, const WorkFolderOptions& options) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    const fs::path data = dir / ("ARQ" + options.year);
    const fs::path tabdef = dir / "TABDEF";
    fs::create_directories(data);
    fs::create_directories(tabdef);
    fs::create_directories(dir / "KORVAL2012");
    // The tax-collection system leaves its export here (ZUKEXP.XML).
    const fs::path arrecadacao = dir / "ARRECADACAO";
    fs::create_directories(arrecadacao);

    const fs::path ini_path = dir / "orbe.ini";
    {
        IniFile ini(ini_path);
        ini.set("ORBE", "Ano", options.year);
        ini.set("ORBE", "Servidor", "");
        ini.set("ORBE", "DLL", "");
        ini.set("ORBE", "Caminho_Base_Dados", ini_folder(dir));
        ini.set("ORBE", "Diretorio_Servidor", ini_folder(dir));
        ini.set("KORVAL2012", "PASTAAUTOMATICA", "S");
        ini.set("KORVAL2012", kPastaArrecadacao, ini_folder(arrecadacao));
        // The court's chart of accounts (PLANO_TCE) of the folder is kept in the year's database, which
        // the chart correspondence opens locally as its court tables database.
        ini.set("KORVAL2012", "TCE_SERVIDOR", "");
        ini.set("KORVAL2012", "TCE_BANCO", platform::path_text(data / ("ORBE" + options.year + ".FDB")));
        ini.save();
    }

    const fs::path database = data / ("ORBE" + options.year + ".FDB");
    fs::remove(database);
    db::Settings settings;
    settings.database = platform::path_text(database);
    {
        auto conn = create_accounting_database(settings, options.demo_data);
        if (options.demo_data) fill_demo_chart(conn, options.year);
        if (options.scale > 0) fill_large_data(conn, options.scale);
    }

    for (const auto& f : embedded_scripts()) {
        if (f.name.rfind("tabdef/", 0) == 0) write_bytes(tabdef / f.name.substr(7), f.text);
        if (options.demo_data && f.name.rfind("registers/", 0) == 0) {
            const std::string name = f.name.substr(10);
            write_bytes((name == kTaxExportName ? arrecadacao : data) / name, f.text);
        }
    }
    return ini_path;
}

} // namespace korval
