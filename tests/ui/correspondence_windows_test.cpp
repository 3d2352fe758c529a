// The chart of accounts and revenue correspondence windows: open, link, type, save, reload, the
// unsaved-changes question and the inclusion of a revenue account.
#include "data/ini.h"
#include "registers/ui/leave_question.h"
#include "registers/ui/lista_contas_window.h"
#include "registers/ui/localiza_balco_window.h"
#include "registers/ui/pesquisa_empresa_window.h"
#include "registers/ui/plano_tce_window.h"
#include "registers/ui/receitas_tce_window.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::WorkSpace;

// Seed data shared by every test: one entity row, four chart accounts (only 4111305000000 has TIPO
// 'S'), one daily movement, two court chart codes and one revenue with a budget. The row counts
// asserted below (four accounts, two court codes) come from here.
constexpr std::string_view kChart = R"(
INSERT INTO CADCLI (CLNT1, EST, MEXER) VALUES ('MUNICÍPIO DE TESTE', 'PR', '2012');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('1111101000000', 'CAIXA', 'A', 'D', 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('3319011000000', 'VENCIMENTOS', 'A', 'D', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4111305000000', 'ISS', 'S', 'C', 'O');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('4111305010000', 'ISS PRINCIPAL', 'A', 'C', 'O');
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, DEBIT, CREDI) VALUES (1, '2012-01-10', '1111101000000', 10, 0);
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2012', '111110100', 'CAIXA', 'D', 'A');
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2012', '331901100', 'VENCIMENTOS', 'D', 'A');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113050100', 'ISS');
INSERT INTO RECORC (EMPRESA, CODRE, TOTOR) VALUES (1, '1113050100', 100);
)";

// Each test gets its own WorkSpace loaded with kChart, and its INI points at that same database.
class CorrespondenceWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws_.sql(kChart);
        // The court chart is read from the same database file, opened locally.
        IniFile ini(ws_.ini());
        // An empty server and the workspace's own database name make the windows read PLANO_TCE
        // from the rows seeded above.
        ini.set("KORVAL2012", "TCE_SERVIDOR", "");
        ini.set("KORVAL2012", "TCE_BANCO", ws_.db().settings().database);
        // Saved in SetUp, so the settings are on disk before any test builds a window.
        ini.save();
    }
    // Returns the first column of the first row as text. It returns "<null>" both when no row
    // comes back and when the value is NULL, so one string comparison covers either case.
    std::string stored(const std::string& sql) const {
        auto rs = ws_.db().query(sql);
        return rs.empty() || rs.is_null(0, 0) ? "<null>" : rs.text(0, 0);
    }
    WorkSpace ws_;
};

// Covers linking an account by double-click and by typing, saving, then reopening and filtering by
// group.
TEST_F(CorrespondenceWindowsTest, ChartLinksByDoubleClickAndTypingThenSaves) {
    DialogRecorder boxes;
    TFrmPlanoTCE w(ws_.dm());
    w.resize(1024, 768);
    w.show();
    EXPECT_LE(w.minimumSizeHint().width(), 1024);
    EXPECT_LE(w.minimumSizeHint().height(), 768);
    // Four accounts and two court codes, as seeded in kChart.
    ASSERT_EQ(w.accounts_grid()->model()->rowCount(), 4);
    ASSERT_EQ(w.court_grid()->model()->rowCount(), 2);
    // The accounts grid stays disabled until BtnAlterarClick puts the window in edit mode.
    EXPECT_FALSE(w.accounts_grid()->isEnabled());

    // Outside edit mode a double-click on the court chart does nothing.
    w.accounts_grid()->setCurrentIndex(w.accounts_grid()->model()->index(0, 0));
    w.GridTCEDblClick(0);
    EXPECT_FALSE(w.chart().dirty());

    // Entering edit mode enables the grid and disables the exit button, so the window can't be
    // left with the Sair button while editing.
    w.BtnAlterarClick();
    EXPECT_TRUE(w.accounts_grid()->isEnabled());
    EXPECT_FALSE(w.button("Sair (Esc)")->isEnabled());
    w.accounts_grid()->setCurrentIndex(w.accounts_grid()->model()->index(0, 0));
    // Links the current account (row 0, 1111101000000) to court row 0, 111110100.
    w.GridTCEDblClick(0);
    // A typed code the court chart does not know is refused.
    auto* model = w.accounts_grid()->model();
    // Typing into column 0 runs the same check. An unknown code makes setData return false and
    // shows the message, and a known code is accepted.
    EXPECT_FALSE(model->setData(model->index(1, 0), "999", Qt::EditRole));
    EXPECT_EQ(boxes.last(), "A conta \"999\" não existe no Plano de Contas do TCE! Verifique!");
    EXPECT_TRUE(model->setData(model->index(1, 0), "331901100", Qt::EditRole));

    // A successful save reports success, leaves edit mode and writes both links, checked directly
    // in CONPLA_TCE.
    EXPECT_TRUE(w.BtnSalvarClick());
    EXPECT_EQ(boxes.last(), "Salvo com sucesso!");
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(stored("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '1111101000000'"), "111110100");
    EXPECT_EQ(stored("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '3319011000000'"), "331901100");

    // Reopened, the window shows the stored links; "Variação" shows no account here.
    TFrmPlanoTCE again(ws_.dm());
    EXPECT_EQ(again.accounts_grid()->model()->index(0, 0).data().toString(), "111110100");
    // Group index 4 leaves no rows. Index 1 narrows the grid to three of the four accounts.
    again.group_combo()->setCurrentIndex(4);
    EXPECT_EQ(again.accounts_grid()->model()->rowCount(), 0);
    again.group_combo()->setCurrentIndex(1);
    EXPECT_EQ(again.accounts_grid()->model()->rowCount(), 3);
}

