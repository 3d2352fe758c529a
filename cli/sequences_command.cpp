/*
 * Runs the sequence tool from the command line. It turns a comma-separated list of option names
 * into a request and opens the database from the INI. Each option's title and total are printed to
 * `out` as it starts; warnings and the final message follow, and the outcome becomes the exit
 * code.
 */
#include "cli/sequences_command.h"

#include "cli/terminal.h"
#include "data/data_module.h"
#include "tools/sequences.h"

#include <ostream>

namespace korval::cli {

int sequences_command(const std::filesystem::path& ini, int entity, int bimester, const std::string& options,
                      std::ostream& out, std::ostream& err) {
    tools::SequenceRequest req;
    req.empresa = entity;
    req.bimester = bimester;
    std::string rest = options;
    // Each pass cuts the text before the first comma: "a,,b" yields "a", then an empty name that
    // is skipped, then "b". A name given twice is pushed twice.
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string name = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        if (name.empty()) continue;
        bool found = false;
        for (const auto& o : tools::sequence_options())
            if (o.name == name) {
                req.options.push_back(o.option);
                found = true;
            }
        if (!found) {
            err << "Opção desconhecida: " << name << " (opções:";
            for (const auto& o : tools::sequence_options())
                err << " " << o.name;
            err << ")\n";
            return 2;
        }
    }
    // Only an empty option text selects every option. A text of only commas, such as ",", passes
    // the loop with no names and leaves the list empty.
    if (options.empty())
        for (const auto& o : tools::sequence_options())
            req.options.push_back(o.option);

    DataModule dm(ini);
    tools::SequenceObserver observer;
    observer.option_started = [&out](std::string_view title, std::size_t total) {
        out << title << " (" << total << ")\n";
    };
    auto result = tools::atualiza_sequencias(dm.db(), req, observer);
    for (const auto& w : result.warnings)
        out << "Atenção: " << tools::later_months_warning(w) << "\n";
    if (result.outcome != tools::SequenceResult::Outcome::Done) {
        err << terminal_text(result.message) << "\n";
        if (result.outcome == tools::SequenceResult::Outcome::Failed)
            err << terminal_text(std::string(tools::kSequenciasErro)) << "\n";
        return 2;
    }
    out << terminal_text(result.message) << "\n";
    return 0;
}

} // namespace korval::cli
