#pragma once
// The grid of the correspondence windows: a row-selecting table over a model, sorted by a click on a
// column title through a proxy (unsorted until the first click).
class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace korval::ui {

// Makes the grid over `model`; `sorter` receives the proxy that maps its rows to the model's.
QTableView* make_sorted_grid(QWidget* parent, QAbstractItemModel* model, QSortFilterProxyModel*& sorter);

} // namespace korval::ui
