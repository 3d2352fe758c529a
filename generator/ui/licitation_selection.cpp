/*
 * Shows the licitations from a gen::LicitationList in a table and lets the user mark some of them
 * for a resend. LicitationModel holds no rows of its own. It reads the list's visible() indices
 * into rows(), and is reset through refresh() whenever the dialog filters, orders, reloads or
 * confirms the list. TFrmSelecLicitacao builds the search bar, the grid and the buttons, and sends
 * every action to the shared list. The marks therefore live in the list itself, and they outlast
 * the dialog only when confirm() has been called.
 */
#include "generator/ui/licitation_selection.h"

#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/wait_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace korval::ui {
namespace {

// Column 0 is the mark cell. Its blank title keeps the header empty above the boxes.
constexpr std::array<const char*, 6> kTitles = {" ",          "Num. Licit.", "Cód.Licit.",
                                                "Ano Licit.", "Modalidade",  "Num. Modalidade"};
// Widths in pixels, taken by index alongside kTitles. The last column also stretches to fill the
// grid.
constexpr std::array<int, 6> kWidths = {28, 90, 90, 80, 230, 130};

// The mark as an empty or a ticked box.
QPixmap mark_pixmap(bool ticked) {
    // The rectangle is offset by half a pixel so that its 1-pixel border falls on whole pixels
    // instead of being smeared over two.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, 13, 13));
    if (ticked) {
        p.setPen(QPen(QColor(0, 110, 110), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 7.5), QPointF(6, 10.5), QPointF(11, 3.5)}));
    }
    return pm;
}

// The caption is parented to the group box, so the box's layout owns it.
QLabel* caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace

LicitationModel::LicitationModel(gen::LicitationList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int LicitationModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the root has rows, and the count is the number of rows the current filter
    // leaves visible.
    return parent.isValid() ? 0 : static_cast<int>(list_.visible().size());
}

int LicitationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kTitles.size());
}

QVariant LicitationModel::data(const QModelIndex& index, int role) const {
    // rowCount() is checked here because a view can still ask for an index from before a reset.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // A view row is mapped to the list through visible(), so after filtering or sorting row 0 is
    // whichever rows() entry visible() names first.
    const gen::Licitation& l = list_.rows()[list_.visible()[static_cast<std::size_t>(index.row())]];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 1:
            return qs(l.proclic);
        case 2:
            return QString::number(l.numlic_seq);
        case 3:
            return qs(l.anolic);
        case 4:
            return qs(l.modalidade);
        case 5:
            return qs(l.numero_modalidade);
        default:
            return {};
        }
    }
    // Only the mark cell has a picture: a ticked box when status is exactly "S", and an empty box
    // for any other value, including an empty one.
    if (role == Qt::DecorationRole && index.column() == 0) return mark_pixmap(l.status == "S");
    // UserRole gives the raw status text of the mark cell, so a caller can read the mark without
    // comparing pictures.
    if (role == Qt::UserRole && index.column() == 0) return qs(l.status);
    if (role == Qt::TextAlignmentRole && index.column() == 0) return int(Qt::AlignCenter);
    return {};
}

QVariant LicitationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal titles are given; the vertical header is hidden in build().
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(kTitles.size()))
        return QString::fromUtf8(kTitles[static_cast<std::size_t>(section)]);
    return {};
}

void LicitationModel::refresh() {
    // The list is changed outside the model, so there is no finer change to report. An empty reset
    // makes every view drop its rows and read them again.
    beginResetModel();
    endResetModel();
}

void LicitationModel::toggle(int row) {
    // Out-of-range rows are ignored, so a stale click does nothing.
    if (row < 0 || row >= rowCount()) return;
    // The view row is turned into its rows() index before toggling, so the right licitation is
    // marked even when the list is filtered or reordered.
    list_.toggle(list_.visible()[static_cast<std::size_t>(row)]);
    emit dataChanged(index(row, 0), index(row, 0));
}

TFrmSelecLicitacao::TFrmSelecLicitacao(const DataModule& dm, gen::LicitationList& cds_lic, QWidget* parent)
    : QDialog(parent), dm_(dm), list_(cds_lic) {
    setObjectName(QStringLiteral("FrmSelecLicitacao"));
    setWindowTitle(QStringLiteral("Licitações"));
    // The list is loaded only on the first opening, with a wait window shown at once while it
    // reads the database. Later openings reuse the same list, so marks kept by an earlier confirm
    // are still there.
    if (!list_.is_open()) {
        TFrmAguarde wait(this);
        wait.show_now();
        list_.open(dm_.db());
    }
    // A filter left from an earlier search is dropped, so the grid always opens with every row
    // visible.
    list_.clear_filter();
    build();
}