// The CHECK constraint rejects any non-null CODIGO_TCE, so every attempt to save a link fails in
// the database.
TEST_F(CorrespondenceWindowsTest, ChartSearchAndRefusedSaveKeepsTheLinks) {
    ws_.sql("ALTER TABLE CONPLA_TCE ADD CONSTRAINT CK_RECUSA CHECK (CODIGO_TCE IS NULL);");
    DialogRecorder boxes;
    TFrmPlanoTCE w(ws_.dm());
    w.show();
    w.search_field()->setCurrentIndex(1);
    // With the quote and percent sign in the text, the search finds nothing and doesn't fail. The
    // plain prefix "VENC" then finds exactly one court code.
    w.search_edit()->setText("VENC'%");
    w.BtnPesquisarClick();
    EXPECT_EQ(w.court_grid()->model()->rowCount(), 0);
    w.search_edit()->setText("VENC");
    w.BtnPesquisarClick();
    ASSERT_EQ(w.court_grid()->model()->rowCount(), 1);

    w.BtnAlterarClick();
    // No row was chosen, so the link goes to the current account, row 0 (1111101000000). The error
    // text names that account.
    w.GridTCEDblClick(0);
    EXPECT_FALSE(w.BtnSalvarClick());
    EXPECT_EQ(boxes.boxes.back().title, "Erro");
    EXPECT_NE(boxes.last().find("Erro ao Gravar o Registro!\rConta 1111101000000:"), std::string::npos);
    // After the refused save the link is still pending, edit mode stays on and the database column
    // is still NULL.
    EXPECT_TRUE(w.chart().dirty());
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(stored("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '1111101000000'"), "<null>");
}

TEST_F(CorrespondenceWindowsTest, LeavingWithUnsavedLinksAsksToSaveDiscardOrStay) {
    // One row per answer to the unsaved-changes question. The last row answers Yes while the
    // database refuses the link.
    struct Case {
        Answer answer;
        bool refused; // the database refuses the link
        bool closed;
        std::string stored;
    };
    for (const Case c :
         {Case{Answer::Yes, false, true, "111110100"}, Case{Answer::No, false, true, "<null>"},
          Case{Answer::Cancel, false, false, "<null>"}, Case{Answer::Yes, true, false, "<null>"}}) {
        // A fresh workspace for each case keeps one case's stored link from leaking into the next.
        WorkSpace ws;
        ws.sql(kChart);
        if (c.refused) ws.sql("ALTER TABLE CONPLA_TCE ADD CONSTRAINT CK_RECUSA CHECK (CODIGO_TCE IS NULL);");
        DialogRecorder boxes;
        TFrmPlanoTCE w(ws.dm()); // the work folder's INI opens its own court chart
        w.show();
        w.BtnAlterarClick();
        w.GridTCEDblClick(0);
        // Clearing the earlier boxes makes boxes[0] the question raised by close(). The queued
        // answer is given to that question.
        boxes.boxes.clear();
        boxes.answers = {c.answer};
        w.close();
        ASSERT_GE(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(kAlteracoesNaoSalvas));
        EXPECT_EQ(boxes.boxes[0].buttons, Buttons::YesNoCancel);
        // Yes with a good save and No both close the window. Cancel and a refused save keep it
        // open.
        EXPECT_EQ(w.isVisible(), !c.closed);
        auto rs = ws.db().query("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '1111101000000'");
        EXPECT_EQ(rs.is_null(0, 0) ? "<null>" : rs.text(0, 0), c.stored);
        if (!c.closed) {
            // Staying, or a save that failed, keeps the link on screen, still to be saved.
            EXPECT_TRUE(w.chart().dirty());
            EXPECT_EQ(w.accounts_grid()->model()->index(0, 0).data().toString(), "111110100");
        }
        // When the save behind Yes is refused, an error box follows the question.
        if (c.refused) EXPECT_EQ(boxes.boxes.back().title, "Erro");
    }
}

