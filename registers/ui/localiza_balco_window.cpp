#include "registers/ui/localiza_balco_window.h"

#include "registers/ui/pesquisa_empresa_window.h"
#include "ui/dialogs.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korval::ui {

class SearchAccountsModel : public QAbstractTableModel {
  public:
    explicit SearchAccountsModel(const reg::AccountSearch& s) : s_(s) {}
    void show(std::vector<std::size_t> rows, std::map<std::string, Decimal> balances) {
        beginResetModel();
        rows_ = std::move(rows);
        balances_ = std::move(balances);
        endResetModel();
    }
    std::size_t account(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 7; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* h[] = {"CONTA", "TIPO", "DESCRIÇÃO", "D_C", "GRUPO", "CONTA CORRENTE", "SALDO"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(h[s]);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const auto& a = s_.accounts()[account(i.row())];
        const bool analytic = a.tipo.empty() || a.tipo[0] != 'S';
        if (role == Qt::ForegroundRole && analytic) return QColor(Qt::red);
        if (role == Qt::BackgroundRole && analytic) return QColor(255, 245, 245);
        if (role != Qt::DisplayRole) return {};
        if (i.column() == 6) {
            auto it = balances_.find(a.balco);
            return qs(it == balances_.end() ? std::string() : it->second.fixed(2, ','));
        }
        const std::string* v[] = {&a.balco, &a.tipo, &a.titco, &a.d_c, &a.grupo, &a.especific};
        return qs(*v[i.column()]);
    }

  private:
    const reg::AccountSearch& s_;
    std::vector<std::size_t> rows_;
    std::map<std::string, Decimal> balances_;
};

Tfrmlocalizabalco::Tfrmlocalizabalco(DataModule& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), search_(reg::AccountSearch::load(dm.db())),
      model_(std::make_unique<SearchAccountsModel>(search_)) {
    setObjectName("frmlocalizabalco");
    setWindowTitle(QString::fromUtf8("Pesquisar Conta do Plano"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    code_ = new QLineEdit(this);
    code_->setInputMask("9.9.9.9.9.99.99.99.99;_");
    description_ = new QLineEdit(this);
    system_ = new QComboBox(this);
    system_->addItem("");
    for (const auto& s : reg::AccountSearch::systems(dm.db()))
        system_->addItem(qs(s));
    user_ = new QCheckBox(QString::fromUtf8("Filtrar contas inseridas pelo usuário"), this);
    entity_ = new QLineEdit(this);
    entity_->setValidator(new QIntValidator(0, 999999, entity_));
    entity_->setToolTip(QString::fromUtf8("Consulta tabela de Vinculos"));
    form->addRow("Codigo", code_);
    form->addRow(QString::fromUtf8("Descrição"), description_);
    form->addRow("Sistema", system_);
    form->addRow("Entidade", entity_);
    form->addRow(user_);
    layout->addLayout(form);
    auto* procurar = new QPushButton(QString::fromUtf8("&Procurar"), this);
    procurar->setAutoDefault(false);
    layout->addWidget(procurar, 0, Qt::AlignRight);
    grid_ = new QTableView(this);
    grid_->setModel(model_.get());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancela", this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(procurar, &QPushButton::clicked, this, [this] { BtnProcurarClick(); });
    for (auto* e : {code_, description_, entity_})
        connect(e, &QLineEdit::returnPressed, this, [this] {
            BtnProcurarClick();
            grid_->setFocus();
        });
    connect(system_, &QComboBox::currentIndexChanged, this, [this] { BtnProcurarClick(); });
    connect(user_, &QCheckBox::toggled, this, [this](bool on) {
        search_.set_user_only(on);
        BtnProcurarClick();
    });
    connect(entity_, &QLineEdit::editingFinished, this, [this] { refresh_balances(); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { accept(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    BtnProcurarClick();
}

Tfrmlocalizabalco::~Tfrmlocalizabalco() = default;

void Tfrmlocalizabalco::refresh_balances() {
    // An entity number that TABEMPRESA does not know opens the entity picker.
    const QString number = entity_->text().trimmed();
    if (!number.isEmpty() &&
        dm_.db()
            .query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t(number.toLongLong())})
            .empty()) {
        TFrmPesquisaEmpresa picker(dm_, this);
        if (exec_dialog(picker) == QDialog::Accepted && !picker.empresa().empty())
            entity_->setText(qs(picker.empresa()));
        else
            entity_->clear();
    }
    BtnProcurarClick();
}

void Tfrmlocalizabalco::BtnProcurarClick() {
    reg::AccountSearchCriteria c;
    c.sistema = us(system_->currentText());
    c.descricao = us(description_->text());
    std::string code;
    for (QChar ch : code_->text())
        if (ch.isDigit()) code += static_cast<char>(ch.unicode());
    c.codigo = code;
    std::optional<int> entity;
    if (!entity_->text().trimmed().isEmpty()) entity = entity_->text().trimmed().toInt();
    model_->show(search_.search(c), reg::AccountSearch::balances(dm_.db(), entity));
    code_->clear();
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

std::string Tfrmlocalizabalco::balco() const {
    QModelIndex i = grid_->currentIndex();
    if (!i.isValid()) return {};
    return search_.accounts()[model_->account(i.row())].balco;
}

} // namespace korval::ui
