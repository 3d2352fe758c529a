/*
 * Helpers for table grids: building a sortable grid with single-row selection, pushing open cell
 * editors into the model, and reporting a save result.
 */
#include "registers/ui/sorted_grid.h"

#include "ui/dialogs.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace korval::ui {

QTableView* make_sorted_grid(QWidget* parent, QAbstractItemModel* model, QSortFilterProxyModel*& sorter) {
    auto* grid = new QTableView(parent);
    sorter = new QSortFilterProxyModel(grid);
    sorter->setSourceModel(model);
    grid->setModel(sorter);
    grid->setSortingEnabled(true);
    // Column -1 leaves rows in source order until a header is clicked.
    grid->sortByColumn(-1, Qt::AscendingOrder);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void commit_open_editors(QTableView* grid) {
    for (auto* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
}

bool report_save(QWidget* parent, const reg::SaveResult& result, const char* row_label) {
    if (!result.ok) {
        QString text = QString::fromUtf8("Erro ao Gravar o Registro!");
        // With a refused row, row_label, the row and ':' follow the heading on their own line,
        // then the reason.
        if (!result.refused_row.empty())
            text += "\r" + QString::fromUtf8(row_label) + qs(result.refused_row) + ":";
        text += "\r" + qs(result.reason);
        show_box(parent, {"Erro", text, Icon::Error});
        return false;
    }
    show_box(parent, {"", QString::fromUtf8("Salvo com sucesso!"), Icon::Information});
    return true;
}

} // namespace korval::ui
