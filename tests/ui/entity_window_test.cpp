// The entity window: browse and edit states, CPF checks on leaving a box, save, cancel and the
// unsaved-changes question.
#include "app/main_window.h"
#include "registers/ui/entity_window.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using test::DialogRecorder;

// Each test starts from a fresh workspace holding two entities, with the window built on that
// database, sized, shown and made active.
class EntityWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows are inserted before the window is built, so its grid loads both of them at
        // construction.
        ws_.sql(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');");
        w_ = std::make_unique<TFrmEntidade>(ws_.db());
        w_->resize(1024, 768);
        w_->show();
        w_->activateWindow();
        // The focus checks below compare against QApplication::focusWidget(), so the window must
        // really be active before any test runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    }
    // The cast is not checked, so callers pass only fields whose box is a QLineEdit; the combo box
    // is cast by hand where it is needed.
    QLineEdit* edit(const char* field) { return static_cast<QLineEdit*>(w_->box(field)); }
    // Reads the column straight from TABEMPRESA, so a test can tell what was written from what a
    // box merely shows. The entity number is bound as a parameter and only the first row's text is
    // taken.
    std::string stored(int empresa, const char* column) {
        return ws_.db()
            .query(std::string("SELECT ") + column + " FROM TABEMPRESA WHERE EMPRESA = ?",
                   {std::int64_t{empresa}})
            .row(0)
            .text(0);
    }
    test::WorkSpace ws_;
    std::unique_ptr<TFrmEntidade> w_;
};

