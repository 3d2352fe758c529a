#pragma once
// The fund-source report "SIM-AM - RELAÇÃO DE CONVENIOS ": for each fund source in use, the revenue
// allocations, expense allocations, bank accounts and agreements tied to it.
#include "data/database.h"

#include <optional>
#include <string>
#include <vector>

namespace korval::tools {

// One fund source of the report; each memo holds one line per item, " (" + parts joined by "-" + ")"
// followed by CR.
struct FundSourceUse {
    std::optional<long long> cod_tce; // VINCODIGO_TCE2 as a number; none when it is not one
    std::string vingrupo, vincodigo, nome;
    std::string receita, despesa, conta, convenio;
};

// The fund sources used by a revenue allocation, an expense allocation, an agreement or a bank
// account, ordered by group and code, with their memos filled (four queries after the first).
std::vector<FundSourceUse> relacao_convenios(const db::Connection& db);

} // namespace korval::tools