TEST_F(CorrespondenceWindowsTest, LeavingTheRevenuesWithUnsavedLinksAsksOnce) {
    DialogRecorder boxes;
    // This Yes answers the automatic-match offer made by FormShow, which leaves the revenue linked
    // but unsaved.
    boxes.answers = {Answer::Yes};
    TFrmReceitasTCE w(ws_.dm());
    w.show();
    w.FormShow(); // the automatic match links the revenue
    ASSERT_TRUE(w.revenues().dirty());
    boxes.boxes.clear();
    // Cancel keeps the window open, and only one box is raised.
    boxes.answers = {Answer::Cancel};
    w.close();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].buttons, Buttons::YesNoCancel);
    // No closes the window without saving, so COD_TCE stays NULL.
    boxes.answers = {Answer::No};
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1113050100'"), "<null>");

    // An open inclusion asks too: a refused one keeps the window open, a complete one is stored.
    TFrmReceitasTCE including(ws_.dm(), nullptr,
                              [](QWidget*, const std::vector<std::string>& c) { return c.front(); });
    // The chooser callback always picks the first candidate parent account.
    including.show();
    boxes.answers = {Answer::Yes};
    including.BtnIncluirClick();
    boxes.boxes.clear();
    boxes.answers = {Answer::Yes};
    // Yes tries to save the open inclusion. The description is empty, so the save is refused and
    // the window stays open.
    including.close();
    EXPECT_TRUE(including.isVisible());
    EXPECT_EQ(boxes.last(), "Descrição devem ser preenchido! Verifique!");
    including.description_edit()->setText("ISS NOVA");
    boxes.answers = {Answer::Yes};
    // With a description, the same Yes stores the new account 4111305020000 and the window closes.
    including.close();
    EXPECT_FALSE(including.isVisible());
    EXPECT_EQ(stored("SELECT TITCO FROM CONPLA_TCE WHERE BALCO = '4111305020000'"), "ISS NOVA");
}

// Covers the automatic match on first show, its save, the refusal of a synthetic account, and that
// the offer isn't repeated.
TEST_F(CorrespondenceWindowsTest, RevenuesOfferTheAutomaticMatchAndSave) {
    DialogRecorder boxes;
    boxes.answers = {Answer::Yes};
    TFrmReceitasTCE w(ws_.dm());
    w.resize(1024, 768);
    w.show();
    w.FormShow();
    EXPECT_EQ(boxes.texts().front(),
              "Deseja relacionar os códigos de Receitas semelhantes automaticamente? !\r");
    EXPECT_TRUE(w.editing());
    // The match links revenue 1113050100 to the analytic account 4111305010000, not to its
    // synthetic parent 4111305000000.
    EXPECT_EQ(w.revenues().revenues()[0].cod_tce, "4111305010000");
    EXPECT_TRUE(w.BtnSalvarClick());
    EXPECT_EQ(stored("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1113050100'"), "4111305010000");

    // Linking a synthetic row is refused.
    w.BtnAlterarClick();
    // Court row 0 here is a synthetic account, so the link is refused with a message and nothing
    // becomes dirty.
    w.revenues_grid()->setCurrentIndex(w.revenues_grid()->model()->index(0, 0));
    w.GridTCEDblClick(0);
    EXPECT_EQ(boxes.last(), "Uma Conta Sintética não pode ser vinculada, escolha uma conta Analítica");
    EXPECT_FALSE(w.revenues().dirty());

    // Once a revenue is linked the match is not offered again.
    DialogRecorder quiet;
    // The new recorder has no queued answers, and no box appears at all, because the revenue
    // already has a COD_TCE.
    TFrmReceitasTCE again(ws_.dm());
    again.FormShow();
    EXPECT_TRUE(quiet.boxes.empty());
}

