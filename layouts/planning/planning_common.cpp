/*
 * Turns query rows into file records by a field shape, finds the first year of a plan module's
 * law, and locates and reads the local registers of a data folder. open_register resolves the data
 * folder and passes it to open_packet, which finds the file by name and loads it. If that load
 * fails, open_packet rereads the file with its number fields as text. register_value then reads a
 * field of the loaded packet, or empty when the column is absent.
 */
#include "layouts/planning/planning_common.h"

#include "data/routines.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>
#include <vector>

namespace korval::layouts::planning {

void write_rows(gen::FileWriter& w, const db::ResultSet& rs, std::span<const Field> shape,
                std::string_view scope_code, const std::function<bool(const db::Row&)>& check) {
    // Column positions are resolved once, not per row.
    std::vector<int> index;
    index.reserve(shape.size());
    for (const Field& f : shape)
        index.push_back(f.src == Field::Src::Column ? rs.index_of(f.value) : -1);
    const std::string& id = w.run().id_pessoa;
    std::string value;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            if (check && !check(row)) {
                r.skip();
                return;
            }
            for (std::size_t k = 0; k < shape.size(); ++k) {
                const Field& f = shape[k];
                switch (f.src) {
                case Field::Src::IdPessoa:
                    value = id;
                    r.named("IdPessoa");
                    break;
                case Field::Src::Column:
                    // append_text appends, so without this clear the previous field's text would
                    // prefix the column's value.
                    value.clear();
                    rs.append_text(value, row.index(), index[k]);
                    r.named(f.value);
                    break;
                case Field::Src::Text:
                    value = f.value;
                    break;
                case Field::Src::Scope:
                    value = scope_code;
                    break;
                }
                if (f.code.empty())
                    r.text(value);
                else
                    r.field(f.code, value, f.width);
            }
        }))
        return;
    w.finish();
}

// Gives nullopt when the module has no law or its ANOINI is not an integer. More than one law
// stops the run, with a message listing each LEI in CODLEI order.
std::optional<int> plan_start_year(const gen::FileWriter& w, std::string_view modulo) {
    auto rs = w.query("SELECT LEI, ANOINI FROM PPA_CADASTRO WHERE MODULO = ? ORDER BY CODLEI",
                      {std::string(modulo)});
    if (rs.empty()) return std::nullopt;
    if (rs.size() > 1) {
        std::string leis;
        for (auto row : rs)
            leis += (leis.empty() ? "" : ", ") + trimmed(row.text("LEI"));
        throw gen::RunError("Erro ao gerar o arquivo " + std::string(w.table()) + ".TXT: há " +
                            std::to_string(rs.size()) + " leis do módulo " + std::string(modulo) +
                            " cadastradas (leis " + leis + "), e o arquivo usa o ano inicial de uma só. " +
                            "Deixe apenas a lei do módulo " + std::string(modulo) + " em vigor no cadastro.");
    }
    auto year = rs.row(0).integer("ANOINI");
    if (!year) return std::nullopt;
    return static_cast<int>(*year);
}

std::optional<std::filesystem::path> find_register(const std::filesystem::path& folder,
                                                   std::string_view name) {
    std::error_code ec;
    // The exact name is tried first, then a case-insensitive scan of the folder. The error_code
    // overloads mean an unreadable folder or entry yields nullopt or is skipped instead of
    // throwing.
    if (std::filesystem::is_regular_file(folder / std::string(name), ec)) return folder / std::string(name);
    const std::string wanted = upper_ascii(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (upper_ascii(entry.path().filename().string()) == wanted) return entry.path();
    }
    return std::nullopt;
}

namespace {

// A register whose number fields hold a value that is not a number cannot be read as it is. It is read
// again with those fields as text (their values in the regional form), so the writer can name the
// value that is wrong instead of failing on the whole file.
std::optional<DataPacket> load_numbers_as_text(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << f.rdbuf();
    const std::string xml = bytes.str();
    // The patterns are static, so they are compiled once and reused by every fallback read.
    static const std::regex field_re(R"(<FIELD\b[^>]*>)");
    static const std::regex number_re(R"re(fieldtype="(i1|i2|i4|i8|r4|r8|fixed|fixedFMT)")re");
    static const std::regex name_re(R"re(attrname="([^"]*)")re");
    std::string text;
    std::vector<std::string> numbers;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), field_re); it != std::sregex_iterator();
         ++it) {
        const std::string element = it->str();
        std::smatch name;
        // Copies the XML between the previous FIELD element and this one unchanged.
        text.append(xml, last, static_cast<std::size_t>(it->position()) - last);
        last = static_cast<std::size_t>(it->position() + it->length());
        // Only FIELD elements with a numeric fieldtype and an attrname are replaced, by a string
        // field of width 60. Their names are kept so the values can be converted after parsing.
        if (std::regex_search(element, number_re) && std::regex_search(element, name, name_re)) {
            numbers.push_back(name[1]);
            text += "<FIELD attrname=\"" + name[1].str() + "\" fieldtype=\"string\" WIDTH=\"60\"/>";
        } else {
            text += element;
        }
    }
    text.append(xml, last);
    // With no number fields there is nothing to read differently, so the caller keeps the original
    // load error.
    if (numbers.empty()) return std::nullopt;
    try {
        DataPacket p = DataPacket::parse(text, path.string());
        for (std::size_t row = 0; row < p.size(); ++row)
            for (const auto& field : numbers)
                if (auto v = p.get(row, field)) {
                    std::string regional = *v;
                    // Puts values in the regional form, for example "1234.5" becomes "1234,5", so
                    // ',' is the decimal separator when they are parsed later.
                    for (char& c : regional)
                        if (c == '.') c = ',';
                    p.set(row, field, regional);
                }
        return p;
    } catch (const DataPacketError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<DataPacket> open_register(gen::FileWriter& w, std::string_view name,
                                        std::string_view resolver) {
    return open_packet(w, w.generator().data_module().local_folder("D"), w.caminho_pasta("D"), name,
                       resolver);
}

std::optional<DataPacket> open_packet(gen::FileWriter& w, const std::filesystem::path& folder,
                                      std::string_view shown, std::string_view name,
                                      std::string_view resolver) {
    auto path = find_register(folder, name);
    if (!path) {
        w.log("ARQUIVO " + std::string(name) + " NÃO ENCONTRADO NA PASTA " + std::string(shown), resolver, 0);
        return std::nullopt;
    }
    try {
        return DataPacket::load(*path);
    } catch (const DataPacketError& e) {
        // The text fallback is tried only after DataPacket::load fails. If it also fails, a
        // RunError carries the original load message.
        if (auto p = load_numbers_as_text(*path)) return p;
        throw gen::RunError("Erro ao gerar o arquivo " + std::string(w.table()) + ".TXT: " + e.what());
    }
}

std::string register_value(const DataPacket& p, std::size_t row, std::string_view field) {
    // A register without the column reads as an empty string instead of failing.
    if (p.field_index(field) < 0) return {};
    return p.value(row, field);
}

} // namespace korval::layouts::planning
