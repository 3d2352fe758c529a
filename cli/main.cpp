// korval: the command-line front end of the generator and the support person's tool.
#include "cli/bench_command.h"
#include "cli/field_command.h"
#include "cli/generate_command.h"
#include "cli/import_table_command.h"
#include "cli/log_command.h"
#include "cli/sequences_command.h"
#include "cli/terminal.h"
#include "cli/web_commitments_command.h"
#include "data/data_module.h"
#include "data/platform.h"
#include "generator/generator.h"
#include "sample/work_folder.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

using namespace korval;

namespace {

// Drops empty pieces, so "a,,b," gives {"a","b"} and an empty string gives no items at all.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep))
        if (!item.empty()) out.push_back(item);
    return out;
}

// An empty --ini means the default INI path.
std::filesystem::path ini_or_default(const std::string& ini) {
    return ini.empty() ? default_ini_path() : std::filesystem::path(ini);
}

// Prints one code=folder line for each of the four folder codes, resolved from the connection INI.
int paths(const std::string& ini_arg) {
    IniFile ini = read_connection_ini(ini_or_default(ini_arg));
    for (const char* code : {"D", "B", "TD", "TB"})
        std::cout << code << "=" << caminho_pasta(code, ini) << "\n";
    return 0;
}

// One writer per line, tab-separated: the group's short name, the position, the table's file name,
// the id, the writer's name, and whether find_writer finds that writer.
int writers() {
    for (const auto& e : gen::run_order()) {
        const auto& g = gen::group_info(e.group);
        std::cout << g.short_name << "\t" << e.position << "\t" << e.table << ".TXT\t" << e.id << "\t"
                  << e.writer << "\t" << (gen::find_writer(e.writer) ? "built" : "not built") << "\n";
    }
    return 0;
}

// Options of the generate subcommand, also filled by demo, which sets every field it uses.
struct GenerateOptions {
    std::string ini;
    // The generate subcommand makes --entity and --bimester required, so these defaults matter
    // only to code that fills the struct itself, as demo does.
    int entity = 0;
    int bimester = 1;
    // Comma-separated short group names, resolved only inside generate; main refuses a run with
    // neither --groups nor --all.
    std::string groups;
    bool all = false;
    std::string out;
};

// An entity the database does not have is refused by its code before anything is made.
std::optional<std::string> missing_entity(const DataModule& dm, int entity) {
    // Any row means the entity exists; the message names the database described from the
    // connection settings.
    auto rs = dm.db().query("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t{entity}});
    if (!rs.empty()) return std::nullopt;
    return "Entidade " + std::to_string(entity) + " não encontrada (TABEMPRESA) no " +
           db::describe(dm.db().settings()) + ".";
}

// The folder and those above it that do not exist yet, deepest first.
std::vector<std::filesystem::path> missing_folders(std::filesystem::path p) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    p = std::filesystem::absolute(p, ec);
    // Stops at the first existing ancestor, or at a root, where parent_path equals the path
    // itself. With only "out" existing, "out/a/b" gives {out/a/b, out/a}.
    while (!p.empty() && !std::filesystem::exists(p, ec) && p != p.parent_path()) {
        out.push_back(p);
        p = p.parent_path();
    }
    return out;
}

// The output folder of a run: --out, or the automatic folder of the entity, year and bimester. The
// folders it makes are listed in `made`, so that a run that writes nothing can take them away again.
std::filesystem::path output_folder(const DataModule& dm, const gen::Generator& g, int entity, int bimester,
                                    const std::string& out, std::vector<std::filesystem::path>& made) {
    if (!out.empty()) {
        // Computed before create_directories, since afterwards every level exists and the list
        // would be empty.
        made = missing_folders(out);
        // This overload throws std::filesystem::filesystem_error on failure, which main turns into
        // exit 2.
        std::filesystem::create_directories(out);
        return out;
    }
    // The automatic folder's path, as getpasta builds it, to know beforehand which levels are new.
    std::string year = g.values().ano_exercicio;
    // Left-pads the year to four digits, e.g. "25" becomes "0025".
    while (year.size() < 4)
        year.insert(0, "0");
    char code[16];
    // %03d pads the entity code, e.g. 7 becomes "007"; with year 2024 and bimester 3 the leaf
    // folder is "202403".
    std::snprintf(code, sizeof code, "%03d", entity);
    // This path only serves to find the missing levels before getpasta runs; the folder returned
    // is the one getpasta gives.
    made = missing_folders(platform::local_path(dm.local_servidor()) / code /
                           (year + "0" + std::to_string(bimester)));
    return platform::local_path(
        gen::getpasta(dm.local_servidor(), entity, g.values().ano_exercicio, bimester, true));
}