TEST_F(CorrespondenceWindowsTest, IncludesAnUnfoldedRevenueAccount) {
    DialogRecorder boxes;
    std::vector<std::string> offered;
    // Records the candidate parents offered, then returns the first one.
    TFrmReceitasTCE w(ws_.dm(), nullptr, [&](QWidget*, const std::vector<std::string>& c) {
        offered = c;
        return c.front();
    });
    w.show();
    boxes.answers = {Answer::Yes};
    w.BtnIncluirClick();
    // Only the synthetic account 4111305000000 is offered as a parent.
    EXPECT_EQ(offered, std::vector<std::string>{"4111305000000"});
    // Its existing child 4111305010000 holds "01" in group 6, so the next free value is "02",
    // giving 4111305020000. Group 5 comes from the parent and can't be edited.
    EXPECT_EQ(w.group_edit(6)->text(), "02");
    EXPECT_FALSE(w.group_edit(5)->isEnabled());
    EXPECT_FALSE(w.BtnSalvarInclusaoClick());
    EXPECT_EQ(boxes.last(), "Descrição devem ser preenchido! Verifique!");
    w.description_edit()->setText("ISS NOVA");
    EXPECT_TRUE(w.BtnSalvarInclusaoClick());
    // The concatenation splits as USUARIO 'T', TIPO 'A', D_C 'C', GRUPO 'F'.
    EXPECT_EQ(stored("SELECT USUARIO || TIPO || D_C || GRUPO FROM CONPLA_TCE WHERE BALCO = '4111305020000'"),
              "TACF");
    // After a stored inclusion, the include button is enabled again.
    EXPECT_TRUE(w.button("&Incluir Receita")->isEnabled());
    EXPECT_EQ(w.chart_grid()->model()->rowCount(), 3);
}

TEST_F(CorrespondenceWindowsTest, AccountSearchPicksAmongTheCandidatesOfTheRevenueWindow) {
    DialogRecorder boxes;
    boxes.answers = {Answer::Yes};
    std::vector<std::string> shown;
    // on_exec stands in for the modal run of whatever dialog the window opens. It inspects the
    // dialog, then accepts it.
    boxes.on_exec = [&](QDialog& d) {
        // The reference dynamic_cast throws std::bad_cast if a different dialog is executed, which
        // fails the test.
        auto& search = dynamic_cast<Tfrmlocalizabalco&>(d);
        for (int r = 0; r < search.grid()->model()->rowCount(); ++r)
            shown.push_back(search.grid()->model()->index(r, 0).data().toString().toStdString());
        // The user-accounts box replaces the caller's filter while ticked, and gives it back.
        search.user_check()->setChecked(true);
        // While the box is ticked, the caller's filter is replaced and no row matches. Unticking
        // brings back the single candidate.
        EXPECT_EQ(search.grid()->model()->rowCount(), 0);
        search.user_check()->setChecked(false);
        EXPECT_EQ(search.grid()->model()->rowCount(), 1);
        return int(QDialog::Accepted);
    };
    TFrmReceitasTCE w(ws_.dm());
    // With no chooser callback, the parent is picked through the account search dialog handled
    // above.
    w.BtnIncluirClick();
    EXPECT_EQ(shown, std::vector<std::string>{"4111305000000"});
    EXPECT_EQ(w.group_edit(6)->text(), "02");
}

TEST_F(CorrespondenceWindowsTest, CourtCodeListIsSortedByDescription) {
    DialogRecorder boxes;
    // Opens a code list read from an XML table, with a title and a third argument.
    TFListaContas list(ws_.dm(), "TCEPR_TIPO_BENS.XML", "Tipos de Contas de Bens", "1 - MESA");
    list.show();
    ASSERT_GT(list.grid()->rowCount(), 1);
    // Column 1 must be non-decreasing in byte order of its UTF-8 text.
    for (int r = 1; r < list.grid()->rowCount(); ++r)
        EXPECT_LE(list.grid()->item(r - 1, 1)->text().toStdString(),
                  list.grid()->item(r, 1)->text().toStdString());
    // The selected code is the first row's code, and no box is raised for a readable table.
    EXPECT_EQ(list.codigo(), list.grid()->item(0, 0)->text().toStdString());
    EXPECT_TRUE(boxes.boxes.empty());

    // A table that cannot be read is reported with its path, and the list is empty.
    TFListaContas missing(ws_.dm(), "NAO_EXISTE.XML", "", "");
    // An unreadable file leaves zero rows and an empty code, and the message includes the file
    // name.
    EXPECT_EQ(missing.grid()->rowCount(), 0);
    EXPECT_EQ(missing.codigo(), "");
    EXPECT_NE(boxes.last().find("NAO_EXISTE.XML"), std::string::npos);
}

