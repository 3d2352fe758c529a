#pragma once
// The local registers: data packets in the year's data folder that the user fills in a grid and the
// writers read (the daily-allowance law, the public hearings and the seven municipal tax registers).
// One description per register names its file, fields and grid titles; one class loads, edits,
// checks and saves any of them.
//
// A register is read whole and held in memory until it is saved. Opening never writes: a missing
// file shows an empty register, and only a save creates the file. A file that cannot be read
// (malformed, an encoding this program does not read, a field missing) raises RegisterError naming
// the path and the fault, and the register refuses to save over it.
#include "data/datapacket.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korval::reg {

class RegisterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Kind { Text, Integer, LargeInteger, Currency, Date, DateTime };

struct Column {
    std::string_view name; // the field name as the writers read it
    Kind kind;
    int width;              // characters of a text field
    std::string_view title; // grid title
    int min = 0, max = 0;   // accepted range of a whole number when max > min
    bool date_mask = false; // entered with the mask "99/99/9999;1;_"
};

// Checks of single registers beyond the field types.
enum class Rules { None, Hearings, Deductions, Cancellations };

struct RegisterDef {
    std::string_view window;  // class name of the window
    std::string_view caption; // window title
    std::string_view menu;    // menu item that opens it
    std::string_view file;    // file name in the data folder
    std::span<const Column> columns;
    Rules rules = Rules::None;
};

// The registers. `lrf_registers()` lists the seven tax registers in menu order.
const RegisterDef& lei_diarias();
const RegisterDef& audiencia_publica();
std::span<const RegisterDef> lrf_registers();
// A register by its window's class name; null when there is none.
const RegisterDef* find_register(std::string_view window);

// Messages of the register windows.
inline constexpr const char* kSalvos = "Dados Salvos com Sucesso";
inline constexpr const char* kOcorrenciaInvalida = "O valores válidos são 'S' para Sim e 'N' para Não";
inline constexpr const char* kTipoContribInvalido = "Valores válidos são CPF ou CNPJ.";
inline constexpr const char* kNomeComQuantidade =
    "Para Quantidade de Contribuintes maior que 1 o campo Nome não deve ser preenchido!";
inline constexpr const char* kDesejaExcluir = "Deseja realmente excluir esse registro";
inline constexpr const char* kDesejaCancelar = "Deseja realmente cancelar a digitação sem salvar";

class LocalRegister {
  public:
    // Reads the register from `folder` (an empty register when the file is missing). Throws
    // RegisterError when the file cannot be read.
    LocalRegister(const RegisterDef& def, std::filesystem::path folder);

    const RegisterDef& def() const { return def_; }
    const std::filesystem::path& path() const { return path_; }
    // Whether the file was there when the register was read or last saved.
    bool exists() const { return exists_; }
    bool modified() const { return modified_; }

    std::size_t size() const { return packet_.size(); }
    std::size_t columns() const { return def_.columns.size(); }
    // Value of a grid column in a row ("" for NULL).
    std::string value(std::size_t row, std::size_t column) const;
    std::string value(std::size_t row, std::string_view name) const;

    // Sets a value as typed. Returns the message refusing it (and keeps the old value), or nothing.
    std::optional<std::string> set(std::size_t row, std::size_t column, std::string_view text);
    std::size_t append();
    void remove(std::size_t row);

    // Checks every row; the first refusal as "Registro N: reason", or nothing.
    std::optional<std::string> check() const;
    // Writes the whole register: every row's IDPESSOA zero-filled to seven digits, then the file
    // through a temporary file renamed into place. Throws RegisterError with the reason (the first
    // refused row, or the failed write); nothing is written then and the rows stay as they are.
    void save();
    // Reads the file again, dropping every unsaved change.
    void reload();

    const DataPacket& packet() const { return packet_; }

  private:
    void read();
    std::optional<std::string> row_refusal(std::size_t row) const;
    std::optional<std::string> rule_refusal(std::size_t row) const;
    int field_of(std::size_t column) const { return field_index_.at(column); }

    const RegisterDef& def_;
    std::filesystem::path path_;
    DataPacket packet_;
    std::vector<int> field_index_; // position in the packet of each column
    bool exists_ = false;
    bool modified_ = false;
};

// An empty data packet with the register's fields.
DataPacket empty_packet(const RegisterDef& def);

} // namespace korval::reg
