#include "generator/generator.h"

#include "data/file_lock.h"
#include "data/platform.h"
#include "data/routines.h"
#include "generator/file_writer.h"
#include "generator/record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace korval::gen {
namespace {

constexpr const char* kSelecioneEntidade = "Selecione uma Entidade.";
constexpr const char* kSemCodigoTce = "Entidade não possui Código do Órgão do TCE cadastrado no sistema";
constexpr const char* kSemLeiDiarias =
    "Arquivo de Lei de Diárias não encontrado!\rAcesse o menu Cadastros> Orçamento Financeiro> Lei Diárias e "
    "informe os dados necessários.";
constexpr const char* kSemLeiNoExercicio = "Nenhuma Lei de Diárias cadastrada para o exercício ";
constexpr const char* kAcesseLeiDiarias =
    "!\rAcesse o menu Cadastros> Orçamento Financeiro> Lei Diárias e informe os dados necessários.";
constexpr const char* kSemLicitacao = "Nenhuma Licitação foi selecionada!!!";
constexpr const char* kComErro = "Existem arquivos gerados com erro";
constexpr const char* kFim = "Fim da Geração dos Arquivos";
constexpr const char* kNadaAGerar =
    "Nenhum arquivo a gerar: nenhum dos arquivos escolhidos está disponível nesta versão.";
constexpr const char* kSemGrupo = "Nenhum grupo de arquivos foi selecionado!";
constexpr const char* kMantida = "versão anterior mantida";

// The daily-allowance register must hold a law in force in the fiscal year (one whose year is not
// later): an empty register, or one with only later laws, would give the allowances no law or a law
// not yet passed. Nothing when it does; otherwise the message.
std::optional<std::string> law_check(const std::filesystem::path& file, const std::string& year) {
    if (!std::filesystem::exists(file)) return std::string(kSemLeiDiarias);
    DataPacket laws;
    try {
        laws = DataPacket::load(file);
    } catch (const DataPacketError& e) {
        return std::string("Arquivo de Lei de Diárias inválido: ") + e.what();
    }
    auto number = [](std::string_view text) -> std::optional<int> {
        const std::string t = trimmed(text);
        if (t.empty() || t.size() > 4 ||
            !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoi(t);
    };
    const auto fiscal = number(year);
    const bool has_year = laws.field_index("AnoLei") >= 0;
    for (std::size_t i = 0; has_year && i < laws.size(); ++i) {
        const auto ano = number(laws.value(i, "AnoLei"));
        if (ano && (!fiscal || *ano <= *fiscal)) return std::nullopt;
    }
    return kSemLeiNoExercicio + year + kAcesseLeiDiarias;
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string EntityItem::caption() const {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", empresa);
    return std::string(b) + " - " + nome;
}

EntityList list_entities(const db::Connection& db) {
    EntityList list;
    auto rs = db.query("SELECT * FROM TABEMPRESA");
    for (auto r : rs) {
        EntityItem e;
        e.empresa = static_cast<int>(r.integer("EMPRESA").value_or(0));
        e.nome = r.text("NOME");
        e.codaudesp = r.text("CODAUDESP");
        e.tipo = r.text("TIPO");
        if (trimmed(e.codaudesp).empty()) {
            list.stop_message = "A entidade " + e.nome +
                                " não possui código do TCE informado em seu cadastro. " + "\r" +
                                " Verifique em Parâmetros, Config. da Entidade!";
            break;
        }
        list.items.push_back(std::move(e));
    }
    return list;
}

std::pair<std::string, std::string> bimester_months(int bimester) {
    char a[4], b[4];
    std::snprintf(a, sizeof a, "%02d", bimester * 2 - 1);
    std::snprintf(b, sizeof b, "%02d", bimester * 2);
    return {a, b};
}

const std::array<std::string_view, 6>& bimester_items() {
    static constexpr std::array<std::string_view, 6> kItems = {
        "1 - Janeiro - Fevereiro", "2 - Março - Abril",       "3 - Maio - Junho",
        "4 - Julho -  Agosto",     "5 - Setembro - Outubro ", "6 - Novembro - Dezembro"};
    return kItems;
}

std::string getpasta(const std::string& local_servidor, int empresa, const std::string& ano, int bimester,
                     bool create_output) {
    char c[16];
    std::snprintf(c, sizeof c, "%03d", empresa);
    std::string year = ano;
    while (year.size() < 4)
        year.insert(0, "0");
    std::string folder = local_servidor + c + "\\" + year + "0" + std::to_string(bimester) + "\\";
    std::error_code ec; // one level each; failures are ignored
    std::filesystem::create_directory(platform::local_path(local_servidor), ec);
    std::filesystem::create_directory(platform::local_path(local_servidor + c), ec);
    if (create_output) std::filesystem::create_directory(platform::local_path(folder), ec);
    return folder;
}

std::string licitacao_sel(const std::vector<std::string>& numbers) {
    std::string s;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) s += ",";
        s += " '" + numbers[i] + "' ";
    }
    return s;
}

Generator::Generator(const DataModule& dm) : dm_(dm) {
    auto rs = dm_.db().query("SELECT MEXER FROM CADCLI");
    if (!rs.empty()) values_.ano_exercicio = trimmed(rs.row(0).text("MEXER"));
}

std::shared_ptr<const db::ResultSet> Generator::shared_result(std::string_view sql,
                                                              const db::Params& params) const {
    for (const auto& kept : shared_)
        if (kept.sql == sql && kept.params == params) return kept.rs;
    return nullptr;
}

void Generator::keep_shared_result(std::string_view sql, const db::Params& params,
                                   std::shared_ptr<const db::ResultSet> rs) {
    shared_.push_back({std::string(sql), params, std::move(rs)});
}

void Generator::prepare(const RunValues& values, const std::filesystem::path& output_dir) {
    committer_.wait();
    committer_.take_failures();
    shared_.clear();
    values_ = values;
    output_dir_ = output_dir;
    cancelled_ = false;
    existe_erro_ = false;
    files_.clear();
    log_.clear();
}

// ------------------------------------------------------------------------------------------------
// File operations

void Generator::cria_arquivo(std::string_view id, std::string_view table, std::string_view tipo) {
    nome_arquivo_ = std::string(table) + ".TXT";
    FileRow row;
    row.arquivo = nome_arquivo_;
    row.id = std::string(id);
    row.tipo = std::string(tipo);
    files_.push_back(row);
    file_.reset(); // a file left open by a writer is dropped, never renamed into place
    // An earlier version of this file from this run still going in place uses the same temporary name.
    committer_.wait_for(output_dir_ / nome_arquivo_);
    file_ = std::make_unique<OutputFile>(output_dir_ / nome_arquivo_);
    last_progress_ns_ = 0;
    if (observer_) observer_->file_started(files_.size() - 1, files_.back());
}

void Generator::write_record(std::string_view program, long row) {
    if (!file_) throw FileError("Nenhum arquivo aberto para gravar " + nome_arquivo_);
    try {
        file_->write_record(program, row);
    } catch (const RecordError& e) {
        fail_field(current_table(), e, e.row());
    }
}

void Generator::settle_records() {
    if (!file_) return;
    try {
        file_->settle();
    } catch (const RecordError& e) {
        fail_field(current_table(), e, e.row());
    }
}

void Generator::fail_field(std::string_view table, const FieldError& e, long row) {
    if (e.log_rows() != FieldError::kUnknown) log_.truncate(e.log_rows());
    throw RunError(field_failure_message(table, row, e));
}

std::string_view Generator::current_table() const {
    std::string_view table = nome_arquivo_;
    if (table.ends_with(".TXT")) table.remove_suffix(4);
    return table;
}

void Generator::progress(std::size_t done, std::size_t total, bool force) {
    if (files_.empty()) return;
    FileRow& row = files_.back();
    row.done = done;
    row.total = total;
    if (!observer_) return;
    // Rows come in by the thousand a second: the clock is read every 64th row only.
    if (!force && (++progress_calls_ & 63) != 0) return;
    std::int64_t t = now_ns();
    if (force || t - last_progress_ns_ >= 33'000'000) {
        last_progress_ns_ = t;
        observer_->file_progress(files_.size() - 1, row);
    }
}

namespace {

// The row of a file just closed: its lines (counted as it was written, as quantaslin counts them in
// the file), date and size.
void fill_closed_row(FileRow& row, long lines, std::uint64_t bytes) {
    row.linhas = std::to_string(lines);
    row.data = Date::today().text();
    row.tamanho = std::to_string(size_in_kb(bytes)) + " Kb";
}

} // namespace

FileRow& Generator::close_file() {
    try {
        file_->write_out();
    } catch (const RecordError& e) {
        fail_field(current_table(), e, e.row()); // the file stays open: the run's failure drops it
    }
    auto file = std::move(file_);
    FileRow& row = files_.back();
    fill_closed_row(row, file->lines(), file->bytes());
    // In a run the file goes in place while the next writer runs; a writer run by itself (tests,
    // tools) finds its file in place when it closes it.
    if (in_run_)
        committer_.submit(std::move(file), files_.size() - 1);
    else
        file->put_in_place();
    return row;
}

std::optional<std::string> Generator::settle_commits(bool wait) {
    if (wait) committer_.wait();
    std::optional<std::string> first;
    for (auto& failure : committer_.take_failures()) {
        if (failure.tag >= files_.size()) continue;
        FileRow& row = files_[failure.tag];
        row.status = FileStatus::Cancelled;
        row.nota = kMantida;
        existe_erro_ = true;
        not_written_.push_back(row.arquivo);
        if (observer_) observer_->file_closed(failure.tag, row);
        if (!first) first = "Erro ao gerar o arquivo " + row.arquivo + ": " + failure.message;
    }
    return first;
}

void Generator::check_commits(bool wait) {
    if (auto message = settle_commits(wait)) throw RunError(*message);
}

FileRow& Generator::drop_file() {
    file_.reset(); // the temporary file goes; the previous version of the file stays
    FileRow& row = files_.back();
    row.status = FileStatus::Cancelled;
    row.nota = kMantida;
    existe_erro_ = true;
    not_written_.push_back(row.arquivo);
    return row;
}

void Generator::fechar_arquivo(bool error, bool has_records) {
    if (!file_) return;
    if (cancelled_) {
        // The file that was open when the run was cancelled is not complete: it is dropped, whoever
        // gets to close it first, and counts for ExisteErro.
        FileRow& row = drop_file();
        if (observer_) observer_->file_closed(files_.size() - 1, row);
        return;
    }
    FileRow& row = close_file();
    row.status = FileStatus::Generated;
    if (error) {
        row.status = FileStatus::Errors;
        existe_erro_ = true;
    }
    if (!has_records) row.status = FileStatus::Empty;
    if (observer_) observer_->file_closed(files_.size() - 1, row);
}

void Generator::fechar_arquivo_nao_gerado() {
    if (!file_) return;
    FileRow& row = close_file();
    row.status = FileStatus::NotGenerated;
    if (observer_) observer_->file_closed(files_.size() - 1, row);
}

void Generator::log_error(std::string_view arquivo, std::string_view descricao, std::string_view resolver,
                          long linha) {
    if (cancelled_) return;
    log_.add(ErrorLogRow{std::string(arquivo), linha, std::string(descricao), std::string(resolver),
                         Date::today(), TimeOfDay::now()});
}

void Generator::close_failed() {
    if (!file_) return;
    FileRow& row = drop_file();
    if (observer_) observer_->file_closed(files_.size() - 1, row);
}

void Generator::close_cancelled() {
    // The cancel action closes the file being written as cancelled; ExisteErro becomes true.
    if (file_) fechar_arquivo(true, true);
}

// ------------------------------------------------------------------------------------------------
// The run

void Generator::load_catec() {
    catec_ = DataPacket::load(dm_.local_folder("TD") / "PR_NATUREZADESPESA.XML");
}

void Generator::advance_overall(int steps) {
    overall_done_ += steps;
    if (observer_) observer_->overall(std::min(overall_done_, overall_total_), overall_total_);
}

void Generator::run_writer(const RunEntry& entry) {
    // A file of this run that could not be put in place ends the run before the next writer.
    check_commits(false);
    if (observer_) observer_->writer_started(entry);
    WriterFn fn = lookup_(entry.writer);
    if (!fn) {
        missing_.push_back(std::string(entry.table) + ".TXT");
        if (observer_) observer_->writer_missing(entry);
        return;
    }
    ++ran_;
    FileWriter w(*this, entry);
    try {
        fn(w);
    } catch (const RunError&) {
        // A query interrupted by the cancel ends the file as cancelled, not as a failure.
        if (!cancelled_) throw;
    } catch (const db::Cancelled&) {
        if (!cancelled_)
            throw RunError("Erro ao gerar o arquivo " + std::string(entry.table) +
                           ".TXT: consulta interrompida");
    } catch (const std::exception& e) {
        if (!cancelled_)
            throw RunError("Erro ao gerar o arquivo " + std::string(entry.table) + ".TXT: " + e.what());
    }
    if (cancelled_) close_cancelled();
    // A writer that forgot to close its file would leave it open for the next one.
    if (file_) fechar_arquivo(w.has_error(), w.had_records());
}

void Generator::run_group(Group g, const RunRequest& request) {
    if (g == Group::Licitacoes && request.reenvio) {
        for (const auto& box : resend_boxes()) {
            if (std::find(request.resend.begin(), request.resend.end(), box.box) == request.resend.end())
                continue;
            if (cancelled_) return;
            if (const RunEntry* e = find_entry(box.writer)) run_writer(*e);
            if (box.counts_step) advance_overall(1);
        }
        return;
    }
    for (const auto& entry : run_order()) {
        if (entry.group != g) continue;
        if (cancelled_) return;
        if (g == Group::Planejamento && entry.position > 31 && values_.tipo_entidade != "1") {
            advance_overall(15);
            return;
        }
        if (entry.only_type1 && values_.tipo_entidade != "1") continue;
        run_writer(entry);
        advance_overall(1);
    }
}

std::optional<std::string> Generator::check(const RunRequest& req) {
    if (!req.empresa) return kSelecioneEntidade;
    // IDPESSOA_RETORNAR
    auto rs =
        db().query("SELECT CODAUDESP, TIPO FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t{*req.empresa}});
    values_.id_pessoa = rs.empty() ? "" : rs.row(0).text("CODAUDESP");
    if (trimmed(values_.id_pessoa).empty()) return kSemCodigoTce;
    bool budget =
        !req.reenvio && std::find(req.groups.begin(), req.groups.end(), Group::Orcamento) != req.groups.end();
    if (budget)
        if (auto why = law_check(dm_.local_folder("D") / "LeiDiarias.xml", values_.ano_exercicio)) return why;
    // CdsXMLCatec; a missing table is an error of the run, not a check.
    load_catec();
    auto [m1, m2] = bimester_months(req.bimester);
    values_.mes1 = m1;
    values_.mes2 = m2;
    values_.bimester = req.bimester;
    values_.empresa = *req.empresa;
    values_.tipo_entidade = rs.row(0).text("TIPO");
    values_.reenvio = req.reenvio;
    if (req.reenvio && req.licitations.empty()) return kSemLicitacao;
    return std::nullopt;
}

std::vector<const RunEntry*> Generator::planned_writers(const RunRequest& req) const {
    std::vector<const RunEntry*> planned;
    auto chosen = [&](const RunEntry* e) {
        if (e && lookup_(e->writer)) planned.push_back(e);
    };
    if (req.reenvio) {
        for (const auto& box : resend_boxes())
            if (std::find(req.resend.begin(), req.resend.end(), box.box) != req.resend.end())
                chosen(find_entry(box.writer));
        return planned;
    }
    const bool type1 = values_.tipo_entidade == "1";
    for (const auto& entry : run_order()) {
        if (std::find(req.groups.begin(), req.groups.end(), entry.group) == req.groups.end()) continue;
        if (entry.only_type1 && !type1) continue;
        if (entry.group == Group::Planejamento && entry.position > 31 && !type1) continue;
        chosen(&entry);
    }
    return planned;
}

RunResult Generator::run(const RunRequest& req) {
    values_.licitacao_sel.clear();
    values_.licitations.clear();
    existe_erro_ = false;
    try {
        if (auto refusal = check(req)) return {RunOutcome::Refused, *refusal};
    } catch (const db::Cancelled&) {
        return {RunOutcome::Refused, "Progresso Cancelado"};
    } catch (const std::exception& e) {
        return {RunOutcome::Failed, e.what()};
    }
    // A run that would write nothing is refused before it touches the folder or the error log.
    if (!req.reenvio && req.groups.empty()) return {RunOutcome::Refused, kSemGrupo};
    if (planned_writers(req).empty()) return {RunOutcome::Refused, kNadaAGerar};
    // One run per output folder: a second one (another workstation in server mode, a second window)
    // is refused while the first goes on.
    std::optional<FolderLock> lock;
    try {
        std::error_code ec;
        std::filesystem::create_directories(req.output_dir, ec);
        std::string holder;
        lock = FolderLock::acquire(req.output_dir, holder);
        if (!lock)
            return {RunOutcome::Refused, "A pasta " + req.output_dir.string() +
                                             " já está sendo usada por outra geração" +
                                             (holder.empty() ? std::string() : " (" + holder + ")") +
                                             ".\rAguarde o término dela ou escolha outra pasta."};
    } catch (const std::exception& e) {
        return {RunOutcome::Failed, e.what()};
    }
    remove_temporary_files(req.output_dir);
    files_.clear();
    missing_.clear();
    not_written_.clear();
    ran_ = 0;
    output_dir_ = req.output_dir;
    cancelled_ = false;
    overall_done_ = 0;
    overall_total_ = 0;
    if (req.reenvio) {
        for (const auto& b : resend_boxes())
            if (b.counts_step && std::find(req.resend.begin(), req.resend.end(), b.box) != req.resend.end())
                ++overall_total_;
        values_.licitacao_sel = licitacao_sel(req.licitations);
        values_.licitations = req.licitations;
    } else {
        for (const auto& g : groups())
            if (std::find(req.groups.begin(), req.groups.end(), g.group) != req.groups.end())
                overall_total_ += g.overall_steps;
    }
    if (observer_) observer_->overall(0, overall_total_);
    log_.clear();
    shared_.clear();
    in_run_ = true;
    struct RunEnd {
        Generator& g;
        ~RunEnd() {
            g.in_run_ = false;
            g.shared_.clear();
        }
    } run_end{*this};
    try {
        for (const auto& g : groups()) {
            bool checked = req.reenvio
                               ? g.group == Group::Licitacoes
                               : std::find(req.groups.begin(), req.groups.end(), g.group) != req.groups.end();
            if (checked) run_group(g.group, req);
        }
        // Every file written is in place before the run ends.
        check_commits(true);
    } catch (const std::exception& e) {
        // The run ends where the error happened and the log is not saved. The file being written is
        // dropped (its previous version stays) and its row shows it as cancelled; ExisteErro is set.
        // The files closed before it are complete and still go in place.
        close_failed();
        settle_commits(true);
        return {RunOutcome::Failed, e.what() + not_written_message(req)};
    }
    // A cancel that came between two files found none open; the cancelled run still ends as one with
    // errors. Its log is incomplete, so the last complete one stays.
    if (cancelled_) {
        existe_erro_ = true;
        return {RunOutcome::Finished, kComErro + not_written_message(req)};
    }
    RunResult result{RunOutcome::Finished, (existe_erro_ ? kComErro : kFim) + not_written_message(req)};
    try {
        auto folder = dm_.local_folder("D");
        log_.save(folder / "ERROLOG.XML");
    } catch (const std::exception& e) {
        return {RunOutcome::Failed, e.what()};
    }
    return result;
}

std::string Generator::not_written_message(const RunRequest& req) const {
    // The chosen files that the run did not write, by reason: dropped (failed or cancelled while being
    // written), never reached (the run stopped before them), not in this version.
    std::size_t planned = planned_writers(req).size();
    std::size_t skipped = planned > ran_ ? planned - ran_ : 0;
    std::size_t total = not_written_.size() + skipped + missing_.size();
    if (total == 0) return {};
    auto files = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " arquivo" : " arquivos"); };
    std::string m = "\r\r" + files(total) +
                    (total == 1 ? " escolhido não foi gravado:" : " escolhidos não foram gravados:");
    if (!not_written_.empty()) {
        m += "\r- " + files(not_written_.size()) + " interrompido" + (not_written_.size() == 1 ? "" : "s") +
             " durante a gravação (" + kMantida + "):";
        for (const auto& a : not_written_)
            m += " " + a;
    }
    if (skipped > 0)
        m += "\r- " + files(skipped) + " não " + (skipped == 1 ? "foi gerado" : "foram gerados") +
             " porque a geração foi interrompida antes deles";
    if (!missing_.empty()) m += "\r- " + files(missing_.size()) + " sem gerador disponível nesta versão";
    return m;
}

} // namespace korval::gen
