/*
 * Saves an ErrorLog as a data packet with fixed columns and reads one back row by row, in stored
 * order.
 */
#include "generator/error_log.h"

#include "data/datapacket.h"

namespace korval::gen {
namespace {

DataPacket empty_packet() {
    return DataPacket({
        {"ARQUIVO", "string", 50},
        {"LINHA", "i4"},
        {"DESCRICAO", "string", 5000},
        {"RESOLVER", "string", 5000},
        {"DATA", "date"},
        {"HORA", "time"},
    });
}

} // namespace

void ErrorLog::save(const std::filesystem::path& path) const {
    DataPacket p = empty_packet();
    for (const auto& r : rows_)
        p.add_row(
            {r.arquivo, std::to_string(r.linha), r.descricao, r.resolver, r.data.text(), r.hora.text()});
    p.save(path);
}

ErrorLog ErrorLog::load(const std::filesystem::path& path) {
    DataPacket p = DataPacket::load(path);
    ErrorLog log;
    for (std::size_t i = 0; i < p.size(); ++i) {
        ErrorLogRow r;
        r.arquivo = p.value(i, "ARQUIVO");
        // A LINHA that does not start with a number reads as 0.
        r.linha = std::atol(p.value(i, "LINHA").c_str());
        r.descricao = p.value(i, "DESCRICAO");
        r.resolver = p.value(i, "RESOLVER");
        // A DATA that does not parse leaves the row's default date.
        if (auto d = Date::parse(p.value(i, "DATA"))) r.data = *d;
        std::string h = p.value(i, "HORA");
        // HORA is read by position as HH:MM:SS, with digits at 0, 3 and 6; a shorter text leaves
        // the default time, and the fourth field is set to 0.
        if (h.size() >= 8)
            r.hora = TimeOfDay{std::atoi(h.substr(0, 2).c_str()), std::atoi(h.substr(3, 2).c_str()),
                               std::atoi(h.substr(6, 2).c_str()), 0};
        log.add(std::move(r));
    }
    return log;
}

} // namespace korval::gen
