// The command line run as a user runs it: exit codes and the messages of its errors.
#include "cli/terminal.h"
#include "data/data_module.h"
#include "data/platform.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tools/system_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

using namespace korval;

namespace {

// A status of -1 means either that popen failed or that the child did not exit normally, for
// example when a signal ended it; the tests treat both as a wrong status.
struct Outcome {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Wraps an argument in single quotes for the shell that popen starts and turns each embedded quote
// into '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s' and reaches the program as
// one unchanged word.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the korval built beside the test program.
Outcome korval(const std::vector<std::string>& args) {
    // The executable path is quoted like the arguments, so a build folder whose name holds spaces
    // or quotes still runs as one command word.
    std::string command = quoted((platform::executable_dir() / "korval").string());
    for (const auto& a : args)
        command += " " + quoted(a);
    // Standard error goes into the same pipe, so the tests read the messages they compare
    // whichever of the two streams the program prints them on.
    command += " 2>&1";
    Outcome o;
    FILE* p = ::popen(command.c_str(), "r");
    // If the shell cannot be started, status stays -1 and output stays empty, so the test fails on
    // its status check instead of crashing.
    if (!p) return o;
    char buf[4096];
    std::size_t n;
    // The whole output is read before pclose, which waits for the child; otherwise a child writing
    // more than the pipe holds would block.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        o.output.append(buf, n);
    int raw = ::pclose(p);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every Cli test is skipped when no korval binary lies beside the test program, so a build
        // without the command line reports skips, not failures.
        if (!std::filesystem::exists(platform::executable_dir() / "korval")) GTEST_SKIP() << "no korval";
    }
};

TEST_F(Cli, ArgumentErrorsExitWithTwoAndHelpWithZero) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 2},                                                        // no command
        {{"nosuch"}, 2},                                                // unknown command
        {{"generate", "--entity", "1", "--all"}, 2},                    // --bimester missing
        {{"generate", "--entity", "1", "--bimester", "9", "--all"}, 2}, // out of range
        {{"generate", "--entity", "x", "--bimester", "1", "--all"}, 2}, // not a number
        {{"generate", "--entity", "1", "--bimester", "1", "--all", "--groups", "lrf"}, 2}, // excluded
        {{"generate", "--entity", "1", "--bimester", "1"}, 2}, // neither --groups nor --all
        {{"field", "N", "12"}, 2},                             // WIDTH missing
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"field", "N", "12", "4"}, 0},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        // The joined arguments are streamed into the failure message so a failing case names its
        // command line; the trailing space does no harm.
        EXPECT_EQ(korval(c.args).status, c.status) << line;
    }
}

TEST_F(Cli, AMissingOrIncompleteIniIsNamedWithWhatIsMissing) {
    test::TempDir dir;
    const std::string ini = (dir / "orbe.ini").string();
    Outcome o;
    for (const auto& command : std::vector<std::vector<std::string>>{
             {"generate", "--ini", ini, "--entity", "1", "--bimester", "1", "--all"},
             {"resend", "--ini", ini, "--entity", "1", "--licitations", "1", "--files", "mapa"},
             {"paths", "--ini", ini},
             {"log", "--ini", ini}}) {
        // The ini path does not exist yet, so each command must stop on it with exit 2 and print
        // exactly this two-line message and nothing else.
        o = korval(command);
        EXPECT_EQ(o.status, 2) << command[0];
        EXPECT_EQ(o.output, "Arquivo de configuração não encontrado: " + ini +
                                "\nEle deve ter a seção [ORBE] com as chaves Ano (o ano do exercício) e "
                                "Caminho_Base_Dados (a pasta dos bancos de dados).\n")
            << command[0];
    }

    struct Case {
        const char* text;
        const char* missing;
    } cases[] = {
        {"[ORBE]\r\nDLL=\r\n",
         "\n  Ano (o ano do exercício)\n  Caminho_Base_Dados (a pasta dos bancos de dados)"},
        {"[ORBE]\r\nAno=2012\r\nCaminho_Base_Dados=  \r\n",
         "\n  Caminho_Base_Dados (a pasta dos bancos de dados)"},
        {"[KORVAL2012]\r\nAno=2012\r\n[ORBE]\r\nCaminho_Base_Dados=/dados/\r\n",
         "\n  Ano (o ano do exercício)"},
    };
    // Each case rewrites the file with CRLF line ends. The message lists every missing key on its
    // own indented line, a value of only blanks counts as missing, and a key found under another
    // section is not taken for [ORBE].
    for (const auto& c : cases) {
        test::write_file(ini, c.text);
        o = korval({"generate", "--ini", ini, "--entity", "1", "--bimester", "1", "--all"});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.output,
                  "O arquivo de configuração " + ini + " não informa, na seção [ORBE]:" + c.missing + "\n");
    }

    // A folder where the file should be cannot be read.
    std::filesystem::remove(ini);
    std::filesystem::create_directory(ini);
    // The library reader is called directly here: a folder standing at the ini path must raise
    // ConfigError.
    EXPECT_THROW(read_connection_ini(ini), ConfigError);
}

