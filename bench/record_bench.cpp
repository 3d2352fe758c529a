// The record write path: a typical commitment record built field by field and written to a file in
// Windows-1252.
#include "generator/output_file.h"
#include "generator/record.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BuildRecord(korval::gen::Record& r) {
    r.clear();
    r.field("N", "2012", 4)
        .field("N", "1234", 15)
        .field("N", "1234", 7)
        .field("DTRACO", "05/03/2012", 10)
        .field("V", "15432,1", 16)
        .field("S", "O", 1)
        .field("S", "C", 1)
        .field("N", "020100104010001", 18)
        .field("S", "AQUISIÇÃO DE MATERIAL DE CONSUMO PARA A SECRETARIA DE EDUCAÇÃO", 255)
        .field("CPFSemPontos", "76.123.456/0001-90", 14);
}

void BM_RecordBuild(benchmark::State& state) {
    korval::gen::Record r;
    for (auto _ : state) {
        BuildRecord(r);
        benchmark::DoNotOptimize(r.line().data());
    }
}
BENCHMARK(BM_RecordBuild);

void BM_RecordWrite(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / "korval-bench-record.TXT";
    korval::gen::Record r;
    {
        korval::gen::OutputFile file(path);
        for (auto _ : state) {
            BuildRecord(r);
            file.write(r.line());
            file.write("\r\n");
        }
        file.commit();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordWrite);

// A run's record: the writer keeps the fields as values and hands them to the file, whose thread
// formats, converts and writes them (the time is the writer's share; the file is written out at the end).
void BM_RecordHandOver(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / "korval-bench-handover.TXT";
    korval::gen::ErrorLog log;
    korval::gen::Record r(log);
    {
        korval::gen::OutputFile file(path);
        long row = 0;
        for (auto _ : state) {
            BuildRecord(r);
            file.write_record(r.program(), ++row);
        }
        file.commit();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordHandOver);

} // namespace
