/*
 * Runs Generator::run end to end against one test workspace shared by the whole suite, and checks
 * its refusals, failures, cancellations and the files it visits. The fixture builds each
 * RunRequest from an entity, bimester 1, the groups and an output folder. Observers registered
 * with set_observer watch writers starting, per-file progress and closing, and the overall bar.
 * Tests that need no real output install any_writer through set_writer_lookup, so each writer only
 * starts and empties its file. Tests that overwrite or delete a data file write the saved bytes
 * back, so later tests see the workspace unchanged.
 */
#include "generator/file_writer.h"
#include "generator/generator.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;
using namespace korval::gen;

namespace {

// Counts what a run visits: the writers it calls, the overall bar.
struct Recorder : RunObserver {
    // Holds the table name plus ".TXT" for each writer_started call, in call order; a writer
    // started twice would appear twice.
    std::vector<std::string> visited;
    // These keep only the last values reported, so after a run they hold the bar's final state.
    // They stay 0 if overall is never called.
    int overall_done = 0, overall_total = 0;
    void writer_started(const RunEntry& e) override { visited.push_back(std::string(e.table) + ".TXT"); }
    void overall(int done, int total) override {
        overall_done = done;
        overall_total = total;
    }
};

// Every entry of the run order with a writer that makes an empty file: the run's order, conditions and
// bars are then seen whichever writers this version has.
void empty_writer(FileWriter& w) {
    w.start();
    w.empty();
}
// Returns the same writer whatever table it is asked for, so no entry of the run order lacks one.
WriterFn any_writer(std::string_view) {
    return &empty_writer;
}

class RunTest : public ::testing::Test {
  protected:
    // Built once and shared by every test, so a test that changes a file must restore it. Entity 9
    // gets an empty CODAUDESP so that the missing court code refusal can be reached.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(true);
        ws_->sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (9, 'CONSÓRCIO SEM CÓDIGO', "
                 "'', '5')");
    }
    static void TearDownTestSuite() { delete ws_; }

    // Fixes bimester 1 and creates the output folder before each run. empresa is optional, and a
    // test may reset it.
    RunRequest request(int empresa, std::vector<Group> groups) {
        RunRequest r;
        r.empresa = empresa;
        r.bimester = 1;
        r.groups = std::move(groups);
        r.output_dir = ws_->dir() / "out";
        std::filesystem::create_directories(r.output_dir);
        return r;
    }
    static test::WorkSpace* ws_;
};
test::WorkSpace* RunTest::ws_ = nullptr;

// Three refusals, each reached with real writers: no entity selected, entity 9 without a court
// code, and a resend with the licitation box checked but an empty licitations list.
TEST_F(RunTest, ChecksRefuseTheRunWithTheirMessages) {
    Generator g(ws_->dm());
    RunRequest none = request(1, {Group::Contratos});
    none.empresa.reset();
    EXPECT_EQ(g.run(none).message, "Selecione uma Entidade.");
    auto r = g.run(request(9, {Group::Contratos}));
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message, "Entidade não possui Código do Órgão do TCE cadastrado no sistema");
    RunRequest resend = request(1, {});
    resend.reenvio = true;
    resend.resend = {ResendBox::Licitacao};
    EXPECT_EQ(g.run(resend).message, "Nenhuma Licitação foi selecionada!!!");
}