void TFrmSelecLicitacao::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 8);
    root->addWidget(title_band(QStringLiteral("Licitações"), this));

    auto* search = new QGroupBox(this);
    auto* sl = new QGridLayout(search);
    ed_num_licit_ = new QLineEdit(search);
    ed_num_licit_->setObjectName(QStringLiteral("EdNumLicit"));
    // A mask of six digits, a slash and two digits. Its literal slash is why criteria() trims the
    // text.
    ed_num_licit_->setInputMask(QStringLiteral("999999/99"));
    ed_ano_ = new QLineEdit(search);
    ed_ano_->setObjectName(QStringLiteral("EdAno"));
    ed_ano_->setMaxLength(4);
    ed_ano_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ed_ano_));
    cb_modalidade_ = new QComboBox(search);
    cb_modalidade_->setObjectName(QStringLiteral("CbModalidade"));
    for (const auto& item : gen::modalidade_filter_items())
        cb_modalidade_->addItem(qs(item));
    ed_num_modalidade_ = new QLineEdit(search);
    ed_num_modalidade_->setObjectName(QStringLiteral("EdNumModalidade"));
    btn_pesquisar_ = new QPushButton(QStringLiteral("&Pesquisar"), search);
    btn_pesquisar_->setObjectName(QStringLiteral("BtnPesquisar"));
    btn_pesquisar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sl->addWidget(caption("Num.Licit.", search), 0, 0);
    sl->addWidget(caption("Ano", search), 0, 1);
    sl->addWidget(caption("Modalidade", search), 0, 2);
    sl->addWidget(caption("Num.Modalidade", search), 0, 3);
    sl->addWidget(ed_num_licit_, 1, 0);
    sl->addWidget(ed_ano_, 1, 1);
    sl->addWidget(cb_modalidade_, 1, 2);
    sl->addWidget(ed_num_modalidade_, 1, 3);
    sl->addWidget(btn_pesquisar_, 1, 4);
    sl->setColumnStretch(2, 1);
    auto* searchWrap = new QHBoxLayout;
    searchWrap->setContentsMargins(8, 4, 8, 0);
    searchWrap->addWidget(search);
    root->addLayout(searchWrap);

    model_ = new LicitationModel(list_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setAlternatingRowColors(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::AlternateBase, QColor(224, 240, 240));
    grid_->setPalette(pal);
    for (std::size_t c = 0; c < kWidths.size(); ++c)
        grid_->setColumnWidth(static_cast<int>(c), kWidths[c]);
    auto* gridWrap = new QHBoxLayout;
    gridWrap->setContentsMargins(8, 0, 8, 0);
    gridWrap->addWidget(grid_);
    root->addLayout(gridWrap, 1);

    btn_limpar_ = new QPushButton(QStringLiteral("Limpar Seleção"), this);
    btn_limpar_->setObjectName(QStringLiteral("BtnLimpar"));
    btn_ok_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    btn_ok_->setObjectName(QStringLiteral("BtnOk"));
    btn_ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btn_cancel_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    btn_cancel_->setObjectName(QStringLiteral("BtnCancel"));
    btn_cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addWidget(btn_limpar_);
    buttons->addStretch(1);
    buttons->addWidget(btn_ok_);
    buttons->addWidget(btn_cancel_);
    root->addLayout(buttons);
    resize(720, 480);

    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Only a click on the mark cell changes a mark; clicks on the other columns just select
        // the row.
        if (i.column() == 0) model_->toggle(i.row());
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The section number is cast straight to gen::LicitationColumn, so reordering kTitles
        // changes which column a header click sorts by.
        list_.sort_by(static_cast<gen::LicitationColumn>(section));
        model_->refresh();
    });
    connect(btn_pesquisar_, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(btn_limpar_, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(btn_ok_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btn_cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

gen::LicitationFilter TFrmSelecLicitacao::criteria() const {
    gen::LicitationFilter f;
    // The masked edit gives its literal "/" even when empty: only what was typed counts.
    QString num = ed_num_licit_->text();
    // Trailing blanks and slashes are stripped one character at a time. "123/" becomes "123" and a
    // bare "/" becomes empty, while anything inside the text is left as it was.
    while (!num.isEmpty() && (num.back() == QLatin1Char(' ') || num.back() == QLatin1Char('/')))
        num.chop(1);
    f.proclic = us(num);
    // The year is trimmed, and the other criteria are passed as they stand. Which empty fields
    // count as "no condition" is left to the list's filter.
    f.ano = us(ed_ano_->text().trimmed());
    f.modalidade = us(cb_modalidade_->currentText());
    f.numero_modalidade = us(ed_num_modalidade_->text());
    return f;
}

void TFrmSelecLicitacao::BtnPesquisarClick() {
    // The filter works in memory on the loaded rows, so the database is not queried again.
    list_.set_filter(criteria());
    model_->refresh();
}

void TFrmSelecLicitacao::BtnLimparClick() {
    // The list is read again from the database while the search fields keep their text. The grid
    // is reset so that it shows the reloaded rows.
    list_.open(dm_.db());
    model_->refresh();
}

void TFrmSelecLicitacao::BtnOkClick() {
    // chosen_ keeps what confirm() returns. The view is then reset so that it shows the list as
    // confirm() left it.
    chosen_ = list_.confirm();
    model_->refresh();
    accept();
}

void TFrmSelecLicitacao::reject() {
    // Without a confirmation every mark is dropped.
    list_.clear_filter();
    // A failed reload is reported, but the dialog still closes and the model is still reset over
    // whatever the list now holds.
    try {
        list_.open(dm_.db());
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
    }
    model_->refresh();
    QDialog::reject();
}

} // namespace korval::ui
