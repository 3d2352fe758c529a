#include "generator/ui/file_list.h"

#include "ui/dialogs.h"
#include "generator/ui/status_icons.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

#include <array>

namespace korval::ui {
namespace {

struct ColumnDef {
    const char* title;
    int width;
};
constexpr std::array<ColumnDef, FileColumnCount> kColumns = {{
    {"Arquivo", 250},
    {"ID", 30},
    {"Status", 120},
    {"Tipo de Arquivo", 130},
    {"Linhas", 80},
    {"Data", 100},
    {"Tamanho", 100},
}};

const QColor kTeal(0, 128, 128);

} // namespace

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FileColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const gen::FileRow& r = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColArquivo:
            return qs(r.arquivo);
        case ColId:
            return qs(r.id);
        case ColStatus:
            return QStringLiteral("Concluído!");
        case ColTipo:
            return qs(r.tipo);
        case ColLinhas:
            return qs(r.linhas);
        case ColData:
            return qs(r.data);
        case ColTamanho:
            return qs(r.tamanho);
        }
    }
    if (role == Qt::DecorationRole && index.column() == ColArquivo) return status_icon(r.status);
    if (role == Qt::TextAlignmentRole && index.column() == ColStatus) return int(Qt::AlignCenter);
    if (role == kProgressRole && index.column() == ColStatus && r.status == gen::FileStatus::Filling) {
        const std::size_t total = std::max<std::size_t>(r.total, 1);
        return static_cast<int>(std::min<std::size_t>(r.done, total) * 100 / total);
    }
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= FileColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(kColumns[static_cast<std::size_t>(section)].title);
    if (role == Qt::TextAlignmentRole && section == ColStatus) return int(Qt::AlignCenter);
    return {};
}

void FileListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void FileListModel::set_row(std::size_t index, const gen::FileRow& row) {
    if (index < rows_.size()) {
        rows_[index] = row;
        emit dataChanged(this->index(static_cast<int>(index), 0),
                         this->index(static_cast<int>(index), FileColumnCount - 1));
        return;
    }
    const int first = static_cast<int>(rows_.size());
    const int last = static_cast<int>(index);
    beginInsertRows({}, first, last);
    rows_.resize(index + 1);
    rows_[index] = row;
    endInsertRows();
}

void StatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const QVariant progress = index.data(kProgressRole);
    if (!progress.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's own bar: 16 pixels high, with the percentage, teal text on a bar turning teal.
    QStyleOptionProgressBar bar;
    bar.rect = QRect(option.rect.x() + 1, option.rect.center().y() - 8 + 1, option.rect.width() - 2, 16);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = progress.toInt();
    bar.text = QStringLiteral("%1%").arg(bar.progress);
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    bar.palette = option.palette;
    bar.palette.setColor(QPalette::Highlight, kTeal);
    bar.palette.setColor(QPalette::Text, kTeal.darker(140));
    bar.palette.setColor(QPalette::HighlightedText, Qt::white);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}

FileListView::FileListView(QWidget* parent) : QTreeView(parent), model_(new FileListModel(this)) {
    setObjectName(QStringLiteral("lstArqs"));
    setModel(model_);
    setItemDelegateForColumn(ColStatus, new StatusDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < FileColumnCount; ++c)
        setColumnWidth(c, kColumns[static_cast<std::size_t>(c)].width);
}

} // namespace korval::ui
