// korval: the command-line front end of the generator and the support person's tool.
#include "cli/bench_command.h"
#include "cli/field_command.h"
#include "cli/generate_command.h"
#include "cli/log_command.h"
#include "cli/web_commitments_command.h"
#include "data/data_module.h"
#include "data/platform.h"
#include "generator/generator.h"
#include "sample/work_folder.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

using namespace korval;

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep))
        if (!item.empty()) out.push_back(item);
    return out;
}

std::filesystem::path ini_or_default(const std::string& ini) {
    return ini.empty() ? default_ini_path() : std::filesystem::path(ini);
}

int paths(const std::string& ini_arg) {
    IniFile ini(ini_or_default(ini_arg));
    for (const char* code : {"D", "B", "TD", "TB"})
        std::cout << code << "=" << caminho_pasta(code, ini) << "\n";
    return 0;
}

int writers() {
    for (const auto& e : gen::run_order()) {
        const auto& g = gen::group_info(e.group);
        std::cout << g.short_name << "\t" << e.position << "\t" << e.table << ".TXT\t" << e.id << "\t"
                  << e.writer << "\t" << (gen::find_writer(e.writer) ? "built" : "not built") << "\n";
    }
    return 0;
}

struct GenerateOptions {
    std::string ini;
    int entity = 0;
    int bimester = 1;
    std::string groups;
    bool all = false;
    std::string out;
};

std::filesystem::path output_folder(const DataModule& dm, const gen::Generator& g, int entity, int bimester,
                                    const std::string& out) {
    if (!out.empty()) {
        std::filesystem::create_directories(out);
        return out;
    }
    return platform::local_path(
        gen::getpasta(dm.local_servidor(), entity, g.values().ano_exercicio, bimester, true));
}

int generate(const GenerateOptions& o) {
    DataModule dm(ini_or_default(o.ini));
    gen::Generator g(dm);
    gen::RunRequest req;
    req.empresa = o.entity;
    req.bimester = o.bimester;
    if (o.all) {
        for (const auto& info : gen::groups())
            req.groups.push_back(info.group);
    } else {
        for (const auto& name : split(o.groups, ',')) {
            auto group = gen::group_by_short_name(name);
            if (!group) {
                std::cerr << "Grupo desconhecido: " << name << "\n";
                return 2;
            }
            req.groups.push_back(*group);
        }
    }
    req.output_dir = output_folder(dm, g, o.entity, o.bimester, o.out);
    std::cout << "Pasta: " << req.output_dir.string() << "\n";
    return cli::report_run(g, req, std::cerr);
}

