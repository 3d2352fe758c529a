/*
 * Lists every entity from TABEMPRESA, ordered by name, in a read-only grid loaded once when the
 * dialog is built. Ok or a double-click closes the dialog as accepted. The caller then reads
 * EMPRESA and NOME from whichever row is current.
 */
#include "registers/ui/pesquisa_empresa_window.h"

#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korval::ui {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(DataModule& dm, QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPesquisaEmpresa");
    setWindowTitle(QString::fromUtf8("Pesquisa de Entidades"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(2);
    grid_->setHorizontalHeaderLabels({"ENTIDADE", "NOME"});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The query runs once, so the list is not refreshed while the dialog is open.
    auto rs = dm.db().query("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY NOME");
    grid_->setRowCount(static_cast<int>(rs.size()));
    for (std::size_t i = 0; i < rs.size(); ++i) {
        grid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(qs(rs.text(i, 0))));
        grid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(qs(rs.text(i, 1))));
    }
    // Making the first row current means Ok returns the first entity unless the user picks
    // another.
    if (!rs.empty()) grid_->setCurrentCell(0, 0);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("&Ok", this);
    ok->setAutoDefault(false);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
}

std::string TFrmPesquisaEmpresa::empresa() const {
    const int r = grid_->currentRow();
    // currentRow is -1 when there are no rows, which gives "". Otherwise the item exists, because
    // the constructor filled both cells of every row.
    return r < 0 ? std::string() : us(grid_->item(r, 0)->text());
}

std::string TFrmPesquisaEmpresa::nome() const {
    const int r = grid_->currentRow();
    // Same rule as empresa(), reading column 1.
    return r < 0 ? std::string() : us(grid_->item(r, 1)->text());
}

} // namespace korval::ui
