#include "layouts/writers.h"

namespace korval::gen {

WriterFn find_writer(std::string_view name) {
    using Family = std::span<const layouts::WriterBinding> (*)();
    // Families are added here as their sources are written.
    static constexpr Family kFamilies[] = {
        &layouts::budget_change_writers,
        &layouts::budget_structure_writers,
        &layouts::commitment_writers,
        nullptr,
    };
    for (Family family : kFamilies)
        if (family)
            for (const auto& b : family())
                if (b.name == name) return b.fn;
    return nullptr;
}

} // namespace korval::gen
