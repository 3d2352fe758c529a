/*
 * Prints the last run's error log, read from ERROLOG.XML in the INI's D folder, or saves it as a
 * PDF when the program is built with the report module. The text groups consecutive rows by file,
 * then line, then problem, and prints each heading only when it differs from the previous row's.
 */
#include "cli/log_command.h"

#include "data/ini.h"
#include "data/paths.h"
#include "data/platform.h"
#include "generator/error_log.h"

#ifdef KORVAL_WITH_REPORT
#include "data/data_module.h"
#include "generator/ui/log_report.h"
#endif

namespace korval::cli {

int log_command(const std::filesystem::path& ini, const std::string& pdf, std::ostream& out,
                std::ostream& err) {
    auto path = platform::local_path(caminho_pasta("D", ini)) / "ERROLOG.XML";
    // The log file must exist for both the text and the PDF; without it, 2 is returned.
    if (!std::filesystem::exists(path)) {
        err << "Arquivo de Log não Econtrado!\n";
        return 2;
    }
    if (!pdf.empty()) {
#ifdef KORVAL_WITH_REPORT
        DataModule dm(ini);
        std::string error;
        if (!ui::save_log_pdf(dm, pdf, error)) {
            err << error << "\n";
            return 2;
        }
        out << pdf << "\n";
        return 0;
#else
        err << "Este programa foi gerado sem o módulo de relatórios; use o texto.\n";
        return 2;
#endif
    }
    gen::ErrorLog log = gen::ErrorLog::load(path);
    std::string file;
    long line = -1;
    std::string problem;
    for (const auto& r : log.rows()) {
        if (r.arquivo != file) {
            file = r.arquivo;
            // Reset on each new file so that a file's first row prints its line heading even when
            // its line equals the last row of the previous file.
            line = -1;
            out << "\nArquivo: " << file << "\n";
        }
        if (r.linha != line) {
            line = r.linha;
            // Cleared so that the first problem of each new line prints even when it repeats the
            // previous line's problem.
            problem.clear();
            out << "  Linha: " << line << "\n";
        }
        if (r.descricao != problem) {
            problem = r.descricao;
            std::string hint = r.resolver;
            // Only '\r' is replaced; a '\n' inside the hint still breaks the output line.
            for (auto& c : hint)
                if (c == '\r') c = ' ';
            out << "    Problema: " << problem << "\n      Como Resolver: " << hint << "\n";
        }
    }
    // An empty log still returns 0, after printing this line instead of any heading.
    if (log.empty()) out << "Nenhum problema registrado na última geração.\n";
    return 0;
}

} // namespace korval::cli
