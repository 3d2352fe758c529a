// The local register windows: open, edit, save, reload, the questions, and the writers reading
// what a window saved.
#include "app/main_window.h"
#include "data/ini.h"
#include "registers/ui/register_window.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using test::DialogRecorder;
using test::read_file;
using test::TempDir;

// Writes values into columns 0, 1, 2… in order; a null entry skips its column, so a short or
// sparse list leaves the other cells alone. Each write must be accepted.
void fill(TFrmRegistroLocal& w, int row, const std::vector<const char*>& values) {
    for (std::size_t c = 0; c < values.size(); ++c)
        if (values[c])
            EXPECT_TRUE(
                w.model().setData(w.model().index(row, static_cast<int>(c)), QString::fromUtf8(values[c])));
}

// Each kind of register: the window opens on a missing file without writing it, takes a row, saves
// it with the message, and a new window reads it back.
TEST(RegisterWindow, OpenEditSaveReload) {
    // Covers the daily-allowances law, public hearings and every LRF register.
    std::vector<const reg::RegisterDef*> defs{&reg::lei_diarias(), &reg::audiencia_publica()};
    for (const auto& d : reg::lrf_registers())
        defs.push_back(&d);
    for (const reg::RegisterDef* def : defs) {
        // A fresh folder per register, so no saved file carries over to the next one.
        TempDir dir;
        DialogRecorder boxes;
        TFrmRegistroLocal w(*def, dir.path());
        w.resize(1024, 768);
        w.show();
        EXPECT_EQ(w.windowTitle(),
                  QString::fromUtf8(def->caption.data(), static_cast<int>(def->caption.size())));
        EXPECT_EQ(w.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                  std::string(def->columns[0].title));
        EXPECT_EQ(w.BtnOk()->text(), QStringLiteral("&Salvar"));
        EXPECT_EQ(w.BtnCancel()->text(), QStringLiteral("Cancela&r"));
        EXPECT_EQ(w.BtnSair()->text(), QStringLiteral("Sair (Esc)"));
        EXPECT_EQ(w.model().rowCount(), 0);
        // Opening on a missing file must not create it.
        EXPECT_FALSE(std::filesystem::exists(dir / std::string(def->file)));
        w.DBG()->setFocus();
        // Insert in the grid appends a row.
        QTest::keyClick(w.DBG(), Qt::Key_Insert);
        ASSERT_EQ(w.model().rowCount(), 1);
        // Picks the column that holds the entity code: none when column 0 is "Lei", column 0 when
        // it is text, otherwise column 2. "4321" reads back as "0004321", padded to seven digits.
        const int id = def->columns[0].name == "Lei" ? -1 : (def->columns[0].kind == reg::Kind::Text ? 0 : 2);
        if (id >= 0) EXPECT_TRUE(w.model().setData(w.model().index(0, id), "4321"));
        EXPECT_TRUE(w.model().setData(w.model().index(0, 1), "22"));
        w.BtnOk()->click();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Dados Salvos com Sucesso"}) << def->file;
        EXPECT_EQ(boxes.boxes.at(0).title, QStringLiteral("OK"));
        // A second window on the same folder must read back what the first one saved.
        TFrmRegistroLocal again(*def, dir.path());
        ASSERT_EQ(again.model().rowCount(), 1) << def->file;
        EXPECT_EQ(again.model().index(0, 1).data().toString(), QStringLiteral("22"));
        if (id >= 0) EXPECT_EQ(again.model().index(0, id).data().toString(), QStringLiteral("0004321"));
    }
}

