// The generator's file list: names shown whole, the row's bar while a file is written, and a busy bar
// while the file's query runs before its first row.
#include "generator/ui/file_list.h"

#include <QHeaderView>
#include <QImage>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

// Builds a row that is still being written, with the given progress counters. The id is fixed
// because these tests only look at the name and status columns.
gen::FileRow filling(const char* arquivo, const char* tipo, std::size_t done, std::size_t total) {
    gen::FileRow r;
    r.arquivo = arquivo;
    r.id = "45";
    r.tipo = tipo;
    r.status = gen::FileStatus::Filling;
    r.done = done;
    r.total = total;
    return r;
}

// Reads the bar value that the model gives the status cell under kProgressRole; an invalid
// QVariant means no bar is drawn.
QVariant progress(FileListView& v, int row) {
    return v.files().index(row, ColStatus).data(kProgressRole);
}

// The design widths are taken before any row exists, so each later check compares against the
// view's initial layout.
TEST(FileList, FileAndGroupNamesAreShownWhole) {
    FileListView v;
    v.resize(1000, 300);
    v.show();
    const int design_arquivo = v.columnWidth(ColArquivo);
    const int design_id = v.columnWidth(ColId);
    v.files().set_row(0, filling("ammOrgao.TXT", "Orçamento Financeiro", 1, 1));
    EXPECT_EQ(v.columnWidth(ColArquivo), design_arquivo) << "a short name keeps the column's width";
    v.files().set_row(
        1, filling("ammEstornoLiquidacaoDeRAPXDocumentoFiscal.TXT", "Convênios/Auxílios/Programas", 1, 1));
    // For both rows and both name columns, the width must be at least what the cell needs to show
    // its text in full.
    for (int row : {0, 1})
        for (int column : {int(ColArquivo), int(ColTipo)})
            EXPECT_GE(v.columnWidth(column), v.sizeHintForIndex(v.files().index(row, column)).width())
                << row << "," << column;
    EXPECT_GT(v.columnWidth(ColArquivo), design_arquivo);
    // Only the name columns widen; the Id column keeps its design width.
    EXPECT_EQ(v.columnWidth(ColId), design_id);
    v.files().clear();
    EXPECT_EQ(v.columnWidth(ColArquivo), design_arquivo) << "a new run starts at the design widths";
}

// A Filling row with done and total both 0 means the query has not yet produced its first row. The
// model reports kBusy for it, and the view counts as busy.
TEST(FileList, BusyBarWhileTheQueryRunsThenThePercentage) {
    FileListView v;
    v.resize(1000, 300);
    v.show();
    v.files().set_row(0, filling("ammEmpenho.TXT", "Orçamento Financeiro", 0, 0));
    EXPECT_EQ(progress(v, 0), QVariant(kBusy));
    EXPECT_TRUE(v.busy());
    EXPECT_FALSE(v.grab().isNull()); // the busy bar paints

    v.files().set_row(0, filling("ammEmpenho.TXT", "Orçamento Financeiro", 25, 200));
    // 25 of 200 is 12.5 percent, which is reported as 12, so the percentage is rounded down. The
    // view stops being busy once no row is waiting on its query.
    EXPECT_EQ(progress(v, 0), QVariant(12));
    EXPECT_FALSE(v.busy());

    gen::FileRow closed = filling("ammEmpenho.TXT", "Orçamento Financeiro", 200, 200);
    closed.status = gen::FileStatus::Generated;
    v.files().set_row(0, closed);
    // A Generated row has no bar at all, and its status text becomes "Concluído!".
    EXPECT_FALSE(progress(v, 0).isValid());
    EXPECT_EQ(v.files().index(0, ColStatus).data().toString(), QStringLiteral("Concluído!"));

    // A cancelled run leaves no bar moving.
    v.files().set_row(1, filling("ammLiquidacao.TXT", "Orçamento Financeiro", 0, 0));
    EXPECT_TRUE(v.busy());
    // Clearing the rows also clears the busy state, because no row is left waiting.
    v.files().clear();
    EXPECT_FALSE(v.busy());
}

} // namespace
} // namespace korval::ui
