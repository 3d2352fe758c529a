// The licitation correction windows and the species list as the user meets them: the cell colours
// as drawn, the "…" button of the species cell, the pick lists that open on a click, and the
// question on closing with unsaved changes.
#include "sample/work_folder.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"
#include "tools/ui/licitation_correction_windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::TempDir;
using tools::CorrectionKind;
using tools::LicitationRow;

const QColor kErro(255, 85, 85), kTeal(0, 128, 128), kImpar(218, 218, 197), kPar(249, 249, 247),
    kSelecao(255, 182, 108);

std::unique_ptr<TFrmCorrecaoLicitacao> window(const DataModule& dm, CorrectionKind kind) {
    switch (kind) {
    case CorrectionKind::Sequence:
        return std::make_unique<TFrmCorrigirLicitacaoSequencia>(dm);
    case CorrectionKind::Dates:
        return std::make_unique<TFrmCorrigirLicitacao>(dm);
    case CorrectionKind::Opinion:
        return std::make_unique<TFrmCorrigirParecerLicitacao>(dm);
    }
    return nullptr;
}

// The background of a cell as drawn on the screen (a point clear of its text, borders and button).
QColor drawn(QTableView* grid, const QModelIndex& index) {
    // The cell is scrolled into view first, because visualRect and the grabbed image cover only
    // the visible part of the viewport, so a cell outside it could not be sampled.
    grid->scrollTo(index);
    // The colour comes from pixels grabbed from the viewport, not from the model's BackgroundRole,
    // so the check covers what the delegate actually paints, including the current-cell colour.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect r = grid->visualRect(index);
    return image.pixelColor(r.left() + 3, r.top() + 3);
}

// A row whose every rule holds in all three windows.
LicitationRow sound_row(std::string numlic) {
    LicitationRow r;
    r.numlic = std::move(numlic);
    r.licit = "CONVITE";
    r.numpro = "1";
    r.ano = "2012";
    // State "H" with dtadj set is sound. The colour cases show that clearing dtadj is an error
    // only in this state, not in state "T" or with no state.
    r.situacao = "H";
    r.datae = Date{2012, 1, 2};
    r.dtpub = Date{2012, 1, 3};
    r.dtenv = Date{2012, 1, 4};
    r.dtenc = Date{2012, 1, 5};
    r.dthom = Date{2012, 1, 6};
    r.dtadj = Date{2012, 1, 7};
    r.especietce = 30;
    r.prazoex = "3";
    r.prazoextp = "M";
    r.parecerresp = "ANA";
    r.parecerresptpdoc = "C";
    r.parecerrespdoc = "12345678909";
    r.parecer = "J";
    r.parecerdt = Date{2012, 1, 3};
    r.destaca = "N";
    return r;
}

class LicitationCorrectionWindows : public ::testing::Test {
  protected:
    // The work folder must exist before the DataModule opens its ini. The script then loads the
    // two licitations that TheSpeciesButtonOpensTheList counts as the Dates window's rows.
    void SetUp() override {
        ini_ = create_work_folder(dir_.path(), {});
        dm_ = std::make_unique<DataModule>(ini_);
        dm_->db().run_script(test::kTwoLicitations);
    }
    // Members are destroyed in reverse order, so dm_ closes the database before dir_ removes the
    // temporary folder.
    TempDir dir_;
    std::filesystem::path ini_;
    std::unique_ptr<DataModule> dm_;
};

