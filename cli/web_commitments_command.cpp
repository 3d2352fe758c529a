/*
 * Runs the web commitments generator for one entity from the command line. It checks both dates
 * and finds the entity among the listed ones to get its codaudesp. It then builds the request with
 * the output folder, which is the current folder when none is given, and prints the generator's
 * messages and file before returning an exit code.
 */
#include "cli/web_commitments_command.h"

#include "data/data_module.h"
#include "generator/generator.h"
#include "tools/web_commitments.h"

#include <algorithm>

namespace korval::cli {

namespace {

// The program's messages use "\r" to break a line.
std::string lines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

} // namespace

int web_commitments_command(const std::filesystem::path& ini, const WebCommitmentsOptions& o,
                            std::ostream& out, std::ostream& err) {
    auto from = Date::parse(o.from);
    auto to = Date::parse(o.to);
    if (!from || !to) {
        // When both dates fail to parse, only `from` is named.
        err << "Data inválida: " << (from ? o.to : o.from) << "\n";
        return 2;
    }
    DataModule dm(ini);
    auto entities = gen::list_entities(dm.db());
    auto it = std::find_if(entities.items.begin(), entities.items.end(),
                           [&](const gen::EntityItem& e) { return e.empresa == o.entity; });
    if (it == entities.items.end()) {
        // A stop message from the entity listing is shown instead of the not-found text.
        err << lines(entities.stop_message.value_or("Entidade não encontrada: " + std::to_string(o.entity)))
            << "\n";
        return 2;
    }
    tools::WebCommitmentsRequest request{it->codaudesp, *from, *to,
                                         o.out.empty() ? std::filesystem::current_path()
                                                       : std::filesystem::path(o.out)};
    auto result = tools::gera_empenhos_web(dm, request);
    using Outcome = tools::WebCommitmentsResult::Outcome;
    // Messages go to `out` only on Done; on Errors they go to `err`, yet the file line below still
    // goes to `out`.
    auto& stream = result.outcome == Outcome::Done ? out : err;
    for (const auto& m : result.messages)
        stream << lines(m) << "\n";
    if (result.outcome == Outcome::Done || result.outcome == Outcome::Errors)
        out << "Arquivo: " << result.file.string() << " (" << result.rows << " linhas)\n";
    switch (result.outcome) {
    case Outcome::Done:
        return 0;
    case Outcome::Errors:
        return 1;
    default:
        return 2;
    }
}

} // namespace korval::cli