TEST(RegisterWindow, UnsavedChangesAskToSaveDiscardOrStay) {
    TempDir dir;
    struct Case {
        Answer answer;
        bool closed;
        bool saved;
    };
    // Cancel keeps the window open and writes nothing; No closes without writing; Yes saves, then
    // closes.
    for (const Case c :
         {Case{Answer::Cancel, false, false}, Case{Answer::No, true, false}, Case{Answer::Yes, true, true}}) {
        TFrmRegistroLocal w(reg::lei_diarias(), dir.path());
        w.show();
        w.model().append();
        fill(w, 0, {"15", "2012", "02/01/2012", "3", "2012"});
        DialogRecorder boxes;
        boxes.answers = {c.answer};
        w.BtnSair()->click();
        ASSERT_GE(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(kAlteracoesNaoSalvas));
        EXPECT_EQ(boxes.boxes[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(w.isVisible(), !c.closed);
        EXPECT_EQ(std::filesystem::exists(dir / "LeiDiarias.xml"), c.saved);
        if (!c.closed) EXPECT_EQ(w.model().index(0, 0).data().toString(), QStringLiteral("15"));
        // Deleting the file makes the next case start again from a missing file.
        std::filesystem::remove(dir / "LeiDiarias.xml");
    }
    // Nothing changed: Sair closes without asking.
    TFrmRegistroLocal w(reg::lei_diarias(), dir.path());
    w.show();
    DialogRecorder boxes;
    // Escape acts as Sair; with no edits, no question is asked.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(w.isVisible());
}

TEST(RegisterWindow, CancelAsksAndReloadsTheFile) {
    TempDir dir;
    TFrmRegistroLocal w(reg::lei_diarias(), dir.path());
    w.model().append();
    fill(w, 0, {"15"});
    DialogRecorder boxes;
    // Saving "15" first gives Cancel a file to reload.
    w.BtnOk()->click();
    fill(w, 0, {"16"});
    // The first Cancel gets No and keeps the edit "16"; the second gets Yes and reloads the saved
    // "15".
    boxes.answers = {Answer::No, Answer::Yes};
    w.BtnCancel()->click();
    EXPECT_EQ(w.model().index(0, 0).data().toString(), QStringLiteral("16"));
    w.BtnCancel()->click();
    EXPECT_EQ(w.model().index(0, 0).data().toString(), QStringLiteral("15"));
    EXPECT_EQ(boxes.texts().back(), "Deseja realmente cancelar a digitação sem salvar");
    EXPECT_EQ(boxes.boxes.back().title, QStringLiteral("Deseja Cancelar?"));
}

TEST(RegisterWindow, RefusedValuesAndSavesKeepTheEdits) {
    TempDir dir;
    TFrmRegistroLocal w(reg::audiencia_publica(), dir.path());
    w.show();
    w.model().append();
    w.model().append();
    DialogRecorder boxes;
    // Column 5 takes only S or N: "X" is refused with a message, and lowercase "n" is accepted and
    // kept as typed.
    EXPECT_FALSE(w.model().setData(w.model().index(0, 5), "X"));
    EXPECT_EQ(boxes.last(), "O valores válidos são 'S' para Sim e 'N' para Não");
    EXPECT_TRUE(w.model().setData(w.model().index(0, 5), "n"));
    fill(w, 0, {"1", "01", "1234"});
    // "12A" is not all digits, so the save names record 2 and the field, writes nothing and keeps
    // every edit.
    fill(w, 1, {"2", "02", "12A"});
    w.BtnOk()->click();
    EXPECT_EQ(boxes.last(), "Registro 2: o campo Entidade TCE deve ter de 1 a 7 dígitos.");
    EXPECT_EQ(boxes.boxes.back().title, QStringLiteral("Erro"));
    EXPECT_FALSE(std::filesystem::exists(dir / "SIMAM_Audiencia_Publica.xml"));
    EXPECT_EQ(w.model().index(1, 2).data().toString(), QStringLiteral("12A"));
    EXPECT_EQ(w.model().index(0, 5).data().toString(), QStringLiteral("n"));
}

TEST(RegisterWindow, DeleteAsksBeforeRemovingTheRow) {
    TempDir dir;
    TFrmRegistroLocal w(reg::lei_diarias(), dir.path());
    w.show();
    w.model().append();
    w.model().append();
    w.DBG()->setCurrentIndex(w.model().index(1, 0));
    w.DBG()->setFocus();
    DialogRecorder boxes;
    // The first Delete gets No and both rows stay; the second gets Yes and removes the current
    // row.
    boxes.answers = {Answer::No, Answer::Yes};
    QTest::keyClick(w.DBG(), Qt::Key_Delete);
    EXPECT_EQ(w.model().rowCount(), 2);
    QTest::keyClick(w.DBG(), Qt::Key_Delete);
    EXPECT_EQ(w.model().rowCount(), 1);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Deseja realmente excluir esse registro",
                                                       "Deseja realmente excluir esse registro"}));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Deseja Excluir:"));
}

TEST(RegisterWindow, AnUnreadableRegisterIsReportedAndKept) {
    TempDir dir;
    // A truncated file: the error text must start with its path, the window must never run (the
    // hook fails the test) and the file must stay untouched.
    test::write_file(dir / "LeiDiarias.xml", "<DATAPACKET><METADATA>");
    DialogRecorder boxes;
    boxes.on_exec = [](QDialog&) {
        ADD_FAILURE() << "window opened";
        return 0;
    };
    open_register_window(nullptr, reg::lei_diarias(), dir.path());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.last().rfind((dir / "LeiDiarias.xml").string(), 0), 0u) << boxes.last();
    EXPECT_EQ(read_file(dir / "LeiDiarias.xml"), "<DATAPACKET><METADATA>");
}

class RegisterWindowRun : public ::testing::Test {
  protected:
    test::WorkSpace ws_{true};
};