// Every case builds a new window and replaces its rows with three rows built here, so the two
// database licitations play no part in the colours. Only row 2 gets the case's fault.
TEST_F(LicitationCorrectionWindows, CellColoursAsDrawn) {
    using C = LicColumn;
    using K = CorrectionKind;
    // Rows 0 and 1 are sound; row 2 breaks the case's rule. The current cell is row 1's first column
    // unless the case draws the current cell itself.
    struct Case {
        const char* what;
        K kind;
        // A plain function pointer; the captureless lambdas below convert to it.
        void (*fault)(LicitationRow&);
        int row;
        C column;
        // When current is true, the checked cell itself is made current and must draw kSelecao.
        // The cases show this wins over both the error colour and the teal of a fixed column.
        bool current;
        QColor background, text;
    };
    auto none = [](LicitationRow&) {};
    auto no_species = [](LicitationRow& r) { r.especietce.reset(); };
    auto late_call = [](LicitationRow& r) { r.datae = Date{2012, 2, 1}; };
    auto no_adjudication = [](LicitationRow& r) { r.dtadj.reset(); };
    auto in_progress_no_adjudication = [](LicitationRow& r) {
        r.dtadj.reset();
        r.situacao = "T";
    };
    auto no_state_no_adjudication = [](LicitationRow& r) {
        r.dtadj.reset();
        r.situacao.clear();
    };
    auto out_of_order = [](LicitationRow& r) { r.destaca = "S"; };
    auto other_year = [](LicitationRow& r) { r.datae = Date{2011, 12, 20}; };
    auto opinion_other_year = [](LicitationRow& r) { r.parecerdt = Date{2011, 12, 20}; };
    auto no_opinion = [](LicitationRow& r) { r.parecer.clear(); };
    // The same fault can colour one cell and not another. With late_call, datae (1 Feb) falls
    // after dtpub (3 Jan): the Dates window marks the Especie cell, while Datae keeps its fixed
    // teal. In the Sequence window, destaca "S" marks Datae but not Ano, while a datae in 2011
    // against ano 2012 marks Ano but not Datae. A missing species marks Dtpub and Prazoextp alike.
    const Case cases[] = {
        // The row colours: odd records (the first row) and even ones; the fixed columns in teal.
        {"odd record", K::Dates, none, 0, C::Dtpub, false, kImpar, Qt::black},
        {"third record", K::Dates, none, 2, C::Dtpub, false, kImpar, Qt::black},
        {"even record", K::Dates, none, 1, C::Dthom, false, kPar, Qt::black},
        {"fixed column", K::Dates, none, 0, C::Numlic, false, kTeal, Qt::white},
        {"fixed call date", K::Dates, late_call, 2, C::Datae, false, kTeal, Qt::white},
        {"no species", K::Dates, no_species, 2, C::Dtpub, false, kErro, Qt::black},
        {"no species", K::Dates, no_species, 2, C::Prazoextp, false, kErro, Qt::black},
        {"call after publication", K::Dates, late_call, 2, C::Especie, false, kErro, Qt::black},
        {"homologated, no adjudication", K::Dates, no_adjudication, 2, C::Dtadj, false, kErro, Qt::black},
        {"in progress, no adjudication", K::Dates, in_progress_no_adjudication, 2, C::Dtadj, false, kImpar,
         Qt::black},
        {"no state, no adjudication", K::Dates, no_state_no_adjudication, 2, C::Dtadj, false, kImpar,
         Qt::black},
        {"current cell", K::Dates, none, 1, C::Dtpub, true, kSelecao, Qt::black},
        {"current faulty cell", K::Dates, no_species, 2, C::Dtpub, true, kSelecao, Qt::black},
        {"current fixed cell", K::Dates, none, 1, C::Licit, true, kSelecao, Qt::black},
        {"sequence fixed column", K::Sequence, none, 0, C::Dtpub, false, kTeal, Qt::white},
        {"sequence year", K::Sequence, none, 1, C::Ano, false, kPar, Qt::black},
        {"call out of order", K::Sequence, out_of_order, 2, C::Datae, false, kErro, Qt::black},
        {"call out of order", K::Sequence, out_of_order, 2, C::Ano, false, kImpar, Qt::black},
        {"call in another year", K::Sequence, other_year, 2, C::Ano, false, kErro, Qt::black},
        {"call in another year", K::Sequence, other_year, 2, C::Datae, false, kImpar, Qt::black},
        {"opinion sound", K::Opinion, none, 1, C::Parecerdt, false, kPar, Qt::black},
        {"opinion fixed column", K::Opinion, no_opinion, 2, C::Datae, false, kTeal, Qt::white},
        {"opinion missing", K::Opinion, no_opinion, 2, C::Resp, false, kErro, Qt::black},
        {"opinion missing", K::Opinion, no_opinion, 2, C::Parecerdt, false, kErro, Qt::black},
        {"opinion of another year", K::Opinion, opinion_other_year, 2, C::Parecerdt, false, kErro, Qt::black},
        {"opinion of another year", K::Opinion, opinion_other_year, 2, C::Resp, false, kImpar, Qt::black},
        {"current opinion cell", K::Opinion, no_opinion, 2, C::Parecer, true, kSelecao, Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window, so the rows and current cell of one case never carry into
        // the next.
        auto w = window(*dm_, c.kind);
        w->resize(1000, 600);
        w->show();
        std::vector<LicitationRow> rows = {sound_row("1"), sound_row("2"), sound_row("3")};
        // Only the third row is faulted, so the cases on rows 0 and 1 check the plain odd and even
        // backgrounds.
        c.fault(rows[2]);
        w->model().reset(rows);
        // The column number is looked up through the window's own model, not fixed in the table,
        // so one LicColumn serves all three kinds.
        const QModelIndex index = w->model().index(c.row, w->model().column_of(c.column));
        ASSERT_TRUE(index.isValid());
        w->grid()->setCurrentIndex(c.current ? index : w->model().index(1, 0));
        EXPECT_EQ(drawn(w->grid(), index), c.background);
        // Text colour is read from the model, since the sampled pixel shows only background. It is
        // not checked for current cells.
        if (!c.current) EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), c.text);
    }
}

