// The system lock and the web commitments file.
#include "data/win1252.h"
#include "support.h"
#include "tools/agreements_report.h"
#include "tools/system_lock.h"
#include "tools/web_commitments.h"

#include <gtest/gtest.h>

using namespace korval;
using namespace korval::tools;

namespace {

// Each case gives a month item (1 to 12) and a year and expects the last day of that month. The
// February cases cover the leap-year rules: 2012 and 2000 give the 29th, 2013 and 1900 the 28th.
// Items 0 and 13 lie outside the months and give no date.
TEST(SystemLock, LastDayOfTheChosenMonthOfTheFiscalYear) {
    struct Case {
        int item, year;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {2, 2012, Date{2012, 2, 29}}, {2, 2013, Date{2013, 2, 28}},   {2, 2000, Date{2000, 2, 29}},
        {2, 1900, Date{1900, 2, 28}}, {1, 2012, Date{2012, 1, 31}},   {4, 2012, Date{2012, 4, 30}},
        {9, 2013, Date{2013, 9, 30}}, {12, 2012, Date{2012, 12, 31}}, {0, 2012, std::nullopt},
        {13, 2012, std::nullopt},
    };
    // The item and year go into the failure message so a failing case can be told apart from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(lock_date_for_item(c.item, c.year), c.expected) << c.item << "/" << c.year;
}

// Item 0 stands for no lock and items 1 to 12 for the months, so an item and the month it selects
// share one number. The labels are compared byte for byte, spacing included.
TEST(SystemLock, MonthItemsAndTheItemOfALockDate) {
    auto items = lock_month_items();
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0], "Não Utiliza");
    EXPECT_EQ(items[3], "03 - Março ");
    EXPECT_EQ(items[8], "08 -  Agosto");
    // Each month label starts with its two-digit number, and that number must equal its index:
    // items[3] starts with "03".
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(std::stoi(std::string(items[i].substr(0, 2))), i);
    // lock_item_for maps the other way: no lock gives item 0, and a lock date gives its month, so
    // October 31 gives 10.
    EXPECT_EQ(lock_item_for(std::nullopt), 0);
    EXPECT_EQ(lock_item_for(Date{2012, 10, 31}), 10);
}

// The lock is kept in the client record. The sequence checks, on one database, that a write
// without that row fails, then that the lock starts unset, can be set, and can be cleared.
TEST(SystemLock, WritesAndClearsTheLock) {
    test::WorkSpace ws;
    // No client record: the write is refused, never reported as done.
    EXPECT_THROW(write_lock(ws.db(), Date{2012, 2, 29}), db::Error);
    // MEXER holds the fiscal year that fiscal_year reads, 2012 here. The item 2 lock below is
    // resolved against that year.
    ws.sql("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA', '2012');");
    EXPECT_EQ(fiscal_year(ws.db()), 2012);
    EXPECT_EQ(read_lock(ws.db()), std::nullopt);
    // Item 2 in fiscal year 2012 resolves to February 29, and reading the lock back gives that
    // exact date.
    write_lock(ws.db(), lock_date_for_item(2, fiscal_year(ws.db())));
    EXPECT_EQ(read_lock(ws.db()), (Date{2012, 2, 29}));
    // Writing no date clears the lock instead of keeping the old one, so read_lock reports none
    // again.
    write_lock(ws.db(), std::nullopt);
    EXPECT_EQ(read_lock(ws.db()), std::nullopt);
}

