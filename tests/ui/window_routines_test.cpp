// MOSTRA_COM_FUNDO, BLOQUEIA_CAMPOS / LIBERA_CAMPOS and the boxes of TRATA_ERRO_BANCO.
#include "tests/ui/ui_support.h"
#include "ui/window_routines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;

// A register window with one control of each kind.
struct RegisterWindow {
    // Every control is created as a child of `window`, so its lifetime follows the struct's.
    QWidget window;
    QLineEdit* plain_edit = new QLineEdit(QStringLiteral("texto"), &window);
    QLineEdit* bound_edit = new QLineEdit(QStringLiteral("campo"), &window);
    QLineEdit* masked_edit = new QLineEdit(&window);
    QComboBox* plain_combo = new QComboBox(&window);
    QComboBox* bound_combo = new QComboBox(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(QStringLiteral("memo"), &window);
    QTextEdit* memo99 = new QTextEdit(QStringLiteral("fixo"), &window);
    QDateEdit* date = new QDateEdit(&window);
    QCheckBox* check = new QCheckBox(&window);
    QToolButton* speed = new QToolButton(&window);
    QTableView* grid = new QTableView(&window);
    QTableView* grid2 = new QTableView(&window);
    QTableView* grid55 = new QTableView(&window);
    QPushButton* ok = new QPushButton(&window);
    QPushButton* cancel = new QPushButton(&window);
    QPushButton* novo = new QPushButton(&window);
    QPushButton* novo2 = new QPushButton(&window);

    RegisterWindow() {
        // Marked data-bound: both tests expect this edit's text and the bound combo's index to
        // survive the browse-state clearing.
        bound_edit->setProperty(kDataBound, true);
        // With mask 99.99, an emptied field reads back as the lone literal ".", which is what the
        // browse test checks instead of an empty string.
        masked_edit->setInputMask(QStringLiteral("99.99"));
        masked_edit->setText(QStringLiteral("12.34"));
        for (QComboBox* c : {plain_combo, bound_combo}) {
            c->addItems({QStringLiteral("A"), QStringLiteral("B")});
            c->setCurrentIndex(1);
        }
        bound_combo->setProperty(kDataBound, true);
        // Tag 99 exempts this memo, which stays enabled and keeps its text in browse state.
        memo99->setProperty(kTag, 99);
        // Grid tags select opposite behaviours. Untagged grids are enabled in browse and disabled
        // in edit, and tag 2 is the reverse. Tag 55 is disabled in edit but stays enabled in
        // browse, with the button-face colour.
        grid2->setProperty(kTag, 2);
        grid55->setProperty(kTag, 55);
        ok->setObjectName(QStringLiteral("BtnOk"));
        // The object name is lower case, yet the tests still expect it disabled in browse and
        // enabled in edit, like BtnOk.
        cancel->setObjectName(QStringLiteral("btncancel"));
        novo->setObjectName(QStringLiteral("BtnNovo"));
        // Named BtnExcluir with tag 2, it behaves like the editing buttons rather than BtnNovo:
        // disabled in browse, enabled in edit.
        novo2->setObjectName(QStringLiteral("BtnExcluir"));
        novo2->setProperty(kTag, 2);
    }
};

// Reads the Base palette role, the colour that every background check below compares.
QColor base(QWidget* w) {
    return w->palette().color(QPalette::Base);
}

TEST(WindowRoutines, BrowseStateDisablesAndEmptiesTheEditingControls) {
    RegisterWindow r;
    bloqueia_campos(r.window);
    for (QWidget* w : std::initializer_list<QWidget*>{r.plain_edit, r.bound_edit, r.masked_edit,
                                                      r.plain_combo, r.bound_combo, r.memo, r.date}) {
        EXPECT_FALSE(w->isEnabled());
        // Each editing control, bound or not, is disabled and painted the grey 232,232,232.
        EXPECT_EQ(base(w), QColor(232, 232, 232));
    }
    // Unbound controls are emptied: the edit to empty text, the combo to no selection (-1) and the
    // memo to empty.
    EXPECT_EQ(r.plain_edit->text(), QString());
    EXPECT_EQ(r.bound_edit->text(), QStringLiteral("campo"));
    EXPECT_EQ(r.masked_edit->text(), QStringLiteral("."));
    EXPECT_EQ(r.plain_combo->currentIndex(), -1);
    EXPECT_EQ(r.bound_combo->currentIndex(), 1);
    EXPECT_EQ(r.memo->toPlainText(), QString());
    EXPECT_TRUE(r.memo99->isEnabled());
    EXPECT_EQ(r.memo99->toPlainText(), QStringLiteral("fixo"));
    // The check box and tool button are disabled even though nothing is cleared from them.
    EXPECT_FALSE(r.check->isEnabled());
    EXPECT_FALSE(r.speed->isEnabled());
    EXPECT_TRUE(r.grid->isEnabled());
    EXPECT_EQ(base(r.grid), QColor(239, 239, 230));
    EXPECT_FALSE(r.grid2->isEnabled());
    EXPECT_EQ(base(r.grid2), button_face_colour());
    EXPECT_TRUE(r.grid55->isEnabled());
    EXPECT_EQ(base(r.grid55), button_face_colour());
    EXPECT_FALSE(r.ok->isEnabled());
    EXPECT_FALSE(r.cancel->isEnabled());
    EXPECT_TRUE(r.novo->isEnabled());
    EXPECT_FALSE(r.novo2->isEnabled());
}

TEST(WindowRoutines, EditStateIsTheMirror) {
    RegisterWindow r;
    // Switches to browse and then changes two values. This shows that libera_campos empties the
    // edit text again but keeps the combo choice made in between.
    bloqueia_campos(r.window);
    r.plain_combo->setCurrentIndex(0);
    r.plain_edit->setText(QStringLiteral("de novo"));
    libera_campos(r.window);
    for (QWidget* w :
         std::initializer_list<QWidget*>{r.plain_edit, r.bound_edit, r.plain_combo, r.memo, r.date}) {
        EXPECT_TRUE(w->isEnabled());
        // Every editing control, bound or not, goes back to window_colour().
        EXPECT_EQ(base(w), window_colour());
    }
    EXPECT_EQ(r.plain_edit->text(), QString());
    EXPECT_EQ(r.plain_combo->currentIndex(), 0);
    EXPECT_TRUE(r.check->isEnabled());
    EXPECT_TRUE(r.speed->isEnabled());
    EXPECT_FALSE(r.grid->isEnabled());
    EXPECT_EQ(base(r.grid), button_face_colour());
    EXPECT_TRUE(r.grid2->isEnabled());
    EXPECT_EQ(base(r.grid2), QColor(239, 239, 230));
    EXPECT_FALSE(r.grid55->isEnabled());
    EXPECT_TRUE(r.ok->isEnabled());
    EXPECT_TRUE(r.cancel->isEnabled());
    EXPECT_FALSE(r.novo->isEnabled());
    EXPECT_TRUE(r.novo2->isEnabled());
}

// The recorder's on_exec runs in place of the modal loop, so the backdrop can be inspected while
// the dialog counts as shown.
TEST(WindowRoutines, ModalWindowOverADarkBackdrop) {
    DialogRecorder dialogs;
    QDialog window;
    window.setObjectName(QStringLiteral("Escolha"));
    window.setProperty(kTag, 7);
    bool seen = false;
    dialogs.on_exec = [&](QDialog&) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Only a visible top-level widget named Backdrop1 is checked, and `seen` proves that
            // one existed.
            if (w->objectName() != QLatin1String("Backdrop1") || !w->isVisible()) continue;
            seen = true;
            EXPECT_EQ(w->palette().color(QPalette::Window), QColor(83, 83, 83));
            // Opacity is 200 out of 255, and the backdrop covers the primary screen's available
            // area.
            EXPECT_DOUBLE_EQ(w->windowOpacity(), 200.0 / 255.0);
            EXPECT_EQ(w->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
        }
        return 1;
    };
    // An exec result of 1 is passed back unchanged.
    EXPECT_EQ(mostra_com_fundo(window), 1);
    EXPECT_TRUE(seen);
    // Closed without a choice: "cancel".
    dialogs.on_exec = [](QDialog&) { return 0; };
    EXPECT_EQ(mostra_com_fundo(window), 2);
}

