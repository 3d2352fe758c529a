// The code relation windows on the demo database: the fund sources (first-run import, court code
// checks, the F2 list, saving, a refused save, the unsaved-changes question), the fund source list's
// description edit, the vínculo tree, and the asset relations with their court lists.
#include "registers/ui/code_relation_window.h"
#include "registers/ui/expense_windows.h"
#include "registers/ui/fund_source_windows.h"
#include "registers/ui/leave_question.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::WorkSpace;

// Returns "?" when the query has no rows, a value that no expected code equals.
std::string code_of(const WorkSpace& ws, const std::string& sql) {
    const auto rs = ws.db().query(sql);
    return rs.empty() ? "?" : rs.text(0, 0);
}

// When no row has the wanted local code, this records a non-fatal failure and returns row 0, so
// the test goes on and fails later on a value.
std::size_t row_of(TFrmRelacionar& w, const std::string& local) {
    for (std::size_t i = 0; i < w.relation().rows().size(); ++i)
        if (w.relation().rows()[i].local == local) return i;
    ADD_FAILURE() << local;
    return 0;
}

// The code is written into column 0 of the current row through the grid's model with EditRole.
void type_code(TFrmRelacionar& w, std::size_t row, const QString& code) {
    w.set_current_row(row);
    QAbstractItemModel* model = w.DBGrid1()->model();
    model->setData(w.DBGrid1()->currentIndex().siblingAtColumn(0), code, Qt::EditRole);
}

class FundSourceWindow : public ::testing::Test {
  protected:
    // Each test gets its own workspace with demo data. Changes such as added constraints do not
    // carry over.
    WorkSpace ws_{true};
    // Collects the message boxes shown during the test. Tests set `answers` and `on_exec` to reply
    // to them.
    DialogRecorder rec_;
};

TEST_F(FundSourceWindow, ImportsOnceChecksCodesAndSaves) {
    {
        // The first window on a fresh database imports the court sources and reports it in one
        // message.
        TFrmRelacionarFonte w(ws_.dm());
        w.resize(1024, 768);
        w.show();
        EXPECT_EQ(rec_.texts(),
                  std::vector<std::string>{"Importação de Fontes do TCE realizada com sucesso."});
        const std::size_t row = row_of(w, "001 999");
        w.set_current_row(row);
        EXPECT_TRUE(w.lblTitulo2()->text().isEmpty());

        // "9.9.9" is not a valid court source. The warning is shown and the row's code stays
        // empty.
        type_code(w, row, "9.9.9");
        EXPECT_EQ(rec_.last(), "Fonte de Recurso Inválida para o TCE/PR!!!\rTecle F2 para pesquisar!!!");
        EXPECT_EQ(w.relation().rows()[row].code, "");

        // F2: the list filtered to one source, chosen with OK.
        rec_.on_exec = [](QDialog& d) {
            auto& list = dynamic_cast<TFLista&>(d);
            EXPECT_EQ(list.StatusBar1()->text(), "001 999 - RECURSOS DE ALIENAÇÃO DE BENS");
            list.EdFonte()->setText("1510");
            // The dialog is accepted (1) only if filtering by 1510 leaves exactly one source
            // shown. Otherwise it is refused (0).
            return list.shown().size() == 1 ? 1 : 0;
        };
        QTest::keyClick(w.DBGrid1(), Qt::Key_F2);
        // The chosen source 1510 is stored as the five-digit code 01510.
        EXPECT_EQ(w.relation().rows()[row].code, "01510");
        EXPECT_EQ(w.lblTitulo2()->text().trimmed().toStdString(), w.relation().court_description(row));

        w.btnOK()->click();
        EXPECT_EQ(rec_.last(), "Alteração Salva Com Sucesso!");
        EXPECT_EQ(code_of(ws_, "SELECT VINCODIGO_TCE2 FROM VINCODIGO WHERE VINCODIGO = '999'"), "01510");
        w.btncancelar()->click();
        EXPECT_FALSE(w.isVisible());
    }
    rec_.boxes.clear();
    TFrmRelacionarFonte again(ws_.dm());
    // A second window finds the sources already imported and shows no message.
    EXPECT_TRUE(rec_.boxes.empty()); // not imported a second time
    EXPECT_EQ(again.relation().rows()[row_of(again, "001 999")].code, "01510");
}

