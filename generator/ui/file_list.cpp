/*
 * Shows one row per produced court file, with name, identifier, status, file type, line count,
 * date and size, backed by a flat Qt item model. set_row replaces a row or appends rows up to an
 * index. A delegate on the status column draws either a percentage bar or, while the file's query
 * has not yet reported a total, a sliding busy block. A timer on the view advances that animation
 * only while some row is busy. Every insert, change or reset re-checks the busy state and widens
 * the file and type columns to fit their longest names.
 */
#include "generator/ui/file_list.h"

#include "generator/ui/status_icons.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>

namespace korval::ui {
namespace {

// A title and a design width in pixels. kColumns is indexed by the column constants (ColArquivo,
// ColId, …), so its entries must stay in that order and number FileColumnCount.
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

// Shared by the progress bar and the busy block so that both show the same colour.
const QColor kTeal(0, 128, 128);

} // namespace

int FileListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has children, so any valid parent reports none.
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
            // This text is the same for every status. While a row is Filling, the delegate paints
            // a bar or busy block in place of it; otherwise the text shows through the default
            // painting.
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
    // A progress value exists only for the status cell of a row that is Filling. kBusy stands for
    // "no total yet". Otherwise done is clamped to total and scaled: 250 of 1000 gives 25, and
    // 1200 of 1000 gives 100.
    if (role == kProgressRole && index.column() == ColStatus && r.status == gen::FileStatus::Filling) {
        // The file's query is still running: its size is not known yet.
        if (r.total == 0) return kBusy;
        const std::size_t total = r.total;
        return static_cast<int>(std::min<std::size_t>(r.done, total) * 100 / total);
    }
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers within the column range have text; any other request returns an
    // empty QVariant.
    if (orientation != Qt::Horizontal || section < 0 || section >= FileColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(kColumns[static_cast<std::size_t>(section)].title);
    if (role == Qt::TextAlignmentRole && section == ColStatus) return int(Qt::AlignCenter);
    return {};
}

// A full reset makes views drop every row. The view reacts to modelReset by restoring design
// widths and stopping its busy timer.
void FileListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// An index inside the list replaces that row and repaints all of its columns. An index past the
// end inserts every row from the current size up to it: with 3 rows and index 5, rows 3 to 5 are
// inserted, and rows 3 and 4 stay default FileRows.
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
    // A row with no progress value is painted normally, showing its text, icon and alignment.
    const QVariant progress = index.data(kProgressRole);
    if (!progress.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A bar 16 pixels high, centred vertically in the cell and inset one pixel from the left and
    // right edges.
    const QRect rect(option.rect.x() + 1, option.rect.center().y() - 8 + 1, option.rect.width() - 2, 16);
    if (progress.toInt() == kBusy) {
        paint_busy(painter, rect);
        return;
    }
    // The row's own bar: 16 pixels high, with the percentage, teal text on a bar turning teal.
    QStyleOptionProgressBar bar;
    bar.rect = rect;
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
    // Drawn with the widget's own style so the bar matches the platform. The application style is
    // used when the option carries no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}

void StatusDelegate::paint_busy(QPainter* painter, const QRect& rect) const {
    // A teal block sliding across the bar, moved on by the view's timer while a query runs.
    painter->save();
    painter->setPen(QColor(150, 150, 150));
    painter->setBrush(Qt::white);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inside = rect.adjusted(1, 1, -1, -1);
    // The block is a quarter of the inner width, at least 8 pixels, and moves 6 pixels per phase.
    // At width 100: block 25, travel 125, and phase 10 gives offset 60, so x = left + 35. The clip
    // hides whatever lies outside the bar.
    const int block = std::max(8, inside.width() / 4);
    const int travel = inside.width() + block;
    const int x = inside.left() - block + (travel > 0 ? (phase_ * 6) % travel : 0);
    painter->setClipRect(inside);
    painter->fillRect(QRect(x, inside.top(), block, inside.height()), kTeal);
    painter->restore();
}

// The model and delegate are parented to the view, so they are deleted with it. The delegate is
// installed only on the status column.
FileListView::FileListView(QWidget* parent) : QTreeView(parent), model_(new FileListModel(this)) {
    setObjectName(QStringLiteral("lstArqs"));
    setModel(model_);
    status_delegate_ = new StatusDelegate(this);
    setItemDelegateForColumn(ColStatus, status_delegate_);
    busy_timer_ = new QTimer(this);
    // Each 60 ms tick advances the delegate's phase and repaints the whole viewport, which is what
    // moves the busy block.
    busy_timer_->setInterval(60);
    connect(busy_timer_, &QTimer::timeout, this, [this] {
        status_delegate_->advance();
        viewport()->update();
    });
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header clicks and sorting are off, so rows stay in the order set_row placed them.
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    design_widths();
    // File and group names are shown whole: their columns grow to the widest name listed.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rows_changed(first, last); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { rows_changed(from.row(), to.row()); });
    // After a reset the list is empty. Widths go back to the design values, and the empty range
    // (0, -1) measures nothing but still stops the timer.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        design_widths();
        rows_changed(0, -1);
    });
}

void FileListView::design_widths() {
    for (int c = 0; c < FileColumnCount; ++c)
        setColumnWidth(c, kColumns[static_cast<std::size_t>(c)].width);
}

bool FileListView::busy() const {
    return busy_timer_->isActive();
}

// The whole list is scanned, not just the changed range, because a change to one row may end the
// last busy state. The timer is started or stopped only when its state must change.
void FileListView::rows_changed(int first, int last) {
    fit_names(first, last);
    // Only the last rows can be running; the timer runs while one of them waits on its query.
    bool any_busy = false;
    for (const auto& r : model_->rows())
        any_busy = any_busy || (r.status == gen::FileStatus::Filling && r.total == 0);
    if (any_busy && !busy_timer_->isActive()) busy_timer_->start();
    if (!any_busy && busy_timer_->isActive()) busy_timer_->stop();
}

// Only the given rows are measured, and a column only ever grows here. It shrinks back only
// through design_widths on a reset.
void FileListView::fit_names(int first, int last) {
    for (int column : {int(ColArquivo), int(ColTipo)}) {
        int width = columnWidth(column);
        for (int row = first; row <= last; ++row)
            width = std::max(width, sizeHintForIndex(model_->index(row, column)).width());
        if (width != columnWidth(column)) setColumnWidth(column, width);
    }
}

} // namespace korval::ui
