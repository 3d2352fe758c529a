// The main window: side bar, status panes, exit rules and child windows.
#include "app/main_window.h"
#include "app/side_bar.h"
#include "app/side_bar_entries.h"
#include "data/ini.h"
#include "generator/ui/generator_window.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::TempDir;

// One expected side-bar button: its caption with every padding space, and whether it starts
// hidden.
struct Expected {
    const char* caption;
    bool hidden;
};

// The count is asserted first, so the loop never indexes past the shorter of the two lists.
void expect_group(const SideBar& bar, const char* group, const std::vector<Expected>& expected) {
    const auto buttons = bar.buttons(QString::fromUtf8(group));
    ASSERT_EQ(buttons.size(), expected.size()) << group;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Compared as std::string so a failure prints the padded caption as it is.
        EXPECT_EQ(buttons[i]->text().toStdString(), std::string(expected[i].caption)) << group << " #" << i;
        EXPECT_EQ(buttons[i]->isHidden(), expected[i].hidden) << expected[i].caption;
    }
}

// Each test gets a fresh work folder in a temporary directory. ini_ is the path create_work_folder
// returns, which lets windows open a real database.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ini_ = create_work_folder(dir_.path(), {}); }
    TempDir dir_;
    std::filesystem::path ini_;
};

TEST(MainWindow, SideBarHoldsTheGroupsAndEntriesInOrder) {
    // A nonexistent ini path is enough to build the side bar; the hidden entries stay hidden.
    TFrmPrincipalKORVAL2012 w("/nonexistent/orbe.ini");
    const SideBar& bar = *w.side_bar();
    EXPECT_EQ(bar.groups(),
              (QStringList{"Gerador - SIMAM", "Configurações", "Apoio", "Cadastros", "Importações TCE"}));
    // The whole "Importações TCE" group is hidden, not just its buttons.
    EXPECT_TRUE(bar.group_hidden("Importações TCE"));
    EXPECT_FALSE(bar.group_hidden("Apoio"));
    // Captions as designed (the two-line ones are given when the window shows).
    expect_group(bar, "Gerador - SIMAM",
                 {{"Gerador  Arq.    ", false}, {" Log de Erros     ", false}, {"Empenhos Web", false}});
    expect_group(bar, "Configurações",
                 {{"Entidades          ", false},
                  {"Atu. Sequências", false},
                  {"Trava Sistema   ", false},
                  {"Bloco de Notas  ", false},
                  {"Importações", true}});
    expect_group(bar, "Apoio",
                 {{"     Receitas     ", false},
                  {"  Fontes             ", false},
                  {"  Patrimônio     ", false},
                  {"Ajustes Dados", false},
                  {" Relatórios      ", false},
                  {"Relacionar Planos", true},
                  {"Tipo de  Categoria", true},
                  {"Relacionar Despesas", true}});
    expect_group(bar, "Cadastros",
                 {{"  Orçamento      ", false},
                  {" Planejamento   ", false},
                  {" Percentuais", false},
                  {"    LRF  ", true}});
    expect_group(bar, "Importações TCE",
                 {{"  Receitas              ", true},
                  {"  Despesas            ", true},
                  {"Fontes  Recursos", true},
                  {"Plano Contábil     ", true},
                  {"Receitas X Fontes", true}});
}

TEST(MainWindow, HiddenEntriesShowWhenTheIniSaysSo) {
    struct Case {
        const char* value; // nullptr: key absent
        bool shown;
    };
    // Only "S" shows the hidden entries; an absent key, "N" and an empty value all keep them
    // hidden.
    for (const Case c : {Case{nullptr, false}, Case{"N", false}, Case{"", false}, Case{"S", true}}) {
        TempDir dir;
        IniFile ini(dir.path() / "orbe.ini");
        ini.set("ORBE", "Ano", "2012");
        if (c.value) ini.set("KORVAL2012", "MOSTRAR_OCULTOS", c.value);
        ini.save();
        EXPECT_EQ(show_hidden_entries(ini.path()), c.shown) << (c.value ? c.value : "(absent)");
        // The window reads the same ini, so its side bar must agree with show_hidden_entries for
        // each case.
        TFrmPrincipalKORVAL2012 w(ini.path());
        const SideBar& bar = *w.side_bar();
        EXPECT_EQ(bar.group_hidden("Importações TCE"), !c.shown);
        for (const char* name : {"BtnLRF", "BtnImportacoes", "BtnRelacionarPlanos", "BtnImpReceitas"})
            EXPECT_EQ(w.button(name)->isHidden(), !c.shown) << name;
        // BtnGerador is not one of the optional entries and stays visible in every case.
        EXPECT_FALSE(w.button("BtnGerador")->isHidden());
    }
}

