#pragma once
// The generation engine: the run-wide values, the file list, the error log and the current output
// file of a run, the checks before a run, and the run itself (groups in their fixed order, each
// dispatcher with its files). It has no window: the generator window, the command line and the tests
// drive it and follow it through a RunObserver.
#include "data/data_module.h"
#include "data/datapacket.h"
#include "generator/error_log.h"
#include "generator/file_committer.h"
#include "generator/output_file.h"
#include "generator/run_order.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korval::gen {

// Values every writer reads during a run.
struct RunValues {
    std::string id_pessoa;     // the entity's court code (CODAUDESP)
    std::string ano_exercicio; // fiscal year (MEXER)
    std::string tipo_entidade; // entity type (TIPO)
    std::string mes1, mes2;    // first and last month of the bimester, two digits
    int bimester = 1;          // 1 to 6
    int empresa = 0;           // the entity's internal code (EMPRESA)
    bool reenvio = false;      // licitation resend
    std::string licitacao_sel; // chosen licitations as an SQL list: " '12' , '15' " (shown, never run)
    std::vector<std::string> licitations; // the chosen NUMLIC, in order; writers bind them one by one
};

// Follows a run. Called on the thread that runs it; progress at most about 30 times a second.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // A writer of the run order is about to run (it may decide to make no file).
    virtual void writer_started(const RunEntry&) {}
    virtual void file_started(std::size_t /*index*/, const FileRow&) {}
    virtual void file_progress(std::size_t /*index*/, const FileRow&) {}
    virtual void file_closed(std::size_t /*index*/, const FileRow&) {}
    // A file of the run order whose writer this version does not have: it is skipped, no file made.
    virtual void writer_missing(const RunEntry&) {}
    virtual void overall(int /*done*/, int /*total*/) {}
};

// A failure that ends a run; the message names the file, the row and the field.
class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the user chose for a run.
struct RunRequest {
    std::optional<int> empresa;           // the entity's EMPRESA; none = no entity selected
    int bimester = 1;                     // 1 to 6
    std::vector<Group> groups;            // checked groups (normal package)
    bool reenvio = false;                 // "REENVIO DE LICITAÇÃO"
    std::vector<ResendBox> resend;        // checked resend boxes
    std::vector<std::string> licitations; // NUMLIC of the chosen licitations, in order
    std::filesystem::path output_dir;     // where the files go (EdPasta)
};

enum class RunOutcome {
    Refused,  // a check before the run stopped it; nothing was written
    Finished, // the run went to its end (possibly cancelled); the log was saved
    Failed,   // an error ended it; the log was not saved
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Refused;
    std::string message; // the check's message, the final message, or the error
};

// An entity as the generator lists it: "001 - NAME".
struct EntityItem {
    int empresa = 0;
    std::string nome;
    std::string codaudesp;
    std::string tipo;
    std::string caption() const;
};

// The entity list as the generator fills it: in the database's order, stopping at the first entity
// without a court code (whose message is then given).
struct EntityList {
    std::vector<EntityItem> items;
    std::optional<std::string> stop_message;
};
EntityList list_entities(const db::Connection& db);

// MES1/MES2 of a bimester (PREENCHE_MES).
std::pair<std::string, std::string> bimester_months(int bimester);
// The bimester items of the window, spelled as the window shows them.
const std::array<std::string_view, 6>& bimester_items();
// GETPASTA: the automatic output folder VarLocalServidor + entity (3 digits) + "\" + year + "0" +
// bimester + "\" (Windows form), creating VarLocalServidor and the entity folder (and the output folder
// itself when `create_output` is set).
std::string getpasta(const std::string& local_servidor, int empresa, const std::string& ano, int bimester,
                     bool create_output);
// LICITACAO_SEL from the chosen numbers.
std::string licitacao_sel(const std::vector<std::string>& numbers);

class FileWriter;
using WriterFn = void (*)(FileWriter&);
// The writer of a run-order entry, or null when this version does not have it.
WriterFn find_writer(std::string_view writer);

class Generator {
  public:
    explicit Generator(const DataModule& dm);

    const DataModule& data_module() const { return dm_; }
    const db::Connection& db() const { return dm_.db(); }
    const RunValues& values() const { return values_; }
    RunValues& values() { return values_; }
    void set_observer(RunObserver* o) { observer_ = o; }
    // Where the run finds the writer of a run-order entry (find_writer unless changed: tests run the
    // run order with writers of their own).
    void set_writer_lookup(WriterFn (*lookup)(std::string_view)) { lookup_ = lookup; }

