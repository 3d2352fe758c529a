#pragma once
// The grid of the correspondence windows: a row-selecting table over a model, sorted by a click on a
// column title through a proxy (unsorted until the first click), and the save of its edits.
#include "registers/edit_log.h"

class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace korval::ui {

// Makes the grid over `model`; `sorter` receives the proxy that maps its rows to the model's.
QTableView* make_sorted_grid(QWidget* parent, QAbstractItemModel* model, QSortFilterProxyModel*& sorter);

// Hands the text of a cell still being typed in `grid` to its model, so a save includes it.
void commit_open_editors(QTableView* grid);

// Tells the user how a save went: "Erro ao Gravar o Registro!" with the refused row (named by
// `row_label`, e.g. "Conta ") and the database's reason, or "Salvo com sucesso!". Returns whether it saved.
bool report_save(QWidget* parent, const reg::SaveResult& result, const char* row_label);

} // namespace korval::ui