// A run refused before writing anything leaves no folder behind, names a missing entity, and prints
// the message's line breaks as line feeds.
TEST_F(Cli, RefusedRunsLeaveNoEmptyFolderAndPrintNoCarriageReturns) {
    test::TempDir root;
    auto dir = root / "Município São João";
    WorkFolderOptions options;
    // The demo work folder is built under a path with a space and accented letters, and output is
    // the folder a run for entity 1 would write.
    auto ini = create_work_folder(dir, options).string();
    const auto output = dir / "KORVAL2012" / "001";

    auto o = korval({"generate", "--ini", ini, "--entity", "99", "--bimester", "1", "--all"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.output, "Entidade 99 não encontrada (TABEMPRESA) no banco de dados local \"" +
                            (dir / "ARQ2012" / "ORBE2012.FDB").string() + "\".\n");
    // A run refused for a missing entity must not create that entity's output folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "KORVAL2012" / "099"));

    std::filesystem::remove(dir / "ARQ2012" / "LeiDiarias.xml");
    o = korval({"generate", "--ini", ini, "--entity", "1", "--bimester", "1", "--groups", "orcamento"});
    EXPECT_EQ(o.status, 2);
    // Removing the law file makes the budget group refuse the run; its message must reach the
    // terminal with line feeds only, and no output folder may be created.
    EXPECT_EQ(o.output.find('\r'), std::string::npos);
    EXPECT_NE(o.output.find("Arquivo de Lei de Diárias não encontrado!\nAcesse o menu"), std::string::npos)
        << o.output;
    EXPECT_FALSE(std::filesystem::exists(output));

    auto out = root / "saída" / "bim1";
    o = korval({"generate", "--ini", ini, "--entity", "1", "--bimester", "1", "--groups", "orcamento",
                "--out", out.string()});
    EXPECT_EQ(o.status, 2);
    // An --out folder two levels below a missing one must not be created when the run is refused,
    // and neither may its parent.
    EXPECT_FALSE(std::filesystem::exists(root / "saída"));
}

TEST_F(Cli, MaintenanceCommandsOnTheDemoFolder) {
    test::TempDir dir;
    const auto ini = create_work_folder(dir.path(), {});
    const auto has = [](const Outcome& o, const char* text) {
        return o.output.find(text) != std::string::npos;
    };
    const std::string ini_arg = ini.string();

    // The first bimester's liquidations are numbered; a liquidation of January left without a number
    // then stops the second bimester.
    Outcome o = korval(
        {"sequences", "--ini", ini_arg, "--entity", "1", "--bimester", "1", "--options", "liquidacao"});
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_TRUE(has(o, "Atualização de Códigos Realizada com Sucesso")) << o.output;
    // The first run set these numbers; clearing January's directly in the database makes the
    // second bimester's run find the gap and exit with 2.
    DataModule(ini).db().execute(
        "UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = NULL WHERE DATAE BETWEEN '2012-01-01' AND '2012-01-31'");
    o = korval({"sequences", "--ini", ini_arg, "--entity", "1", "--bimester", "2"});
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_TRUE(has(o, "Liquidação com código sequencial nulo para o mês 1")) << o.output;

    // A court table converted into the court-tables folder.
    o = korval({"import-table", "--ini", ini_arg, "fontes",
                (std::filesystem::path(KORVAL_FIXTURES_DIR) / "code_tables" / "fontes.xlsx").string()});
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_TRUE(has(o, "Conversão OK.")) << o.output;
    EXPECT_TRUE(has(o, "PR_FONTESRECURSOS.XML: 2 registros")) << o.output;

    // The demo's January commitments have problems: the file is written, the lock does not move.
    const auto lock_before = tools::read_lock(DataModule(ini).db());
    // Exit 1 marks a file written with errors, apart from exit 2 for refusals; the lock value read
    // before the run must be unchanged after it.
    o = korval({"web-commitments", "--ini", ini_arg, "--entity", "1", "--from", "01/01/2012", "--to",
                "31/01/2012", "--out", dir.path().string()});
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_TRUE(has(o, "Arquivo gerado com erro!")) << o.output;
    EXPECT_GT(std::filesystem::file_size(dir / "ammEmpenhoweb.TXT"), 0u);
    EXPECT_EQ(tools::read_lock(DataModule(ini).db()), lock_before);
}

TEST(TerminalText, CarriageReturnsBecomeLineFeeds) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\rb", "a\nb"}, {"a\r\rb", "a\n\nb"}, {"a\r\nb", "a\nb"},
        {"a\r", "a\n"},   {"\r\n\r", "\n\n"},   {"ab", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::terminal_text(c.in), c.out) << c.in;
}

} // namespace