TEST_F(FundSourceWindow, ARefusedSaveKeepsTheEditsAndClosingAsks) {
    TFrmRelacionarFonte w(ws_.dm());
    w.show();
    // The constraint is added after the window has loaded. It makes any court code on row 999
    // refused at save.
    ws_.sql("ALTER TABLE VINCODIGO ADD CONSTRAINT CK_TESTE CHECK (VINCODIGO <> '999' OR VINCODIGO_TCE2 IS "
            "NULL);");
    const std::size_t r103 = row_of(w, "001 103"), r999 = row_of(w, "001 999");
    type_code(w, r103, "01000");
    // "1701" is stored in the row as 01701, like 1510 earlier.
    type_code(w, r999, "1701");
    rec_.boxes.clear();
    w.btnOK()->click();
    for (const std::string& text : rec_.texts())
        EXPECT_NE(text, "Alteração Salva Com Sucesso!");
    EXPECT_FALSE(rec_.boxes.empty());
    EXPECT_EQ(w.relation().rows()[r103].code, "01000");
    EXPECT_EQ(w.relation().rows()[r999].code, "01701");
    // The refused save stored nothing. Row 103 keeps its demo code 01103, though the window shows
    // 01000.
    EXPECT_EQ(code_of(ws_, "SELECT VINCODIGO_TCE2 FROM VINCODIGO WHERE VINCODIGO = '103'"), "01103");

    // Voltar asks one question. Staying keeps the window and the edits; a save that fails keeps them
    // too; discarding closes without storing.
    rec_.boxes.clear();
    rec_.answers = {Answer::Cancel};
    // Cancel keeps the window open and keeps its edits.
    w.btncancelar()->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(rec_.boxes.size(), 1u);
    EXPECT_EQ(rec_.boxes[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(rec_.last(), kAlteracoesNaoSalvas);
    rec_.answers = {Answer::Yes};
    // Yes tries to save. The constraint refuses it again, so the window stays open with its edits.
    w.btncancelar()->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.relation().rows()[r999].code, "01701");
    rec_.answers = {Answer::No};
    // No closes the window without storing anything.
    w.btncancelar()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(code_of(ws_, "SELECT VINCODIGO_TCE2 FROM VINCODIGO WHERE VINCODIGO = '103'"), "01103");
}

TEST_F(FundSourceWindow, ClosingWithChangesCanSave) {
    TFrmRelacionarFonte w(ws_.dm());
    w.show();
    // "0.1.7.0.1" loses its dots and is stored as 01701.
    type_code(w, row_of(w, "001 999"), "0.1.7.0.1");
    rec_.answers = {Answer::Yes};
    // Closing with a change asks the same question as Voltar. Yes saves before the window closes.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(code_of(ws_, "SELECT VINCODIGO_TCE2 FROM VINCODIGO WHERE VINCODIGO = '999'"), "01701");
}

TEST_F(FundSourceWindow, TheListEditsOnlySourcesThatAllowIt) {
    TFrmRelacionarFonte::import_sources(ws_.dm(), nullptr);
    // Only source 1510 allows its description to be changed.
    ws_.sql("UPDATE FONTES_TCE SET PERMITEALTERACAO = 'S' WHERE FONTERECURSO = '1510';");
    TFLista list(ws_.dm());
    list.show();
    list.EdIduso()->setText("0");
    list.EdGrupo()->setText("1");
    // Each filter box narrows the list. Group 2 leaves nothing, and a quote followed by "%"
    // matches no description.
    const std::size_t all = list.shown().size();
    EXPECT_GT(all, 1u);
    list.EdGrupo()->setText("2");
    EXPECT_TRUE(list.shown().empty());
    list.EdGrupo()->clear();
    list.EdDescricao()->setText("'%");
    EXPECT_TRUE(list.shown().empty());
    list.EdDescricao()->clear();

    list.EdFonte()->setText("1000");
    // Source 1000 does not allow changes, so the edit state is refused and Salvar stays disabled.
    list.BtnAlterarClick();
    EXPECT_EQ(rec_.last(), "Selecione uma Fonte de Recurso que permita alteração");
    EXPECT_FALSE(list.BtnSalvar()->isEnabled());

    // A refused description: the error is shown and the list stays open in the edit state.
    ws_.sql("ALTER TABLE FONTES_TCE ADD CONSTRAINT CK_TESTE CHECK (DESCRICAO <> 'RECUSADA');");
    list.EdFonte()->setText("1510");
    list.BtnAlterarClick();
    // Column 4 of the single filtered row holds the description.
    list.DBGrid1()->model()->setData(list.DBGrid1()->model()->index(0, 4), "RECUSADA");
    list.BtnSalvarClick();
    EXPECT_EQ(rec_.last().rfind("Erro ao Gravar o Registro!", 0), 0u) << rec_.last();
    EXPECT_NE(list.result(), 1);
    EXPECT_TRUE(list.BtnSalvar()->isEnabled());
    // Cancelling the edit leaves the list ready for the next edit attempt.
    list.BtnCancelarAltClick();

    list.BtnAlterarClick();
    ASSERT_TRUE(list.BtnSalvar()->isEnabled());
    // While editing, OK is disabled, so a row cannot be taken with a description left unsaved.
    EXPECT_FALSE(list.BtnOK()->isEnabled());
    // The apostrophe checks that the description is stored exactly as typed.
    list.DBGrid1()->model()->setData(list.DBGrid1()->model()->index(0, 4), "TAXAS D'ÁGUA");
    list.BtnSalvarClick();
    EXPECT_EQ(rec_.last(), "Salvo com sucesso!");
    // A successful save closes the list with result 1 and takes the saved row as the current one.
    EXPECT_EQ(list.result(), 1);
    EXPECT_EQ(list.current()->descricao, "TAXAS D'ÁGUA");
    EXPECT_EQ(code_of(ws_, "SELECT DESCRICAO FROM FONTES_TCE WHERE FONTERECURSO = '1510'"), "TAXAS D'ÁGUA");
}

TEST_F(FundSourceWindow, TheListKeysAndLeavingWithAnEditedDescription) {
    TFrmRelacionarFonte::import_sources(ws_.dm(), nullptr);
    ws_.sql("UPDATE FONTES_TCE SET PERMITEALTERACAO = 'S' WHERE FONTERECURSO = '1510';");
    // Down in a search box moves to the grid; Enter there confirms.
    {
        TFLista list(ws_.dm());
        list.show();
        list.activateWindow();
        // Key handling needs the window to be active, so the test waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        list.EdFonte()->setFocus();
        QTest::keyClick(list.EdFonte(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), list.DBGrid1());
        QTest::keyClick(list.DBGrid1(), Qt::Key_Return);
        EXPECT_EQ(list.result(), 1);
        EXPECT_FALSE(list.isVisible());
    }
    // An edited description not saved: staying keeps it, discarding closes without storing it,
    // saving stores it and takes the row.
    struct Case {
        Answer answer;
        bool closed;
        int result;
        std::string stored;
    };
    const std::string before = code_of(ws_, "SELECT DESCRICAO FROM FONTES_TCE WHERE FONTERECURSO = '1510'");
    // Each case opens a new list and leaves with an unsaved description, answering Cancel, No or
    // Yes in turn.
    for (const Case c : {Case{Answer::Cancel, false, 0, before}, Case{Answer::No, true, 0, before},
                         Case{Answer::Yes, true, 1, "NOVA DESCRIÇÃO"}}) {
        TFLista list(ws_.dm());
        list.show();
        list.EdFonte()->setText("1510");
        list.BtnAlterarClick();
        list.DBGrid1()->model()->setData(list.DBGrid1()->model()->index(0, 4), "NOVA DESCRIÇÃO");
        rec_.boxes.clear();
        rec_.answers = {c.answer};
        // reject() stands in for Esc and brings up the unsaved-changes question.
        list.reject(); // Esc
        ASSERT_GE(rec_.boxes.size(), 1u);
        EXPECT_EQ(rec_.boxes[0].text, QString::fromUtf8(kAlteracoesNaoSalvas));
        EXPECT_EQ(list.isVisible(), !c.closed);
        if (c.closed)
            EXPECT_EQ(list.result(), c.result);
        else
            EXPECT_EQ(list.DBGrid1()->model()->index(0, 4).data().toString(), "NOVA DESCRIÇÃO");
        EXPECT_EQ(code_of(ws_, "SELECT DESCRICAO FROM FONTES_TCE WHERE FONTERECURSO = '1510'"), c.stored);
    }
}

TEST_F(FundSourceWindow, TheVinculoTreePicksAVinculo) {
    TFrmPesquisaVinculo w(ws_.db());
    w.show();
    ASSERT_GT(w.TreeView1()->topLevelItemCount(), 0);
    // Confirming with no vínculo chosen only shows a message.
    w.BtnConfirmarClick();
    EXPECT_EQ(rec_.last(), "Clique duas vezes sobre o grupo e escolha o vínculo!");
    w.EdPesquisa()->setText("ensino");
    // Searching "ensino" leaves one group with one vínculo under it.
    w.BtnPesquisarClick();
    ASSERT_EQ(w.TreeView1()->topLevelItemCount(), 1);
    QTreeWidgetItem* group = w.TreeView1()->topLevelItem(0);
    EXPECT_EQ(group->text(0).toStdString(), "001   RECURSOS DO TESOURO");
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(group->child(0)->text(0).toStdString(), "001 103   ENSINO - 25%");
    w.TreeView1()->setCurrentItem(group);
    // With the group current, confirming returns vínculo 103 with result 1.
    w.BtnConfirmarClick();
    ASSERT_TRUE(w.chosen());
    EXPECT_EQ(w.chosen()->codigo, "103");
    EXPECT_EQ(w.result(), 1);
}

TEST(AssetRelationWindows, PickSaveAndCancel) {
    WorkSpace ws(true);
    DialogRecorder rec;
    TFrmRelacionarTipoBens w(ws.dm());
    w.resize(1024, 768);
    w.show();
    // The court table is found in the demo TABDEF folder, so no message is shown.
    EXPECT_TRUE(w.court_table_found());
    EXPECT_TRUE(rec.boxes.empty());
    const std::size_t row = row_of(w, "4");
    w.set_current_row(row);

    rec.on_exec = [](QDialog&) { return 0; }; // cancelled: nothing changes
    // A list closed with 0 leaves the row's code unchanged.
    QTest::keyClick(w.DBGrid1(), Qt::Key_F2);
    EXPECT_EQ(w.relation().rows()[row].code, "");

    rec.on_exec = [](QDialog& d) {
        auto& list = dynamic_cast<CourtCodeList&>(d);
        list.search()->setText("PROCESSAMENTO DE DADOS");
        return 1;
    };
    // The list is accepted after searching, and the row takes court code 106.
    QTest::keyClick(w.DBGrid1(), Qt::Key_F2);
    EXPECT_EQ(w.relation().rows()[row].code, "106");
    EXPECT_FALSE(w.lblTitulo2()->text().trimmed().isEmpty());
    w.btnOK()->click();
    EXPECT_EQ(rec.last(), "Alteração Salva Com Sucesso!");
    EXPECT_EQ(code_of(ws, "SELECT CODIGO_TCE_TIP FROM PT_CADTIP WHERE CODIGO_TIP = 4"), "106");

    TFrmRelacionarBaixa baixa(ws.dm());
    TFrmRelacionarContasBens contas(ws.dm());
    // The other two relation windows load rows from the same demo database.
    EXPECT_FALSE(baixa.relation().rows().empty());
    EXPECT_FALSE(contas.relation().rows().empty());

    // Removing the court table's XML from the TABDEF folder makes the next window report it
    // missing.
    std::filesystem::remove(ws.dm().local_folder("TD") / reg::kAssetTypesXml);
    rec.boxes.clear();
    TFrmRelacionarTipoBens missing(ws.dm());
    EXPECT_FALSE(missing.court_table_found());
    EXPECT_EQ(rec.last(), "Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                          "(Tabdef)\r\rInstale a Atualização ");
    // Without the court table, row "1" is shown as not related.
    EXPECT_TRUE(missing.relation().unrelated(row_of(missing, "1")));
}

} // namespace
} // namespace korval::ui

