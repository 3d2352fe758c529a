#include "data/win1252.h"
#include "generator/file_committer.h"
#include "generator/file_writer.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;
using namespace korval::gen;

namespace {

class FrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
            CREATE TABLE T_ORGAO (ORGAO INTEGER, NOME VARCHAR(80), VALOR NUMERIC(15,2));
            INSERT INTO T_ORGAO VALUES (1, 'GABINETE DO PREFEITO', 1234.5);
            INSERT INTO T_ORGAO VALUES (2, 'SECRETARIA DE EDUCAÇÃO', NULL);
            INSERT INTO T_ORGAO VALUES (3, 'SECRETARIA DE SAÚDE', -5.5);
        )");
    }
    static void TearDownTestSuite() { delete ws_; }
    static test::WorkSpace* ws_;
};
test::WorkSpace* FrameTest::ws_ = nullptr;

const RunEntry kEntry{Group::Orcamento, 1, "ammTeste", "99", "TESTE", false};

// A tiny writer over a real table: one record per row, a check on the amount.
void tiny_writer(FileWriter& w, std::string_view where) {
    w.start();
    auto rs = w.query("SELECT ORGAO, NOME, COALESCE(VALOR, 0) AS VALOR, VALOR AS ORIGINAL FROM T_ORGAO " +
                      std::string(where) + " ORDER BY ORGAO");
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            if (row.is_null("ORIGINAL"))
                w.log("CAMPO VALOR NÃO PODE SER VAZIO",
                      "MÓDULO TESTE\r (ÓRGÃO Nº " + row.text("ORGAO") + ")");
            r.field("N", w.run().id_pessoa, 7)
                .field(row, "ORGAO", "N", 2)
                .field(row, "NOME", "S", 25)
                .field(row, "VALOR", "V", 10);
        }))
        return;
    w.finish();
}

TEST_F(FrameTest, WritesRecordsLogsProblemsAndClosesWithStatus) {
    Generator g(ws_->dm());
    auto out = ws_->dir() / "frame";
    std::filesystem::create_directories(out);
    g.prepare(test::values(), out);
    FileWriter w(g, kEntry);
    tiny_writer(w, "");
    EXPECT_EQ(test::read_file(out / "ammTeste.TXT"),
              "0001234|01|GABINETE DO PREFEITO     |0001234.50\r\n"
              "0001234|02|SECRETARIA DE EDUCA\xC7\xC3O   |0000000.00\r\n"
              "0001234|03|SECRETARIA DE SA\xDA"
              "DE      |-000005.50\r\n");
    ASSERT_EQ(g.log().rows().size(), 1u);
    EXPECT_EQ(test::log_lines(g.log().rows())[0],
              "2|CAMPO VALOR NÃO PODE SER VAZIO|MÓDULO TESTE\r (ÓRGÃO Nº 2)");
    EXPECT_EQ(g.log().rows()[0].arquivo, "ammTeste");
    ASSERT_EQ(g.files().size(), 1u);
    const FileRow& row = g.files()[0];
    EXPECT_EQ(row.arquivo, "ammTeste.TXT");
    EXPECT_EQ(row.id, "99");
    EXPECT_EQ(row.tipo, "Orçamento Financeiro");
    EXPECT_EQ(row.status, FileStatus::Errors);
    EXPECT_EQ(row.linhas, "3");
    EXPECT_EQ(row.tamanho, "0 Kb");
    EXPECT_TRUE(g.existe_erro());
}

TEST_F(FrameTest, EmptyResultGivesAnEmptyFileWithoutRecords) {
    Generator g(ws_->dm());
    auto out = ws_->dir() / "empty";
    std::filesystem::create_directories(out);
    g.prepare(test::values(), out);
    FileWriter w(g, kEntry);
    tiny_writer(w, "WHERE ORGAO > 100");
    EXPECT_EQ(test::read_file(out / "ammTeste.TXT"), "");
    EXPECT_EQ(g.files()[0].status, FileStatus::Empty);
    EXPECT_EQ(g.files()[0].linhas, "0");
    EXPECT_FALSE(g.existe_erro());
}

TEST_F(FrameTest, CancelInTheMiddleDropsTheFileAndLaterLogRows) {
    Generator g(ws_->dm());
    auto out = ws_->dir() / "cancel";
    std::filesystem::create_directories(out);
    test::write_file(out / "ammTeste.TXT", "ANTERIOR\r\n");
    g.prepare(test::values(), out);
    FileWriter w(g, kEntry);
    w.start();
    auto rs = w.query("SELECT ORGAO FROM T_ORGAO ORDER BY ORGAO");
    int seen = 0;
    bool finished = w.each(rs, [&](const db::Row& row, Record& r) {
        if (++seen == 2) g.cancel();
        r.field(row, "ORGAO", "N", 2);
    });
    EXPECT_FALSE(finished);
    w.log("DEPOIS DO CANCELAMENTO", "");
    EXPECT_EQ(seen, 2);
    // The half-written file never takes the place of the previous one.
    EXPECT_EQ(test::read_file(out / "ammTeste.TXT"), "ANTERIOR\r\n");
    EXPECT_EQ(g.files()[0].status, FileStatus::Cancelled);
    EXPECT_EQ(g.files()[0].nota, "versão anterior mantida");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
    EXPECT_TRUE(g.log().empty());
    EXPECT_TRUE(g.existe_erro());
}