// The menus of the main window open the register windows; what a window saves is what the writers
// read in a run.
TEST_F(RegisterWindowRun, HearingsSavedInTheWindowAreWrittenByTheHearingsWriter) {
    // Removing the hearings file makes the window open empty, so rows 0 and 1 are the only rows
    // saved.
    std::filesystem::remove(ws_.data_dir() / "SIMAM_Audiencia_Publica.xml");
    TFrmPrincipalKORVAL2012 main(ws_.ini());
    DialogRecorder boxes;
    boxes.on_exec = [](QDialog& d) {
        auto* w = dynamic_cast<TFrmRegistroLocal*>(&d);
        // Only register windows are filled; any other dialog returns 0 untouched.
        if (!w) return 0;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("  Audiências Públicas"));
        w->model().append();
        fill(*w, 0,
             {"1", "01", "1234", "2012", "15/02/2012", "s", "10/02/2012", "PLENÁRIO", "EDITAL 1", "1700",
              "30/11/2011", "05/12/2011", "JORNAL"});
        w->model().append();
        fill(*w, 1,
             {"2", "02", "99", "2012", "15/02/2012", "N", "10/02/2012", "ESCOLA", "EDITAL 2", "1701",
              "30/11/2011", "05/12/2011", "RÁDIO"});
        w->BtnOk()->click();
        return 0;
    };
    // The first action of the planning menu opens the hearings window.
    main.menu("BtnPlanejamento")->actions().at(0)->trigger();
    EXPECT_EQ(boxes.last(), "Dados Salvos com Sucesso");
    auto out = test::run_writer(ws_, "AMMAUDIENCIAPUBLICA", test::values());
    // The default selection gives only the first row. The first field's 1 becomes 01, the entity
    // becomes 0001234, "s" becomes 1 and dates become ISO. Text is padded with spaces to a fixed
    // width and written in Latin-1: PLENÁRIO is 8 characters plus 242 spaces, making 250, and
    // EDITAL 1 and JORNAL are each padded to 100. Lines end in CRLF.
    EXPECT_EQ(out.bytes, "01|01|0001234|2012|2012-02-15|1|2012-02-10|" + std::string("PLEN\xC1RIO") +
                             std::string(242, ' ') + "|EDITAL 1" + std::string(92, ' ') +
                             "|0000001700|2011-11-30|2011-12-05|JORNAL" + std::string(94, ' ') + "\r\n");
    // With values(1, "99"), the output holds the row whose entity is 99, padded to seven digits.
    auto other = test::run_writer(ws_, "AMMAUDIENCIAPUBLICA", test::values(1, "99"));
    EXPECT_NE(other.bytes.find("|0000099|"), std::string::npos) << other.bytes;
}

TEST_F(RegisterWindowRun, TheLawSavedInTheWindowIsTheDailyAllowancesLaw) {
    TFrmPrincipalKORVAL2012 main(ws_.ini());
    DialogRecorder boxes;
    boxes.on_exec = [](QDialog& d) {
        auto* w = dynamic_cast<TFrmRegistroLocal*>(&d);
        if (!w) return 0;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("  Cadastro de Lei de Diárias"));
        // Clears any rows already in the workspace's file, so the save holds just this one law.
        while (w->model().rowCount() > 0)
            w->model().remove(0);
        w->model().append();
        fill(*w, 0, {"777", "2012", "03/01/2012", "88", "2012"});
        w->BtnOk()->click();
        return 0;
    };
    main.menu("BtnOrcamento")->actions().at(0)->trigger();
    EXPECT_EQ(boxes.last(), "Dados Salvos com Sucesso");
    auto out = test::run_writer(ws_, "AMMCONTROLEDIARIA", test::values());
    ASSERT_FALSE(out.bytes.empty());
    // 777 and 88 come out padded to ten digits, and 03/01/2012 becomes 2012-01-03.
    EXPECT_NE(out.bytes.find("|0000000777|2012|2012-01-03|0000000088|2012|"), std::string::npos) << out.bytes;
}

} // namespace
} // namespace korval::ui

namespace korval::ui {
namespace {

// The hidden "    LRF  " menu, shown by MOSTRAR_OCULTOS, opens each tax register's window; the items
// still in development only say so.
TEST(RegisterWindowMenu, TheLrfMenuOpensTheTaxRegisters) {
    test::WorkSpace ws(true);
    {
        IniFile ini(ws.ini());
        ini.set("KORVAL2012", "MOSTRAR_OCULTOS", "S");
        ini.save();
    }
    TFrmPrincipalKORVAL2012 main(ws.ini());
    EXPECT_FALSE(main.button("BtnLRF")->isHidden());
    QStringList titles;
    DialogRecorder boxes;
    boxes.on_exec = [&](QDialog& d) {
        titles << d.windowTitle();
        return 0;
    };
    // Each register window records its title in trigger order; the three items still in
    // development show only a message.
    for (QAction* a : main.menu("BtnLRF")->actions())
        a->trigger();
    QStringList expected;
    for (const auto& d : reg::lrf_registers())
        expected << QString::fromUtf8(d.caption.data(), static_cast<qsizetype>(d.caption.size()));
    // Menu order must match the order of lrf_registers().
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>(3, "Em Desenvolvimento!")));
    EXPECT_EQ(titles.at(0),
              QStringLiteral("  Quantidade de Ocorrências nos Tributos Municipais do Exercício  "));
}

} // namespace
} // namespace korval::ui
