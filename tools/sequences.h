#pragma once
// The chronological sequence numbers that the court files carry for commitment reversals,
// liquidations, payments and their reversals: for one entity and one bimester, each kind of event is
// numbered from 1 upwards through the fiscal year, continuing after the highest number of the earlier
// months, and refused while an earlier month still holds events without a number.
#include "data/database.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korval::tools {

enum class SequenceOption {
    BaixaRestos,
    EstornoBaixaRestos,
    EstornoEmpenhos,
    Liquidacao,
    EstornoLiquidacao,
    LiquidacaoRestos,
    EstornoLiquidacaoRestos,
    Pagamentos,
    EstornoPagamentos,
};

struct SequenceOptionInfo {
    SequenceOption option;
    std::string_view caption;     // the check box
    std::string_view name;        // on the command line
    std::string_view title;       // the wait window's text while it runs
    std::string_view gap_message; // followed by the month's number
};
// The nine options, in the order they run.
std::span<const SequenceOptionInfo> sequence_options();

struct SequenceRequest {
    int empresa = 0;  // the entity (EMPRESA)
    int bimester = 1; // 1 to 6
    std::vector<SequenceOption> options;
};

// Follows a run: an option starts (its title), advances through its rows.
struct SequenceObserver {
    std::function<void(std::string_view title, std::size_t total)> option_started;
    std::function<void(std::size_t done)> progress;
};

struct SequenceResult {
    enum class Outcome {
        Refused, // a check stopped it before anything ran (lock date, court code, no option)
        Gap,     // an earlier month holds events without a number: this option changed nothing
        Failed,  // a database error: this option changed nothing
        Done,
    } outcome = Outcome::Done;
    std::string message;                 // what to show
    std::vector<std::string> warnings;   // later months already numbered that may now be out of order
    std::vector<SequenceOption> applied; // options that numbered their rows
};

// "&Executar". Each option runs in one transaction: a gap or a failure leaves that option's rows as
// they were (the options before it keep their numbers).
SequenceResult atualiza_sequencias(const db::Connection& db, const SequenceRequest& request,
                                   const SequenceObserver& observer = {});

// The warning for an option whose later months were already numbered: "Os meses seguintes ao bimestre
// já têm sequência em "<caption>"; atualize também os bimestres seguintes."
std::string later_months_warning(std::string_view caption);

// The texts of the end of a run.
inline constexpr std::string_view kSequenciasOk = "Atualização de Códigos Realizada com Sucesso";
inline constexpr std::string_view kSequenciasErro = "Ocorreu erro na atualização de sequencias";

} // namespace korval::tools
