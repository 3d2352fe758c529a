#pragma once
// lstArqs: the generator's file list. One row per file of the run with its status picture, and in the
// Status cell the file's own progress bar while it is being filled ("Concluído!" once closed).
#include "generator/output_file.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <vector>

class QTimer;

namespace korval::ui {

enum FileColumn { ColArquivo, ColId, ColStatus, ColTipo, ColLinhas, ColData, ColTamanho, FileColumnCount };

class FileListModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void clear();
    // Sets row `index` (appending when it is the next one).
    void set_row(std::size_t index, const gen::FileRow& row);
    const std::vector<gen::FileRow>& rows() const { return rows_; }

  private:
    std::vector<gen::FileRow> rows_;
};

// Draws the row's progress bar over the Status cell while the file is being filled: the percentage,
// or a busy bar while the file's query runs before its first row.
class StatusDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Moves the busy bars one step on.
    void advance() { ++phase_; }

  private:
    void paint_busy(QPainter* painter, const QRect& rect) const;
    int phase_ = 0;
};

// The list view: read-only, whole-row selection, no sorting, the column widths of the window; the
// file and group name columns widen to show every name whole.
class FileListView : public QTreeView {
  public:
    explicit FileListView(QWidget* parent = nullptr);
    FileListModel& files() { return *model_; }
    // A row waits on its query and its busy bar is moving.
    bool busy() const;

  private:
    void design_widths();
    void rows_changed(int first, int last);
    void fit_names(int first, int last);
    FileListModel* model_;
    StatusDelegate* status_delegate_;
    QTimer* busy_timer_;
};

// Role giving the row's progress in per cent (an int), kBusy while its query runs before the first
// row, or nothing when no bar is shown.
inline constexpr int kProgressRole = Qt::UserRole + 1;
inline constexpr int kBusy = -1;

} // namespace korval::ui
