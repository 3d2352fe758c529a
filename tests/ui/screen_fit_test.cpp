// Every window fits a 1024x768 screen: the controls a user needs lie inside the visible area, with the
// main window at that size and the generator maximised inside it, and the dialogs at their own size.
#include "app/main_window.h"
#include "generator/ui/file_list.h"
#include "generator/ui/generator_window.h"
#include "generator/ui/licitation_selection.h"
#include "generator/ui/log_report.h"
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::fully_visible;
using korval::test::TempDir;

constexpr QSize kScreen(1024, 768);

// Three rounds of event processing let layouts and deferred resizes happen before any geometry is
// measured.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(ScreenFit, TheGeneratorInsideTheMainWindowAt1024x768) {
    TempDir dir;
    TFrmPrincipalKORVAL2012 main(create_work_folder(dir.path(), {}));
    main.resize(kScreen);
    main.show();
    main.button("BtnGerador")->click();
    auto* w = dynamic_cast<TFrmGeraArquivos*>(main.child());
    ASSERT_NE(w, nullptr);
    settle();
    // Opening the generator must not enlarge the main window beyond the screen.
    ASSERT_EQ(main.size(), kScreen);
    std::vector<QWidget*> needed{w->cbent(),  w->EdPasta(), w->BtnPasta(), w->CkPastas(),
                                 w->CbTipo(), w->CbMes(),   w->CkTodos(),  w->lstArqs(),
                                 w->p1(),     w->BtnOk(),   w->BtnCancel()};
    for (const auto& g : gen::groups())
        needed.push_back(w->group_box(g.group));
    for (QWidget* c : needed)
        EXPECT_TRUE(fully_visible(c, main)) << c->objectName().toStdString();
    // Each check box shows its whole caption.
    for (const auto& g : gen::groups())
        EXPECT_GE(w->group_box(g.group)->width(), w->group_box(g.group)->sizeHint().width())
            << us(qs(g.caption));

    // The resend panel takes the place of the groups.
    w->CbTipo()->setCurrentIndex(1);
    // Type index 1 swaps the group boxes for the resend panel, so the layout is settled again
    // before measuring.
    settle();
    for (const auto& b : gen::resend_boxes()) {
        EXPECT_TRUE(fully_visible(w->resend_box(b.box), main)) << us(qs(b.caption));
        EXPECT_GE(w->resend_box(b.box)->width(), w->resend_box(b.box)->sizeHint().width());
    }
    EXPECT_TRUE(fully_visible(w->btnLicitacao(), main));
    EXPECT_TRUE(fully_visible(w->BtnOk(), main));
    // Restores the first type before the main window is closed.
    w->CbTipo()->setCurrentIndex(0);
    main.SbSairClick();
}

TEST(ScreenFit, TheLicitationSelectionAt1024x768) {
    korval::test::WorkSpace ws(true);
    gen::LicitationList list;
    TFrmSelecLicitacao s(ws.dm(), list);
    s.show();
    settle();
    // This dialog keeps its own size, and that size must fit the screen.
    EXPECT_LE(s.width(), kScreen.width());
    EXPECT_LE(s.height(), kScreen.height());
    for (QWidget* c :
         std::vector<QWidget*>{s.EdNumLicit(), s.EdAno(), s.CbModalidade(), s.EdNumModalidade(),
                               s.BtnPesquisar(), s.grid(), s.BtnLimpar(), s.BtnOk(), s.BtnCancel()})
        EXPECT_TRUE(fully_visible(c, s)) << c->objectName().toStdString();
}

TEST(ScreenFit, TheReportPreviewAt1024x768) {
    korval::test::WorkSpace ws(true);
    gen::ErrorLog log;
    // One log entry, so the report has content to preview.
    log.add({"ammEmpenho", 123426, "CPF/CNPJ INVÁLIDO", "MÓDULO CONTAS", Date{2012, 3, 5},
             TimeOfDay{14, 22, 10, 0}});
    log.save(error_log_path(ws.dm()));
    DialogRecorder dialogs;
    bool checked = false;
    // Every visible button must lie inside the dialog, and at least one must exist so the loop
    // checks something.
    dialogs.on_exec = [&](QDialog& d) {
        // Maximised on a 1024x768 screen: its tool bar (print, zoom, pages) lies inside.
        d.resize(kScreen);
        d.show();
        settle();
        int buttons = 0;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
            if (!b->isVisible()) continue;
            ++buttons;
            EXPECT_TRUE(fully_visible(b, d)) << b->toolTip().toStdString();
        }
        EXPECT_GT(buttons, 0);
        checked = true;
        return 0;
    };
    show_log_report(nullptr, ws.dm());
    // Confirms that the preview dialog actually reached the hook.
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace korval::ui
