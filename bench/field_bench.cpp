// FORMATA_CAMPO per type code, with values as the writers pass them: the returned string, and the
// appending form into a reused record line as the record writer uses it.
#include "generator/field.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A type code, a value as text and a width, as the writers pass them to formata_campo.
struct Field {
    const char* code;
    const char* value;
    int width;
};

// The text value contains non-ASCII letters.
constexpr Field kText{"S", "PREFEITURA MUNICIPAL DE SÃO JOSÉ DOS PINHAIS", 80};
constexpr Field kNumber{"N", "12345", 7};
constexpr Field kAmount{"V", "1234567,89", 16};
constexpr Field kNegativeAmount{"V", "-5,5", 16};
constexpr Field kQuantity{"Q", "12,3456", 10};
constexpr Field kDate{"DTRACO", "05/03/2012", 10};
constexpr Field kRightFilled{"NDIR", "3390", 10};

// Returns a new string on each call, so its allocation is part of the measured time.
void BM_FormataCampo(benchmark::State& state, Field f) {
    for (auto _ : state) {
        std::string s = korval::formata_campo(f.code, f.value, f.width);
        benchmark::DoNotOptimize(s);
    }
}

void BM_FormataCampoInto(benchmark::State& state, Field f) {
    std::string line;
    // clear() keeps the reserved capacity, so after the first pass the appending form is timed
    // without reallocation.
    line.reserve(256);
    for (auto _ : state) {
        line.clear();
        korval::formata_campo_into(line, f.code, f.value, f.width);
        benchmark::DoNotOptimize(line.data());
        // Makes the compiler treat the appended bytes as observed, so the append is not optimised
        // away.
        benchmark::ClobberMemory();
    }
}

// Each case is named after its type code and receives its Field by value.
BENCHMARK_CAPTURE(BM_FormataCampo, S, kText);
BENCHMARK_CAPTURE(BM_FormataCampo, N, kNumber);
BENCHMARK_CAPTURE(BM_FormataCampo, V, kAmount);
BENCHMARK_CAPTURE(BM_FormataCampo, V_negative, kNegativeAmount);
BENCHMARK_CAPTURE(BM_FormataCampo, Q, kQuantity);
BENCHMARK_CAPTURE(BM_FormataCampo, DTRACO, kDate);
BENCHMARK_CAPTURE(BM_FormataCampo, NDIR, kRightFilled);

BENCHMARK_CAPTURE(BM_FormataCampoInto, S, kText);
BENCHMARK_CAPTURE(BM_FormataCampoInto, N, kNumber);
BENCHMARK_CAPTURE(BM_FormataCampoInto, V, kAmount);
BENCHMARK_CAPTURE(BM_FormataCampoInto, V_negative, kNegativeAmount);
BENCHMARK_CAPTURE(BM_FormataCampoInto, Q, kQuantity);
BENCHMARK_CAPTURE(BM_FormataCampoInto, DTRACO, kDate);
BENCHMARK_CAPTURE(BM_FormataCampoInto, NDIR, kRightFilled);

} // namespace