int resend(const std::string& ini, int entity, int bimester, const std::string& licitations,
           const std::string& files, const std::string& out) {
    DataModule dm(ini_or_default(ini));
    gen::Generator g(dm);
    gen::RunRequest req;
    req.empresa = entity;
    req.bimester = bimester;
    req.reenvio = true;
    req.licitations = split(licitations, ',');
    for (const auto& name : split(files, ',')) {
        auto box = gen::resend_box_by_short_name(name);
        if (!box) {
            std::cerr << "Arquivo de reenvio desconhecido: " << name << "\n";
            return 2;
        }
        req.resend.push_back(*box);
    }
    req.output_dir = output_folder(dm, g, entity, bimester, out);
    return cli::report_run(g, req, std::cerr);
}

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
    return status == 1 ? 0 : status;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"korval: arquivos do SIM-AM a partir da base de dados do exercício"};
    app.set_version_flag("--version", KORVAL_VERSION);
    app.require_subcommand(1);

    std::string ini;
    auto* cmd_paths = app.add_subcommand("paths", "Pastas de trabalho calculadas a partir do orbe.ini");
    cmd_paths->add_option("--ini", ini, "orbe.ini a usar (padrão: o da pasta do programa)");

    std::string code, value;
    int width = 0;
    auto* cmd_field = app.add_subcommand("field", "Formata um campo como nos arquivos do SIM-AM");
    cmd_field->add_option("CODE", code)->required();
    cmd_field->add_option("VALUE", value)->required();
    cmd_field->add_option("WIDTH", width)->required();

    auto* cmd_writers = app.add_subcommand("writers", "A ordem de geração dos arquivos");

    GenerateOptions gen_opts;
    auto* cmd_generate =
        app.add_subcommand("generate", "Gera os arquivos do SIM-AM de uma entidade e bimestre");
    cmd_generate->add_option("--ini", gen_opts.ini);
    cmd_generate->add_option("--entity", gen_opts.entity, "código da entidade (EMPRESA)")->required();
    cmd_generate->add_option("--bimester", gen_opts.bimester)->required()->check(CLI::Range(1, 6));
    auto* groups_opt =
        cmd_generate->add_option("--groups", gen_opts.groups,
                                 "grupos separados por vírgula: orcamento, convenios, licitacoes, "
                                 "contratos, estatisticas, obras, patrimonio, planejamento, "
                                 "controle, anuais, lrf");
    auto* all_opt = cmd_generate->add_flag("--all", gen_opts.all, "todos os grupos");
    groups_opt->excludes(all_opt);
    cmd_generate->add_option("--out", gen_opts.out, "pasta de saída (padrão: a pasta automática)");

    int rs_entity = 0, rs_bimester = 1;
    std::string rs_lics, rs_files, rs_out;
    auto* cmd_resend = app.add_subcommand("resend", "Reenvio de licitações escolhidas");
    cmd_resend->add_option("--ini", ini);
    cmd_resend->add_option("--entity", rs_entity)->required();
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
    auto* cmd_log = app.add_subcommand("log", "O log de erros da última geração");
    cmd_log->add_option("--ini", ini);
    cmd_log->add_option("--pdf", pdf, "grava o relatório em PDF");

    std::string demo_dir = "demo";
    int scale = 0;
    auto* cmd_demo = app.add_subcommand("demo", "Cria uma pasta de demonstração e gera um pacote dela");
    cmd_demo->add_option("--dir", demo_dir);
    cmd_demo->add_option("--scale", scale, "acrescenta o conjunto grande de dados, N vezes");

    int bench_entity = 1, bench_bimester = 1;
    auto* cmd_bench =
        app.add_subcommand("bench-run", "Mede uma geração completa contra o custo das consultas");
    cmd_bench->group(""); // a tool of scripts/bench, not listed
    cmd_bench->add_option("--ini", ini);
    cmd_bench->add_option("--entity", bench_entity);
    cmd_bench->add_option("--bimester", bench_bimester);

    cli::WebCommitmentsOptions web;
    auto* cmd_web = app.add_subcommand("web-commitments", "Gera o arquivo ammEmpenhoweb.TXT e trava o sistema");
    cmd_web->add_option("--ini", web.ini);
    cmd_web->add_option("--entity", web.entity, "código da entidade (EMPRESA)")->required();
    cmd_web->add_option("--from", web.from, "data inicial, DD/MM/AAAA")->required();
    cmd_web->add_option("--to", web.to, "data final, DD/MM/AAAA")->required();
    cmd_web->add_option("--out", web.out, "pasta do arquivo (padrão: a pasta atual)");

    bool no_run = false;
    cmd_demo->add_flag("--no-run", no_run, "só cria a pasta, sem gerar");

    CLI11_PARSE(app, argc, argv);

    try {
        if (*cmd_paths) return paths(ini);
        if (*cmd_field) return run_field_command(code, value, width);
        if (*cmd_writers) return writers();
        if (*cmd_generate) {
            if (!gen_opts.all && gen_opts.groups.empty()) {
                std::cerr << "Informe --groups ou --all\n";
                return 2;
            }
            return generate(gen_opts);
        }
        if (*cmd_resend) return resend(ini, rs_entity, rs_bimester, rs_lics, rs_files, rs_out);
        if (*cmd_log) return cli::log_command(ini_or_default(ini), pdf, std::cout, std::cerr);
        if (*cmd_demo) return demo(demo_dir, scale, !no_run);
        if (*cmd_web) return cli::web_commitments_command(ini_or_default(web.ini), web, std::cout, std::cerr);
        if (*cmd_bench) return cli::bench_command(ini_or_default(ini), bench_entity, bench_bimester);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}
