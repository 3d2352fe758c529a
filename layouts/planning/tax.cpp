// Municipal tax files of the group "LRF": five copied from the local tax registers of the data folder,
// two from the tax-collection system's export ZUKEXP.XML, and three that this system has no data for.
// Every register holds the rows of several entities; a file takes the chosen entity's rows, in the
// register's order, as they stand.
#include "data/date.h"
#include "data/export_folders.h"
#include "data/platform.h"
#include "data/routines.h"
#include "generator/field.h"
#include "layouts/planning/planning_common.h"
#include "layouts/writers.h"

#include <span>
#include <string>
#include <vector>

namespace korval::layouts {
namespace {

using planning::register_value;

// Where the tax registers come from.
enum class Source {
    Register, // a register of the data folder, kept by its window of the LRF registers
    Export,   // ZUKEXP.XML, in the tax-collection system's export folder
};

// Which rows of the entity a file takes.
enum class Filter {
    Entity, // all of them
    Notice, // those whose notice date (DataEdital) falls in the bimester
    Year,   // those whose Exercicio is the fiscal year
};

struct TaxField {
    std::string_view column;
    std::string_view code;
    int width;
    std::string_view caption = {}; // the register window's title of a count ("Q") column
};

struct TaxFile {
    std::string_view name; // the register's file name
    std::string_view menu; // its item of the LRF registers menu (hint of a missing register)
    Source source;
    Filter filter;
    std::span<const TaxField> fields;
};

constexpr TaxField kOcorrExercFields[] = {
    {"IDPESSOA", "N", 7},        {"CodTributo", "N", 3},   {"LancExerc", "N", 7},
    {"ArrecPagtoTotal", "N", 7}, {"DeducaoTotal", "N", 7}, {"InscDividaAtiva", "N", 7},
};
constexpr TaxField kOcorrDividaFields[] = {
    {"IDPESSOA", "N", 7},
    {"CodTrib", "N", 3},
    {"InscDividaExerc", "N", 7},
    {"IncluiJurosAtual", "N", 7},
    {"IncluiRecebPagtoTotal", "N", 7},
    {"IncluiCobranADM", "N", 7},
    {"IncluiCobranJud", "N", 7},
    {"IncluiCanc", "N", 7},
};
constexpr TaxField kInscricaoFields[] = {
    {"IDPESSOA", "N", 7},      {"CodDivida", "N", 15},       {"CodTrib", "N", 3},
    {"NumEdital", "N", 7},     {"TipoDoc", "N", 1},          {"Doc", "N", 14},
    {"NomeContrib", "S", 100}, {"DataEdital", "DTRACO", 10}, {"ValorLanc", "V", 16},
};
constexpr TaxField kSaldoFields[] = {
    {"IDPESSOA", "N", 7},    {"CodDivida", "N", 15},           {"CodTrib", "N", 3},
    {"ExercDivida", "N", 4}, {"ExercInscricaoDivida", "N", 4}, {"TipoDoc", "N", 1},
    {"Doc", "N", 14},        {"NomeContrib", "S", 100},        {"ValorLanc", "V", 16},
};
constexpr TaxField kEditalFields[] = {
    {"IDPESSOA", "N", 7},
    {"Edital", "N", 7},
    {"DataEdital", "DTRACO", 10},
    {"OBJETO", "S", 255},
};
constexpr TaxField kDeducoesFields[] = {
    {"IDPESSOA", "N", 7},    {"CodTrib", "N", 3},     {"Ded", "N", 2},
    {"ValorLanc", "V", 16},  {"Descricao", "S", 150}, {"Exercicio", "N", 4},
    {"TipoContrib", "S", 4}, {"Doc", "N", 14},        {"NomeContrib", "S", 100},
};
constexpr TaxField kCancelamentosFields[] = {
    {"IDPESSOA", "N", 7},      {"CodTrib", "N", 3},
    {"Exercicio", "N", 4},     {"QtdeContrib", "Q", 10, "NÚMERO DE CONTRIBUINTES"},
    {"NomeContrib", "S", 100}, {"ValorLanc", "V", 16},
    {"Descricao", "S", 250},   {"TipoCanc", "N", 4},
};

constexpr TaxFile kOcorrExerc{"SIMAM_LRF_OcorrTributosExerc.xml",
                              "1 - QUANTIDADE DE OCORRÊNCIAS NOS TRIBUTOS MUNICIPAIS DO EXERCÍCIO",
                              Source::Register, Filter::Entity, kOcorrExercFields};
constexpr TaxFile kOcorrDivida{"SIMAM_LRF_OcorrTributosDividaAtiva.xml",
                               "2 - QUANTIDADE DE OCORRÊNCIAS NOS TRIBUTOS MUNICIPAIS EM DIVIDA ATIVA",
                               Source::Register, Filter::Entity, kOcorrDividaFields};
constexpr TaxFile kInscricao{kTaxExportName, "", Source::Export, Filter::Notice, kInscricaoFields};
constexpr TaxFile kSaldo{kTaxExportName, "", Source::Export, Filter::Entity, kSaldoFields};
constexpr TaxFile kEdital{"SIMAM_LRF_EditalMelhoria.xml", "5 - EDITAL DE CONTRIBUIÇÃO DE MELHORIA",
                          Source::Register, Filter::Notice, kEditalFields};
constexpr TaxFile kDeducoes{"SIMAM_LRF_DeducoesTributos.xml", "7 - DEDUÇÕES DOS TRIBUTOS", Source::Register,
                            Filter::Year, kDeducoesFields};
constexpr TaxFile kCancelamentos{"SIMAM_LRF_CancTributos.xml", "8 - CANCELAMENTOS DOS TRIBUTOS",
                                 Source::Register, Filter::Year, kCancelamentosFields};

std::string register_hint(const TaxFile& f) {
    return "MÓDULO TCE/PR - CADASTROS > LRF > " + std::string(f.menu) + " (O CADASTRO GRAVA O ARQUIVO " +
           std::string(f.name) + " NA PASTA DE DADOS DO EXERCÍCIO)";
}

std::string export_hint() {
    return "SISTEMA DE ARRECADAÇÃO - EXPORTE O ARQUIVO ZUKEXP.XML PARA A PASTA DA CHAVE " +
           std::string(kPastaArrecadacao) + " DA SEÇÃO KORVAL2012 DO ORBE.INI";
}

// The source of a started file; none (after a log row naming the file and the folder) when it is not
// there. The export folder is read from the INI at every run and joined to the file name as a path,
// so a value without the closing separator finds the file all the same.
std::optional<DataPacket> open_source(gen::FileWriter& w, const TaxFile& f) {
    if (f.source == Source::Register) return planning::open_register(w, f.name, register_hint(f));
    const std::string folder =
        trimmed(w.generator().data_module().ini().get("KORVAL2012", kPastaArrecadacao));
    if (folder.empty()) {
        const std::string why = "A PASTA DO SISTEMA DE ARRECADAÇÃO NÃO ESTÁ INFORMADA (CHAVE " +
                                std::string(kPastaArrecadacao) + " DA SEÇÃO KORVAL2012 DO ORBE.INI)";
        w.log("ARQUIVO " + std::string(f.name) + " NÃO ENCONTRADO: " + why, export_hint(), 0);
        return std::nullopt;
    }
    return planning::open_packet(w, platform::local_path(folder), folder, f.name, export_hint());
}

// The positions of the rows the file takes, in register order.
std::vector<std::size_t> selected_rows(const gen::FileWriter& w, const DataPacket& p, Filter filter) {
    const auto& run = w.run();
    // The register's entity code is compared as the court code it stands for ("123456" is "0123456").
    const std::string entity = formata_campo("N", run.id_pessoa, 7);
    const int year = std::stoi(run.ano_exercicio);
    const int mes1 = std::stoi(run.mes1), mes2 = std::stoi(run.mes2);
    const Date first{year, mes1, 1};
    const Date last{year, mes2, Date::days_in_month(year, mes2)};
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (formata_campo("N", register_value(p, i, "IDPESSOA"), 7) != entity) continue;
        if (filter == Filter::Notice) {
            auto notice = Date::parse(trimmed(register_value(p, i, "DataEdital")));
            if (!notice || *notice < first || *notice > last) continue;
        }
        if (filter == Filter::Year && trimmed(register_value(p, i, "Exercicio")) != run.ano_exercicio)
            continue;
        rows.push_back(i);
    }
    return rows;
}

void tax_file(gen::FileWriter& w, const TaxFile& f) {
    w.start();
    auto p = open_source(w, f);
    if (!p) {
        w.finish();
        return;
    }
    const std::vector<std::size_t> rows = selected_rows(w, *p, f.filter);
    if (!w.each_index(rows.size(), [&](std::size_t k, gen::Record& r) {
            const std::size_t i = rows[k];
            for (const TaxField& field : f.fields) {
                std::string value = register_value(*p, i, field.column);
                // A count left empty in the register is no number: logged, and written as zero.
                if (field.code == "Q" && trimmed(value).empty()) {
                    w.log(std::string(field.caption) + " NÃO INFORMADO NO ARQUIVO " + std::string(f.name) +
                              " (TRIBUTO " + trimmed(register_value(*p, i, "CodTrib")) + ", EXERCÍCIO " +
                              trimmed(register_value(*p, i, "Exercicio")) + "): GRAVADO COMO ZERO",
                          register_hint(f));
                    value = "0";
                }
                r.named(field.column).field(field.code, value, field.width);
            }
        }))
        return;
    w.finish(w.has_error(), !rows.empty());
}

template <const TaxFile& F> void tax(gen::FileWriter& w) {
    tax_file(w, F);
}

// The tax files this system has no data for: created and closed without records.
void without_records(gen::FileWriter& w) {
    w.start();
    w.empty();
}

constexpr WriterBinding kWriters[] = {
    {"LRFOCORRENCIASTRIBUTOEXERCICIO", &tax<kOcorrExerc>},
    {"LRFOCORRENCIASTRIBUTODIVIDAATIVA", &tax<kOcorrDivida>},
    {"LRFINSCRICAOTRIBUTOMUNICIPAL", &tax<kInscricao>},
    {"LRFINSCRICAOSALDODIVIDAATIVA", &tax<kSaldo>},
    {"LRFEDITALCONTRIBUICAOMELHORIA", &tax<kEdital>},
    {"LRFTRIBUTOMUNICIPAL", &without_records},
    {"LRFDEDUCOESTRIBUTO", &tax<kDeducoes>},
    {"LRFCANCELAMENTOSTRIBUTO", &tax<kCancelamentos>},
    {"LRFOPERACAOCREDITO", &without_records},
    {"LRFSALDOOPERACAOCREDITO", &without_records},
};

} // namespace

std::span<const WriterBinding> tax_writers() {
    return kWriters;
}

} // namespace korval::layouts
