// Writers of this family, listed by name for the run (layouts/writers.cpp).
#include "layouts/writers.h"

namespace korval::layouts {

std::span<const WriterBinding> contract_writers() {
    return {};
}

} // namespace korval::layouts