TEST_F(CorrespondenceWindowsTest, AccountSearchDetailAndKeys) {
    // Adds a detail value for CAIXA, so the detail filter and the memo have something to show.
    ws_.sql(R"(
INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, ESPECIFIC) VALUES ('PR', '2012', '111110100', 'CAIXA', 'FONTE DE RECURSO');
INSERT INTO GRUPO (CONTA) VALUES ('111110100');
UPDATE CONPLA_TCE SET ESPECIFIC = 'FONTE DE RECURSO', FUNCAO = 'Registra o numerário.' WHERE BALCO = '1111101000000';
)");
    DialogRecorder boxes;
    Tfrmlocalizabalco w(ws_.dm());
    w.resize(1024, 768);
    w.show();
    w.activateWindow();
    // Focus and key events are only reliable once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_LE(w.minimumSizeHint().height(), 768);
    // Finds the label that the form layout (the first item of the combo's parent layout) pairs
    // with the detail combo.
    auto* label = qobject_cast<QFormLayout*>(w.detail_combo()->parentWidget()->layout()->itemAt(0)->layout())
                      ->labelForField(w.detail_combo());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(label)->text(), QString::fromUtf8("Detalhamento (Conta  Corrente)"));
    ASSERT_NE(w.findChild<QToolButton*>(), nullptr);
    EXPECT_EQ(w.findChild<QToolButton*>()->toolTip(), "Consulta tabela de Vinculos");
    EXPECT_EQ(w.grid()->model()->rowCount(), 4);

    // The details are read when the control is entered.
    EXPECT_EQ(w.detail_combo()->count(), 0);
    // Down moves focus forward: code, description, system.
    w.code_edit()->setFocus();
    QTest::keyClick(w.code_edit(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.description_edit());
    QTest::keyClick(w.description_edit(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.system_combo());
    w.detail_combo()->setFocus();
    // Entering the combo loads two items. The specific value "FONTE DE RECURSO" is at index 1.
    ASSERT_EQ(w.detail_combo()->count(), 2);
    EXPECT_EQ(w.detail_combo()->itemText(1), "FONTE DE RECURSO");
    w.detail_combo()->setCurrentIndex(1);

    // Enter in an edit searches (with the detail chosen) and moves to the grid; Up goes back.
    w.entity_edit()->setFocus();
    // Up moves focus back: entity to detail, description to code.
    QTest::keyClick(w.entity_edit(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.detail_combo());
    w.description_edit()->setFocus();
    QTest::keyClick(w.description_edit(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.code_edit());
    // Return searches with the chosen detail, which leaves only CAIXA, and moves focus to the
    // grid. It also fills the function memo from that account.
    QTest::keyClick(w.code_edit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.grid());
    ASSERT_EQ(w.grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.balco(), "1111101000000");
    EXPECT_EQ(w.funcao_memo()->toPlainText(), QString::fromUtf8("Registra o numerário."));
    EXPECT_TRUE(w.isVisible()); // Enter in an edit does not confirm

    // Enter in the grid confirms.
    QTest::keyClick(w.grid(), Qt::Key_Return);
    // Return in the grid accepts and hides the dialog, with no box raised.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CorrespondenceWindowsTest, UnknownEntityOpensTheEntityPicker) {
    // Entity 7 exists and has a movement of 40 on 3319011000000. Entity 99 doesn't exist.
    ws_.sql("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, 'CÂMARA');"
            "INSERT INTO CONDIA_TCE (UG, BALCO, DEBIT, CREDI) VALUES (7, '3319011000000', 40, 0);");
    DialogRecorder boxes;
    // Fails unless the dialog opened is the entity picker. It accepts it without any selection.
    boxes.on_exec = [](QDialog& d) {
        EXPECT_NE(dynamic_cast<TFrmPesquisaEmpresa*>(&d), nullptr);
        return int(QDialog::Accepted);
    };
    Tfrmlocalizabalco search(ws_.dm());
    search.entity_edit()->setText("99");
    // The unknown entity 99 opens the picker, and afterwards the field holds "7".
    search.refresh_balances();
    EXPECT_EQ(search.entity_edit()->text(), "7");
    // The prefix "3319011" matches 3319011000000. Column 6 shows its debit of 40 with a comma and
    // two decimals.
    search.code_edit()->setText("3319011");
    search.BtnProcurarClick();
    ASSERT_EQ(search.grid()->model()->rowCount(), 1);
    EXPECT_EQ(search.grid()->model()->index(0, 6).data().toString(), "40,00");
}

} // namespace
} // namespace korval::ui
