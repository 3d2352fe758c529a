#pragma once
// The data module: the INI beside the program, the program's own folders, the one database connection
// and the money helpers built on it.
#include "data/database.h"
#include "data/db_messages.h"
#include "data/ini.h"
#include "data/paths.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace korval {

// Connection settings from the INI: database = CAMINHO_PASTA("B") + "ORBE" + Ano + ".FDB" (a local
// path when there is no server), client library from DLL, user and password from KORVAL2012's
// USUARIO_BANCO / SENHA_BANCO, else the client's ISC_USER / ISC_PASSWORD, else the product's defaults.
// The connect timeout is KORVAL2012's TIMEOUT_CONEXAO in seconds (15 when missing or not a positive
// whole number).
db::Settings connection_settings(const IniFile& ini);

// The INI cannot be used: missing, unreadable, or without the keys that name the database. The message
// names the file and what is missing.
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the INI a connection is made from: throws ConfigError when the file is missing or unreadable, or
// when it lacks ORBE's Ano or Caminho_Base_Dados (without them the database path means nothing).
IniFile read_connection_ini(const std::filesystem::path& ini_path);

class DataModule {
  public:
    // Runs the before-connect steps (folders, database path, client library) and connects.
    // Throws ConfigError, db::ClientLibraryMissing or db::Error.
    explicit DataModule(std::filesystem::path ini_path);

    const std::filesystem::path& ini_path() const { return ini_path_; }
    // The INI as it is now (read again on every call, as the folder routine does).
    IniFile ini() const { return IniFile(ini_path_); }
    std::string caminho_pasta(std::string_view code) const { return korval::caminho_pasta(code, ini_path_); }
    // A working folder as a local path.
    std::filesystem::path local_folder(std::string_view code) const;

    const db::Connection& db() const { return conn_; }
    // VarLocalServidor: the program's folder on the server (Diretorio_Servidor + "KORVAL2012\").
    const std::string& local_servidor() const { return folders_.local_servidor; }

    // The free balance of a budget allocation on a date: initial allocation + changes up to the date
    // - commitments up to the date, rounded to cents. `data` is DD/MM/YYYY; a text that is not a date
    // throws std::invalid_argument.
    Decimal saldo_na_data(std::string_view ficha, std::string_view data) const;

    // TRATA_ERRO_BANCO's boxes for a database message, with the lock look-up on its own connection.
    std::vector<DbMessageBox> trata_erro_banco(std::string_view message) const;

  private:
    std::filesystem::path ini_path_;
    DataModuleFolders folders_;
    db::Connection conn_;
};

} // namespace korval