// The list is read from the species file in the TD local folder, 18 entries in the demo data.
// Making row 2 current must turn column 1 of that row orange, not just the current cell, while row
// 3 keeps its own colour.
TEST_F(LicitationCorrectionWindows, SpeciesListDrawsTheCurrentRowInOrange) {
    TFListaEspecie lista(tools::species_list(dm_->local_folder("TD")));
    lista.show();
    EXPECT_EQ(lista.windowTitle(), "LISTA");
    QAbstractItemModel* m = lista.grid()->model();
    ASSERT_EQ(m->rowCount(), 18);
    lista.grid()->setCurrentIndex(m->index(2, 0));
    EXPECT_EQ(drawn(lista.grid(), m->index(2, 1)), kSelecao);
    EXPECT_NE(drawn(lista.grid(), m->index(3, 1)), kSelecao);
    // Enter in the grid chooses, as "&OK" does.
    lista.grid()->setFocus();
    QTest::keyClick(lista.grid(), Qt::Key_Return);
    EXPECT_EQ(lista.result(), QDialog::Accepted);
    // The chosen value is the column-0 text of the current row.
    EXPECT_EQ(lista.chosen(), m->index(2, 0).data().toString().toStdString());
}

// The three cases run in order on one cell, and the second depends on the first. "1504" fills only
// "15/04/" of the mask, so the cell keeps the 15 March 2012 stored by the first case. The third
// case, with nothing typed, clears the date.
TEST_F(LicitationCorrectionWindows, DatesAreTypedThroughTheMask) {
    TFrmCorrigirLicitacao w(*dm_);
    w.show();
    auto& m = w.model();
    const QModelIndex cell = m.index(0, m.column_of(LicColumn::Dtenv));
    struct Case {
        const char* typed;
        std::optional<Date> stored;
    };
    // A date left incomplete keeps the cell's value; an emptied one empties it.
    for (const Case& c :
         {Case{"15032012", Date{2012, 3, 15}}, Case{"1504", Date{2012, 3, 15}}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        w.grid()->setCurrentIndex(cell);
        w.grid()->edit(cell);
        auto* line = qobject_cast<QLineEdit*>(w.grid()->indexWidget(cell));
        ASSERT_NE(line, nullptr);
        // Slashes come from the mask, so only digits are typed.
        EXPECT_EQ(line->inputMask(), "00/00/0000");
        // The old text is deleted first, so the typed digits replace it rather than mix with it.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents(); // the editor commits after its own handling of the key
        EXPECT_EQ(m.rows()[0].dtenv, c.stored);
    }
    // The edits leave the model modified, so reject asks whether to save. The recorder answers No,
    // so the window closes without writing to the database.
    DialogRecorder rec;
    rec.answers = {Answer::No};
    w.reject();
}

TEST_F(LicitationCorrectionWindows, TheSpeciesButtonOpensTheList) {
    TFrmCorrigirLicitacao w(*dm_);
    w.resize(1000, 600);
    w.show();
    auto& m = w.model();
    ASSERT_EQ(m.rowCount(), 2);
    DialogRecorder rec;
    // The list dialog is not shown. The hook makes the row with code "08" current and accepts, as
    // a user picking it would.
    rec.on_exec = [](QDialog& d) {
        auto& lista = dynamic_cast<TFListaEspecie&>(d);
        auto* model = lista.grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == "08")
                lista.grid()->setCurrentIndex(model->index(r, 0));
        return int(QDialog::Accepted);
    };
    const QModelIndex cell = m.index(1, m.column_of(LicColumn::Especie));
    w.grid()->scrollTo(cell);
    const QRect r = w.grid()->visualRect(cell);
    // A click on the cell beside the button opens nothing; on the button, the list.
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 4, r.center().y()));
    EXPECT_TRUE(rec.dialogs.empty());
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, ellipsis_rect(r).center());
    EXPECT_EQ(rec.dialogs, std::vector<std::string>{"FListaEspecie"});
    // The picked code "08" is stored as the number 8, and only in the clicked row. Row 0 has no
    // species in this data and stays empty.
    EXPECT_EQ(m.rows()[1].especietce, 8);
    EXPECT_EQ(m.rows()[0].especietce, std::nullopt);
    // Cancelled: the species stays.
    rec.on_exec = [](QDialog&) { return int(QDialog::Rejected); };
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, ellipsis_rect(r).center());
    EXPECT_EQ(m.rows()[1].especietce, 8);
    // The button is drawn.
    EXPECT_NE(drawn(w.grid(), cell), w.grid()->viewport()->grab().toImage().pixelColor(
                                         ellipsis_rect(r).center().x(), ellipsis_rect(r).top() + 3));
    rec.answers = {Answer::No};
    w.reject();
}