TEST(MainWindow, ToolsNotInThisVersionAreDisabledWithATooltip) {
    TFrmPrincipalKORVAL2012 w("/nonexistent/orbe.ini");
    // Every entry has its window: none is left disabled as not available in this version.
    for (const char* name : {"BtnGerador", "BtnLogErros", "BtnFontes", "BtnPatrimonio", "BtnEmpenhosWeb",
                             "BtnSequencias", "BtnTrava", "BtnBlocoNotas", "BtnEntidades", "BtnPercentuais",
                             "BtnReceitas", "BtnAjustes", "BtnRelatorios"}) {
        // Each listed entry must be enabled and must not carry the not-available tooltip.
        EXPECT_TRUE(w.button(name)->isEnabled()) << name;
        EXPECT_NE(w.button(name)->toolTip(), QStringLiteral("Não disponível nesta versão")) << name;
    }
    // Menus keep their items and lines; the items without a window say so.
    QStringList items;
    // Separators are recorded as "-", so the comparison also pins down where the menu's lines
    // fall.
    for (QAction* a : w.menu("BtnAjustes")->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Ajustar Licitações (Data na Ordem Cronológica da Numeração)", "-",
                                  "Ajustar Licitações (Datas, Espécie, Prazos)",
                                  "Ajustar Licitações (Informações do Parecer)"}));
    EXPECT_TRUE(w.menu("BtnAjustes")->actions().front()->isEnabled());
    // The register items still in development answer with their message.
    QAction* credito = w.menu("BtnLRF")->actions().back();
    EXPECT_EQ(credito->text(), QStringLiteral("21 - Saldo de Operação de Crédito"));
    DialogRecorder boxes;
    // trigger runs the item's slot immediately, so the recorder already holds its box on the next
    // line.
    credito->trigger();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Em Desenvolvimento!"});
}

TEST_F(MainWindowTest, ShowFillsTheStatusPanesAndOpensTheGeneratorGroup) {
    TFrmPrincipalKORVAL2012 w(ini_);
    w.show();
    EXPECT_EQ(w.CLI()->text(), QStringLiteral("MUNICÍPIO DE SANTA RITA DO IGUAÇU"));
    EXPECT_EQ(w.Exerc()->text(), QStringLiteral("EXERC:2012"));
    EXPECT_EQ(w.vrs()->text(), QStringLiteral("VRS: 8.21.14.93"));
    EXPECT_EQ(w.layout_pane()->text(), QStringLiteral("   Layout Versão 2012"));
    // Each pane shows its whole text, at 1024x768 too.
    w.resize(1024, 768);
    for (QLabel* pane : {w.Exerc(), w.vrs(), w.layout_pane()})
        EXPECT_GE(pane->width(), pane->sizeHint().width()) << pane->text().toStdString();
    // Showing the window opens only the generator group.
    EXPECT_TRUE(w.side_bar()->is_open("Gerador - SIMAM"));
    EXPECT_FALSE(w.side_bar()->is_open("Apoio"));
    // These two-line captions replace the single-line design captions when the window is shown.
    EXPECT_EQ(w.button("BtnReceitas")->text(), QStringLiteral("  Relacionar      \n  Receitas     "));
    EXPECT_EQ(w.button("BtnFontes")->text(), QStringLiteral("  Relacionar      \n  Fontes       "));
    EXPECT_EQ(w.button("BtnSequencias")->text(), QStringLiteral("  Atualizar Seq.  \n  Arquivos     "));
    // The centre panel is visible while no child window is open.
    EXPECT_TRUE(w.PCenter()->isVisible());
}

TEST_F(MainWindowTest, WithoutAClientRowThePanesShowEmptyValues) {
    TFrmPrincipalKORVAL2012 w(ini_);
    // Removes the client rows before show. The client pane becomes empty and the year prefix
    // stands alone, but the version pane does not depend on those rows.
    w.data_module()->db().run_script("DELETE FROM CADCLI;");
    w.show();
    EXPECT_EQ(w.CLI()->text(), QString());
    EXPECT_EQ(w.Exerc()->text(), QStringLiteral("EXERC:"));
    EXPECT_EQ(w.vrs()->text(), QStringLiteral("VRS: 8.21.14.93"));
}

TEST(MainWindow, AMissingDatabaseShowsTheErrorAndKeepsTheDesignTexts) {
    DialogRecorder boxes;
    TempDir dir;
    // The ini path is in an empty directory, so no database exists. Showing the window reports
    // this in one error box.
    TFrmPrincipalKORVAL2012 w(dir.path() / "orbe.ini");
    w.show();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
    EXPECT_EQ(w.Exerc()->text(), QStringLiteral("EXERC:"));
}