namespace korval::ui {
namespace {

// The expense natures on the demo database: appropriations without a category are listed, the
// natures are searched and linked by a double-click in the edit state, and saved.
TEST(ExpenseWindows, NaturesAreSearchedLinkedAndSaved) {
    WorkSpace ws(true);
    test::DialogRecorder rec;
    TFrmDespesasTCE w(ws.dm());
    w.resize(1024, 768);
    w.show();
    EXPECT_TRUE(rec.boxes.empty());
    // Starts at the row count, so an appropriation not found fails the assertion below instead of
    // indexing past the end.
    std::size_t row = w.relation().rows().size();
    for (std::size_t i = 0; i < w.relation().rows().size(); ++i)
        if (w.relation().rows()[i].local == "3.3.90.47.00") row = i;
    ASSERT_LT(row, w.relation().rows().size()); // its category is missing from TABCATEC
    w.set_current_row(row);
    const QModelIndex current = w.grid()->currentIndex();
    EXPECT_EQ(current.siblingAtColumn(1).data().toString(), "3.3.90.47.00");
    EXPECT_EQ(current.siblingAtColumn(2).data().toString(), "9");                // Ficha
    EXPECT_EQ(current.siblingAtColumn(4).data().toString(), "02.05.001");        // Local
    EXPECT_EQ(current.siblingAtColumn(5).data().toString(), "10.301.0004.2005"); // Funcional

    // Only natures whose column 0 contains "3390" are listed.
    w.EdLocalizar()->setText("3390");
    w.BtnLocalizarClick();
    const int shown = w.natures()->model()->rowCount();
    ASSERT_GT(shown, 0);
    for (int r = 0; r < shown; ++r)
        EXPECT_TRUE(w.natures()->model()->index(r, 0).data().toString().contains("3390"));
    // Outside the edit state a double-click link changes nothing and marks nothing modified.
    w.link_nature(0); // outside the edit state nothing happens
    EXPECT_FALSE(w.relation().modified());

    w.BtnAlterarClick();
    w.link_nature(0);
    const std::string linked = w.natures()->model()->index(0, 0).data().toString().toStdString();
    EXPECT_EQ(w.relation().rows()[row].code, linked);
    // An invalid code typed in is refused with a warning and the linked nature is kept, as the
    // saved value shows.
    w.put_code("1.2.3");
    EXPECT_EQ(rec.last(),
              "Natureza de Despesa Inválida para o TCE/PR!!!\rDê um duplo clique na natureza desejada!!!");
    w.BtnSalvar()->click();
    EXPECT_EQ(rec.last(), "Salvo com sucesso!");
    // A successful save leaves the edit state.
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(code_of(ws, "SELECT COD_TCE FROM DESDIS WHERE FICHA = 9"), linked);

    // A search of blanks lists more natures than the "3390" search did.
    w.EdLocalizar()->setText("  ");
    w.BtnLocalizarClick();
    EXPECT_GT(w.natures()->model()->rowCount(), shown);

    // Leaving with a link not saved: a save that fails keeps the window open with the link;
    // discarding closes without storing it.
    ws.sql("ALTER TABLE DESDIS ADD CONSTRAINT CK_RECUSA CHECK (FICHA <> 9 OR COD_TCE IS NULL OR COD_TCE = '" +
           linked + "');");
    w.BtnAlterarClick();
    w.link_nature(1);
    const std::string other = w.relation().rows()[row].code;
    ASSERT_NE(other, linked);
    rec.answers = {Answer::Yes};
    // Yes tries to save. The refusal keeps the window open with the new link.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.relation().rows()[row].code, other);
    rec.answers = {Answer::No};
    // No closes the window, and the stored code remains the first link.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(code_of(ws, "SELECT COD_TCE FROM DESDIS WHERE FICHA = 9"), linked);
}

TEST(ExpenseWindows, CategoryTypesFromThePanel) {
    WorkSpace ws(true);
    test::DialogRecorder rec;
    TFrmTipoCatec w(ws.dm());
    w.resize(1024, 768);
    w.show();
    // The grid and Salvar stay disabled until Alterar starts the edit state, during which Sair is
    // disabled.
    EXPECT_FALSE(w.grid()->isEnabled());
    EXPECT_FALSE(w.BtnSalvar()->isEnabled());
    w.BtnAlterarClick();
    EXPECT_TRUE(w.grid()->isEnabled());
    EXPECT_FALSE(w.BtnSair()->isEnabled());

    w.set_current_row(0);
    // F3 opens the types panel on its first row. A second F3 while it is shown keeps the chosen
    // row 5.
    QTest::keyClick(w.grid(), Qt::Key_F3);
    ASSERT_TRUE(w.PanelTipos()->isVisible());
    EXPECT_EQ(w.GridTipos()->currentRow(), 0);
    w.GridTipos()->setCurrentCell(5, 0);
    QTest::keyClick(w.grid(), Qt::Key_F3); // already shown: nothing changes
    EXPECT_EQ(w.GridTipos()->currentRow(), 5);
    // Choosing type index 9 gives the row the code "10".
    w.choose_type(9);
    EXPECT_EQ(w.relation().rows()[0].code, "10");
    EXPECT_TRUE(w.PanelTipos()->isVisible());

    // Leaving with the change asks; staying keeps it open, then saving.
    rec.answers = {Answer::Cancel};
    // Cancel at the question keeps the window open with the change.
    w.close();
    EXPECT_TRUE(w.isVisible());
    w.BtnSalvarClick();
    EXPECT_EQ(rec.last(), "Salvo com sucesso!");
    // Saving hides the types panel and stores the code in TABCATEC for the row's category.
    EXPECT_FALSE(w.PanelTipos()->isVisible());
    EXPECT_EQ(
        code_of(ws, "SELECT COD_TCE FROM TABCATEC WHERE CATEC = '" + w.relation().rows()[0].local + "'"),
        "10");
    w.BtnSair()->click();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace korval::ui