// An entity with court code 1234, two creditors, fund sources with and without a court code, and
// commitments in and out of the file's filters.
constexpr std::string_view kWebFixture = R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', '1234');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CAMARA', '5678');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('1', '0', 'LIVRE', '1010000');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('1', '2', 'SEM CODIGO', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, VINGRUPO, VINCODIGO, DOTAC, EXTRA)
  VALUES (10, 1, '2', '1', '4', '122', '1', '2001', '1', '0', 1000.50, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, VINGRUPO, VINCODIGO, DOTAC, EXTRA)
  VALUES (11, 1, '2', '1', '4', '122', '1', '2001', '1', '2', 0, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (12, 1, '1', '0', 0, 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (13, 2, '1', '0', 0, 'N');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, 1, '12.345.678/0001-90', 'PAPELARIA SÃO JOSÉ LTDA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, 2, '123.456.789-01', 'JOÃO DA SILVA');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (1, 10, 7, '2012-03-05', 150.25, 'OR', '33390300100', 1, 'MATERIAL DE EXPEDIENTE');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (2, 10, 5, '2012-03-05', 80, 'GL', '33390360000', 2, 'DIARIAS');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (3, 10, 9, '2012-03-06', 10, 'AN', '33390300100', 1, 'ANULACAO');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (4, 12, 10, '2012-03-06', 10, 'OR', '33390300100', 1, 'EXTRA');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (5, 13, 11, '2012-03-06', 10, 'OR', '33390300100', 1, 'OUTRA ENTIDADE');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (6, 10, 12, '2012-04-01', 10, 'OR', '33390300100', 1, 'DEPOIS DO PERIODO');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, BALCO_TCE, CODIF, PRODU)
  VALUES (7, 10, 13, '2012-03-07', 10, 'OR', '31319011000', 1, 'PESSOAL');
)";

// Expected record for commitment number 7. The entity code and the commitment number are
// zero-padded to 7 and 15 digits, and the amount to 16 characters with two decimals. The element
// is BALCO_TCE without its first character (33390300100 gives 3390300100). The classification pads
// órgão, unidade, função, subfunção, programa and projeto to 2, 3, 2, 3, 4 and 4 digits (2, 1, 4,
// 122, 1, 2001 give 020010412200012001). The document keeps only its digits, padded to 15, and the
// name and description are padded to 80 and 1000 characters.
const std::string kLine7 =
    "0001234|000000000000007|2012|2012-03-05|0000000000150.25|O|3390300100|020010412200012001|CNPJ  |"
    "12345678000190 |PAPELARIA SÃO JOSÉ LTDA" +
    std::string(80 - 23, ' ') + "|1000|MATERIAL DE EXPEDIENTE" + std::string(1000 - 22, ' ') +
    "|1|0|3|2012|0000000001000.50\r\n";

TEST(WebCommitments, CleanFileMovesTheLockToTheFinalDateOfTheFiscalYear) {
    test::WorkSpace ws;
    ws.sql(kWebFixture);
    ws.sql("UPDATE VINCODIGO SET VINCODIGO_TCE2 = '1010000' WHERE VINCODIGO = '2';"
           "UPDATE DESPES SET BALCO_TCE = '33390360100' WHERE PKEMP = 2;");
    test::TempDir out;
    // A file already in the folder is replaced, not appended to: the bytes read back below hold
    // only the new records.
    test::write_file(out / "ammEmpenhoweb.TXT", "OLD");
    // The date field shows another year: the fiscal year counts.
    auto r = gera_empenhos_web(ws.dm(), {"1234", Date{2012, 3, 1}, Date{2012, 3, 31}, out.path()});
    ASSERT_EQ(r.outcome, WebCommitmentsResult::Outcome::Done) << r.messages.back();
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Arquivo Empenhoweb.TXT gerado com sucesso.",
                                                    "Sistema travado até a data: 31/3/2012"}));
    EXPECT_EQ(r.rows, 2u);
    const std::string bytes = test::read_file(out / "ammEmpenhoweb.TXT");
    // This record differs from commitment 7 in the creditor: CODTIP 2 gives the CPF label and the
    // document's 11 digits, and type GL gives G.
    const std::string line5 =
        "0001234|000000000000005|2012|2012-03-05|0000000000080.00|G|3390360100|020010412200012001|"
        "CPF   |12345678901    |JOÃO DA SILVA" +
        std::string(80 - 13, ' ') + "|1000|DIARIAS" + std::string(1000 - 7, ' ') +
        "|1|0|3|2012|0000000001000.50\r\n";
    // The expected text is UTF-8 source, so it is converted to Windows-1252, the file's encoding,
    // before the byte comparison. The record for commitment 5 comes before the one for 7.
    EXPECT_EQ(bytes, to_win1252(line5 + kLine7));
    // The lock now equals the final date of the requested period.
    EXPECT_EQ(read_lock(ws.db()), (Date{2012, 3, 31}));
}