TEST_F(MainWindowTest, ExitAsksWhenNoChildWindowIsOpen) {
    TFrmPrincipalKORVAL2012 w(ini_);
    w.show();
    DialogRecorder boxes;
    // Answers are used in order: the first click gets No and must not quit, the second gets Yes
    // and quits once.
    boxes.answers = {Answer::No, Answer::Yes};
    w.SbSair()->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const Box& b = boxes.boxes[0];
    EXPECT_EQ(b.text, QStringLiteral("Deseja sair do Sistema?"));
    EXPECT_EQ(b.title, QStringLiteral("Atenção"));
    EXPECT_EQ(b.buttons, Buttons::YesNo);
    EXPECT_EQ(b.default_answer, Answer::No);
    EXPECT_EQ(boxes.quits, 0);
    w.SbSair()->click();
    EXPECT_EQ(boxes.quits, 1);
}

TEST_F(MainWindowTest, ExitClosesTheGeneratorInsteadOfAsking) {
    TFrmPrincipalKORVAL2012 w(ini_);
    w.show();
    DialogRecorder boxes;
    w.button("BtnGerador")->click();
    // The QPointer turns null when the generator widget is destroyed, which shows that exit really
    // deleted it.
    QPointer<QWidget> generator = w.child();
    ASSERT_TRUE(generator);
    EXPECT_NE(dynamic_cast<TFrmGeraArquivos*>(generator.data()), nullptr);
    // The centre panel is hidden while a child window is shown.
    EXPECT_FALSE(w.PCenter()->isVisible());
    w.SbSair()->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(generator.isNull());
    EXPECT_EQ(w.child(), nullptr);
    EXPECT_TRUE(w.PCenter()->isVisible());
}

TEST_F(MainWindowTest, OnlyOneChildWindowAtATime) {
    TFrmPrincipalKORVAL2012 w(ini_);
    w.show();
    w.button("BtnGerador")->click();
    QPointer<QWidget> first = w.child();
    // Opening any other child window destroys the current one, and clicking the generator again
    // replaces that child in turn.
    w.open_child([] { return new QWidget; });
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = w.child();
    ASSERT_TRUE(second);
    w.button("BtnGerador")->click();
    EXPECT_TRUE(second.isNull());
    EXPECT_NE(dynamic_cast<TFrmGeraArquivos*>(w.child()), nullptr);
}

TEST_F(MainWindowTest, AChildWindowThatFailsToOpenLeavesTheCentrePanel) {
    TFrmPrincipalKORVAL2012 w(ini_);
    w.show();
    w.button("BtnGerador")->click();
    // The factory throws. open_child passes the exception on, keeps no child, leaves window
    // updates enabled and shows the centre panel again.
    EXPECT_THROW(w.open_child([]() -> QWidget* { throw std::runtime_error("falhou"); }), std::runtime_error);
    EXPECT_EQ(w.child(), nullptr);
    EXPECT_TRUE(w.updatesEnabled());
    EXPECT_TRUE(w.PCenter()->isVisible());
}

TEST_F(MainWindowTest, LogButtonWithoutALogSaysSo) {
    TFrmPrincipalKORVAL2012 w(ini_);
    w.show();
    DialogRecorder boxes;
    w.button("BtnLogErros")->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Arquivo de Log não Econtrado!"));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
}

TEST(MainWindow, TitleNamesTheProgramFileDateAndVersion) {
    TempDir dir;
    // The directory has no program file, so the title is empty.
    EXPECT_EQ(main_window_title(dir.path()), QString());
#ifdef _WIN32
    // The program file name has an extension only on Windows.
    const auto exe = dir.path() / "korval2012.exe";
#else
    const auto exe = dir.path() / "korval2012";
#endif
    korval::test::write_file(exe, "x");
    QFile f(QString::fromStdString(exe.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Sets a known modification time; the title shows it as dd/MM/yyyy HH:mm:ss.
    ASSERT_TRUE(
        f.setFileTime(QDateTime(QDate(2012, 3, 5), QTime(14, 22, 10)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(main_window_title(dir.path()),
              QStringLiteral(
                  "ORBE 8.0 - MÓDULO TCE-PR - Atualizado dia 05/03/2012 14:22:10   Versão : 8.21.14.93"));
}

TEST(MainWindow, SpacersCentreA1024PixelArea) {
    // The spacer is half the width beyond 1024, rounded half to even. 1280 gives 128, 1025 gives
    // 0.5 → 0, 1027 gives 1.5 → 2 and 1029 gives 2.5 → 2; widths under 1024 give 0.
    const std::pair<int, int> cases[] = {{1024, 0}, {1280, 128}, {1025, 0}, {1027, 2}, {1029, 2}, {900, 0}};
    for (auto [width, spacer] : cases)
        EXPECT_EQ(spacer_width(width), spacer) << width;
}

} // namespace
} // namespace korval::ui
