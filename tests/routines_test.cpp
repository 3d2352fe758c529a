/*
 * These tests check the shared helper routines. They cover text cleanup, the last day of a month,
 * LIKE filters for name searches, padding, counting mask levels, half-to-even rounding, starting
 * an external program, and how database error messages become message boxes. trata_erro_banco
 * receives a callback that looks up who locked the database. The local boxes helper counts its
 * calls, so the tests can tell whether the lookup ran.
 */
#include "data/db_messages.h"
#include "data/routines.h"

#include "tests/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <stdexcept>

using korval::DbMessageBox;
using korval::Decimal;
using korval::LockInfo;

TEST(Routines, RemoveQuebrasAndSoNumeros) {
    // Every CR and LF is removed, whether it appears alone or as a pair. Accented text passes
    // through unchanged.
    EXPECT_EQ(korval::remove_quebras("linha 1\r\nlinha 2\rfim\n"), "linha 1linha 2fim");
    EXPECT_EQ(korval::remove_quebras("Ação"), "Ação");
    // Only the digits 0 to 9 are kept, so "nº" and "ç" disappear along with the punctuation.
    EXPECT_EQ(korval::so_numeros("Cheque nº 12.345-6/ç"), "123456");
    EXPECT_EQ(korval::so_numeros("sem dígitos"), "");
}

TEST(Routines, UltimoDiaMes) {
    struct Case {
        const char* month;
        const char* year;
        const char* day;
    } cases[] = {
        {"01", "2012", "31"}, {"3", "2012", "31"}, {"12", "2011", "31"}, {"04", "2012", "30"},
        {"11", "2012", "30"}, {"2", "2012", "29"}, {"02", "1900", "28"}, {"02", "2000", "29"},
        {"02", "2011", "28"}, {"13", "2012", ""},  {"0", "2012", ""},    {" 7", "2012", "31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(korval::ultimo_dia_mes(c.month, c.year), c.day) << c.month << "/" << c.year;
    // Text that is not a whole number, or that is empty, in either argument throws
    // invalid_argument. The message quotes the bad text, as the try block below checks for 'ab'.
    for (auto [month, year] :
         {std::pair{"ab", "2012"}, {"02", "x"}, {"", "2012"}, {"1,5", "2012"}, {"02", ""}})
        EXPECT_THROW(korval::ultimo_dia_mes(month, year), std::invalid_argument) << month << "/" << year;
    try {
        korval::ultimo_dia_mes("ab", "2012");
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'ab'"), std::string::npos) << e.what();
    }
}

TEST(Routines, MontaFiltro) {
    struct Case {
        const char* search;
        const char* filter;
    } cases[] = {
        {"joao;silva", " (Upper(NOME) like 'JOAO%') AND  (Upper(NOME) like '%SILVA%')"},
        {"joão", " (Upper(NOME) like 'JOãO%')"},
        {" a ; b ;c ",
         " (Upper(NOME) like 'A%') AND  (Upper(NOME) like '%B%') AND  (Upper(NOME) like '%C %')"},
        {"", " (Upper(NOME) like '%')"},
        // Apostrophes are doubled: the search text cannot leave its SQL string literal.
        {"d'avila", " (Upper(NOME) like 'D''AVILA%')"},
        {"x';drop table cadcli;--",
         " (Upper(NOME) like 'X''%') AND  (Upper(NOME) like '%DROP TABLE CADCLI%') "
         "AND  (Upper(NOME) like '%--%')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(korval::monta_filtro("NOME", c.search), c.filter) << c.search;
}

TEST(Routines, CompletaDireitaContaNiveisVersao) {
    // The fill is appended (length - current length) times, with length counted in characters.
    // "12" with "ab" to 4 appends "ab" twice, giving "12abab", and "ção" counts as three
    // characters. Longer input is returned unchanged.
    EXPECT_EQ(korval::completa_direita("123", "0", 6), "123000");
    EXPECT_EQ(korval::completa_direita("ção", ".", 5), "ção..");
    EXPECT_EQ(korval::completa_direita("1234567", "0", 6), "1234567");
    EXPECT_EQ(korval::completa_direita("12", "ab", 4), "12abab");
    // The mask's eight dots give nine levels. An empty mask counts as one level.
    EXPECT_EQ(korval::conta_niveis("!9.9.9.9.9.99.99.99.99;0;_"), 9);
    EXPECT_EQ(korval::conta_niveis(""), 1);
    EXPECT_EQ(korval::versao_exe(), "8.21.14.93");
}

TEST(Routines, ArredondarTiesToEven) {
    struct Case {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"2,345", 2, "2,34"}, {"2,355", 2, "2,36"}, {"2,3451", 2, "2,35"}, {"-2,345", 2, "-2,34"},
        {"0,5", 0, "0"},      {"1,5", 0, "2"},      {"2,5", 0, "2"},       {"10,004", 2, "10"},
        {"7", 2, "7"},        {"1,25", -1, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(korval::arredondar(c.decimals, *Decimal::parse(c.value)).text(), c.rounded) << c.value;
}

TEST(Routines, ExecutaProgramaStartsTheProgramWithoutInterpretingTheFileName) {
    korval::test::TempDir dir;
    const std::string name = "a $(touch korval-pwned) `id` b.TXT";
    // The file name carries $(...) and backticks inside double quotes. It must be created under
    // exactly that name, with no command run from it.
    EXPECT_TRUE(korval::executa_programa("touch \"" + (dir / name).string() + "\""));
    // The program runs without being waited for, so the test polls for up to 100 × 20 ms = 2 s
    // before checking.
    for (int i = 0; i < 100 && !std::filesystem::exists(dir / name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    EXPECT_FALSE(std::filesystem::exists("korval-pwned"));
    EXPECT_FALSE(korval::executa_programa("/nonexistent/editor \"x\""));
}

namespace {

// Returns the boxes for a message. The lookup callback counts its calls through lookups, if given,
// and returns lock.
std::vector<DbMessageBox> boxes(std::string_view message, std::optional<LockInfo> lock = std::nullopt,
                                int* lookups = nullptr) {
    return korval::trata_erro_banco(message, [&]() {
        if (lookups) ++*lookups;
        return lock;
    });
}

} // namespace

TEST(TrataErroBanco, ChoosesTheBoxesByTheMessage) {
    const std::string fk = "violation of FOREIGN KEY constraint \"fk_desdis_1\" on table \"DESDIS\"";
    // One message can match several rules. Here the foreign-key box comes first and the
    // primary-key box second, the latter showing the whole message upper-cased.
    auto two = boxes(fk + " and PK_X");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].title, "Erro");
    EXPECT_EQ(two[0].icon, DbMessageBox::Icon::Error);
    EXPECT_EQ(two[0].text,
              "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar "
              "ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\nfk_desdis_1\"");
    EXPECT_EQ(two[1].text,
              "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
              "cancelada.\rVIOLATION OF FOREIGN KEY CONSTRAINT \"FK_DESDIS_1\" ON TABLE \"DESDIS\" AND "
              "PK_X");
    EXPECT_FALSE(two[0].terminate_app || two[1].terminate_app);

    // A deadlock is the only case shown that asks to end the application. It uses a warning icon
    // and quotes the original message unchanged.
    auto dead = boxes("deadlock\nupdate conflicts");
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0].title, "Atenção");
    EXPECT_EQ(dead[0].icon, DbMessageBox::Icon::Warning);
    EXPECT_TRUE(dead[0].terminate_app);
    EXPECT_EQ(dead[0].text,
              "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
              "problema entre em contato com seu representante ou suporte técnico, informando o "
              "problema abaixo.\r\rDescrição do problema: \rdeadlock\nupdate conflicts");

    // The "exception " prefix is cut off before the check text is shown.
    auto anulado = boxes("exception VALOR_MENOR_ANULADO sem aspas");
    ASSERT_EQ(anulado.size(), 1u);
    EXPECT_EQ(anulado[0].text,
              "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
              "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:\n"
              "VALOR_MENOR_ANULADO sem aspas");

    auto unique = boxes("attempt to store duplicate value in unique index \"IDX\"");
    ASSERT_EQ(unique.size(), 1u);
    EXPECT_NE(unique[0].text.find("Violação de Chave Primária"), std::string::npos);

    auto value = boxes("validation error: column X must have a value");
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].text,
              "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");

    // The whole message is upper-cased, but only a to z, so "ação" becomes "AçãO".
    auto column = boxes("Column unknown ação.X");
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column[0].text,
              "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
              "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
              "Anterior\r\rErro Campo Não Encontrado:COLUMN UNKNOWN AçãO.X");

    // Any message matching no rule falls back to the generic "Ocorreram Problemas..." box, which
    // quotes it.
    auto other = boxes("connection lost");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].title, "Erro");
    EXPECT_EQ(other[0].text, "Ocorreram Problemas...\rconnection lost");
}

