// The licitation selection of a resend: the list read from CADLICITACAO, marks, ordering, the
// in-memory search, and what confirming or cancelling leaves for the run.
#include "generator/ui/licitation_selection.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::WorkSpace;

// list_ belongs to the fixture and is handed to each window, so the marks, filter and sort made in
// one window are still there after it is destroyed and a new one is opened.
class LicitationSelectionTest : public ::testing::Test {
  protected:
    // Each call builds a new window on the same list_. The previous window is destroyed only after
    // the new one exists.
    TFrmSelecLicitacao& open() {
        window_ = std::make_unique<TFrmSelecLicitacao>(ws_.dm(), list_);
        window_->show();
        return *window_;
    }
    // PROCLIC of the rows shown, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // visible() yields indices into rows(), in display order after filtering and sorting.
        for (std::size_t i : list_.visible())
            out.push_back(list_.rows()[i].proclic);
        return out;
    }
    std::string status_of(const std::string& proclic) const {
        for (const auto& l : list_.rows())
            if (l.proclic == proclic) return l.status;
        // "?" for a PROCLIC not in the list; it differs from every status the tests compare with
        // ("", "S", "N").
        return "?";
    }
    void click_cell(int row, int column) {
        QTableView* grid = window_->grid();
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    WorkSpace ws_{true};
    gen::LicitationList list_;
    std::unique_ptr<TFrmSelecLicitacao> window_;
};

TEST_F(LicitationSelectionTest, ListComesFromCadlicitacaoWithModalityAndYear) {
    auto& w = open();
    // All 13 CADLICITACAO rows load unmarked and are shown in PROCLIC text order, so the 2011 and
    // 2012 numbers interleave. The combo begins with an empty entry (no modality filter) and has
    // no entry for LEILÃO, though that name occurs in the list.
    ASSERT_EQ(list_.rows().size(), 13u);
    EXPECT_EQ(shown(),
              (std::vector<std::string>{"000001/11", "000001/12", "000002/11", "000002/12", "000003/11",
                                        "000003/12", "000004/11", "000004/12", "000005/12", "000006/12",
                                        "000007/12", "000008/12", "000009/12"}));
    const gen::Licitation& first = list_.rows()[0];
    EXPECT_EQ(first.status, "");
    EXPECT_EQ(first.numlic_seq, 1000111);
    EXPECT_EQ(first.anolic, "2011");
    EXPECT_EQ(first.modalidade, "PREGÃO PRESENCIAL");
    EXPECT_EQ(first.numero_modalidade, "1/2011");
    EXPECT_EQ(list_.rows().back().modalidade, "LEILÃO");
    QStringList titles;
    for (int c = 0; c < w.model().columnCount(); ++c)
        titles << w.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles,
              (QStringList{" ", "Num. Licit.", "Cód.Licit.", "Ano Licit.", "Modalidade", "Num. Modalidade"}));
    QStringList modalities;
    for (int i = 0; i < w.CbModalidade()->count(); ++i)
        modalities << w.CbModalidade()->itemText(i);
    EXPECT_EQ(modalities,
              (QStringList{"", "PREGÃO PRESENCIAL", "PREGÃO ELETRÔNICO", "MAT / SERV - CONCORRENCIA",
                           "DISPENSA", "MAT / SERV - CONVITE", "MAT / SERV - TOMADA", "OBRA DISPENSA",
                           "OBRA CONVITE", "OBRA TOMADA", "OBRA CONCORRENCIA", "INEXIGIBILIDADE"}));
}

TEST(LicitationList, ModalityCodesMapToTheirNames) {
    // An unknown code gives an empty name rather than failing.
    const std::pair<const char*, const char*> cases[] = {{"PP01", "PREGÃO PRESENCIAL"},
                                                         {"PE01", "PREGÃO ELETRÔNICO"},
                                                         {"CON4", "MAT / SERV - CONCORRENCIA"},
                                                         {"DI01", "DISPENSA"},
                                                         {"CCO2", "MAT / SERV - CONVITE"},
                                                         {"TOM3", "MAT / SERV - TOMADA"},
                                                         {"DI02", "OBRA DISPENSA"},
                                                         {"CCO5", "OBRA CONVITE"},
                                                         {"TOM6", "OBRA TOMADA"},
                                                         {"CON7", "OBRA CONCORRENCIA"},
                                                         {"IN01", "INEXIGIBILIDADE"},
                                                         {"LEIL", "LEILÃO"},
                                                         {"XXXX", ""}};
    for (auto [code, name] : cases)
        EXPECT_EQ(gen::modalidade_name(code), name) << code;
}