// The budget group needs a law in force in the fiscal year (2012): an empty register or one holding
// only a later law is refused, a law of an earlier year is still in force, a broken file is named.
TEST_F(RunTest, DailyAllowanceRegisterMustHoldALawOfTheFiscalYear) {
    // The register is read first and written back at the end, because the workspace is shared by
    // the suite.
    const auto law = ws_->data_dir() / "LeiDiarias.xml";
    const auto saved = test::read_file(law);
    const std::string head = R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA>)"
                             R"(<FIELDS><FIELD attrname="Lei" fieldtype="string" WIDTH="10"/>)"
                             R"(<FIELD attrname="AnoLei" fieldtype="string" WIDTH="4"/></FIELDS><PARAMS/>)"
                             R"(</METADATA><ROWDATA>)";
    const std::string none = "Nenhuma Lei de Diárias cadastrada para o exercício 2012!\rAcesse o menu "
                             "Cadastros> Orçamento Financeiro> Lei Diárias e informe os dados necessários.";
    struct Case {
        std::string rows;
        std::string message; // empty: the run goes on
    };
    const Case cases[] = {
        {"", none},
        {R"(<ROW Lei="10" AnoLei="2013"/>)", none},
        {R"(<ROW Lei="10" AnoLei="2012"/>)", ""},
        {R"(<ROW Lei="10" AnoLei="2013"/><ROW Lei="9" AnoLei="2009"/>)", ""},
    };
    // Each case gets a fresh register and a fresh Generator. The writer lookup lets an accepted
    // case run on. An accepted case only has to avoid both the no-law message and a Refused
    // outcome.
    for (const auto& c : cases) {
        test::write_file(law, head + c.rows + "</ROWDATA></DATAPACKET>");
        Generator g(ws_->dm());
        g.set_writer_lookup(&any_writer);
        auto r = g.run(request(1, {Group::Orcamento}));
        EXPECT_EQ(r.message == none, c.message == none) << c.rows;
        EXPECT_EQ(r.outcome == RunOutcome::Refused, !c.message.empty()) << c.rows;
    }
    // A truncated packet. rfind with position 0 is a prefix test, so the message only has to start
    // with the invalid-file text and the path.
    test::write_file(law, "<DATAPACKET");
    Generator g(ws_->dm());
    auto r = g.run(request(1, {Group::Orcamento}));
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message.rfind("Arquivo de Lei de Diárias inválido: " + law.string(), 0), 0u) << r.message;
    test::write_file(law, saved);
}

// A budget run is refused without the register, but a contracts run on the same Generator still
// finishes. So the register is needed only for the budget group.
TEST_F(RunTest, MissingDailyAllowanceLawStopsOnlyTheBudgetGroup) {
    auto law = ws_->data_dir() / "LeiDiarias.xml";
    auto saved = test::read_file(law);
    std::filesystem::remove(law);
    Generator g(ws_->dm());
    auto r = g.run(request(1, {Group::Orcamento}));
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message, "Arquivo de Lei de Diárias não encontrado!\rAcesse o menu Cadastros> Orçamento "
                         "Financeiro> Lei Diárias e informe os dados necessários.");
    g.set_writer_lookup(&any_writer);
    EXPECT_EQ(g.run(request(1, {Group::Contratos})).outcome, RunOutcome::Finished);
    test::write_file(law, saved);
}

// A run with nothing to write still fails without the expense table. The table is written back
// right after the run, before any expectation.
TEST_F(RunTest, MissingCourtExpenseTableEndsTheRunNamingTheFile) {
    auto table = ws_->dir() / "TABDEF" / "PR_NATUREZADESPESA.XML";
    auto saved = test::read_file(table);
    std::filesystem::remove(table);
    Generator g(ws_->dm());
    // A clean run: the contracts of the pension fund, which has none.
    auto r = g.run(request(3, {Group::Contratos}));
    test::write_file(table, saved);
    EXPECT_EQ(r.outcome, RunOutcome::Failed);
    EXPECT_NE(r.message.find("PR_NATUREZADESPESA.XML"), std::string::npos) << r.message;
}

