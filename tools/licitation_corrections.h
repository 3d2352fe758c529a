#pragma once
// The licitation correction tools: the licitations of the fiscal year (or of one reference bimester)
// with the columns the court files need, the rules that mark a row as faulty, and the save of the
// corrected columns. A licitation is never added or deleted here; only the changed columns of a row
// are written, by NUMLIC.
#include "data/database.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korval::tools {

enum class CorrectionKind {
    Sequence, // call dates in the chronological order of the numbering (the fiscal year)
    Dates,    // dates, species and execution term (one bimester)
    Opinion,  // the legal opinion (one bimester)
};

struct LicitationRow {
    std::string numlic, licit, numpro, ano, discr;
    std::optional<Date> datae, dtpub, dtenv, dtenc, dthom, dtadj, parecerdt;
    std::optional<long long> especietce;
    std::string prazoex, prazoextp;
    std::string parecerresp, parecerresptpdoc, parecerrespdoc, parecer;
    std::string situacao; // "T", "H", "D" or empty (never written)
    std::string destaca;  // sequence window: "S" when the call date breaks the order (never written)
    bool operator==(const LicitationRow&) const = default;
};

// The editable columns, by their column names.
enum class LicField {
    Ano,
    Datae,
    Dtpub,
    Dtenv,
    Dtenc,
    Dthom,
    Dtadj,
    Especietce,
    Prazoex,
    Prazoextp,
    Parecerresp,
    Parecerresptpdoc,
    Parecerrespdoc,
    Parecer,
    Parecerdt,
};
std::string_view column_name(LicField field);
// The columns a window lets the user change.
std::vector<LicField> editable_fields(CorrectionKind kind);
// The columns "Apagar Campo" empties in a window.
std::vector<LicField> clearable_fields(CorrectionKind kind);
// Empties a column of a row (the dates, the species; the text columns become empty).
void clear_field(LicitationRow& row, LicField field);

// Loads a window's list with its state letters (and, for the sequence window, its markers).
// `bimester` 1 to 6 for the bimester windows.
std::vector<LicitationRow> load_corrections(const db::Connection& db, CorrectionKind kind, int bimester = 1);

// The sequence window's marking: within one modality (LICIT, rows in the list's order), a row whose
// call date is earlier than the previous row's is "S"; an empty date is the earliest.
void mark_sequence(std::vector<LicitationRow>& rows);

// Sequence window: the "ANO" cell is in error when the year of DATAE differs from ANO.
bool sequence_ano_fault(const LicitationRow& row);
// Sequence window: the "DATA EDIT." cell is in error.
bool sequence_datae_fault(const LicitationRow& row);
// Dates window: the row's editable cells are in error.
bool dates_row_faulty(const LicitationRow& row);
// Opinion window: the row's editable cells are in error (an opinion field empty).
bool opinion_row_faulty(const LicitationRow& row);
// Opinion window: the "DATA" cell is in error (also when the opinion's year differs from ANO).
bool opinion_date_fault(const LicitationRow& row);

// The update statements for what changed from `before` to `after` (rows matched by NUMLIC; only the
// changed editable columns of the window are set).
std::vector<db::Statement> correction_statements(CorrectionKind kind,
                                                 const std::vector<LicitationRow>& before,
                                                 const std::vector<LicitationRow>& after);

struct CorrectionSaveResult {
    bool saved = false;
    std::string refused_numlic; // the licitation the database refused, when known
    std::string message;        // the database's message
};
// Writes the changes in one transaction: a refused row rolls everything back and is named.
CorrectionSaveResult save_corrections(const db::Connection& db, CorrectionKind kind,
                                      const std::vector<LicitationRow>& before,
                                      const std::vector<LicitationRow>& after);

// The court's species of goods and services: TCEPR_ESP_BEM.XML of the court-tables folder, created
// with the court's 18 species when it is missing; an existing file is read as it is. Sorted by
// description. Raises DataPacketError when the file cannot be read.
struct Species {
    std::string codigo, descricao;
};
std::vector<Species> species_list(const std::filesystem::path& court_tables_folder);

inline constexpr std::string_view kAlteracaoSalva = "Alteração Salva Com Sucesso!";
inline constexpr std::string_view kAtualizado = "Atualizado com Sucesso!";

} // namespace korval::tools