TEST(TrataErroBanco, LockedDatabaseAsksWhoLockedIt) {
    const std::string locked = "exception 1 Operação não permitida, banco de dados bloqueado!";
    int lookups = 0;
    // The lock message triggers exactly one lookup. A flag of "S" adds the user and their message
    // to the box.
    auto found = boxes(locked, LockInfo{"S", "MARIA", "Fechamento do mês"}, &lookups);
    EXPECT_EQ(lookups, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, "Erro");
    EXPECT_EQ(found[0].text,
              "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
              "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\rMensagem do "
              "usuário: Fechamento do mês\r\rErro:" +
                  locked);

    // This message is not the lock message, and the box shows its text unchanged.
    auto not_locked = boxes("Falha catastrófica", LockInfo{"N", "", ""});
    ASSERT_EQ(not_locked.size(), 1u);
    EXPECT_EQ(not_locked[0].text, "Falha catastrófica");

    // A failed look-up shows the generic box instead, whether it reports or throws the failure.
    auto failed = boxes(locked, std::nullopt);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].text, "Ocorreram Problemas...\r" + locked);
    auto thrown =
        korval::trata_erro_banco(locked, []() -> std::optional<LockInfo> { throw std::runtime_error("x"); });
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0].text, "Ocorreram Problemas...\r" + locked);

    // Upper-case accented letters do not match: only a to z are upper-cased.
    lookups = 0;
    auto upper = boxes("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!", LockInfo{"S", "", ""}, &lookups);
    // The lock text does not match here, so the lookup is never called and the generic box is
    // shown.
    EXPECT_EQ(lookups, 0);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0].text.substr(0, 23), "Ocorreram Problemas...\r");
}