// Removes the folders a refused or failed run made, those still empty.
void remove_empty(const std::vector<std::filesystem::path>& made) {
    std::error_code ec;
    // made is ordered deepest first, so a child is removed before its parent is tested for
    // emptiness. A folder that holds anything stays, and filesystem errors are swallowed through
    // ec.
    for (const auto& p : made)
        if (std::filesystem::is_directory(p, ec) && std::filesystem::is_empty(p, ec))
            std::filesystem::remove(p, ec);
}

// Runs the request into its folder; a run that ends with 2 (refused or failed) leaves no folder it
// made behind when nothing was written in it.
int run_into(gen::Generator& g, gen::RunRequest& req, const std::vector<std::filesystem::path>& made) {
    int status = cli::report_run(g, req, std::cerr);
    // Only status 2 cleans up. A run ending with 0, 1 or a signal code keeps the folders it made.
    if (status == 2) remove_empty(made);
    return status;
}

int generate(const GenerateOptions& o) {
    DataModule dm(ini_or_default(o.ini));
    // Checked before the Generator is built and before any output folder is computed or made.
    if (auto message = missing_entity(dm, o.entity)) {
        std::cerr << *message << "\n";
        return 2;
    }
    gen::Generator g(dm);
    gen::RunRequest req;
    req.empresa = o.entity;
    req.bimester = o.bimester;
    // --all takes every group in the order of groups(); otherwise the named groups are taken in
    // the order given.
    if (o.all) {
        for (const auto& info : gen::groups())
            req.groups.push_back(info.group);
    } else {
        for (const auto& name : split(o.groups, ',')) {
            auto group = gen::group_by_short_name(name);
            // An unknown name stops before any folder is made, so nothing has to be removed.
            if (!group) {
                std::cerr << "Grupo desconhecido: " << name << "\n";
                return 2;
            }
            req.groups.push_back(*group);
        }
    }
    std::vector<std::filesystem::path> made;
    req.output_dir = output_folder(dm, g, o.entity, o.bimester, o.out, made);
    // Printed before the run starts, so the folder is known even if the run is interrupted.
    std::cout << "Pasta: " << platform::path_text(req.output_dir) << "\n";
    return run_into(g, req, made);
}

// Like generate, but with reenvio set, the chosen licitation numbers and the resend files. The
// licitation numbers are passed on as text without checks here, and no folder line is printed.
int resend(const std::string& ini, int entity, int bimester, const std::string& licitations,
           const std::string& files, const std::string& out) {
    DataModule dm(ini_or_default(ini));
    if (auto message = missing_entity(dm, entity)) {
        std::cerr << *message << "\n";
        return 2;
    }
    gen::Generator g(dm);
    gen::RunRequest req;
    req.empresa = entity;
    req.bimester = bimester;
    req.reenvio = true;
    req.licitations = split(licitations, ',');
    // Each name must be a known resend file; the first unknown one returns 2 before the output
    // folder is made.
    for (const auto& name : split(files, ',')) {
        auto box = gen::resend_box_by_short_name(name);
        if (!box) {
            std::cerr << "Arquivo de reenvio desconhecido: " << name << "\n";
            return 2;
        }
        req.resend.push_back(*box);
    }
    std::vector<std::filesystem::path> made;
    req.output_dir = output_folder(dm, g, entity, bimester, out, made);
    return run_into(g, req, made);
}

// Creates the work folder at the given scale and prints its INI's absolute path. With run, it then
// generates every group for entity 1 and bimester 1 from that INI.
int demo(const std::string& dir, int scale, bool run) {
    WorkFolderOptions options;
    options.scale = scale;
    std::cout << "Criando a pasta de demonstração em " << dir << "...\n";
    auto ini = create_work_folder(dir, options);
    std::cout << "INI: " << std::filesystem::absolute(ini).string() << "\n\n";
    if (!run) return 0;
    GenerateOptions o;
    o.ini = ini.string();
    o.entity = 1;
    o.bimester = 1;
    o.all = true;
    // Files with errors are what the demo is meant to show: only a refused or failed run is a failure.
    int status = generate(o);
    // Maps 1 to 0; 2 and signal codes pass through unchanged.
    return status == 1 ? 0 : status;
}

} // namespace