// on_exec calls mostra_com_fundo again from inside, so each level still holds its backdrop slot
// when the next one starts. Five levels reach on_exec, and the sixth returns 0 without running the
// dialog.
TEST(WindowRoutines, FiveBackdropsStackAndASixthShowsNothing) {
    DialogRecorder dialogs;
    std::vector<int> results;
    int depth = 0;
    QDialog window;
    dialogs.on_exec = [&](QDialog&) {
        ++depth;
        // Results fill innermost first, because each push happens only after the nested call
        // returns.
        results.push_back(mostra_com_fundo(window));
        return 1;
    };
    mostra_com_fundo(window);
    EXPECT_EQ(depth, 5);
    EXPECT_EQ(results.front(), 0); // the innermost call found no free slot
    // The slots are free again afterwards.
    dialogs.on_exec = [](QDialog&) { return 1; };
    EXPECT_EQ(mostra_com_fundo(window), 1);
}

// Two steps: korval::trata_erro_banco turns the message into an outcome, with no_lookup giving no
// lock information. The ui overload then shows its boxes with a null parent.
TEST(WindowRoutines, DatabaseErrorBoxes) {
    DialogRecorder boxes;
    auto no_lookup = []() -> std::optional<LockInfo> { return std::nullopt; };
    trata_erro_banco(nullptr, korval::trata_erro_banco(
                                  "violation of FOREIGN KEY constraint \"FK_X\" and PK_Y", no_lookup));
    // A message naming both a foreign key and a primary key yields two error boxes and no quit.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (const auto& b : boxes.boxes) {
        EXPECT_EQ(b.title, QStringLiteral("Erro"));
        EXPECT_EQ(b.icon, Icon::Error);
    }
    EXPECT_EQ(boxes.quits, 0);
    // A deadlock adds one warning box and asks the application to quit once.
    trata_erro_banco(nullptr, korval::trata_erro_banco("deadlock", no_lookup));
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[2].icon, Icon::Warning);
    EXPECT_EQ(boxes.quits, 1);
}

} // namespace
} // namespace korval::ui