    // The run of "&Gerar Arquivos".
    RunResult run(const RunRequest& request);
    // Sets Cancelado and interrupts the query running on the connection (it ends with db::Cancelled);
    // the writer stops at its next row and its file is dropped (the previous version of the file
    // stays). Safe to call from another thread.
    void cancel() {
        cancelled_ = true;
        dm_.db().cancel_operation();
    }
    bool cancelled() const { return cancelled_; }

    const std::vector<FileRow>& files() const { return files_; }
    // The chosen files of the last run whose writer this version does not have.
    const std::vector<std::string>& missing() const { return missing_; }
    const ErrorLog& log() const { return log_; }
    bool existe_erro() const { return existe_erro_; }
    // CdsXMLCatec: the court's expense-nature table, loaded at the start of a run.
    const DataPacket& catec() const { return catec_; }

    // The file operations writers go through (see FileWriter).
    void cria_arquivo(std::string_view id, std::string_view table, std::string_view tipo);
    // A deferred record (Record::program) of row `row`, formatted by the file's writing thread.
    void write_record(std::string_view program, long row);
    // Waits until the records written so far are formatted. Raises RunError naming the row and the
    // field of a failed one (the log rows after that field are dropped, as if the row had stopped
    // there).
    void settle_records();
    // Ends the run for a failed field of file `table`: the log rows logged after it go, and RunError
    // names the file, the row and the field.
    [[noreturn]] void fail_field(std::string_view table, const FieldError& e, long row);
    void fechar_arquivo(bool error, bool has_records);
    void fechar_arquivo_nao_gerado();
    void log_error(std::string_view arquivo, std::string_view descricao, std::string_view resolver,
                   long linha);
    void progress(std::size_t done, std::size_t total, bool force = false);

    // Results that several files of a run read (FileWriter::shared_query), kept until the next run or
    // prepare(): the one of this statement with these values, if kept.
    std::shared_ptr<const db::ResultSet> shared_result(std::string_view sql, const db::Params& params) const;
    void keep_shared_result(std::string_view sql, const db::Params& params,
                            std::shared_ptr<const db::ResultSet> rs);

    // Prepares the run-wide values and the folder for running single writers (tests and tools).
    void prepare(const RunValues& values, const std::filesystem::path& output_dir);
    // Loads CdsXMLCatec from the court-tables folder, as a run does at its start.
    void load_catec();
    // Runs one writer of the run order; during run() its file goes in place in the background
    // (committer_). Throws RunError.
    void run_writer(const RunEntry& entry);

  private:
    std::optional<std::string> check(const RunRequest& request);
    // The court table of the file being written (its name without ".TXT").
    std::string_view current_table() const;
    void run_group(Group g, const RunRequest& request);
    // Takes the failures of the files put in place so far (all of them, after waiting for the last,
    // when `wait`): each failed file's row shows it as not written. Returns the message of the first.
    std::optional<std::string> settle_commits(bool wait);
    // The same, raising RunError with the message of the first failure.
    void check_commits(bool wait);
    void advance_overall(int steps);
    void close_cancelled();
    void close_failed();
    // Closes the current file, hands it over to be put in place and fills its row's Linhas, Data and
    // Tamanho.
    FileRow& close_file();
    // Drops the current file (its previous version stays) and marks its row as cancelled.
    FileRow& drop_file();
    // The writers a request would run (those this version has).
    std::vector<const RunEntry*> planned_writers(const RunRequest& request) const;
    // The end of the final message: how many chosen files were not written, and why.
    std::string not_written_message(const RunRequest& request) const;

    const DataModule& dm_;
    RunValues values_;
    RunObserver* observer_ = nullptr;
    WriterFn (*lookup_)(std::string_view) = &find_writer;
    std::atomic<bool> cancelled_{false};
    bool existe_erro_ = false;
    std::vector<FileRow> files_;
    std::vector<std::string> missing_;     // chosen files whose writer this version does not have
    std::vector<std::string> not_written_; // files dropped while being written
    std::size_t ran_ = 0;                  // writers of the run that were called
    ErrorLog log_;
    DataPacket catec_;
    std::filesystem::path output_dir_;
    std::unique_ptr<OutputFile> file_;
    std::string nome_arquivo_;
    bool in_run_ = false;     // files go in place in the background only during run()
    FileCommitter committer_; // last: waits for the files handed over before the rest goes
    int overall_done_ = 0, overall_total_ = 0;
    std::int64_t last_progress_ns_ = 0;
    std::uint32_t progress_calls_ = 0;
    struct SharedResult {
        std::string sql;
        db::Params params;
        std::shared_ptr<const db::ResultSet> rs;
    };
    std::vector<SharedResult> shared_;
};

} // namespace korval::gen