TEST_F(RunTest, EntityTypeDecidesTheBudgetAndPlanningFiles) {
    // files counts started writers and overall is the last done count of the bar. They can differ:
    // for entity 2, planning starts 31 writers while the bar still reaches 44.
    struct Case {
        int empresa;
        Group group;
        std::size_t files;
        int overall;
    } cases[] = {
        {1, Group::Orcamento, 53, 51},    {2, Group::Orcamento, 52, 51},  {1, Group::Planejamento, 44, 44},
        {2, Group::Planejamento, 31, 44}, {1, Group::Estatisticas, 6, 6},
    };
    for (const auto& c : cases) {
        Generator g(ws_->dm());
        g.set_writer_lookup(&any_writer);
        Recorder rec;
        g.set_observer(&rec);
        auto r = g.run(request(c.empresa, {c.group}));
        // ASSERT inside the loop ends the whole test at the first failed run, so the later cases
        // are not checked.
        ASSERT_NE(r.outcome, RunOutcome::Failed) << r.message;
        EXPECT_EQ(rec.visited.size(), c.files) << c.empresa << " " << group_info(c.group).caption;
        EXPECT_EQ(rec.overall_done, c.overall) << group_info(c.group).caption;
        bool law =
            std::find(rec.visited.begin(), rec.visited.end(), "ammLeiOrcamentaria.TXT") != rec.visited.end();
        // Only for the budget group is the budget law file required to be present for entity 1 and
        // absent for entity 2.
        if (c.group == Group::Orcamento) EXPECT_EQ(law, c.empresa == 1);
    }
}

// A resend of licitations 12 and 15 with only the commission box checked starts just that writer
// and leaves the overall total at 0. The keys are joined quoted, so {"12","15"} gives " '12' ,
// '15' ".
TEST_F(RunTest, ResendRunsOnlyTheCheckedLicitationFiles) {
    Generator g(ws_->dm());
    g.set_writer_lookup(&any_writer);
    Recorder rec;
    g.set_observer(&rec);
    RunRequest r = request(1, {Group::Orcamento});
    r.reenvio = true;
    r.licitations = {"12", "15"};
    r.resend = {ResendBox::ComposicaoComissao};
    EXPECT_EQ(g.run(r).outcome, RunOutcome::Finished);
    EXPECT_EQ(rec.visited, std::vector<std::string>{"ammComposicaoComissaoLicitacao.TXT"});
    EXPECT_EQ(rec.overall_total, 0);
    EXPECT_EQ(g.values().licitacao_sel, " '12' , '15' ");
}

TEST_F(RunTest, FinishedRunSavesTheErrorLogWithAccentsIntact) {
    Generator g(ws_->dm());
    // prepare sets the values and the output folder so that an error can be logged outside a run.
    g.prepare(test::values(), ws_->dir() / "out");
    g.log_error("ammEmpenho", "CAMPO DATA DE EMPENHO NÃO PODE SER VAZIO",
                "MÓDULO CONTAS - EMPENHOS \r (EMPENHO Nº 12)", 7);
    ErrorLog saved = g.log();
    saved.save(ws_->data_dir() / "ERROLOG.XML");
    ErrorLog back = ErrorLog::load(ws_->data_dir() / "ERROLOG.XML");
    ASSERT_EQ(back.rows().size(), 1u);
    EXPECT_EQ(test::log_lines(back.rows()), test::log_lines(saved.rows()));
    EXPECT_EQ(back.rows()[0].arquivo, "ammEmpenho");
    // Each logged row is stamped with the day it was logged.
    EXPECT_EQ(back.rows()[0].data, Date::today());

    // A clean run: the contracts of the pension fund, which has none.
    auto r = g.run(request(3, {Group::Contratos}));
    EXPECT_EQ(r.outcome, RunOutcome::Finished);
    EXPECT_EQ(r.message, "Fim da Geração dos Arquivos");
    EXPECT_TRUE(ErrorLog::load(ws_->data_dir() / "ERROLOG.XML").empty());
}

// Cancels (or fails) the run at a chosen moment, as the window's Cancel button or an error would.
struct Interrupter : RunObserver {
    // Must point at the Generator being run, because both callbacks dereference it.
    Generator* g = nullptr;
    int cancel_at_file = 0;    // cancel when this file (from 1) starts on its rows
    int cancel_after_file = 0; // cancel when this file has been closed, before the next one starts
    bool fail_on_full_file = false;
    void file_progress(std::size_t index, const FileRow& row) override {
        // index counts from 0, hence the +1. Requiring done == 0 limits the cancel to the first
        // progress report of that file.
        if (static_cast<int>(index) + 1 == cancel_at_file && row.done == 0) g->cancel();
        // The exception is raised inside the observer, once a file with more than one row reports
        // all of them done.
        if (fail_on_full_file && row.total > 1 && row.done == row.total)
            throw std::runtime_error("falha de teste");
    }
    void file_closed(std::size_t index, const FileRow&) override {
        if (static_cast<int>(index) + 1 == cancel_after_file) g->cancel();
    }
};

