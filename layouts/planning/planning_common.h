#pragma once
// Pieces shared by the planning writers: record shapes written from a field table, the local
// registers of the data folder, and the first year of the PPA or LDO law.
#include "data/datapacket.h"
#include "generator/file_writer.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korval::layouts::planning {

// One field of a record shape. `code` is the FORMATA_CAMPO type code; an empty code writes the
// text as it is.
struct Field {
    enum class Src {
        IdPessoa, // the run's entity code
        Column,   // a column of the row, by name
        Text,     // the constant `value`
        Scope,    // the plan's scope code
    };
    Src src;
    std::string_view value; // column name or constant text
    std::string_view code;
    int width = 0;
};

constexpr Field id_pessoa() {
    return {Field::Src::IdPessoa, "", "N", 7};
}
constexpr Field column(std::string_view name, std::string_view code = "", int width = 0) {
    return {Field::Src::Column, name, code, width};
}
constexpr Field text(std::string_view value, std::string_view code = "", int width = 0) {
    return {Field::Src::Text, value, code, width};
}
constexpr Field scope(std::string_view code = "N", int width = 10) {
    return {Field::Src::Scope, "", code, width};
}

// Writes one record per row of `rs` with the fields of `shape` and closes the file. `check`, when
// given, runs first for each row (logging its problems); it returns false to leave the row out.
// The file must be started.
void write_rows(gen::FileWriter& w, const db::ResultSet& rs, std::span<const Field> shape,
                std::string_view scope, const std::function<bool(const db::Row&)>& check = {});

// Whether the run's bimester starts in January (the files written only then).
inline bool january(const gen::RunValues& run) {
    return run.mes1 == "01";
}

// The first year of the law of `modulo` ("PPA" or "LDO") in PPA_CADASTRO; none when there is no such
// law. Two or more laws end the run with a message that names them, since a file can only follow one.
std::optional<int> plan_start_year(const gen::FileWriter& w, std::string_view modulo);

// The register `name` in the data folder, its file name matched without regard to letter case.
std::optional<std::filesystem::path> find_register(const std::filesystem::path& folder,
                                                   std::string_view name);

// Loads the register `name` from the data folder for a started file. When there is no such file it
// logs a row naming the file and the folder (with `resolver` as the hint) and returns none. A file
// that cannot be read ends the run with a message naming it.
std::optional<DataPacket> open_register(gen::FileWriter& w, std::string_view name, std::string_view resolver);
// The same for a packet in another folder: `folder` is where it is looked for, `shown` names that
// folder in the log row (as the INI writes it).
std::optional<DataPacket> open_packet(gen::FileWriter& w, const std::filesystem::path& folder,
                                      std::string_view shown, std::string_view name,
                                      std::string_view resolver);

// The text of a register field, "" for NULL or a field the register does not have.
std::string register_value(const DataPacket& p, std::size_t row, std::string_view field);

} // namespace korval::layouts::planning