// In browse state the entity's boxes and Confirmar are disabled and the close button reads
// "Fechar". The grid has one row per inserted entity, and the first one is loaded into the boxes.
TEST_F(EntityWindowTest, OpensInBrowseStateOnTheFirstEntity) {
    EXPECT_EQ(w_->tabs()->count(), 6);
    EXPECT_EQ(w_->tabs()->tabText(5), QStringLiteral("Secretário de Finanças"));
    EXPECT_EQ(w_->grid()->rowCount(), 2);
    EXPECT_EQ(edit("NOME")->text(), QStringLiteral("PREFEITURA"));
    EXPECT_FALSE(edit("CGC")->isEnabled());
    EXPECT_FALSE(w_->BtnConfirmar()->isEnabled());
    EXPECT_EQ(w_->BtnFechar()->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(static_cast<QComboBox*>(w_->box("UF_CRC_CONT"))->count(), 28);
    // Moving the grid's current row reloads the boxes: row 1 is entity 2, whose CODAUDESP is 1235.
    w_->grid()->setCurrentCell(1, 0);
    EXPECT_EQ(edit("CODAUDESP")->text(), QStringLiteral("1235"));
}

// Alterar switches to edit state, where the close button turns into "Cancelar", Confirmar is
// enabled and focus goes to CGC. NOME stays disabled even while editing.
TEST_F(EntityWindowTest, EditSaveAndCancel) {
    w_->BtnAlterar()->click();
    EXPECT_TRUE(w_->editing());
    EXPECT_EQ(w_->BtnFechar()->text(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(w_->BtnConfirmar()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit("CGC"));
    EXPECT_FALSE(edit("NOME")->isEnabled());
    edit("CODAUDESP")->setText("7777");
    // The CPF is valid, so the save below raises no message.
    edit("CPF_AUTORID")->setText("529.982.247-25");
    edit("INIMANDATO_AUTORID")->setText("01/01/2009");
    // From here on every message box is recorded; an empty list means the save went through
    // silently, and last() is printed if it did not.
    DialogRecorder boxes;
    w_->BtnConfirmar()->click();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.last();
    EXPECT_FALSE(w_->editing());
    EXPECT_EQ(w_->BtnFechar()->text(), QStringLiteral("Fechar"));
    // Both values are read back from the database, which proves the save was written and not only
    // left in the boxes.
    EXPECT_EQ(stored(1, "CODAUDESP"), "7777");
    EXPECT_EQ(stored(1, "INIMANDATO_AUTORID"), "01/01/2009");
    // Cancel drops the edit.
    w_->BtnAlterar()->click();
    // After the cancel the box shows 7777 again, which is the stored value, and the database still
    // holds it.
    edit("CODAUDESP")->setText("8888");
    w_->BtnFechar()->click();
    EXPECT_FALSE(w_->editing());
    EXPECT_EQ(edit("CODAUDESP")->text(), QStringLiteral("7777"));
    EXPECT_EQ(stored(1, "CODAUDESP"), "7777");
}

// Down and Return both move focus to the next box, and Up moves it back, following the order CGC,
// ENDERECO, BAIRRO.
TEST_F(EntityWindowTest, EnterAndDownMoveToTheNextBoxUpToThePrevious) {
    w_->BtnAlterar()->click();
    ASSERT_EQ(QApplication::focusWidget(), edit("CGC"));
    QTest::keyClick(edit("CGC"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), edit("ENDERECO"));
    QTest::keyClick(edit("ENDERECO"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("BAIRRO"));
    QTest::keyClick(edit("BAIRRO"), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), edit("ENDERECO"));
}

TEST_F(EntityWindowTest, InvalidCpfIsRefusedOnLeavingTheBox) {
    // The contador's CPF box is on tab 2, so that tab is opened first. The box also needs focus so
    // that Return actually leaves it.
    w_->BtnAlterar()->click();
    w_->tabs()->setCurrentIndex(2);
    edit("CPF_CONT")->setFocus();
    edit("CPF_CONT")->setText("111.111.111-11");
    DialogRecorder boxes;
    // Return leaves the box, and the CPF check runs at that moment. It warns with the field's
    // caption, and focus goes back to the refused box.
    QTest::keyClick(edit("CPF_CONT"), Qt::Key_Return);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Campo CPF DO CONTADOR Inválido!"));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), edit("CPF_CONT"));
    // A save with the refused value keeps the edit.
    w_->BtnConfirmar()->click();
    EXPECT_TRUE(w_->editing());
    EXPECT_EQ(boxes.last(), "Campo CPF DO CONTADOR Inválido!");
    // Nothing was written to the database, yet the refused text stays in the box.
    EXPECT_EQ(stored(1, "CPF_CONT"), "");
    EXPECT_EQ(edit("CPF_CONT")->text(), QStringLiteral("111.111.111-11"));
}

// An end of term earlier than its start is refused at save time with an "Erro" box. The message
// names the entity and the role, the window stays in edit and the typed date is kept.
TEST_F(EntityWindowTest, ARefusedSaveStaysInEdit) {
    w_->BtnAlterar()->click();
    edit("INIMANDATO_FINAN")->setText("01/01/2013");
    edit("FIMMANDATO_FINAN")->setText("31/12/2012");
    DialogRecorder boxes;
    w_->BtnConfirmar()->click();
    EXPECT_EQ(boxes.last(), "Entidade 1: O fim do mandato é anterior ao início (Secretário de Finanças).");
    EXPECT_EQ(boxes.boxes.back().title, QStringLiteral("Erro"));
    EXPECT_TRUE(w_->editing());
    EXPECT_EQ(edit("FIMMANDATO_FINAN")->text(), QStringLiteral("31/12/2012"));
}

TEST_F(EntityWindowTest, ClosingWithUnsavedChangesAsks) {
    w_->BtnAlterar()->click();
    edit("FONE")->setText("4499");
    DialogRecorder boxes;
    // Answers are used in order: the first close gets Cancel and is refused, and the second gets
    // Yes, which saves the change and then closes.
    boxes.answers = {Answer::Cancel, Answer::Yes};
    EXPECT_FALSE(w_->close());
    EXPECT_EQ(boxes.last(), "Existem alterações não salvas. Deseja salvá-las antes de sair?");
    EXPECT_TRUE(w_->close());
    // The Yes answer saved the edit before the window closed.
    EXPECT_EQ(stored(1, "FONE"), "4499");
}

// The side-bar button opens the window as the main window's child; the dynamic_cast checks its
// type.
TEST(EntityWindowMenu, TheSideBarOpensTheEntityWindow) {
    test::WorkSpace ws(true);
    TFrmPrincipalKORVAL2012 main(ws.ini());
    main.show();
    main.button("BtnEntidades")->click();
    EXPECT_NE(dynamic_cast<TFrmEntidade*>(main.child()), nullptr);
}

} // namespace
} // namespace korval::ui
