#pragma once
// The entity register (TABEMPRESA): each entity's court code, address and the people responsible for
// it, by tab of the entity window. The register is read whole; an edited entity is saved in one
// transaction after its checks (CPF numbers of the officials, mandate dates).
#include "data/database.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korval::reg {

struct EntityField {
    std::string_view name;  // column of TABEMPRESA
    std::string_view label; // caption in the window
    int tab;                // 0 to 5, in tab order
    int width;              // characters; 0 for a date
    bool read_only = false;
};

// The tabs' captions and the fields in window order.
std::span<const std::string_view> entity_tabs();
std::span<const EntityField> entity_fields();
// The 27 state codes of the accountant's CRC, "AC" to "TO".
std::span<const std::string_view> state_codes();

// Whether a text is a valid CPF: only digits, blanks, hyphens, full stops, slashes and underscores;
// eleven digits, not all the same; the last two the check digits of the first nine (modulo 11).
bool cpf_valido(std::string_view text);
// The message refusing an invalid CPF in a CPF column; nothing when the value is accepted (valid or
// empty) or the column holds no CPF.
std::optional<std::string> cpf_refusal(std::string_view column, std::string_view value);

inline constexpr const char* kErroGravar = "Erro ao Gravar o Registro!";

// A refused save: the message to show and, for a database refusal, the database's own message.
class EntityError : public std::runtime_error {
  public:
    explicit EntityError(const std::string& message, std::string database_message = {})
        : std::runtime_error(message), database_message_(std::move(database_message)) {}
    const std::string& database_message() const { return database_message_; }

  private:
    std::string database_message_;
};

class EntityRegister {
  public:
    // Reads every entity, ordered by code.
    explicit EntityRegister(const db::Connection& db);

    std::size_t size() const { return rows_.size(); }
    // Value of a field of an entity ("" for NULL; dates DD/MM/YYYY).
    std::string value(std::size_t row, std::string_view field) const;
    // Sets a value as typed. Returns the refusal (and keeps the old value), or nothing.
    std::optional<std::string> set(std::size_t row, std::string_view field, std::string_view text);
    bool modified() const;

    // The checks of an entity: the first refusal, or nothing.
    std::optional<std::string> check(std::size_t row) const;
    // Saves every changed entity in one transaction. A refused entity or a database refusal throws
    // EntityError (nothing is saved; the edits stay).
    void save();
    // Reads the register again, dropping the edits.
    void reload();

  private:
    int index(std::string_view field) const;

    const db::Connection& db_;
    std::vector<std::vector<std::string>> rows_, stored_;
};

} // namespace korval::reg