TEST_F(FrameTest, CancelAfterTheLastRowStillDropsTheFileWithErrors) {
    Generator g(ws_->dm());
    auto out = ws_->dir() / "late-cancel";
    std::filesystem::create_directories(out);
    g.prepare(test::values(), out);
    FileWriter w(g, kEntry);
    w.start();
    auto rs = w.query("SELECT ORGAO FROM T_ORGAO ORDER BY ORGAO");
    ASSERT_TRUE(w.each(rs, [&](const db::Row& row, Record& r) { r.field(row, "ORGAO", "N", 2); }));
    g.cancel(); // the writer has not closed its file yet
    w.finish();
    EXPECT_FALSE(std::filesystem::exists(out / "ammTeste.TXT"));
    EXPECT_EQ(g.files()[0].status, FileStatus::Cancelled);
    EXPECT_TRUE(g.existe_erro());
}

TEST_F(FrameTest, ConversionFailureNamesFileRowFieldAndValue) {
    Generator g(ws_->dm());
    auto out = ws_->dir() / "fail";
    std::filesystem::create_directories(out);
    g.prepare(test::values(), out);
    FileWriter w(g, kEntry);
    w.start();
    auto rs = w.query("SELECT ORGAO, VALOR FROM T_ORGAO ORDER BY ORGAO");
    try {
        w.each(rs, [&](const db::Row& row, Record& r) {
            r.field(row, "ORGAO", "N", 2).field(row, "VALOR", "V", 16);
        });
        FAIL();
    } catch (const RunError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("ammTeste.TXT"), std::string::npos) << m;
        EXPECT_NE(m.find("linha 2"), std::string::npos) << m;
        EXPECT_NE(m.find("campo 2 (VALOR)"), std::string::npos) << m;
    }
}

