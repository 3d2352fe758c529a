/*
 * Builds the program's data module from the INI. The INI is checked, the local server folder is
 * created, and the connection settings are derived and opened. The module also offers a dated
 * balance query and a database-error handler that looks up the client lock on a separate
 * connection. The initializers run in declaration order, so read_connection_ini throws ConfigError
 * before any folder is made or connection tried.
 */
#include "data/data_module.h"

#include "data/platform.h"
#include "data/routines.h"

#include <cstdlib>

namespace korval {
namespace {

// Takes the KORVAL2012 value, else the environment variable `env`, else `fallback`; a blank INI
// value or an empty variable falls through to the next source.
std::string setting(const IniFile& ini, std::string_view key, const char* env, std::string_view fallback) {
    std::string v = trimmed(ini.get("KORVAL2012", key));
    if (!v.empty()) return v;
    if (const char* e = std::getenv(env); e && *e) return e;
    return std::string(fallback);
}

// TIMEOUT_CONEXAO: whole seconds; a missing, empty, non-numeric or non-positive value gives the default.
int connect_timeout(const IniFile& ini) {
    constexpr int kDefault = 15;
    std::string v = trimmed(ini.get("KORVAL2012", "TIMEOUT_CONEXAO"));
    // The six-digit cap keeps stoi within int range. "0" passes the digit check but is then
    // replaced by the default; "-5" and "15s" are rejected here.
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return kDefault;
    int n = std::stoi(v);
    return n > 0 ? n : kDefault;
}

DataModuleFolders prepare_folders(const IniFile& ini) {
    DataModuleFolders f = data_module_folders(ini);
    std::error_code ec; // one level; a failure is ignored
    std::filesystem::create_directory(platform::local_path(f.local_servidor), ec);
    return f;
}

} // namespace

db::Settings connection_settings(const IniFile& ini) {
    db::Settings s;
    std::string path = database_path(ini);
    // With a non-blank ORBE Servidor the database name is kept as written, for the server to
    // resolve; without one it is made a local path.
    bool server = !trimmed(ini.get("ORBE", "Servidor")).empty();
    s.database = server ? path : platform::path_text(platform::local_path(path));
    s.client_library = trimmed(ini.get("ORBE", "DLL"));
    s.user = setting(ini, "USUARIO_BANCO", "ISC_USER", "VDAORBE8");
    s.password = setting(ini, "SENHA_BANCO", "ISC_PASSWORD", "wkzt");
    s.connect_timeout = connect_timeout(ini);
    return s;
}

IniFile read_connection_ini(const std::filesystem::path& ini_path) {
    const std::string name = platform::path_text(std::filesystem::absolute(ini_path));
    std::error_code ec;
    // exists with an error code returns false when the check itself fails, so an unreachable path
    // is also reported as not found.
    if (!std::filesystem::exists(ini_path, ec))
        throw ConfigError("Arquivo de configuração não encontrado: " + name +
                          "\nEle deve ter a seção [ORBE] com as chaves Ano (o ano do exercício) e "
                          "Caminho_Base_Dados (a pasta dos bancos de dados).");
    if (std::filesystem::is_directory(ini_path, ec))
        throw ConfigError("O arquivo de configuração " + name + " não pode ser lido: é uma pasta.");
    IniFile ini;
    try {
        ini = IniFile(ini_path);
    } catch (const std::exception& e) {
        throw ConfigError("O arquivo de configuração " + name + " não pode ser lido: " + e.what());
    }
    struct Key {
        const char* name;
        const char* meaning;
    };
    std::string missing;
    // All missing keys are gathered so one message names both.
    for (Key k : {Key{"Ano", "o ano do exercício"}, Key{"Caminho_Base_Dados", "a pasta dos bancos de dados"}})
        if (trimmed(ini.get("ORBE", k.name)).empty())
            missing += std::string("\n  ") + k.name + " (" + k.meaning + ")";
    if (!missing.empty())
        throw ConfigError("O arquivo de configuração " + name + " não informa, na seção [ORBE]:" + missing);
    return ini;
}

DataModule::DataModule(std::filesystem::path ini_path)
    : ini_path_(std::move(ini_path)), folders_(prepare_folders(read_connection_ini(ini_path_))),
      conn_(db::Connection::open(connection_settings(IniFile(ini_path_)))) {}

std::filesystem::path DataModule::local_folder(std::string_view code) const {
    return platform::local_path(caminho_pasta(code));
}

Decimal DataModule::saldo_na_data(std::string_view ficha, std::string_view data) const {
    auto date = Date::parse(data);
    if (!date) throw std::invalid_argument("'" + std::string(data) + "' não é uma data válida");
    db::Params p = {std::string(ficha), *date};
    // Reads the first column of the first row; no row or a NULL gives zero, so a missing DESDIS
    // record counts as a zero allocation.
    auto sum = [&](std::string_view sql, const db::Params& params) {
        auto rs = conn_.query(sql, params);
        if (rs.empty()) return Decimal();
        return rs.row(0).decimal(0).value_or(Decimal());
    };
    // SUM over no rows yields NULL, read as zero. Example: DOTAC 1000.00, changes 200.00 and
    // commitments 350.50 up to the date give 849.50.
    Decimal altdo = sum("SELECT SUM(VALOR) FROM DESALD WHERE FICHA = ? AND DTLAN <= ?", p);
    Decimal dotac = sum("SELECT DOTAC FROM DESDIS WHERE FICHA = ?", {std::string(ficha)});
    Decimal emaed = sum("SELECT SUM(VADEM) FROM DESPES WHERE FICHA = ? AND DATAE <= ?", p);
    return (dotac + altdo - emaed).round(2);
}

std::vector<DbMessageBox> DataModule::trata_erro_banco(std::string_view message) const {
    // The lookup opens its own connection from a fresh read of the INI, so it does not use conn_.
    // Any exception, a failed connect included, becomes nullopt instead of leaving the handler.
    auto lookup = [this]() -> std::optional<LockInfo> {
        try {
            db::Connection own = db::Connection::open(connection_settings(ini()));
            auto rs = own.query("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
            // Without a client record the lock columns read as empty: not locked.
            if (rs.empty()) return LockInfo{};
            auto r = rs.row(0);
            return LockInfo{r.text("BLOQBANCO"), r.text("BLOQNOME"), r.text("BLOQMSG")};
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    return korval::trata_erro_banco(message, lookup);
}

} // namespace korval