// Declares every subcommand with CLI11, binding each option to a local. After parsing exactly one
// subcommand runs and its status is returned. Any std::exception thrown by a command becomes exit
// 2, with its message passed through terminal_text.
int main(int argc, char** argv) {
    CLI::App app{"korval: arquivos do SIM-AM a partir da base de dados do exercício"};
    app.set_version_flag("--version", KORVAL_VERSION);
    // Exactly one subcommand is demanded, so the checks after parsing find a single set
    // subcommand.
    app.require_subcommand(1);

    // Shared by paths, resend, sequences, log, bench-run and import-table. Only one subcommand
    // runs, so they never clash; generate and web-commitments keep their own --ini.
    std::string ini;
    auto* cmd_paths = app.add_subcommand("paths", "Pastas de trabalho calculadas a partir do orbe.ini");
    cmd_paths->add_option("--ini", ini, "orbe.ini a usar (padrão: o da pasta do programa)");

    std::string code, value;
    int width = 0;
    auto* cmd_field = app.add_subcommand("field", "Formata um campo como nos arquivos do SIM-AM");
    cmd_field->add_option("CODE", code)->required();
    cmd_field->add_option("VALUE", value)->required();
    // A WIDTH that is not an integer fails at parse time and ends with 2.
    cmd_field->add_option("WIDTH", width)->required();

    auto* cmd_writers = app.add_subcommand("writers", "A ordem de geração dos arquivos");

    GenerateOptions gen_opts;
    auto* cmd_generate =
        app.add_subcommand("generate", "Gera os arquivos do SIM-AM de uma entidade e bimestre");
    cmd_generate->add_option("--ini", gen_opts.ini);
    cmd_generate->add_option("--entity", gen_opts.entity, "código da entidade (EMPRESA)")->required();
    // Range(1, 6) rejects any other bimester at parse time, which ends with 2.
    cmd_generate->add_option("--bimester", gen_opts.bimester)->required()->check(CLI::Range(1, 6));
    auto* groups_opt =
        cmd_generate->add_option("--groups", gen_opts.groups,
                                 "grupos separados por vírgula: orcamento, convenios, licitacoes, "
                                 "contratos, estatisticas, obras, patrimonio, planejamento, "
                                 "controle, anuais, lrf");
    auto* all_opt = cmd_generate->add_flag("--all", gen_opts.all, "todos os grupos");
    // Giving both --groups and --all is a parse error. Giving neither passes parsing and is
    // refused after it.
    groups_opt->excludes(all_opt);
    cmd_generate->add_option("--out", gen_opts.out, "pasta de saída (padrão: a pasta automática)");

    int rs_entity = 0, rs_bimester = 1;
    std::string rs_lics, rs_files, rs_out;
    auto* cmd_resend = app.add_subcommand("resend", "Reenvio de licitações escolhidas");
    cmd_resend->add_option("--ini", ini);
    cmd_resend->add_option("--entity", rs_entity)->required();
    // Not required for resend, unlike generate and sequences; it defaults to 1.
    cmd_resend->add_option("--bimester", rs_bimester, "bimestre de referência, 1 a 6 (padrão 1)")
        ->check(CLI::Range(1, 6));
    cmd_resend->add_option("--licitations", rs_lics, "números das licitações (NUMLIC), separados por vírgula")
        ->required();
    cmd_resend
        ->add_option("--files", rs_files,
                     "licitacao, participantes, mapa, vencedores, parecer, funcional, quadro, comissao, "
                     "certificado")
        ->required();
    cmd_resend->add_option("--out", rs_out);

    std::string pdf;
    int seq_entity = 0, seq_bimester = 1;
    std::string seq_options;
    auto* cmd_sequences = app.add_subcommand(
        "sequences", "Atualiza as sequências por ordem cronológica de uma entidade e bimestre");
    cmd_sequences->add_option("--ini", ini);
    cmd_sequences->add_option("--entity", seq_entity, "código da entidade (EMPRESA)")->required();
    cmd_sequences->add_option("--bimester", seq_bimester)->required()->check(CLI::Range(1, 6));
    // Passed on as one string; an empty value is handed to sequences_command unchanged.
    cmd_sequences->add_option("--options", seq_options, "opções separadas por vírgula (padrão: todas)");

    auto* cmd_log = app.add_subcommand("log", "O log de erros da última geração");
    cmd_log->add_option("--ini", ini);
    cmd_log->add_option("--pdf", pdf, "grava o relatório em PDF");

    std::string demo_dir = "demo";
    int scale = 0;
    auto* cmd_demo = app.add_subcommand("demo", "Cria uma pasta de demonstração e gera um pacote dela");
    cmd_demo->add_option("--dir", demo_dir);
    cmd_demo->add_option("--scale", scale, "acrescenta o conjunto grande de dados, N vezes");

    cli::BenchOptions bench;
    std::string bench_groups, bench_sql;
    auto* cmd_bench =
        app.add_subcommand("bench-run", "Mede uma geração completa contra o custo das consultas");
    cmd_bench->group(""); // a tool of scripts/bench, not listed
    cmd_bench->add_option("--ini", ini);
    // Neither value is range-checked here; both default to 1 from BenchOptions.
    cmd_bench->add_option("--entity", bench.entity);
    cmd_bench->add_option("--bimester", bench.bimester);
    cmd_bench->add_option("--groups", bench_groups, "grupos separados por vírgula (padrão: todos)");
    cmd_bench->add_flag("--per-file", bench.per_file, "o tempo de cada arquivo");
    // Stored as a string and copied into bench.sql_folder only when bench-run is chosen; an empty
    // value leaves the folder unset.
    cmd_bench->add_option("--sql", bench_sql, "grava as consultas de cada arquivo nesta pasta");
    std::string bench_times;
    cmd_bench->add_option("--query-times", bench_times,
                          "grava o tempo das consultas de cada arquivo, executadas sozinhas, neste arquivo");

    std::string it_kind, it_sheet, it_out;
    auto* cmd_import = app.add_subcommand("import-table", "Converte uma planilha de tabela do TCE em XML");
    cmd_import->add_option("--ini", ini);
    cmd_import->add_option("KIND", it_kind, "receitas, despesas, fontes, plano, receitas-fontes")->required();
    cmd_import->add_option("SPREADSHEET", it_sheet, "planilha .xls, .xlsx ou .ods")->required();
    cmd_import->add_option("--out", it_out, "arquivo XML (padrão: o nome da tabela na pasta TD)");

    cli::WebCommitmentsOptions web;
    auto* cmd_web =
        app.add_subcommand("web-commitments", "Gera o arquivo ammEmpenhoweb.TXT e trava o sistema");
    cmd_web->add_option("--ini", web.ini);
    cmd_web->add_option("--entity", web.entity, "código da entidade (EMPRESA)")->required();
    cmd_web->add_option("--from", web.from, "data inicial, DD/MM/AAAA")->required();
    cmd_web->add_option("--to", web.to, "data final, DD/MM/AAAA")->required();
    cmd_web->add_option("--out", web.out, "pasta do arquivo (padrão: a pasta atual)");

    bool no_run = false;
    // Registered on cmd_demo like its other options; demo receives its negation as run.
    cmd_demo->add_flag("--no-run", no_run, "só cria a pasta, sem gerar");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end with 0; every argument error with 2 (CLI11's own codes vary by error).
        return app.exit(e) == 0 ? 0 : 2;
    }

    try {
        // Subcommands are tested one by one; each branch returns, so only the first set one runs.
        if (*cmd_paths) return paths(ini);
        if (*cmd_field) return run_field_command(code, value, width);
        if (*cmd_writers) return writers();
        if (*cmd_generate) {
            // Checked here rather than through CLI11, since neither option is required on its own.
            if (!gen_opts.all && gen_opts.groups.empty()) {
                std::cerr << "Informe --groups ou --all\n";
                return 2;
            }
            return generate(gen_opts);
        }
        if (*cmd_resend) return resend(ini, rs_entity, rs_bimester, rs_lics, rs_files, rs_out);
        if (*cmd_sequences)
            return cli::sequences_command(ini_or_default(ini), seq_entity, seq_bimester, seq_options,
                                          std::cout, std::cerr);
        if (*cmd_log) {
            read_connection_ini(ini_or_default(ini)); // names the INI when it cannot give the log's folder
            return cli::log_command(ini_or_default(ini), pdf, std::cout, std::cerr);
        }
        if (*cmd_demo) return demo(demo_dir, scale, !no_run);
        // web-commitments reads its INI from its own options struct, not from the shared ini.
        if (*cmd_web) return cli::web_commitments_command(ini_or_default(web.ini), web, std::cout, std::cerr);
        if (*cmd_import)
            return cli::import_table_command(ini_or_default(ini), it_kind, it_sheet, it_out, std::cout,
                                             std::cerr);
        // Bench groups are resolved only after parsing. An empty --groups leaves bench.groups
        // empty, which bench_command takes as every group.
        if (*cmd_bench) {
            bench.ini = ini_or_default(ini);
            bench.sql_folder = bench_sql;
            bench.query_times = bench_times;
            for (const auto& name : split(bench_groups, ',')) {
                auto group = gen::group_by_short_name(name);
                // An unknown group name ends with 2 before any bench work starts.
                if (!group) {
                    std::cerr << "Grupo desconhecido: " << name << "\n";
                    return 2;
                }
                bench.groups.push_back(*group);
            }
            return cli::bench_command(bench);
        }
    } catch (const std::exception& e) {
        std::cerr << cli::terminal_text(e.what()) << "\n";
        return 2;
    }
    // Parsing requires one subcommand and every subcommand returns above, so a parsed command line
    // does not reach this return.
    return 0;
}
