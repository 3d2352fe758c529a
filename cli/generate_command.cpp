/*
 * Drives a generation from the command line. report_run attaches a ConsoleObserver to the
 * Generator, runs the request while an InterruptWatch can cancel it, then detaches the observer
 * and prints the file table, the error-log counts per file and the final message. The generator
 * feeds the observer file_started, file_progress, file_closed and overall calls. On a terminal the
 * observer redraws one bar line; otherwise it prints one line per closed file with its elapsed
 * seconds. The exit code comes from the run's outcome, any signal received and whether any file
 * has errors.
 */
#include "cli/generate_command.h"

#include "data/interrupt.h"
#include "cli/terminal.h"
#include "data/platform.h"
#include "generator/error_log.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>

namespace korval::cli {
namespace {

using namespace gen;

// Prints the run's progress: a redrawn bar on a terminal, plain lines otherwise.
class ConsoleObserver : public RunObserver {
  public:
    explicit ConsoleObserver(bool terminal) : terminal_(terminal) {}

    void file_started(std::size_t, const FileRow& row) override {
        current_ = row.arquivo;
        started_ = std::chrono::steady_clock::now();
        draw(0, 1);
    }
    void file_progress(std::size_t, const FileRow& row) override { draw(row.done, row.total); }
    void file_closed(std::size_t, const FileRow& row) override {
        ++files_done_;
        if (terminal_) {
            draw(row.total, row.total);
        } else {
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            std::printf("%s: %s, %s linhas (%.2f s)\n", row.arquivo.c_str(),
                        std::string(status_legend(row.status)).c_str(), row.linhas.c_str(), s);
            std::fflush(stdout);
        }
    }
    void overall(int done, int total) override {
        overall_done_ = done;
        overall_total_ = total;
    }
    void end() {
        if (terminal_) std::cout << "\r\033[K" << std::flush;
    }

  private:
    void draw(std::size_t done, std::size_t total) {
        if (!terminal_) return;
        int width = 30;
        // The bar fills by files done overall, not by the current file's rows: with 30 columns, 7
        // of 21 files gives 7*30/21 = 10 '#'.
        int filled = overall_total_ > 0 ? overall_done_ * width / overall_total_ : 0;
        std::printf("\r\033[K[%-*s] %d/%d %s %zu/%zu", width,
                    std::string(std::min(filled, width), '#').c_str(), overall_done_, overall_total_,
                    current_.c_str(), done, total);
        std::fflush(stdout);
    }
    bool terminal_;
    std::string current_;
    std::chrono::steady_clock::time_point started_;
    int files_done_ = 0, overall_done_ = 0, overall_total_ = 0;
};

void print_table(const std::vector<FileRow>& files) {
    std::printf("%-50s %-3s %-28s %-28s %8s %-10s %8s\n", "Arquivo", "ID", "Status", "Tipo", "Linhas", "Data",
                "Tamanho");
    for (const auto& f : files) {
        // Widths count bytes here; accented captions only shift the padding slightly.
        std::printf("%-50s %-3s %-28s %-28s %8s %-10s %8s\n", f.arquivo.c_str(), f.id.c_str(),
                    std::string(status_legend(f.status)).c_str(), f.tipo.c_str(), f.linhas.c_str(),
                    f.data.c_str(), f.tamanho.c_str());
    }
}

void print_log_counts(const ErrorLog& log) {
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    // The post-increment equals 0 only on a file's first row, so order keeps the files in order of
    // first appearance while counts tallies every row.
    for (const auto& r : log.rows())
        if (counts[r.arquivo]++ == 0) order.push_back(r.arquivo);
    if (order.empty()) return;
    std::cout << "\nProblemas no log de erros por arquivo:\n";
    for (const auto& a : order)
        std::cout << "  " << a << ": " << counts[a] << "\n";
}

} // namespace

int report_run(Generator& g, const RunRequest& request, std::ostream& err) {
    ConsoleObserver observer(platform::stdout_is_terminal());
    g.set_observer(&observer);
    RunResult result;
    int signal = 0;
    {
        // Ctrl-C or SIGTERM cancel the run: the file being written is dropped, the previous files and
        // error log stay.
        InterruptWatch watch([&g](int) { g.cancel(); });
        result = g.run(request);
        // The signal is read inside the block, while the watch still exists; the block then ends
        // the watch before anything is printed.
        signal = watch.received();
    }
    observer.end();
    // Detached here so the generator is not left pointing at this local observer once report_run
    // returns.
    g.set_observer(nullptr);
    // A refused run prints only its message, with no file table and no log counts; a failed run
    // prints both before its message.
    if (result.outcome == RunOutcome::Refused) {
        err << terminal_text(result.message) << "\n";
        return 2;
    }
    print_table(g.files());
    print_log_counts(g.log());
    if (result.outcome == RunOutcome::Failed) {
        err << terminal_text(result.message) << "\n";
        return 2;
    }
    std::cout << "\n" << terminal_text(result.message) << "\n";
    if (signal) {
        err << "Geração interrompida (" << InterruptWatch::name(signal) << ").\n";
        // Follows the shell convention of 128 plus the signal number, e.g. SIGINT (2) gives 130;
        // this takes precedence over the 1 for files with errors.
        return 128 + signal;
    }
    // Reached only for a run that ended without a signal; existe_erro decides between 1 and 0.
    return g.existe_erro() ? 1 : 0;
}

} // namespace korval::cli