// A file that cannot be read as the species list replaces the one in the TD folder. choose_species
// then opens no list and shows one error box that names the file. The file's content is left as it
// was, and the model stays unmodified.
TEST_F(LicitationCorrectionWindows, AnUnreadableSpeciesFileIsNamedAndKept) {
    const auto file = dm_->local_folder("TD") / "TCEPR_ESP_BEM.XML";
    test::write_file(file, "not a packet");
    TFrmCorrigirLicitacao w(*dm_);
    w.show();
    auto& m = w.model();
    DialogRecorder rec;
    w.grid()->setCurrentIndex(m.index(0, m.column_of(LicColumn::Especie)));
    w.choose_species();
    EXPECT_TRUE(rec.dialogs.empty());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].icon, Icon::Error);
    EXPECT_NE(rec.last().find("TCEPR_ESP_BEM.XML"), std::string::npos) << rec.last();
    EXPECT_EQ(test::read_file(file), "not a packet");
    EXPECT_FALSE(m.modified());
}

TEST_F(LicitationCorrectionWindows, PickListsOpenOnAClickAndKeepTheLetter) {
    struct Case {
        CorrectionKind kind;
        LicColumn column;
        const char* entry;
        // Pointer to the string field of LicitationRow that the pick must fill. "stored" is the
        // value kept: for example, "J - JURÍDICO JULGAMENTO" keeps only "J", and "OAB" keeps "O".
        std::string LicitationRow::*field;
        const char* stored;
    };
    const Case cases[] = {
        {CorrectionKind::Dates, LicColumn::Prazoextp, "D", &LicitationRow::prazoextp, "D"},
        {CorrectionKind::Opinion, LicColumn::TpDoc, "OAB", &LicitationRow::parecerresptpdoc, "O"},
        {CorrectionKind::Opinion, LicColumn::Parecer, "J - JURÍDICO JULGAMENTO", &LicitationRow::parecer,
         "J"},
        {CorrectionKind::Opinion, LicColumn::Parecer, "I - JURÍDICO INEXIGIBILIDADE", &LicitationRow::parecer,
         "I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto w = window(*dm_, c.kind);
        w->resize(1000, 600);
        w->show();
        auto& m = w->model();
        const QModelIndex cell = m.index(0, m.column_of(c.column));
        w->grid()->scrollTo(cell);
        // A single click, not a double click, must put a combo box in the cell with its popup
        // already open.
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualRect(cell).center());
        auto* box = qobject_cast<QComboBox*>(w->grid()->indexWidget(cell));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->view()->isVisible());
        const int item = box->findText(QString::fromUtf8(c.entry));
        ASSERT_GE(item, 0);
        // The item is made current in the popup's view, and Return commits it, as a keyboard
        // choice would.
        box->view()->setCurrentIndex(box->model()->index(item, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_EQ(m.rows()[0].*c.field, c.stored);
        // Committing the pick removes the editor from the cell.
        EXPECT_EQ(w->grid()->indexWidget(cell), nullptr); // the list is closed
        // A column without a pick list opens no list on a click.
        const QModelIndex plain = m.index(0, m.column_of(LicColumn::Numlic));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualRect(plain).center());
        EXPECT_EQ(w->grid()->indexWidget(plain), nullptr);
        // The pick left the model modified, so closing asks a question, and the answer No discards
        // the change.
        DialogRecorder rec;
        rec.answers = {Answer::No};
        w->reject();
    }
}