TEST_F(LicitationSelectionTest, SearchFiltersTheLoadedRowsInMemory) {
    auto& w = open();
    struct Case {
        const char* num;
        const char* ano;
        int modalidade;
        const char* numero;
        std::vector<std::string> expected;
    };
    // The criteria combine: year 2012, modality 1 and "1/2012" leave a single row. Leading zeros
    // do not matter, as "00001" matches "000001" in both number fields. SQL-looking text is
    // matched as plain text and finds nothing.
    const Case cases[] = {
        {"000001", "", 0, "", {"000001/11", "000001/12"}},
        {"000003/12", "", 0, "", {"000003/12"}},
        {"00001", "", 0, "", {"000001/11", "000001/12"}}, // numbers compare as numbers
        {"", "", 0, "00001", {"000001/11", "000001/12", "000003/12", "000006/12", "000008/12", "000009/12"}},
        {"", "2011", 0, "", {"000001/11", "000002/11", "000003/11", "000004/11"}},
        {"", "", 9, "", {"000002/11"}}, // OBRA TOMADA
        {"", "", 0, "1/2012", {"000001/12", "000003/12", "000006/12", "000008/12", "000009/12"}},
        {"", "2012", 1, "1/2012", {"000001/12"}},
        {"", "", 0, "'; DELETE FROM CADLICITACAO; --", {}},
    };
    for (const auto& c : cases) {
        w.EdNumLicit()->clear();
        w.EdAno()->clear();
        w.EdNumModalidade()->clear();
        korval::test::type_text(w.EdNumLicit(), QString::fromUtf8(c.num));
        korval::test::type_text(w.EdAno(), QString::fromUtf8(c.ano));
        korval::test::type_text(w.EdNumModalidade(), QString::fromUtf8(c.numero));
        // Item 9 is OBRA TOMADA in the combo order checked above.
        w.CbModalidade()->setCurrentIndex(c.modalidade);
        w.BtnPesquisar()->click();
        EXPECT_EQ(shown(), c.expected) << c.num << "|" << c.ano << "|" << c.modalidade << "|" << c.numero;
        EXPECT_EQ(w.model().rowCount(), static_cast<int>(c.expected.size()));
    }
    // No criterion: the whole list again; the database was never touched by the typed text.
    w.EdNumLicit()->clear();
    w.EdAno()->clear();
    w.EdNumModalidade()->clear();
    w.CbModalidade()->setCurrentIndex(0);
    w.BtnPesquisar()->click();
    EXPECT_EQ(shown().size(), 13u);
    // The row count comes straight from the table, so it shows the typed search text changed
    // nothing stored.
    EXPECT_EQ(ws_.db().query("SELECT COUNT(*) AS N FROM CADLICITACAO").row(0).text("N"), "13");
}

TEST_F(LicitationSelectionTest, MarksToggleOnTheMarkCellAndSurviveTheWindow) {
    auto& w = open();
    // Only column 0 toggles a mark: "" becomes "S", then "N", then "S" again. The click on column
    // 3 leaves row 1 unmarked.
    click_cell(2, 0);
    click_cell(0, 0);
    click_cell(1, 3); // not the mark cell
    EXPECT_EQ(list_.rows()[2].status, "S");
    EXPECT_EQ(list_.rows()[0].status, "S");
    EXPECT_EQ(list_.rows()[1].status, "");
    click_cell(0, 0);
    EXPECT_EQ(list_.rows()[0].status, "N");
    click_cell(0, 0);
    // Ordering by a column title keeps the marks with their rows.
    w.grid()->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(list_.sorted_by(), gen::LicitationColumn::Modalidade);
    EXPECT_EQ(shown().front(), "000004/12"); // DISPENSA
    // Confirming returns the numlic_seq of the marked rows in the current sorted order, and leaves
    // only those rows visible.
    w.BtnOk()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // In list order: OBRA TOMADA (2/11) before PREGÃO PRESENCIAL (1/11).
    EXPECT_EQ(w.chosen(), (std::vector<std::string>{"1000211", "1000111"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"000002/11", "000001/11"}));
    // A new window shows the whole list with the marks made earlier.
    window_.reset();
    open();
    EXPECT_EQ(shown().size(), 13u);
    EXPECT_EQ(status_of("000001/11"), "S");
    EXPECT_EQ(status_of("000002/11"), "S");
    EXPECT_EQ(status_of("000001/12"), "");
}

// BtnLimpar clears every mark. Cancel then drops the mark made afterwards as well, clears the
// search filter and returns no choice.
TEST_F(LicitationSelectionTest, CancelAndClearDropTheMarks) {
    auto& w = open();
    w.model().toggle(0);
    w.BtnLimpar()->click();
    for (const auto& l : list_.rows())
        EXPECT_EQ(l.status, "");
    w.model().toggle(1);
    korval::test::type_text(w.EdAno(), QStringLiteral("2012"));
    w.BtnPesquisar()->click();
    w.BtnCancel()->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(w.chosen().empty());
    EXPECT_TRUE(list_.filter().empty());
    EXPECT_EQ(shown().size(), 13u);
    for (const auto& l : list_.rows())
        EXPECT_EQ(l.status, "");
}

} // namespace
} // namespace korval::ui
