#include "registers/ui/sorted_grid.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace korval::ui {

QTableView* make_sorted_grid(QWidget* parent, QAbstractItemModel* model, QSortFilterProxyModel*& sorter) {
    auto* grid = new QTableView(parent);
    sorter = new QSortFilterProxyModel(grid);
    sorter->setSourceModel(model);
    grid->setModel(sorter);
    grid->setSortingEnabled(true);
    grid->sortByColumn(-1, Qt::AscendingOrder);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace korval::ui