// The records' fields are formatted by the file's own thread while the writer goes on: a bad value
// found rows later still ends the file at its row and field, with the log as a writer stopped at that
// field leaves it, and before the writer's code after its loop runs. A bad field of a record the writer
// then skips fails too.
TEST_F(FrameTest, ConversionFailureFoundLaterEndsTheFileAtItsRowAndField) {
    Generator g(ws_->dm());
    auto out = ws_->dir() / "late-fail";
    std::filesystem::create_directories(out);
    g.prepare(test::values(), out);
    struct Case {
        std::size_t rows, bad; // rows of the loop, the row with the bad value (from 1)
        bool skip;
        std::string message;
    };
    const std::string what = ": 'X' não é um valor válido para o tipo V (largura 16)";
    const Case cases[] = {
        {20000, 15000, false, "Erro ao gerar o arquivo ammTeste.TXT, linha 15000, campo 3 (VALOR)" + what},
        {3, 2, false, "Erro ao gerar o arquivo ammTeste.TXT, linha 2, campo 3 (VALOR)" + what},
        {3, 2, true, "Erro ao gerar o arquivo ammTeste.TXT, linha 2, campo 3 (VALOR)" + what},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        g.prepare(test::values(), out);
        FileWriter w(g, kEntry);
        w.start();
        bool after_loop = false;
        try {
            w.each_index(c.rows, [&](std::size_t i, Record& r) {
                w.log("ANTES", "");
                r.field("N", std::to_string(i + 1), 6)
                    .field("S", "HISTÓRICO", 1000)
                    .named("VALOR")
                    .field("V", i + 1 == c.bad ? "X" : "1,5", 16);
                w.log("DEPOIS", "");
                if (c.skip) r.skip();
            });
            after_loop = true;
            FAIL();
        } catch (const RunError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_FALSE(after_loop);
        // Rows 1 to bad - 1 logged both rows; the bad row only the one before its field.
        ASSERT_EQ(g.log().rows().size(), 2 * c.bad - 1);
        EXPECT_EQ(test::log_lines(g.log().rows()).back(), std::to_string(c.bad) + "|ANTES|");
    }
}

TEST(FileList, SizesLinesAndStatusesFollowTheFileRules) {
    struct {
        std::uint64_t bytes, kb;
    } sizes[] = {{0, 0}, {511, 0}, {512, 0}, {513, 1}, {1536, 2}, {2560, 2}, {3584, 4}};
    for (auto s : sizes)
        EXPECT_EQ(size_in_kb(s.bytes), s.kb) << s.bytes;
    struct {
        const char* text;
        long lines;
    } files[] = {{"", 0},           {"\r\n", 0},      {"a", 1},      {"a\r\n", 1},
                 {"a\r\nb\r\n", 2}, {"a\r\n\r\n", 2}, {"a\nb\rc", 3}};
    for (auto f : files)
        EXPECT_EQ(count_lines(f.text), f.lines) << f.text;
    // On disk, read in pieces: a CR LF across the edge of a piece is one line end.
    test::TempDir dir;
    for (std::size_t head : {std::size_t{(1 << 20) - 1}, std::size_t{1 << 20}}) {
        std::string bytes(head, 'x');
        bytes += "\r\nb\r\n";
        test::write_file(dir.path() / "big.txt", bytes);
        EXPECT_EQ(quantaslin(dir.path() / "big.txt"), 2) << head;
    }
    // A file counts its lines as it is written, as they are counted in it afterwards.
    for (std::string_view text : {"a\r\nb", "\r\n", "a\r\n\r\n"}) {
        OutputFile f(dir.path() / "written.txt");
        for (char c : text)
            f.write(std::string_view(&c, 1));
        f.commit();
        EXPECT_EQ(f.lines(), quantaslin(dir.path() / "written.txt")) << text;
    }
    // A large file goes to the disk in pieces while it is written: every byte converted, in order,
    // and its lines and size counted.
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += std::to_string(i) + "|AÇÃO É SAÚDE|" + std::string(static_cast<std::size_t>(i % 50), 'x') + "\r\n";
    OutputFile f(dir.path() / "grande.txt");
    for (std::size_t at = 0, end; at < text.size(); at = end) {
        end = std::min(text.size(), at + 997);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end; // whole characters, as records are written
        f.write(std::string_view(text).substr(at, end - at));
    }
    f.commit();
    const std::string expected = to_win1252(text);
    EXPECT_TRUE(test::read_file(dir.path() / "grande.txt") == expected);
    EXPECT_EQ(f.lines(), 60000);
    EXPECT_EQ(f.bytes(), expected.size());
}

// Closed files go in place in the background, in the order they were closed: a second version of a
// file waits for the first and wins; a file that cannot replace its old version reports it with its
// tag, leaves the old one and no temporary file.
TEST(FileCommitterTest, PutsFilesInPlaceInOrderAndReportsFailures) {
    test::TempDir dir;
    auto written = [&](const std::string& name, std::string_view text) {
        auto f = std::make_unique<OutputFile>(dir.path() / name);
        f->write(text);
        f->write_out();
        return f;
    };
    std::filesystem::create_directories(dir.path() / "BLOQUEADO.TXT" / "dentro");
    {
        FileCommitter committer;
        committer.submit(written("A.TXT", "primeira\r\n"), 0);
        committer.wait_for(dir.path() / "A.TXT");
        EXPECT_EQ(test::read_file(dir.path() / "A.TXT"), "primeira\r\n");
        committer.submit(written("A.TXT", "segunda\r\n"), 1);
        committer.submit(written("BLOQUEADO.TXT", "x"), 2);
        committer.submit(written("C.TXT", "c"), 3);
        committer.wait();
        auto failures = committer.take_failures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].tag, 2u);
        EXPECT_EQ(failures[0].message.rfind("Não foi possível substituir o arquivo " +
                                                (dir.path() / "BLOQUEADO.TXT").string(),
                                            0),
                  0u)
            << failures[0].message;
        EXPECT_TRUE(committer.take_failures().empty());
        // Handed over and left without waiting: the destructor still puts it in place.
        committer.submit(written("D.TXT", "d"), 4);
    }
    EXPECT_EQ(test::read_file(dir.path() / "A.TXT"), "segunda\r\n");
    EXPECT_EQ(test::read_file(dir.path() / "C.TXT"), "c");
    EXPECT_EQ(test::read_file(dir.path() / "D.TXT"), "d");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "BLOQUEADO.TXT" / "dentro"));
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(kTemporarySuffix)) << e.path();
}

TEST(RunOrder, ListsEveryFileOnceWithTheGroupsConditions) {
    EXPECT_EQ(run_order().size(), 194u);
    int budget = 0, planning = 0, planning_type1 = 0;
    for (const auto& e : run_order()) {
        if (e.group == Group::Orcamento) ++budget;
        if (e.group == Group::Planejamento) {
            ++planning;
            if (e.only_type1) ++planning_type1;
        }
    }
    EXPECT_EQ(budget, 53);
    EXPECT_EQ(planning, 44);
    EXPECT_EQ(planning_type1, 13);
    EXPECT_TRUE(find_entry("AMMLEIORCAMENTARIA")->only_type1);
    EXPECT_EQ(find_entry("ammDiarioArrecadaco")->id, "XX");
    EXPECT_EQ(group_info(Group::Orcamento).overall_steps, 51);
    EXPECT_EQ(bimester_months(6), (std::pair<std::string, std::string>("11", "12")));
    EXPECT_EQ(licitacao_sel({"12", "15", "31"}), " '12' , '15' , '31' ");
}

} // namespace
