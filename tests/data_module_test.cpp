#include "data/data_module.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korval;

namespace {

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

    test::write_file(ini_path, "[ORBE]\r\nAno=2012\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/"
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
    auto boxes = ws.dm().trata_erro_banco(message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, message); // not locked: the message itself
    ws.db().execute("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = ?, BLOQMSG = ?",
                    {std::string("JOÃO"), std::string("Fechamento do mês")});
    boxes = ws.dm().trata_erro_banco(message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Erro");
    EXPECT_EQ(boxes[0].text, "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                             "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: JOÃO\r"
                             "Mensagem do usuário: Fechamento do mês\r\rErro:" +
                                 message);
}

} // namespace
