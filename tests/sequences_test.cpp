// The chronological sequences: numbering order, continuation after the earlier months, gaps (nothing
// changed), the settlements of remaining payables per entity, the lock month.
#include "tests/support.h"
#include "tools/sequences.h"

#include <gtest/gtest.h>

#include <map>

using namespace korval;
using namespace korval::tools;

namespace {

// A fresh workspace is built for each test, because every run writes sequence numbers into the
// shared tables.
class Sequences : public ::testing::Test {
  protected:
    void SetUp() override {
        ws_ = std::make_unique<test::WorkSpace>(false);
        // Entity 1 owns allocation 1 (EXTRA 'N') and allocation 2 (EXTRA 'S', commitment 20 dated
        // 2011). Entity 2 owns allocations 3 and 4, and entity 3 has no court code. Liquidation
        // 30/1 belongs to entity 2, and payment 50 already has work-table number 1.
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (3, 'SEM CÓDIGO', '', '5');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '3339039000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 1, 'S', '3211000000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 2, 'N', '3339039000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (4, 2, 'S', '3211000000000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (10, 5, 1, '2012-01-05', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (11, 3, 1, '2012-01-05', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (20, 7, 2, '2011-06-01', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (21, 8, 2, '2012-03-10', -40, 'AN');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (30, 1, 3, '2012-01-05', 100, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (40, 2, 4, '2011-05-05', 100, 'OR');
-- Liquidations: January (two on one date), February, March, May.
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 2, '2012-01-20', 10, 99);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 1, '2012-01-20', 10, 98);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (11, 1, '2012-01-20', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (11, 2, '2012-02-02', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 3, '2012-03-01', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 4, '2012-05-02', 10, NULL);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (30, 1, '2012-01-03', 10, 7);
-- Payments of remaining payables of entity 1 (keys 9 and 10) and of entity 2.
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (9, 20, 1, '2012-03-10', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (10, 20, 2, '2012-03-10', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (12, 20, 3, '2012-03-02', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (50, 40, 1, '2012-03-04', 10);
INSERT INTO TCEPR_BXRAP (EMPRESA, TPBAIXA, CHAVE, DATAE, SEQ) VALUES (2, 'P', '50', '2012-03-04', 1);
)");
    }
    // Numbers entity 1 unless another entity is given. The request is built as entity, bimester,
    // options.
    SequenceResult run(int bimester, std::vector<SequenceOption> options, int empresa = 1) {
        return atualiza_sequencias(ws_->db(), {empresa, bimester, std::move(options)});
    }
    // "PKEMP/NUMSUB=SEQ" of every liquidation, in key order.
    std::string liquidations() {
        std::string s;
        for (auto r :
             ws_->db().query("SELECT PKEMP, NUMSUB, LIQSEQ_ORDCRONOL FROM VIEWLIQ ORDER BY PKEMP, NUMSUB"))
            s += r.text("PKEMP") + "/" + r.text("NUMSUB") + "=" + r.text("LIQSEQ_ORDCRONOL") + " ";
        return s;
    }
    std::unique_ptr<test::WorkSpace> ws_;
};

TEST_F(Sequences, NumbersTheBimesterInOrderAndContinuesAfterTheEarlierMonths) {
    // First bimester: from 1 whatever the rows held; same date: lower commitment number, then lower
    // liquidation number. Another entity's liquidation is not touched.
    auto r = run(1, {SequenceOption::Liquidacao});
    ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
    EXPECT_EQ(r.message, "Atualização de Códigos Realizada com Sucesso");
    // Trace: on 20 January, 11/1 (commitment 3) gets 1 before 10/1 and 10/2 (commitment 5), which
    // follow by liquidation number. 11/2 of 2 February gets 4. The March and May rows are outside
    // bimester 1, and 30/1 of entity 2 keeps 7.
    EXPECT_EQ(liquidations(), "10/1=2 10/2=3 10/3= 10/4= 11/1=1 11/2=4 30/1=7 ");
    // Second bimester continues after the highest number of January and February.
    ws_->sql("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 57 WHERE PKEMP = 11 AND NUMSUB = 2;");
    r = run(2, {SequenceOption::Liquidacao});
    ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
    EXPECT_EQ(liquidations(), "10/1=2 10/2=3 10/3=58 10/4= 11/1=1 11/2=57 30/1=7 ");
    // Numbering an earlier bimester again warns when a later one is numbered.
    r = run(1, {SequenceOption::Liquidacao});
    EXPECT_EQ(r.warnings, std::vector<std::string>{"Liquidação Orçamentária"});
}

TEST_F(Sequences, AGapInAnEarlierMonthChangesNothing) {
    const std::string before = liquidations();
    // January's liquidation 11/1 has no number; the commitment reversal option comes first and would
    // have numbered its row: it does not either.
    auto r = run(2, {SequenceOption::EstornoEmpenhos, SequenceOption::Liquidacao});
    // Bimester 2 needs January and February numbered, and 11/1 is NULL in the fixture. So the
    // message names month 1.
    EXPECT_EQ(r.outcome, SequenceResult::Outcome::Gap);
    EXPECT_EQ(r.message, "Liquidação com código sequencial nulo para o mês 1");
    EXPECT_EQ(liquidations(), before);
}

TEST_F(Sequences, SettlementsOfRemainingPayablesArePerEntityCancellationsFirstKeysAsText) {
    auto r = run(2, {SequenceOption::BaixaRestos});
    // Entity 1 only: its settlement events are commitment 20's payments 9, 10 and 12, plus the
    // cancellation 21.
    ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
    std::string s;
    for (auto row :
         ws_->db().query("SELECT EMPRESA, TPBAIXA, CHAVE, SEQ FROM TCEPR_BXRAP ORDER BY EMPRESA, SEQ"))
        s += row.text("EMPRESA") + row.text("TPBAIXA") + row.text("CHAVE") + "=" + row.text("SEQ") + " ";
    // 2 March payment 12; 10 March: the cancellation 21 before the payments, "10" before "9".
    EXPECT_EQ(s, "1P12=1 1C21=2 1P10=3 1P9=4 2P50=1 ");
    // Each payment row gets the number of its work-table row: ID 9 gets 4, 10 gets 3 and 12 gets
    // 1. Entity 2's payment 50 is outside this run and stays empty, even though its work-table row
    // holds 1.
    auto pag = ws_->db().query("SELECT ID, PAGSEQ_ORDCRONOL FROM RATEIO_PAGAMENTO ORDER BY ID");
    EXPECT_EQ(pag.row(0).text("PAGSEQ_ORDCRONOL"), "4");
    EXPECT_EQ(pag.row(1).text("PAGSEQ_ORDCRONOL"), "3");
    EXPECT_EQ(pag.row(2).text("PAGSEQ_ORDCRONOL"), "1");
    EXPECT_EQ(pag.row(3).text("PAGSEQ_ORDCRONOL"), "");
    // The cancellation's number lands in the commitment row's reversal column.
    EXPECT_EQ(ws_->db().query("SELECT ESTORNOSEQ_ORDCRONOL FROM DESPES WHERE PKEMP = 21").row(0).text(0),
              "2");
}

// The cases run in order on one database, all for bimester 2. The lock set by the first case is
// cleared by the second, and the third changes nothing.
TEST_F(Sequences, ChecksBeforeAnythingRuns) {
    struct Case {
        const char* setup;
        int empresa;
        std::vector<SequenceOption> options;
        const char* message;
    } cases[] = {
        {"UPDATE CADCLI SET TRAVA = '2012-03-31';",
         1,
         {SequenceOption::Liquidacao},
         "Bimestre já enviado ao TCE!!!"},
        {"UPDATE CADCLI SET TRAVA = NULL;",
         3,
         {SequenceOption::Liquidacao},
         "Entidade não possui Código do Órgão do TCE cadastrado no sistema"},
        {"", 1, {}, "Selecione pelo menos uma das Opções!"},
    };
    const std::string before = liquidations();
    for (const auto& c : cases) {
        if (*c.setup) ws_->sql(c.setup);
        auto r = run(2, c.options, c.empresa);
        EXPECT_EQ(r.outcome, SequenceResult::Outcome::Refused) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
    // None of the three refusals touched a liquidation number.
    EXPECT_EQ(liquidations(), before);
}

} // namespace

namespace {

// Every option over one fixture: two entities, each with a budget allocation and a remaining-payables
// allocation, and for every kind of event a January row already numbered, rows in March and April
// (the two entities' dates interleaved) and a May row. The fixture knows which rows each option
// numbers, so a run is checked against the whole database: exactly those rows change.
class SequenceOptions : public ::testing::Test {
  protected:
    // A month and day in 2012.
    struct Day {
        int month, day;
    };
    // The January number each entity's sequences have reached.
    static int january(int empresa) { return empresa == 1 ? 5 : 9; }

    // Builds one SQL script over all four allocations and runs it at the end.
    void SetUp() override {
        ws_ = std::make_unique<test::WorkSpace>(false);
        std::string sql = R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
)";
        // Entity 1 has five dates: January, 5 and 20 March, 10 April and May. Entity 2 has four,
        // its March and April dates falling between entity 1's. Row i gets liquidation NUMSUB i+1
        // and reversal NUMSUB i+101.
        const std::vector<Day> days[] = {{{1, 10}, {3, 5}, {3, 20}, {4, 10}, {5, 3}},
                                         {{1, 12}, {3, 10}, {4, 1}, {5, 4}}};
        // Allocations 1 and 3 are budget ones, 2 and 4 carry remaining payables.
        for (int ficha = 1; ficha <= 4; ++ficha) {
            // Allocations 1 and 2 belong to entity 1, allocations 3 and 4 to entity 2.
            const int empresa = ficha <= 2 ? 1 : 2;
            const bool budget = ficha % 2 == 1;
            const int j = january(empresa);
            // base, for example 2000 for allocation 2, is the commitment key that every row of the
            // allocation hangs on.
            const std::string f = std::to_string(ficha), base = std::to_string(ficha * 1000);
            sql += "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (" + f + ", " +
                   std::to_string(empresa) +
                   (budget ? ", 'N', '3339039000000');\n" : ", 'S', '3211000000000');\n");
            // The budget commitment is dated January 2012 and the remaining-payables one 2011,
            // which decides the options each allocation's rows belong to.
            sql += "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (" + base + ", " +
                   base + ", " + f + (budget ? ", '2012-01-02'" : ", '2011-06-01'") + ", 1000, 'OR');\n";
            const auto& ds = days[empresa - 1];
            for (std::size_t i = 0; i < ds.size(); ++i) {
                const std::string n = std::to_string(i + 1), r = std::to_string(i + 101);
                const std::string date = "'2012-" + two(ds[i].month) + "-" + two(ds[i].day) + "'";
                // January's rows hold the last numbers; a settlement's cancellation comes before its
                // payment on the same day.
                const bool jan = ds[i].month == 1;
                // A January row takes the entity's January number minus offset, and every other
                // row stays NULL. For entity 1 this gives 5, or 4 for a settlement's cancellation.
                auto seq = [&](int offset) { return jan ? std::to_string(j - offset) : std::string("NULL"); };
                // despes and pag share a value, but they key different tables. For allocation 1,
                // i=0 gives DESPES 1001, payment 1001 and reversal payment 1101.
                const std::string despes = std::to_string(ficha * 1000 + static_cast<int>(i) + 1);
                const std::string pag = std::to_string(ficha * 1000 + static_cast<int>(i) + 1);
                const std::string est = std::to_string(ficha * 1000 + static_cast<int>(i) + 101);
                sql += "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (" + base +
                       ", " + n + ", " + date + ", 10, " + seq(0) + ");\n";
                sql += "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (" + base +
                       ", " + r + ", " + date + ", -5, " + seq(0) + ");\n";
                sql += "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, PAGSEQ_ORDCRONOL) "
                       "VALUES (" +
                       pag + ", " + base + ", " + n + ", " + date + ", 10, " + seq(0) + ");\n";
                sql += "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, PAGSEQ_ORDCRONOL) "
                       "VALUES (" +
                       est + ", " + base + ", " + r + ", " + date + ", -5, " + seq(0) + ");\n";
                sql += "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL) "
                       "VALUES (" +
                       despes + ", " + despes + ", " + f + ", " + date + ", -5, 'AN', " +
                       seq(budget ? 0 : 1) + ");\n";
                using O = SequenceOption;
                // January keys go to january_, and March and April keys to bimester_. May keys go
                // to neither, which keeps them out of every expected numbering for bimester 2.
                auto add = [&](O o, std::string key) {
                    if (jan)
                        january_[{o, empresa}].push_back(key);
                    else if (ds[i].month <= 4)
                        bimester_[{o, empresa}].push_back(key);
                };
                // The allocation type picks the option: a budget liquidation belongs to
                // Liquidacao, a remaining-payables one to LiquidacaoRestos.
                add(budget ? O::Liquidacao : O::LiquidacaoRestos, "V" + base + "/" + n);
                add(budget ? O::EstornoLiquidacao : O::EstornoLiquidacaoRestos, "V" + base + "/" + r);
                add(budget ? O::EstornoPagamentos : O::EstornoBaixaRestos, "R" + est);
                if (budget) {
                    add(O::Pagamentos, "R" + pag);
                    add(O::EstornoEmpenhos, "D" + despes);
                } else {
                    // BaixaRestos numbers the cancellation and the payment in one sequence, D
                    // before R on each day. That is why the option has twice as many keys.
                    add(O::BaixaRestos, "D" + despes);
                    add(O::BaixaRestos, "R" + pag);
                    // Only January gets work-table rows, with j-1 for the cancellation and j for
                    // the payment, matching that order.
                    if (jan)
                        sql += "INSERT INTO TCEPR_BXRAP (EMPRESA, TPBAIXA, CHAVE, DATAE, SEQ) VALUES (" +
                               std::to_string(empresa) + ", 'C', '" + despes + "', " + date + ", " + seq(1) +
                               ");\nINSERT INTO TCEPR_BXRAP (EMPRESA, TPBAIXA, CHAVE, DATAE, SEQ) VALUES (" +
                               std::to_string(empresa) + ", 'P', '" + pag + "', " + date + ", " + seq(0) +
                               ");\n";
                }
            }
        }
        ws_->sql(sql);
    }
    // Pads to two digits, for example 3 to "03", for the SQL dates.
    static std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

    // Every sequence number of the database by row: "V<pkemp>/<numsub>", "R<id>", "D<pkemp>" and the
    // work table's "X<empresa>/<tpbaixa>/<chave>".
    std::map<std::string, std::string> snapshot() const {
        // A NULL number reads as empty text. Work-table entries carry SEQ and DATAE, so a changed
        // date shows as well.
        std::map<std::string, std::string> s;
        for (auto r : ws_->db().query("SELECT PKEMP, NUMSUB, LIQSEQ_ORDCRONOL FROM VIEWLIQ"))
            s["V" + r.text("PKEMP") + "/" + r.text("NUMSUB")] = r.text("LIQSEQ_ORDCRONOL");
        for (auto r : ws_->db().query("SELECT ID, PAGSEQ_ORDCRONOL FROM RATEIO_PAGAMENTO"))
            s["R" + r.text("ID")] = r.text("PAGSEQ_ORDCRONOL");
        for (auto r : ws_->db().query("SELECT PKEMP, ESTORNOSEQ_ORDCRONOL FROM DESPES"))
            s["D" + r.text("PKEMP")] = r.text("ESTORNOSEQ_ORDCRONOL");
        for (auto r : ws_->db().query("SELECT EMPRESA, TPBAIXA, CHAVE, DATAE, SEQ FROM TCEPR_BXRAP"))
            s["X" + r.text("EMPRESA") + "/" + r.text("TPBAIXA") + "/" + r.text("CHAVE")] =
                r.text("SEQ") + " " + r.text("DATAE");
        return s;
    }
    // The database after numbering the second bimester of an option for an entity: its rows of
    // March and April numbered after January's number, in their order; nothing else changed.
    std::map<std::string, std::string> numbered(std::map<std::string, std::string> s, SequenceOption o,
                                                int empresa) {
        // Numbers the keys in insertion order, which is date order with D before R on a day. For
        // entity 1, the three March–April rows get 6, 7 and 8 after January's 5.
        int n = january(empresa);
        for (const auto& key : bimester_[{o, empresa}]) {
            s[key] = std::to_string(++n);
            if (o == SequenceOption::BaixaRestos) {
                // The work table keeps the same number, with the event's date.
                const std::string date = date_of(key);
                s["X" + std::to_string(empresa) + "/" + (key[0] == 'D' ? "C" : "P") + "/" + key.substr(1)] =
                    std::to_string(n) + " " + date;
            }
        }
        return s;
    }
    std::string date_of(const std::string& key) const {
        // A D key reads DESPES, and any other key reads RATEIO_PAGAMENTO by ID.
        auto rs = key[0] == 'D' ? ws_->db().query("SELECT DATAE AS D FROM DESPES WHERE PKEMP = ?",
                                                  {std::int64_t{std::stoll(key.substr(1))}})
                                : ws_->db().query("SELECT DTLAN AS D FROM RATEIO_PAGAMENTO WHERE ID = ?",
                                                  {std::int64_t{std::stoll(key.substr(1))}});
        return rs.row(0).text("D");
    }
    // Writes a number (or "NULL") into the row of a key.
    void set(const std::string& key, const std::string& value) const {
        // V keys split at '/' into PKEMP and NUMSUB, and a key that is neither V nor R is taken as
        // a DESPES key. value goes into the SQL as written, so "NULL" writes a null.
        const std::string id = key.substr(1);
        if (key[0] == 'V')
            ws_->sql("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = " + value + " WHERE PKEMP = " +
                     id.substr(0, id.find('/')) + " AND NUMSUB = " + id.substr(id.find('/') + 1) + ";");
        else if (key[0] == 'R')
            ws_->sql("UPDATE RATEIO_PAGAMENTO SET PAGSEQ_ORDCRONOL = " + value + " WHERE ID = " + id + ";");
        else
            ws_->sql("UPDATE DESPES SET ESTORNOSEQ_ORDCRONOL = " + value + " WHERE PKEMP = " + id + ";");
    }
    SequenceResult run(SequenceOption o, int empresa) {
        // Always bimester 2 with a single option.
        return atualiza_sequencias(ws_->db(), {empresa, 2, {o}});
    }

    std::unique_ptr<test::WorkSpace> ws_;
    // Row keys per option and entity, kept in the order the fixture inserted them.
    std::map<std::pair<SequenceOption, int>, std::vector<std::string>> january_, bimester_;
};

TEST_F(SequenceOptions, AGapInAnEarlierMonthLeavesTheDatabaseAsItWas) {
    for (const auto& info : sequence_options()) {
        SCOPED_TRACE(std::string(info.caption));
        // Keeps the loop from passing on an empty list.
        ASSERT_FALSE((january_[{info.option, 1}].empty()));
        // Each January row of the kind in turn, without a number and with 0.
        for (const auto& key : january_[{info.option, 1}])
            for (const char* empty : {"NULL", "0"}) {
                SCOPED_TRACE(key + " " + empty);
                // Read before the overwrite and written back after each pass, so that each run
                // sees exactly one gap.
                const auto kept = snapshot().at(key);
                set(key, empty);
                const auto before = snapshot();
                const auto r = run(info.option, 1);
                EXPECT_EQ(r.outcome, SequenceResult::Outcome::Gap);
                EXPECT_EQ(r.message, std::string(info.gap_message) + "1");
                EXPECT_TRUE(r.warnings.empty());
                EXPECT_TRUE(r.applied.empty());
                EXPECT_EQ(snapshot(), before);
                // The other entity's gap is not this entity's: it numbers its own rows.
                const auto other = run(info.option, 2);
                EXPECT_EQ(other.outcome, SequenceResult::Outcome::Done) << other.message;
                EXPECT_EQ(snapshot(), numbered(before, info.option, 2));
                set(key, kept);
            }
    }
}

TEST_F(SequenceOptions, EachEntityIsNumberedOnItsOwn) {
    for (const auto& info : sequence_options()) {
        SCOPED_TRACE(std::string(info.caption));
        // Entity 1 has three March–April dates, so three keys per option, or six for BaixaRestos
        // with its cancellation and payment on each day.
        ASSERT_EQ((bimester_[{info.option, 1}].size()), info.option == SequenceOption::BaixaRestos ? 6u : 3u);
        auto before = snapshot();
        auto r = run(info.option, 1);
        ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
        EXPECT_EQ(r.applied, std::vector<SequenceOption>{info.option});
        const auto first = numbered(before, info.option, 1);
        EXPECT_EQ(snapshot(), first);
        // The second entity continues its own numbers; the first one's stay.
        r = run(info.option, 2);
        ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
        const auto second = numbered(first, info.option, 2);
        EXPECT_EQ(snapshot(), second);
        // Running a bimester again gives it the same numbers.
        r = run(info.option, 1);
        ASSERT_EQ(r.outcome, SequenceResult::Outcome::Done) << r.message;
        EXPECT_EQ(snapshot(), second);
    }
}

} // namespace
