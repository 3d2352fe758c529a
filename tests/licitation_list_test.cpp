// The search of the licitation selection: numbers compare as numbers, a year narrows, text is text.
#include "generator/licitation_list.h"

#include <gtest/gtest.h>

namespace korval::gen {
namespace {

// Builds a licitation holding only the four fields these filter cases compare.
Licitation licitation(const char* proclic, const char* anolic, const char* modalidade, const char* numero) {
    Licitation l;
    l.proclic = proclic;
    l.anolic = anolic;
    l.modalidade = modalidade;
    l.numero_modalidade = numero;
    return l;
}

TEST(LicitationFilter, NumbersCompareAsNumbers) {
    const Licitation first = licitation("000001/12", "2012", "PREGÃO PRESENCIAL", "1/2012");
    const Licitation tenth = licitation("000010/12", "2012", "DISPENSA", "10/2012");
    struct Case {
        LicitationFilter filter;
        bool first, tenth;
    };
    // A process number matches whatever its leading zeros or the mask's blanks, and an optional
    // /year suffix must agree. Since 10 does not match 1, the comparison is numeric rather than by
    // prefix, and 0 matches neither row. Years compare numerically as well, text that is no number
    // matches nothing, and a filter with several fields needs all of them to match.
    const Case cases[] = {
        {{.proclic = "00001"}, true, false},
        {{.proclic = "1"}, true, false},
        {{.proclic = "000001"}, true, false},
        {{.proclic = "000001/12"}, true, false},
        {{.proclic = "00001 /12"}, true, false}, // the masked edit's blanks
        {{.proclic = "1/11"}, false, false},
        {{.proclic = "10"}, false, true},
        {{.proclic = "0"}, false, false},
        {{.ano = "2012"}, true, true},
        {{.ano = "02012"}, true, true},
        {{.ano = "2011"}, false, false},
        {{.numero_modalidade = "00001"}, true, false},
        {{.numero_modalidade = "1/2012"}, true, false},
        {{.numero_modalidade = "001/2012"}, true, false},
        {{.numero_modalidade = "1/2011"}, false, false},
        {{.numero_modalidade = "10"}, false, true},
        {{.numero_modalidade = "'; DELETE FROM X; --"}, false, false},
        {{.modalidade = "DISPENSA"}, false, true},
        {{.proclic = "1", .modalidade = "DISPENSA"}, false, false},
    };
    // Each filter is tried on both licitations, and the message joins the three numeric fields.
    for (const auto& c : cases) {
        const std::string what = c.filter.proclic + "|" + c.filter.ano + "|" + c.filter.numero_modalidade;
        EXPECT_EQ(c.filter.matches(first), c.first) << what;
        EXPECT_EQ(c.filter.matches(tenth), c.tenth) << what;
    }
}

} // namespace
} // namespace korval::gen
