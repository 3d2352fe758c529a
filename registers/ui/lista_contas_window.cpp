/*
 * Builds a read-only two-column list of CODIGO and DESCRICAO from a DataPacket file in the "TD"
 * local folder, ordered by description. The caller reads the chosen code through codigo once the
 * dialog is accepted. OK, a double-click or item activation accepts; Voltar rejects. When the file
 * cannot be read, an error box is shown and the dialog still opens.
 */
#include "registers/ui/lista_contas_window.h"

#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace korval::ui {

TFListaContas::TFListaContas(DataModule& dm, const std::string& table, const QString& title,
                             const QString& status, QWidget* parent)
    : QDialog(parent) {
    setObjectName("FListaContas");
    setWindowTitle("LISTA");
    resize(700, 500);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(title, this);
    caption->setStyleSheet("font-weight: bold;");
    layout->addWidget(caption);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(2);
    grid_->setHorizontalHeaderLabels({QString::fromUtf8(" Código"), QString::fromUtf8(" Descrição")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("&OK", this);
    auto* back = new QPushButton("&Voltar", this);
    ok->setAutoDefault(false);
    back->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(status, this));

    // The file is the named table inside the folder that local_folder returns for "TD".
    const auto path = dm.local_folder("TD") / table;
    try {
        const DataPacket list = DataPacket::load(path);
        // A vector of row indexes is sorted instead of the packet itself; stable_sort keeps file
        // order among equal descriptions. Example: descriptions "B", "A", "B" in rows 0, 1, 2 give
        // the order 1, 0, 2.
        std::vector<std::size_t> order(list.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return list.value(a, "DESCRICAO") < list.value(b, "DESCRICAO");
        });
        grid_->setRowCount(static_cast<int>(order.size()));
        for (int r = 0; r < static_cast<int>(order.size()); ++r) {
            grid_->setItem(r, 0, new QTableWidgetItem(qs(list.value(order[r], "CODIGO"))));
            grid_->setItem(r, 1, new QTableWidgetItem(qs(list.value(order[r], "DESCRICAO"))));
        }
        // The first row is made current so OK without a click returns the first code.
        if (!order.empty()) grid_->setCurrentCell(0, 0);
    } catch (const std::exception& e) {
        show_box(this, {"Erro",
                        QString::fromUtf8("Não foi possível ler a tabela ") + qs(path.string()) + "\r" +
                            qs(e.what()),
                        Icon::Error});
    }
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(back, &QPushButton::clicked, this, [this] { reject(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    connect(grid_, &QTableWidget::itemActivated, this, [this] { accept(); });
}

std::string TFListaContas::codigo() const {
    const int r = grid_->currentRow();
    // No current row, or a row without a code item, gives an empty string.
    if (r < 0 || !grid_->item(r, 0)) return {};
    return us(grid_->item(r, 0)->text());
}

} // namespace korval::ui
