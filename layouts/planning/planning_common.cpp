#include "layouts/planning/planning_common.h"

#include "data/routines.h"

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

std::optional<int> plan_start_year(const gen::FileWriter& w, std::string_view modulo) {
    auto rs = w.query("SELECT LEI, ANOINI FROM PPA_CADASTRO WHERE MODULO = ? ORDER BY CODLEI",
                      {std::string(modulo)});
    if (rs.empty()) return std::nullopt;
    if (rs.size() > 1) {
        std::string leis;
        for (auto row : rs)
            leis += (leis.empty() ? "" : ", ") + trimmed(row.text("LEI"));
        throw gen::RunError("Erro ao gerar o arquivo " + std::string(w.table()) + ".TXT: há " +
                            std::to_string(rs.size()) + " leis do " + std::string(modulo) +
                            " cadastradas (leis " + leis + "), e o arquivo usa o ano inicial de uma só. " +
                            "Deixe apenas a lei do " + std::string(modulo) + " em vigor no cadastro.");
    }
    auto year = rs.row(0).integer("ANOINI");
    if (!year) return std::nullopt;
    return static_cast<int>(*year);
}

std::optional<std::filesystem::path> find_register(const std::filesystem::path& folder,
                                                   std::string_view name) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder / std::string(name), ec)) return folder / std::string(name);
    const std::string wanted = upper_ascii(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (upper_ascii(entry.path().filename().string()) == wanted) return entry.path();
    }
    return std::nullopt;
}

std::optional<DataPacket> open_register(gen::FileWriter& w, std::string_view name,
                                        std::string_view resolver) {
    auto path = find_register(w.generator().data_module().local_folder("D"), name);
    if (!path) {
        w.log("ARQUIVO " + std::string(name) + " NÃO ENCONTRADO NA PASTA " + w.caminho_pasta("D"), resolver,
              0);
        return std::nullopt;
    }
    try {
        return DataPacket::load(*path);
    } catch (const DataPacketError& e) {
        throw gen::RunError("Erro ao gerar o arquivo " + std::string(w.table()) + ".TXT: " + e.what());
    }
}

std::string register_value(const DataPacket& p, std::size_t row, std::string_view field) {
    if (p.field_index(field) < 0) return {};
    return p.value(row, field);
}

} // namespace korval::layouts::planning
