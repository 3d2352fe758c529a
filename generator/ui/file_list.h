#pragma once
// lstArqs: the generator's file list. One row per file of the run with its status picture, and in the
// Status cell the file's own progress bar while it is being filled ("Concluído!" once closed).
#include "generator/output_file.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <vector>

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

// Draws the row's progress bar over the Status cell while the file is being filled.
class StatusDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The list view: read-only, whole-row selection, no sorting, the column widths of the window.
class FileListView : public QTreeView {
  public:
    explicit FileListView(QWidget* parent = nullptr);
    FileListModel& files() { return *model_; }

  private:
    FileListModel* model_;
};

// Role giving the row's progress in per cent (an int), or nothing when no bar is shown.
inline constexpr int kProgressRole = Qt::UserRole + 1;

} // namespace korval::ui
