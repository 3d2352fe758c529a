/*
 * Builds the folder and database paths from keys of the ORBE section, falling back from the
 * court-table keys to the data keys when they are missing. Workstation paths use "\"; server paths
 * start with the server name and ":" and use "/" only when SO_Servidor is exactly "LINUX".
 */
#include "data/paths.h"

#include "data/routines.h"

namespace korval {
namespace {

constexpr std::string_view kSection = "ORBE";

bool is_blank_text(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

// The path up to and including the first "ORBE_8" (in any letter case, written back upper case);
// a path without the marker is returned whole.
std::string install_base(std::string_view path) {
    constexpr std::string_view marker = "ORBE_8";
    // Example: "C:\Orbe_8\DADOS\" gives "C:\ORBE_8", with no trailing separator.
    for (std::size_t i = 0; i + marker.size() <= path.size(); ++i)
        if (upper_ascii(path.substr(i, marker.size())) == marker)
            return std::string(path.substr(0, i)) + std::string(marker);
    return std::string(path);
}

std::string tabdef_under(const std::string& base) {
    // Adds "\" only when the base lacks one: "C:\ORBE_8" and "C:\ORBE_8\" both give
    // "C:\ORBE_8\TABDEF\".
    return base.ends_with('\\') ? base + "TABDEF\\" : base + "\\TABDEF\\";
}

} // namespace

std::string caminho_pasta(std::string_view code, const IniFile& ini) {
    const std::string ano = ini.get(kSection, "Ano");
    const std::string servidor = ini.get(kSection, "Servidor");
    std::string servidor_tabdef = ini.get(kSection, "ServidorTABDEF");
    const std::string so_servidor = ini.get(kSection, "SO_Servidor", "WINDOWS");
    const std::string base_dados = ini.get(kSection, "Caminho_Base_Dados");
    const std::string diretorio = ini.get(kSection, "Diretorio_Servidor");
    std::string base_dados_tabdef = ini.get(kSection, "Caminho_Base_Dados_TABDEF");
    std::string diretorio_tabdef = ini.get(kSection, "Diretorio_Servidor_TABDEF");

    // A Diretorio_Servidor_TABDEF holding only blanks counts as missing, while the other
    // court-table keys fall back only when they are empty.
    if (is_blank_text(diretorio_tabdef)) diretorio_tabdef = diretorio;
    if (servidor_tabdef.empty()) servidor_tabdef = servidor;
    const std::string base_bd = install_base(base_dados);
    if (base_dados_tabdef.empty()) base_dados_tabdef = base_bd;
    const std::string base_tab = install_base(diretorio_tabdef);
    const std::string sep = so_servidor == "LINUX" ? "/" : "\\";

    const std::string c = upper_ascii(code);
    // Without a server, D and B both give the local data folder, and TD and TB give TABDEF under
    // the install base of Caminho_Base_Dados. Example: Caminho_Base_Dados "C:\ORBE_8\" and Ano
    // "2012" give "C:\ORBE_8\ARQ2012\".
    if (servidor.empty()) {
        if (c == "D" || c == "B") return base_dados + "ARQ" + ano + "\\";
        if (c == "TD" || c == "TB") return tabdef_under(base_bd);
        return {};
    }
    if (c == "D") return diretorio + "ARQ" + ano + "\\";
    // Example: Servidor "SRV", Caminho_Base_Dados "/opt/orbe_8/", Ano "2012" and SO_Servidor
    // "LINUX" give "SRV:/opt/orbe_8/ARQ2012/".
    if (c == "B") return servidor + ":" + base_dados + "ARQ" + ano + sep;
    if (c == "TD") return tabdef_under(base_tab);
    if (c == "TB")
        return servidor_tabdef + ":" + base_dados_tabdef + (base_dados_tabdef.ends_with('\\') ? "" : sep) +
               "TABDEF" + sep;
    return {};
}

std::string caminho_pasta(std::string_view code, const std::filesystem::path& ini_path) {
    return caminho_pasta(code, IniFile(ini_path));
}

DataModuleFolders data_module_folders(const IniFile& ini) {
    // Diretorio_Servidor is expected to end in a separator, since "KORVAL2012\" is appended
    // directly.
    std::string folder = ini.get(kSection, "Diretorio_Servidor", "C:\\ORBE_8\\") + "KORVAL2012\\";
    return {folder, folder};
}

std::string database_path(const IniFile& ini) {
    // Example: "SRV:/opt/orbe_8/ARQ2012/" and Ano "2012" give
    // "SRV:/opt/orbe_8/ARQ2012/ORBE2012.FDB".
    return caminho_pasta("B", ini) + "ORBE" + ini.get(kSection, "Ano") + ".FDB";
}

} // namespace korval
