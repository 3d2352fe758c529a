/*
 * Resolves a writer name from the run order to its function by scanning each family's binding list
 * in turn.
 */
#include "layouts/writers.h"

namespace korval::gen {

WriterFn find_writer(std::string_view name) {
    using Family = std::span<const layouts::WriterBinding> (*)();
    // Families are added here as their sources are written.
    static constexpr Family kFamilies[] = {
        &layouts::budget_change_writers,
        &layouts::budget_structure_writers,
        &layouts::commitment_writers,
        &layouts::revenue_bank_writers,
        &layouts::debt_writers,
        &layouts::payment_writers,
        &layouts::licitation_writers,
        &layouts::contract_writers,
        &layouts::agreement_writers,
        &layouts::planning_writers,
        &layouts::ldo_annex_writers,
        &layouts::tax_writers,
        &layouts::fleet_writers,
        &layouts::asset_writers,
        &layouts::works_annual_writers,
        nullptr,
    };
    // Families are searched in the order listed and null entries are skipped, so a name bound in
    // two families resolves to the earlier one. A name bound nowhere gives nullptr.
    for (Family family : kFamilies)
        if (family)
            for (const auto& b : family())
                if (b.name == name) return b.fn;
    return nullptr;
}

} // namespace korval::gen