// With the fixture unchanged, commitment 5 fails the element check. The outcome is Errors with one
// generic message, and the details go to the log.
TEST(WebCommitments, FailedChecksAreLoggedAndTheLockStays) {
    test::WorkSpace ws;
    ws.sql(kWebFixture);
    test::TempDir out;
    auto r = gera_empenhos_web(ws.dm(), {"1234", Date{2012, 3, 1}, Date{2012, 3, 31}, out.path()});
    ASSERT_EQ(r.outcome, WebCommitmentsResult::Outcome::Errors);
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "Arquivo gerado com erro! \rVerifique o relatório de Log de erros."}));
    // Row 1 (commitment 5): modality 90, element 36 at element level; no fund source court code.
    EXPECT_EQ(
        test::log_lines(r.log),
        (std::vector<std::string>{
            "1|CÓDIGO DA DESPESA PARA MODALIDADE 90 E ELEMENTOS 30,36,39 E 52 DEVE SER A NÍVEL DE "
            "DESDOBRO.\rALTERE O VALOR EXISTENTE NO EMPENHO!|MÓDULO CONTAS - EMPENHOS\r (EMPENHO Nº 5 E "
            "FICHA Nº 10)",
        }));
    // The log is also saved as ERROLOG.XML in the workspace's data folder, and it holds the same
    // single row.
    EXPECT_EQ(gen::ErrorLog::load(ws.data_dir() / "ERROLOG.XML").rows().size(), 1u);
    // A run with errors does not move the lock, even though the file itself is written, as the
    // next check shows.
    EXPECT_EQ(read_lock(ws.db()), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(out / "ammEmpenhoweb.TXT"));
}

TEST(WebCommitments, EmptyFundSourceIsLogged) {
    test::WorkSpace ws;
    ws.sql(kWebFixture);
    ws.sql("UPDATE DESPES SET FICHA = 11, BALCO_TCE = '33390360100' WHERE PKEMP = 2;");
    test::TempDir out;
    auto r = gera_empenhos_web(ws.dm(), {"1234", Date{2012, 3, 1}, Date{2012, 3, 31}, out.path()});
    ASSERT_EQ(r.outcome, WebCommitmentsResult::Outcome::Errors);
    const std::string where = "|MÓDULO TCEPR - RELACIONAMENTOS\r (EMPENHO Nº 5 E FICHA Nº 11)";
    EXPECT_EQ(test::log_lines(r.log),
              (std::vector<std::string>{"1|CÓDIGO DA FONTE DE RECURSO NÃO PODE SER VAZIO." + where,
                                        "1|GRUPO DA FONTE DE RECURSO NÃO PODE SER VAZIO." + where,
                                        "1|IDUSO DA FONTE DE RECURSO NÃO PODE SER VAZIO." + where}));
}

// The lock is set to 2012-10-31 before any case runs. Final dates before it are refused with the
// lock message, and an empty entity code is refused even when the final date equals the lock.
TEST(WebCommitments, RefusalsWriteNothing) {
    test::WorkSpace ws;
    ws.sql(kWebFixture);
    ws.sql("UPDATE CADCLI SET TRAVAFINAL = '2012-10-31';");
    test::TempDir out;
    struct Case {
        std::string codaudesp;
        Date final_;
        std::string message;
    };
    const Case cases[] = {
        {"1234", Date{2012, 9, 30}, "Sistema Travado após gerar arquivos com data posterior."},
        {"1234", Date{2012, 10, 30}, "Sistema Travado após gerar arquivos com data posterior."},
        {"", Date{2012, 10, 31}, "Selecione uma Entidade."},
        {"1234", Date{2012, 2, 29}, "Sistema Travado após gerar arquivos com data posterior."},
    };
    // All cases share one output folder, so the check after each case also shows that no earlier
    // refusal left a file behind.
    for (const auto& c : cases) {
        auto r = gera_empenhos_web(ws.dm(), {c.codaudesp, Date{2012, 1, 1}, c.final_, out.path()});
        EXPECT_EQ(r.outcome, WebCommitmentsResult::Outcome::Refused);
        EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(out / "ammEmpenhoweb.TXT"));
    }
    // The lock date itself is accepted.
    auto r = gera_empenhos_web(ws.dm(), {"5678", Date{2012, 10, 1}, Date{2011, 10, 31}, out.path()});
    EXPECT_EQ(r.outcome, WebCommitmentsResult::Outcome::Done);
    // Entity 5678 matches no commitment in this period, so the finished run still creates the
    // file, and it is empty.
    EXPECT_EQ(test::read_file(out / "ammEmpenhoweb.TXT"), "");
}

