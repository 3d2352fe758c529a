#pragma once
// The editable grid behind the windows that relate the accounting database's own codes to the
// court's codes: the rows of one table with their court code, a court table the typed codes are
// checked against, an in-memory search, and a save of the changed codes in one transaction.
#include "data/database.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korval::reg {

// A court code table. Typed codes are looked up by their digits alone (SO_NUMEROS); an entry may be
// reached by more than one digit form and gives the code to store.
class CourtTable {
  public:
    struct Entry {
        std::string code;        // the code as it is stored
        std::string description; // the court's description
    };
    // Adds an entry reached by the digits of `lookup` (the first entry per digits wins).
    void add(std::string_view lookup, Entry entry);
    // The entry for the digits of a typed code; null when there is none or the text has no digits.
    const Entry* find(std::string_view typed) const;
    bool empty() const { return entries_.empty(); }

    // The table of a court XML data packet with the string fields CODIGO and DESCRICAO. Throws
    // DataPacketError naming the file when it is missing or unreadable.
    static CourtTable from_packet(const std::filesystem::path& path, std::string_view code_field = "CODIGO",
                                  std::string_view description_field = "DESCRICAO");

  private:
    std::unordered_map<std::string, Entry> entries_;
};

// What a relation reads and writes.
struct RelationDefinition {
    // Selects the key columns, then LOCAL, DESCRICAO and CODIGO_TCE, then any further columns shown
    // read-only beside them.
    std::string load_sql;
    int key_count = 1;
    // Sets the court code (first parameter) of the row with the keys (the next parameters).
    std::string update_sql;
    // The message refusing a court code that is not in the court table.
    std::string invalid_message;
};

struct RelationRow {
    std::vector<std::string> key;
    std::string local;              // the local code as shown
    std::string description;        // the local description
    std::string code;               // the court code as edited
    std::string saved;              // the court code as the database holds it
    std::vector<std::string> extra; // further read-only columns
    bool changed() const { return code != saved; }
};

struct RelationSaveResult {
    bool ok = true;
    std::string message;            // why the save was refused
    std::optional<std::size_t> row; // the refused row, when one row is the reason
};

class CodeRelation {
  public:
    CodeRelation(RelationDefinition definition, CourtTable court);

    // Reads the rows; unsaved edits are dropped.
    void load(const db::Connection& conn);
    const std::vector<RelationRow>& rows() const { return rows_; }
    const CourtTable& court() const { return court_; }
    void set_court(CourtTable court) { court_ = std::move(court); }

    // Sets a row's court code as typed. A blank text clears it; a code found in the court table is
    // stored as the table gives it; any other code is refused with the definition's message, and
    // the row keeps its code.
    std::optional<std::string> set_code(std::size_t row, std::string_view typed);
    // The court description of a row's code; empty when the code is blank or not in the table.
    std::string court_description(std::size_t row) const;
    // Whether a row's code is blank or not in the court table (shown in red).
    bool unrelated(std::size_t row) const;

    // Rows whose local code, description or court code holds the text (letters compared without
    // case); every row for a blank text. The text is only compared, never interpreted.
    std::vector<std::size_t> filter(std::string_view text) const;

    bool modified() const;
    // Writes the changed court codes in one transaction. Each is checked again first; on a refusal
    // (of the check or of the database) nothing is stored and the edits stay as they are.
    RelationSaveResult save(const db::Connection& conn);
    // Drops the unsaved edits.
    void discard();

  private:
    RelationDefinition def_;
    CourtTable court_;
    std::vector<RelationRow> rows_;
};

// The three asset relations: asset types, write-off types and asset accounts, each with its court
// table file name.
RelationDefinition asset_type_relation();
RelationDefinition write_off_relation();
RelationDefinition asset_account_relation();
inline constexpr const char* kAssetTypesXml = "TCEPR_TIPO_BENS.XML";
inline constexpr const char* kWriteOffTypesXml = "TCEPR_TIPO_BAIXA_BENS.XML";
inline constexpr const char* kAssetAccountTypesXml = "TCEPR_TIPO_CONTAS_BENS.XML";

// The appropriations (DESDIS) and their court expense nature (COD_TCE), checked against
// PR_NATUREZADESPESA.XML; extra columns FICHA, CODLO, CFPRO. Appropriations whose category is missing
// from TABCATEC are listed too (without a name), so they can be linked.
RelationDefinition expense_relation();
inline constexpr const char* kExpenseNaturesXml = "PR_NATUREZADESPESA.XML";
CourtTable expense_natures(const std::filesystem::path& xml);

// The local expense categories (TABCATEC) and their category type (COD_TCE, "1" to "17"); extra
// columns CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO.
RelationDefinition category_type_relation();
struct CategoryType {
    int codigo;
    const char* descr;
};
// The fixed list of category types.
const std::vector<CategoryType>& category_types();
CourtTable category_type_table();

} // namespace korval::reg
