/*
 * Checks three services of the data module: connection settings built from an INI file and the
 * environment, the message box made from a database-locked error, and a budget line's balance at a
 * date. Each test uses its own temporary folder or workspace, and the environment variables it
 * sets are removed again right after the read that needs them.
 */
#include "data/data_module.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korval;

namespace {

// With no ISC_USER or ISC_PASSWORD set, the built-in user and password apply. The database path is
// the base folder followed by ARQ, the year and a file named for that year. A blank DLL entry
// leaves the client library empty.
TEST(ConnectionSettings, ComeFromTheIniWithTheProductDefaults) {
    test::TempDir dir;
    auto ini_path = dir / "orbe.ini";
    test::write_file(ini_path, "[ORBE]\r\nAno=2012\r\nCaminho_Base_Dados=C:\\ORBE_8\\\r\nDLL=  \r\n");
    ::unsetenv("ISC_USER");
    ::unsetenv("ISC_PASSWORD");
    db::Settings s = connection_settings(IniFile(ini_path));
    EXPECT_EQ(s.database, "C:/ORBE_8/ARQ2012/ORBE2012.FDB"); // a local file: "\" read as the separator
    EXPECT_EQ(s.client_library, "");                         // blanks: the platform's default client
    EXPECT_EQ(s.user, "VDAORBE8");
    EXPECT_EQ(s.password, "wkzt");

    // Naming a server puts it before the path with a colon. The year's own section overrides the
    // user. ISC_PASSWORD, set only around this one call, takes the place of the default password.
    test::write_file(ini_path,
                     "[ORBE]\r\nAno=2012\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/"
                     "\r\n[KORVAL2012]\r\nUSUARIO_BANCO=CONTAB\r\n");
    ::setenv("ISC_PASSWORD", "outra", 1);
    s = connection_settings(IniFile(ini_path));
    ::unsetenv("ISC_PASSWORD");
    EXPECT_EQ(s.database, "srv:/dados/ARQ2012/ORBE2012.FDB"); // the server's own path is kept as it is
    EXPECT_EQ(s.user, "CONTAB");
    EXPECT_EQ(s.password, "outra");
}

TEST(DataModule, LockedDatabaseMessageNamesWhoLockedIt) {
    test::WorkSpace ws(true);
    const std::string message = "OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!";
    // CADCLI holds a client that is not locked, so the error text comes back alone in a single
    // box.
    auto boxes = ws.dm().trata_erro_banco(message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, message); // not locked: the message itself
    // Setting the lock flag with a name and a note turns the same error into the long box. That
    // box quotes both values and then the original text after "Erro:".
    ws.db().execute("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = ?, BLOQMSG = ?",
                    {std::string("JOÃO"), std::string("Fechamento do mês")});
    boxes = ws.dm().trata_erro_banco(message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Erro");
    EXPECT_EQ(boxes[0].text,
              "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
              "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: JOÃO\r"
              "Mensagem do usuário: Fechamento do mês\r\rErro:" +
                  message);

    // Without a client record nobody locked it: the message itself, not the generic box.
    ws.db().execute("DELETE FROM CADCLI");
    boxes = ws.dm().trata_erro_banco(message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, message);
}

} // namespace

namespace {

// The balance is DOTAC plus the DESALD changes minus the DESPES commitments, counting only rows
// dated up to and including the given day. The 999 change of March only enters the December case.
TEST(DataModule, SaldoNaDataIsAllocationPlusChangesMinusCommitmentsUpToTheDate) {
    test::WorkSpace ws(false);
    ws.sql(R"(
        INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC) VALUES (1, 1, 1000);
        INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC) VALUES (2, 1, 5000);
        INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (1, 2, '2012-02-10', 250.50);
        INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (2, 2, '2012-02-11', -100);
        INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (3, 2, '2012-03-01', 999);
        INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (1, 2, '2012-01-15', 1200.25);
        INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (2, 2, '2012-02-11', -200.25);
        INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (3, 2, '2012-02-12', 50);
    )");
    struct Case {
        const char* ficha;
        const char* data;
        const char* saldo;
    } cases[] = {
        {"1", "31/12/2012", "1000.00"}, // no changes nor commitments: the allocation
        {"2", "09/02/2012", "3799.75"}, // 5000 - 1200.25
        {"2", "11/02/2012", "4150.50"}, // 5000 + 250.50 - 100 - (1200.25 - 200.25)
        {"2", "31/12/2012", "5099.50"}, // 5000 + 1149.50 - 1050
    };
    for (const auto& c : cases)
        EXPECT_EQ(ws.dm().saldo_na_data(c.ficha, c.data).fixed(2), c.saldo) << c.ficha << " " << c.data;
    // Dates are read as dd/mm/yyyy, and 31/02/2012 names no day, so the call throws.
    EXPECT_THROW(ws.dm().saldo_na_data("2", "31/02/2012"), std::invalid_argument);
}

} // namespace