// Each edit is tried with each answer. The refused value passes setData, asserted below, and fails
// only when the database stores it. A refused Yes must therefore leave the window open with its
// edits, and the column unchanged in the database.
TEST_F(LicitationCorrectionWindows, ClosingWithChangesAsksToSaveDiscardOrStay) {
    struct Edit {
        CorrectionKind kind;
        LicColumn column;
        const char* value;   // accepted by the database
        const char* refused; // too long for the column
        std::string LicitationRow::*field;
    };
    const Edit edits[] = {
        {CorrectionKind::Sequence, LicColumn::Ano, "2011", "20111", &LicitationRow::ano},
        {CorrectionKind::Dates, LicColumn::Prazoex, "12", "12345", &LicitationRow::prazoex},
        {CorrectionKind::Opinion, LicColumn::Doc, "123", "123456789012345", &LicitationRow::parecerrespdoc},
    };
    struct Case {
        Answer answer;
        bool refused, closed, saved;
    };
    const Case cases[] = {
        {Answer::Cancel, false, false, false},
        {Answer::No, false, true, false},
        {Answer::Yes, false, true, true},
        {Answer::Yes, true, false, false}, // the save refused: the window stays with the edits
    };
    for (const Edit& e : edits)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(int(e.kind)) + " " + std::to_string(int(c.answer)) +
                         (c.refused ? " refused" : ""));
            dm_->db().run_script(test::kTwoLicitations);
            auto w = window(*dm_, e.kind);
            w->show();
            auto& m = w->model();
            const int row = e.kind == CorrectionKind::Sequence ? 1 : 0;
            const std::string numlic = m.rows()[static_cast<std::size_t>(row)].numlic;
            // setData accepts even the over-long value into the model; the limit is enforced only
            // when saving.
            ASSERT_TRUE(m.setData(m.index(row, m.column_of(e.column)), c.refused ? e.refused : e.value,
                                  Qt::EditRole));
            DialogRecorder rec;
            rec.answers = {c.answer};
            // BtnVoltar is the close button. The question must come with Yes, No and Cancel, and
            // Cancel as the default.
            w->findChild<QPushButton*>("BtnVoltar")->click();
            ASSERT_FALSE(rec.boxes.empty());
            EXPECT_EQ(rec.boxes[0].text.toStdString(),
                      "Existem alterações não salvas. Deseja salvá-las antes de sair?");
            EXPECT_EQ(rec.boxes[0].buttons, Buttons::YesNoCancel);
            EXPECT_EQ(rec.boxes[0].default_answer, Answer::Cancel);
            EXPECT_EQ(w->isVisible(), !c.closed);
            // The window stays open exactly when the model is still modified: after Cancel, and
            // after a refused save.
            EXPECT_EQ(m.modified(), !c.closed);
            // The stored value is read back from the database for bimester 1 and found by the
            // edited row's numlic.
            const auto stored = tools::load_corrections(dm_->db(), e.kind, 1);
            std::string value;
            for (const auto& r : stored)
                if (r.numlic == numlic) value = r.*e.field;
            EXPECT_EQ(value == e.value, c.saved) << value;
            if (c.refused) EXPECT_NE(value, e.refused);
            // Unchanged: closes without a question.
            if (w->isVisible()) {
                // Putting back the rows as they were loaded clears modified, so a second close
                // asks nothing and the window shuts.
                m.reset(m.before());
                rec.boxes.clear();
                w->findChild<QPushButton*>("BtnVoltar")->click();
                EXPECT_TRUE(rec.boxes.empty());
                EXPECT_FALSE(w->isVisible());
            }
        }
}