// Both cases save a previous log first and expect its bytes unchanged. A cancel inside the third
// file leaves three rows, the last one Cancelled. A cancel after the second file leaves two rows,
// none of them Cancelled.
TEST_F(RunTest, CancelEndsTheRunWithErrorsAndKeepsThePreviousLog) {
    struct Case {
        int at, after;
    } cases[] = {{3, 0}, {0, 2}}; // in the middle of the third file; between the second and the third
    auto log_path = ws_->data_dir() / "ERROLOG.XML";
    ErrorLog before;
    before.add({"ammTeste", 1, "ANTERIOR", "", Date::today(), TimeOfDay::now()});
    before.save(log_path);
    const auto saved_bytes = test::read_file(log_path);
    for (const auto& c : cases) {
        Generator g(ws_->dm());
        Interrupter in;
        in.g = &g;
        in.cancel_at_file = c.at;
        in.cancel_after_file = c.after;
        g.set_observer(&in);
        auto r = g.run(request(1, {Group::Orcamento, Group::Contratos}));
        // A cancelled run still ends Finished, and its message starts with the text for files
        // generated with errors.
        ASSERT_EQ(r.outcome, RunOutcome::Finished) << r.message;
        EXPECT_EQ(r.message.rfind("Existem arquivos gerados com erro\r\r", 0), 0u) << r.message;
        EXPECT_TRUE(g.existe_erro());
        ASSERT_EQ(g.files().size(), c.at ? 3u : 2u);
        EXPECT_EQ(g.files().back().arquivo, c.at ? "ammUnidade.TXT" : "ammOrgao.TXT");
        EXPECT_EQ(g.files().back().status == FileStatus::Cancelled, c.at != 0);
        EXPECT_EQ(test::read_file(log_path), saved_bytes);
    }
}

TEST_F(RunTest, FailureDropsTheFileUnderWayAndLeavesTheLastLogAlone) {
    auto log_path = ws_->data_dir() / "ERROLOG.XML";
    ErrorLog before;
    before.add({"ammTeste", 1, "ANTERIOR", "", Date::today(), TimeOfDay::now()});
    before.save(log_path);
    auto saved_bytes = test::read_file(log_path);

    // The exception thrown by Interrupter ends the run Failed with its text in the message. The
    // file under way is marked Cancelled, noted as keeping its previous version, and given no line
    // count.
    Generator g(ws_->dm());
    Interrupter in;
    in.g = &g;
    in.fail_on_full_file = true;
    g.set_observer(&in);
    RunRequest req = request(1, {Group::Orcamento});
    auto r = g.run(req);
    EXPECT_EQ(r.outcome, RunOutcome::Failed);
    EXPECT_NE(r.message.find("falha de teste"), std::string::npos) << r.message;
    ASSERT_FALSE(g.files().empty());
    const FileRow& row = g.files().back();
    EXPECT_EQ(row.status, FileStatus::Cancelled);
    EXPECT_EQ(row.nota, "versão anterior mantida");
    EXPECT_EQ(row.linhas, "");
    EXPECT_TRUE(g.existe_erro());
    EXPECT_EQ(test::read_file(log_path), saved_bytes);
}

TEST(RunFolders, AutomaticFolderFollowsEntityYearAndBimester) {
    test::TempDir dir;
    std::string base = dir.path().string() + "\\";
    // The folder is base, then the entity in three digits, then the year and the bimester in two
    // digits. For example, 7, "2012" and 6 give "007\201206\", and that folder is created.
    EXPECT_EQ(getpasta(base, 7, "2012", 6, true), base + "007\\201206\\");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "007" / "201206"));
    // Index 3 is the fourth bimester, July and August.
    EXPECT_EQ(bimester_items()[3], "4 - Julho -  Agosto");
}

} // namespace
