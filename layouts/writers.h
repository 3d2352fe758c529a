#pragma once
// The writers of the court files, by family. Each family source lists its writers by name; the run
// finds a writer through find_writer (generator/generator.h).
#include "generator/file_writer.h"

#include <span>
#include <string_view>

namespace korval::layouts {

struct WriterBinding {
    std::string_view name; // as in the run order
    gen::WriterFn fn;
};

// One function per family source (layouts/<area>/<family>.cpp), listed in layouts/writers.cpp.
std::span<const WriterBinding> budget_change_writers();
std::span<const WriterBinding> budget_structure_writers();
std::span<const WriterBinding> commitment_writers();
std::span<const WriterBinding> revenue_bank_writers();
std::span<const WriterBinding> debt_writers();
std::span<const WriterBinding> payment_writers();
std::span<const WriterBinding> licitation_writers();
std::span<const WriterBinding> contract_writers();
std::span<const WriterBinding> agreement_writers();
std::span<const WriterBinding> planning_writers();
std::span<const WriterBinding> ldo_annex_writers();
std::span<const WriterBinding> tax_writers();
std::span<const WriterBinding> fleet_writers();
std::span<const WriterBinding> asset_writers();
std::span<const WriterBinding> works_annual_writers();

} // namespace korval::layouts