// Deleting the court fund source table from the local TD folder makes the run fail. The old file
// keeps its bytes and the lock stays unset.
TEST(WebCommitments, MissingFundSourceTableLeavesTheOldFile) {
    test::WorkSpace ws;
    ws.sql(kWebFixture);
    std::filesystem::remove(ws.dm().local_folder("TD") / "PR_FONTESRECURSOS.XML");
    test::TempDir out;
    test::write_file(out / "ammEmpenhoweb.TXT", "OLD");
    auto r = gera_empenhos_web(ws.dm(), {"1234", Date{2012, 3, 1}, Date{2012, 3, 31}, out.path()});
    EXPECT_EQ(r.outcome, WebCommitmentsResult::Outcome::Failed);
    EXPECT_EQ(test::read_file(out / "ammEmpenhoweb.TXT"), "OLD");
    EXPECT_EQ(read_lock(ws.db()), std::nullopt);
}

} // namespace

namespace {

// Only fund sources that something uses get a row. '020' is unused and left out. The bank account
// on '009'/'999', which has no VINCODIGO row, adds none. Two rows remain, '000' then '010'.
TEST(AgreementsReport, EachUsedFundSourceWithItsLines) {
    test::WorkSpace ws;
    ws.sql(R"(
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '000', 'LIVRES', '01000');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '010', 'SÓ BANCO', '01010');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '020', 'SEM USO', '01020');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1112', 'IPTU', '4111202000000');
INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (3, '1112', '001', '000');
INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, '1112', '001', '000');
INSERT INTO TABACAO (PROJATIV, ACAO, NOME) VALUES ('2001', '1', 'MANUTENÇÃO DO GABINETE');
INSERT INTO DESDIS (FICHA, PROJATIV, ACAO, VINGRUPO, VINCODIGO) VALUES (10, '2001', '1', '001', '000');
INSERT INTO DESCON (CONTA, CONTAC, RECUR, VINGRUPO, VINCODIGO) VALUES (5, '12345-6', 'PROPRIOS', '001', '010');
INSERT INTO DESCON (CONTA, CONTAC, RECUR, VINGRUPO, VINCODIGO) VALUES (6, '999', 'SEM FONTE', '009', '999');
INSERT INTO CADCONV (CONVENIO, NOME, VINGRUPO, VINCODIGO) VALUES ('12/2012', 'CONVÊNIO DA SAÚDE', '001', '000');
)");
    const auto rows = tools::relacao_convenios(ws.db());
    ASSERT_EQ(rows.size(), 2u);
    // cod_tce is numeric: '01000' loses its leading zero and becomes 1000.
    EXPECT_EQ(rows[0].cod_tce, 1000);
    EXPECT_EQ(rows[0].nome, "LIVRES");
    // Revenue lines are listed by ficha, 1 before 3 even though they were inserted the other way
    // round. Each one is " (ficha-CODRE-COD_TCE)" followed by a carriage return.
    EXPECT_EQ(rows[0].receita, " (1-1112-4111202000000)\r (3-1112-4111202000000)\r");
    // Expense lines use the ficha, PROJATIV and the action name from TABACAO. The bank account
    // column stays empty because no account uses '000'.
    EXPECT_EQ(rows[0].despesa, " (10-2001-MANUTENÇÃO DO GABINETE)\r");
    EXPECT_EQ(rows[0].conta, "");
    EXPECT_EQ(rows[0].convenio, " (12/2012-CONVÊNIO DA SAÚDE)\r");
    // Used only by a bank account: only that column is filled.
    EXPECT_EQ(rows[1].vincodigo, "010");
    EXPECT_EQ(rows[1].receita + rows[1].despesa + rows[1].convenio, "");
    EXPECT_EQ(rows[1].conta, " (5-12345-6-PROPRIOS)\r");
}

} // namespace