TEST_F(LicitationCorrectionWindows, AnotherBimesterWithChangesAsksFirst) {
    // Licitation 2 closes in May: it is listed in the first and the third bimesters.
    struct Case {
        Answer answer;
        int bimester_shown; // item of CbMes afterwards
        bool saved;
    };
    for (const Case& c :
         {Case{Answer::Cancel, 0, false}, Case{Answer::No, 2, false}, Case{Answer::Yes, 2, true}}) {
        SCOPED_TRACE(int(c.answer));
        dm_->db().run_script(test::kTwoLicitations);
        TFrmCorrigirLicitacao w(*dm_);
        w.show();
        auto& m = w.model();
        ASSERT_EQ(m.rowCount(), 2);
        // The change is to row 1, licitation 2, which the third bimester also lists, so a saved
        // value is visible there.
        ASSERT_TRUE(m.setData(m.index(1, m.column_of(LicColumn::Prazoex)), "7", Qt::EditRole));
        DialogRecorder rec;
        rec.answers = {c.answer};
        w.bimester()->setCurrentIndex(2);
        // The Yes answer adds a second box after the question, so two boxes are recorded when
        // saving.
        ASSERT_EQ(rec.boxes.size(), c.saved ? 2u : 1u);
        EXPECT_EQ(rec.boxes[0].text.toStdString(),
                  "Existem alterações não salvas. Deseja salvá-las antes de trocar o bimestre?");
        EXPECT_EQ(rec.boxes[0].buttons, Buttons::YesNoCancel);
        // Cancel puts CbMes back on the first bimester. No and Yes both move to item 2, which
        // lists one row.
        EXPECT_EQ(w.bimester()->currentIndex(), c.bimester_shown);
        EXPECT_EQ(m.modified(), c.answer == Answer::Cancel);
        EXPECT_EQ(m.rowCount(), c.answer == Answer::Cancel ? 2 : 1);
        // In the database, the third bimester holds only licitation 2. Its prazoex is "7" only
        // when Yes saved it.
        const auto stored = tools::load_corrections(dm_->db(), CorrectionKind::Dates, 3);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].prazoex == "7", c.saved);
        rec.answers = {Answer::No};
        w.reject();
    }
}

// Every kind of window, once shown, must fit a 1024x768 frame with its save and close buttons and
// both labels fully inside.
TEST_F(LicitationCorrectionWindows, FitTheSmallScreen) {
    for (auto kind : {CorrectionKind::Sequence, CorrectionKind::Dates, CorrectionKind::Opinion}) {
        auto w = window(*dm_, kind);
        w->show();
        EXPECT_LE(w->frameGeometry().width(), 1024);
        EXPECT_LE(w->frameGeometry().height(), 768);
        for (const char* name : {"BtnSalvar", "BtnVoltar", "lblHelp", "lbltot"})
            EXPECT_TRUE(korval::test::fully_visible(w->findChild<QWidget*>(name), *w)) << name;
    }
}

} // namespace
} // namespace korval::ui
