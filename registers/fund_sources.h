#pragma once
// The fund-tie (vínculo) relation to the court's fund sources: the court list in FONTES_TCE, loaded
// once from PR_FONTESRECURSOS.XML; the court code of each vínculo in VINCODIGO.VINCODIGO_TCE2, stored
// as the digits the file writers read (use indicator, group, then the source code); the fund source
// picker's search and description edit; and the vínculo search of the tree picker.
#include "registers/code_relation.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korval::reg {

inline constexpr const char* kFundSourcesXml = "PR_FONTESRECURSOS.XML";

struct ImportResult {
    enum class Status { AlreadyLoaded, Imported, NoFile, Failed };
    Status status = Status::AlreadyLoaded;
    std::size_t rows = 0;
    std::string message; // why the import failed
};

// Fills an empty FONTES_TCE from the court file, every field copied by position as text, in one
// transaction. A table that already has rows is left as it is. A failed read or insert stores
// nothing and is reported.
ImportResult import_fund_sources(const db::Connection& conn, const std::filesystem::path& xml);

struct FundSource {
    std::string fonte; // FONTERECURSO
    std::string iduso, grupo, codigo, ano, descricao, permite_alteracao, obs;
    // The code as VINCODIGO_TCE2 holds it: use indicator, group and source code, digits only.
    std::string stored_code() const;
    bool editable() const { return permite_alteracao == "S"; }
};

std::vector<FundSource> load_fund_sources(const db::Connection& conn);

// The court table the vínculo codes are checked against: a code is found by its stored digits or by
// the digits of FONTERECURSO, and is stored as `stored_code`.
CourtTable fund_source_table(const std::vector<FundSource>& sources);

// The vínculo relation (rows of VINCODIGO by group and code; only VINCODIGO_TCE2 is written).
RelationDefinition vinculo_relation();

// The picker's five search boxes; a blank box adds no condition, the filled ones must all hold.
struct FundSourceSearch {
    std::string fonte;     // FONTERECURSO starts with it
    std::string iduso;     // IDUSO equals it
    std::string grupo;     // GRUPO equals it
    std::string codigo;    // CODIGO starts with it
    std::string descricao; // DESCRICAO holds it, letters compared without case
};
std::vector<std::size_t> search_fund_sources(const std::vector<FundSource>& sources,
                                             const FundSourceSearch& s);

// Writes a fund source's description (only for one that allows it). Returns the refusal's message,
// or nothing when stored.
std::optional<std::string> save_fund_source_description(const db::Connection& conn, const FundSource& source,
                                                        std::string_view description);

// One vínculo of the tree picker.
struct Vinculo {
    std::string grupo, grupo_nome, codigo, nome;
};
// With a search text, the vínculos whose name matches it (words split at ";", the first as a
// prefix, the others anywhere, without case); without one, the vínculos used by a revenue, an
// appropriation or an expense account. Ordered by group and code.
std::vector<Vinculo> search_vinculos(const db::Connection& conn, std::string_view search);

} // namespace korval::reg
