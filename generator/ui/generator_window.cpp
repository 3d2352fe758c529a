/*
 * Runs the file generator from a window: the user picks an entity, a folder, a bimester, a package
 * type and group or resend check boxes, and request() turns these into a run request. BtnOkClick
 * starts the run on a worker thread. The Observer carries each run event to the window's thread,
 * where the file list, the overall bar and the note on missing writers are updated. The flags
 * running_, cancel_requested_, in_cancel_box_, in_run_event_, closing_ and close_after_run_ decide
 * how a cancel, a close in mid-run and the final message fit together. on_worker_done joins the
 * thread and hands the result to finish_run, which reports it and unlocks the window.
 */
#include "generator/ui/generator_window.h"

#include "data/platform.h"
#include "data/routines.h"
#include "generator/ui/file_list.h"
#include "generator/ui/licitation_selection.h"
#include "generator/ui/status_icons.h"
#include "ui/dialogs.h"
#include "ui/theme.h"
#include "ui/wait_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korval::ui {
namespace {

constexpr const char* kProgressoCancelado = "Progresso Cancelado";
constexpr const char* kRunUnderWay = "Existe uma geração de arquivos em andamento.\rDeseja cancelá-la?";
constexpr const char* kSelecioneBimestre = "Selecione o Bimestre de Referência.";
// Settings section that holds the folder mode, the fixed folder path and the editor program read
// by editor_command.
constexpr const char* kIni = "KORVAL2012";

QLabel* caption(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setStyleSheet(QStringLiteral("color: rgb(0,90,90); font-weight: bold;"));
    return l;
}

// Marks the time the worker waits on a handler of this window.
struct InRunEvent {
    // Keeps the flag's earlier value and restores it on destruction, so a nested handler leaves
    // the flag set until the outermost one returns.
    explicit InRunEvent(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~InRunEvent() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

} // namespace

// Follows the run on the worker thread and hands every event to the window's thread. A file's start
// and a skipped file wait until the window has handled them, so a cancel given then acts before the
// writer goes on; the rest is queued in order.
class TFrmGeraArquivos::Observer final : public gen::RunObserver {
  public:
    explicit Observer(TFrmGeraArquivos& w) : w_(w) {}

    // BlockingQueuedConnection holds the worker until on_file_started has returned on the window's
    // thread. A cancel given inside that handler is therefore seen before the writer goes on. The
    // lambda copies index and row, so the worker's own row can change afterwards.
    void file_started(std::size_t index, const gen::FileRow& row) override {
        QMetaObject::invokeMethod(
            &w_, [this, index, row] { w_.on_file_started(index, row); }, Qt::BlockingQueuedConnection);
    }
    // Queued without waiting. Events posted from one thread arrive in the order they were posted,
    // so a row's later state always overwrites its earlier one.
    void file_progress(std::size_t index, const gen::FileRow& row) override {
        QMetaObject::invokeMethod(
            &w_, [this, index, row] { w_.on_file_row(index, row); }, Qt::QueuedConnection);
    }
    void file_closed(std::size_t index, const gen::FileRow& row) override {
        QMetaObject::invokeMethod(
            &w_, [this, index, row] { w_.on_file_row(index, row); }, Qt::QueuedConnection);
    }
    // The note shows the table name with ".TXT" added. It waits like file_started, so the window
    // handles the skip before the worker goes on.
    void writer_missing(const gen::RunEntry& entry) override {
        std::string file = std::string(entry.table) + ".TXT";
        QMetaObject::invokeMethod(
            &w_, [this, file] { w_.on_writer_missing(file); }, Qt::BlockingQueuedConnection);
    }
    void overall(int done, int total) override {
        QMetaObject::invokeMethod(
            &w_, [this, done, total] { w_.on_overall(done, total); }, Qt::QueuedConnection);
    }

  private:
    TFrmGeraArquivos& w_;
};

// generator_ is built before observer_ in the initializer list, and the observer is attached only
// after both exist and before any run can start.
TFrmGeraArquivos::TFrmGeraArquivos(DataModule& dm, gen::LicitationList& cds_lic, QWidget* parent)
    : QWidget(parent), dm_(dm), cds_lic_(cds_lic), generator_(std::make_unique<gen::Generator>(dm)),
      observer_(std::make_unique<Observer>(*this)) {
    setObjectName(QStringLiteral("FrmGeraArquivos"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos SIM-AM"));
    generator_->set_observer(observer_.get());
    build();
}

// The worker's lambda captures this, so the window must not be destroyed before the thread ends.
// It cancels and pumps events until the result arrives, then joins.
TFrmGeraArquivos::~TFrmGeraArquivos() {
    if (running_) cancel_and_wait();
    if (worker_.joinable()) worker_.join();
}

void TFrmGeraArquivos::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(title_band(QStringLiteral("Gerador de Arquivos SIM-AM"), this));

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);
    root->addWidget(body, 1);

    // Selection panel
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    pn_selecao_ = new QGroupBox(body);
    pn_selecao_->setObjectName(QStringLiteral("PnSelecao"));
    auto* sel = new QGridLayout(pn_selecao_);
    cbent_ = new QComboBox(pn_selecao_);
    cbent_->setObjectName(QStringLiteral("cbent"));
    // Long entity names show whole in the open list; the closed box keeps to the panel's width.
    cbent_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbent_->setMinimumContentsLength(34);
    ed_pasta_ = new QLineEdit(pn_selecao_);
    ed_pasta_->setObjectName(QStringLiteral("EdPasta"));
    btn_pasta_ = new QToolButton(pn_selecao_);
    btn_pasta_->setObjectName(QStringLiteral("BtnPasta"));
    btn_pasta_->setText(QStringLiteral("..."));
    btn_pasta_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ck_pastas_ = new QCheckBox(QStringLiteral("Pastas Automáticas?"), pn_selecao_);
    ck_pastas_->setObjectName(QStringLiteral("CkPastas"));
    cb_tipo_ = new QComboBox(pn_selecao_);
    cb_tipo_->setObjectName(QStringLiteral("CbTipo"));
    cb_tipo_->addItems({QStringLiteral("ENVIO NORMAL"), QStringLiteral("REENVIO DE LICITAÇÃO")});
    cb_mes_ = new QComboBox(pn_selecao_);
    cb_mes_->setObjectName(QStringLiteral("CbMes"));
    for (auto item : gen::bimester_items())
        cb_mes_->addItem(qs(item));
    // No bimester is selected at first; FormShow selects the first one with signals blocked.
    cb_mes_->setCurrentIndex(-1);
    btn_licitacao_ = new QPushButton(QStringLiteral("&Licitações"), pn_selecao_);
    btn_licitacao_->setObjectName(QStringLiteral("btnLicitacao"));
    btn_licitacao_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    // Shown only for the resend package type, by CbTipoChange.
    btn_licitacao_->hide();

    sel->addWidget(caption("Entidade", pn_selecao_), 0, 0, 1, 3);
    sel->addWidget(cbent_, 1, 0, 1, 3);
    sel->addWidget(caption("Pasta onde os arquivos serão salvos", pn_selecao_), 2, 0, 1, 3);
    auto* folder = new QHBoxLayout;
    folder->addWidget(ed_pasta_, 1);
    folder->addWidget(btn_pasta_);
    sel->addLayout(folder, 3, 0, 1, 3);
    sel->addWidget(ck_pastas_, 4, 0, 1, 3);
    sel->addWidget(caption("Tipo de Pacote", pn_selecao_), 5, 0);
    sel->addWidget(caption("Bimestre de Referência", pn_selecao_), 5, 1);
    sel->addWidget(cb_tipo_, 6, 0);
    sel->addWidget(cb_mes_, 6, 1);
    sel->addWidget(btn_licitacao_, 6, 2);
    sel->setColumnStretch(0, 1);
    sel->setColumnStretch(1, 1);
    top->addWidget(pn_selecao_, 5);

    // Group panel and resend panel, one in place of the other
    auto* groups_panel = new QGroupBox(QStringLiteral("Selecione o(s) Arquivo(s) a ser(em) Gerado(s)"), body);
    pn_normal_ = groups_panel;
    pn_normal_->setObjectName(QStringLiteral("PnNormal"));
    auto* gl = new QGridLayout(pn_normal_);
    int i = 0;
    for (const auto& g : gen::groups()) {
        auto* ck = new QCheckBox(qs(g.caption), pn_normal_);
        ck->setObjectName(QStringLiteral("Ck_%1").arg(qs(g.short_name)));
        group_boxes_[g.group] = ck;
        // Six boxes per column: box i goes to row i%6 and column i/6. For example, the eighth box
        // (i=7) lands at row 1, column 1.
        gl->addWidget(ck, i % 6, i / 6);
        ++i;
    }
    ck_todos_ = new QCheckBox(QStringLiteral("Marcar Todos"), pn_normal_);
    ck_todos_->setObjectName(QStringLiteral("CkTodos"));
    ck_todos_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    gl->addWidget(ck_todos_, 5, 1);
    top->addWidget(pn_normal_, 4);

    pn_licitacao_ = new QGroupBox(body);
    pn_licitacao_->setObjectName(QStringLiteral("pnLicitacao"));
    auto* rl = new QGridLayout(pn_licitacao_);
    i = 0;
    for (const auto& b : gen::resend_boxes()) {
        auto* ck = new QCheckBox(qs(b.caption), pn_licitacao_);
        ck->setObjectName(QStringLiteral("ck_%1").arg(qs(b.short_name)));
        resend_boxes_[b.box] = ck;
        // Five resend boxes per column, on the same row and column rule as the groups.
        rl->addWidget(ck, i % 5, i / 5);
        ++i;
    }
    pn_licitacao_->hide();
    top->addWidget(pn_licitacao_, 4);

    // File list
    lst_arqs_ = new FileListView(body);
    layout->addWidget(lst_arqs_, 1);
    lb_missing_ = new QLabel(body);
    lb_missing_->setObjectName(QStringLiteral("LbNaoDisponiveis"));
    lb_missing_->setWordWrap(true);
    lb_missing_->setStyleSheet(QStringLiteral("color: rgb(150,60,0);"));
    lb_missing_->hide();
    layout->addWidget(lb_missing_);

    // Overall bar, legend and buttons. The legend takes two rows and the buttons stand one above
    // the other, so the whole window fits a 1024x768 screen beside the side bar.
    auto* bottom = new QGridLayout;
    layout->addLayout(bottom);
    bottom->addWidget(caption("Progresso Geral", body), 0, 0);
    p1_ = new QProgressBar(body);
    p1_->setObjectName(QStringLiteral("p1"));
    // A range of 0..1 at value 0 shows an empty bar before any run; on_overall sets the real
    // range.
    p1_->setRange(0, 1);
    p1_->setValue(0);
    p1_->setTextVisible(true);
    QPalette pal = p1_->palette();
    pal.setColor(QPalette::Highlight, teal());
    p1_->setPalette(pal);
    bottom->addWidget(p1_, 0, 1);

    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(6);
    legend->setVerticalSpacing(2);
    int n = 0;
    for (auto s : {gen::FileStatus::Errors, gen::FileStatus::Generated, gen::FileStatus::Empty,
                   gen::FileStatus::Filling, gen::FileStatus::NotGenerated}) {
        auto* icon = new QLabel(body);
        icon->setPixmap(status_pixmap(s, 16));
        auto* text = new QLabel(qs(gen::status_legend(s)), body);
        text->setObjectName(QStringLiteral("Legenda%1").arg(static_cast<int>(s)));
        // Three icon and text pairs per row: entry n goes to row n/3, columns 2*(n%3) and the next
        // one. The fourth status (n=3) sits at row 1, columns 0 and 1.
        legend->addWidget(icon, n / 3, (n % 3) * 2);
        legend->addWidget(text, n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    for (int c = 1; c < 6; c += 2)
        legend->setColumnMinimumWidth(c, 0);
    // The stretch on column 6 keeps the legend pairs packed to the left.
    legend->setColumnStretch(6, 1);
    bottom->addLayout(legend, 1, 0, 1, 2);

    btn_ok_ = new QPushButton(QStringLiteral("&Gerar Arquivos"), body);
    btn_ok_->setObjectName(QStringLiteral("BtnOk"));
    btn_ok_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btn_ok_->setMinimumSize(140, 30);
    btn_cancel_ = new QPushButton(QStringLiteral("Cancela&r"), body);
    btn_cancel_->setObjectName(QStringLiteral("BtnCancel"));
    btn_cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btn_cancel_->setMinimumSize(140, 30);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(btn_ok_);
    buttons->addWidget(btn_cancel_);
    bottom->addLayout(buttons, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    bottom->setColumnStretch(1, 1);
    bottom->setHorizontalSpacing(10);

    // A change of entity, bimester or folder mode recomputes the automatic folder.
    connect(cbent_, &QComboBox::currentIndexChanged, this, [this] { GETPASTA(); });
    connect(cb_mes_, &QComboBox::currentIndexChanged, this, [this] { GETPASTA(); });
    connect(ck_pastas_, &QCheckBox::toggled, this, [this] { GETPASTA(); });
    connect(ck_todos_, &QCheckBox::toggled, this, [this](bool on) { MARCAR_CHECK(on); });
    connect(cb_tipo_, &QComboBox::currentIndexChanged, this, [this] { CbTipoChange(); });
    connect(btn_pasta_, &QToolButton::clicked, this, [this] { BtnPastaClick(); });
    connect(btn_licitacao_, &QPushButton::clicked, this, [this] { btnLicitacaoClick(); });
    connect(btn_ok_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btn_cancel_, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(lst_arqs_, &QAbstractItemView::doubleClicked, this, [this] { lstArqsDblClick(); });
}

// ------------------------------------------------------------------------------------------------
// Show, parameters and folder

void TFrmGeraArquivos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // FormShow runs on the first show only; later shows, such as restoring the window, keep the
    // user's choices.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFrmGeraArquivos::FormShow() {
    reenvio_ = false;
    LOADPARAMS();
    // The exercise year comes from the first CADCLI row and is empty when the table has no rows.
    // GETPASTA uses it.
    auto rs = dm_.db().query("SELECT MEXER FROM CADCLI");
    ano_exercicio_ = rs.empty() ? std::string() : trimmed(rs.row(0).text("MEXER"));

    {
        // The blockers stop GETPASTA from running once for each added item and selection change;
        // it runs once at the end instead.
        QSignalBlocker block_ent(cbent_);
        QSignalBlocker block_mes(cb_mes_);
        cbent_->clear();
        cb_mes_->setCurrentIndex(-1);
        gen::EntityList list = gen::list_entities(dm_.db());
        for (const auto& e : list.items)
            cbent_->addItem(qs(e.caption()), e.empresa);
        cbent_->setCurrentIndex(-1);
        // On a stop message both boxes stay unselected and the function returns before GETPASTA,
        // so the folder edit keeps what LOADPARAMS put there.
        if (list.stop_message) {
            show_box(this, Box{QStringLiteral("Atenção"), qs(*list.stop_message), Icon::Warning});
            return;
        }
        if (cbent_->count() > 0) cbent_->setCurrentIndex(0);
        cb_mes_->setCurrentIndex(0);
    }
    GETPASTA();
}

void TFrmGeraArquivos::LOADPARAMS() {
    IniFile ini = dm_.ini();
    // A missing key counts as "S", so automatic folders are the default. In automatic mode the
    // folder edit is filled later by GETPASTA, not from the settings.
    if (ini.get(kIni, "PASTAAUTOMATICA", "S") == "S") {
        ck_pastas_->setChecked(true);
    } else {
        ck_pastas_->setChecked(false);
        ed_pasta_->setText(qs(ini.get(kIni, "PASTACAMINHO")));
    }
}

void TFrmGeraArquivos::SAVEPARAMS() {
    try {
        IniFile ini = dm_.ini();
        // The fixed path is written only in manual mode, so a path saved earlier stays in the file
        // while automatic mode is on.
        if (ck_pastas_->isChecked()) {
            ini.set(kIni, "PASTAAUTOMATICA", "S");
        } else {
            ini.set(kIni, "PASTAAUTOMATICA", "N");
            ini.set(kIni, "PASTACAMINHO", us(ed_pasta_->text()));
        }
        ini.save();
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
    }
}

void TFrmGeraArquivos::GETPASTA() {
    // Both an entity and a bimester must be selected. The bimester number is the list index plus
    // one, so the first item gives 1.
    if (cbent_->currentIndex() < 0 || cb_mes_->currentIndex() < 0) return;
    const int empresa = cbent_->currentData().toInt();
    const int bimester = cb_mes_->currentIndex() + 1;
    const bool automatic = ck_pastas_->isChecked();
    std::string folder = gen::getpasta(dm_.local_servidor(), empresa, ano_exercicio_, bimester, automatic);
    // In manual mode the edit keeps the folder the user typed or chose.
    if (automatic) ed_pasta_->setText(qs(folder));
}

void TFrmGeraArquivos::BtnPastaClick() {
    const QString start = qs(platform::local_path(us(ed_pasta_->text())).string());
    QString folder = choose_folder(this, start);
    if (folder.isEmpty()) return;
    // A chosen folder "C:/dados/sim" becomes "C:\dados\sim\". editor_command joins the folder text
    // and the file name directly, so the trailing backslash is needed.
    folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('\\');
    ed_pasta_->setText(folder);
}

// ------------------------------------------------------------------------------------------------
// Check boxes and package type

void TFrmGeraArquivos::MARCAR_CHECK(bool checked) {
    for (QCheckBox* ck : findChildren<QCheckBox*>()) {
        if (ck == ck_pastas_) continue;
        ck->setChecked(checked);
    }
    // "Mark all" still leaves the Lrf and Estatisticas groups unchecked.
    if (checked) {
        group_boxes_.at(gen::Group::Lrf)->setChecked(false);
        group_boxes_.at(gen::Group::Estatisticas)->setChecked(false);
    }
}

void TFrmGeraArquivos::CbTipoChange() {
    // Index 1 is the second item, the resend package type. It swaps the group panel for the resend
    // panel and clears every group box.
    if (cb_tipo_->currentIndex() == 1) {
        reenvio_ = true;
        pn_licitacao_->show();
        pn_normal_->hide();
        for (auto& [g, ck] : group_boxes_)
            ck->setChecked(false);
        ck_todos_->setChecked(false);
        btn_licitacao_->show();
    } else {
        reenvio_ = false;
        pn_licitacao_->hide();
        pn_normal_->show();
        // Going back to a normal send unchecks these seven resend boxes.
        for (auto b : {gen::ResendBox::Participantes, gen::ResendBox::CertificadoRegularidade,
                       gen::ResendBox::MapaPrecos, gen::ResendBox::Vencedores, gen::ResendBox::Licitacao,
                       gen::ResendBox::Parecer, gen::ResendBox::Funcional})
            resend_boxes_.at(b)->setChecked(false);
        cb_mes_->show();
        btn_licitacao_->hide();
    }
}

void TFrmGeraArquivos::btnLicitacaoClick() {
    TFrmSelecLicitacao selection(dm_, cds_lic_, this);
    // cds_temp_ is replaced only when the dialog is accepted; a cancelled dialog keeps the earlier
    // choice.
    if (exec_dialog(selection) == QDialog::Accepted) cds_temp_ = selection.chosen();
}

// ------------------------------------------------------------------------------------------------
// The run

gen::RunRequest TFrmGeraArquivos::request() const {
    gen::RunRequest r;
    // With no entity selected, empresa keeps the request's default value.
    if (cbent_->currentIndex() >= 0) r.empresa = cbent_->currentData().toInt();
    // With no bimester selected (index -1), the clamp still sends bimester 1.
    r.bimester = std::max(1, cb_mes_->currentIndex() + 1);
    for (const auto& g : gen::groups())
        if (group_boxes_.at(g.group)->isChecked()) r.groups.push_back(g.group);
    r.reenvio = reenvio_;
    for (const auto& b : gen::resend_boxes())
        if (resend_boxes_.at(b.box)->isChecked()) r.resend.push_back(b.box);
    r.licitations = cds_temp_;
    r.output_dir = platform::local_path(us(ed_pasta_->text()));
    return r;
}

void TFrmGeraArquivos::BtnOkClick() {
    // A second click is ignored while a run is under way or its thread has not yet been joined.
    if (running_ || worker_.joinable()) return;
    // A run needs the months of a bimester; without one the writers would read no period at all.
    if (cbent_->currentIndex() >= 0 && cb_mes_->currentIndex() < 0) {
        show_message(this, QString::fromUtf8(kSelecioneBimestre));
        return;
    }
    gen::RunRequest req = request();
    // The flags are reset before the thread starts, so the first queued event already sees the new
    // run.
    running_ = true;
    run_started_ = false;
    cancel_requested_ = false;
    pending_result_.reset();
    lock(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cursor_set_ = true;
    // The worker copies req. Any exception becomes a Failed result carrying its text, and the
    // result is posted to the window's thread as the thread's last act.
    worker_ = std::thread([this, req] {
        gen::RunResult result;
        try {
            result = generator_->run(req);
        } catch (const std::exception& e) {
            result = {gen::RunOutcome::Failed, e.what()};
        }
        QMetaObject::invokeMethod(
            this, [this, result] { on_worker_done(result); }, Qt::QueuedConnection);
    });
}

void TFrmGeraArquivos::BtnCancelClick() {
    // With no run under way, the Cancel button closes the window.
    if (!running_) {
        close_window();
        return;
    }
    // A second click while a cancel is pending does nothing.
    if (cancel_requested_) return;
    cancel_requested_ = true;
    // The engine stops the writer at its next row, or interrupts the query it waits on, and closes its
    // file as cancelled. The window does not wait for that: it is unlocked at once, all but
    // "&Gerar Arquivos", which comes back when the run has ended.
    generator_->cancel();
    if (cursor_set_) {
        QApplication::restoreOverrideCursor();
        cursor_set_ = false;
    }
    lock(false);
    btn_ok_->setEnabled(false);
    // The run's final message waits until this one has been seen.
    in_cancel_box_ = true;
    show_message(this, QString::fromUtf8(kProgressoCancelado));
    in_cancel_box_ = false;
    if (pending_result_) {
        gen::RunResult r = *pending_result_;
        pending_result_.reset();
        finish_run(r);
    }
}

void TFrmGeraArquivos::wait_for_run() {
    // The worker's last act is to post its result, which wakes this loop.
    while (running_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TFrmGeraArquivos::cancel_and_wait() {
    // closing_ makes finish_run skip the run's final message.
    closing_ = true;
    generator_->cancel();
    if (!running_) return;
    TFrmAguarde wait(this);
    wait.label()->setText(QStringLiteral("  Cancelando a geração..."));
    wait.show_now();
    wait_for_run();
}

void TFrmGeraArquivos::lock(bool locked) {
    // The Cancel button is never disabled, so a run can always be cancelled. The side bar is
    // locked only when a callback has been set.
    pn_selecao_->setEnabled(!locked);
    pn_normal_->setEnabled(!locked);
    pn_licitacao_->setEnabled(!locked);
    btn_ok_->setEnabled(!locked);
    if (lock_side_bar_) lock_side_bar_(locked);
}

void TFrmGeraArquivos::on_overall(int done, int total) {
    // The first overall event means the run's checks passed. Only then are the previous list and
    // the missing note cleared.
    if (!run_started_) {
        // The checks passed: the list starts empty.
        run_started_ = true;
        lst_arqs_->files().clear();
        missing_.clear();
        update_missing_note();
    }
    // The range is at least 1: with total 0 the bar has range 0..1 and no text. With done 3 of
    // total 12 it shows 25%.
    p1_->setRange(0, std::max(total, 1));
    p1_->setValue(std::min(done, std::max(total, 1)));
    p1_->setFormat(total > 0 ? QStringLiteral("%p%") : QString());
}

void TFrmGeraArquivos::on_file_started(std::size_t index, const gen::FileRow& row) {
    lst_arqs_->files().set_row(index, row);
    lst_arqs_->scrollToBottom();
    lst_arqs_->setFocus();
    // While the worker is blocked on this handler, in_run_event_ tells closeEvent not to wait on
    // the worker. The worker cannot go on until this handler returns.
    InRunEvent guard(in_run_event_);
    if (events_.file_started) events_.file_started(static_cast<int>(index));
}

void TFrmGeraArquivos::on_file_row(std::size_t index, const gen::FileRow& row) {
    lst_arqs_->files().set_row(index, row);
}

void TFrmGeraArquivos::on_writer_missing(const std::string& file) {
    missing_.push_back(file);
    update_missing_note();
    InRunEvent guard(in_run_event_);
    if (events_.writer_missing) events_.writer_missing(qs(file));
}

void TFrmGeraArquivos::update_missing_note() {
    if (missing_.empty()) {
        lb_missing_->hide();
        lb_missing_->clear();
        lb_missing_->setToolTip({});
        return;
    }
    QStringList names;
    for (const auto& f : missing_)
        names << qs(f);
    // At most six names are shown. With eight missing files the label shows the count 8, the first
    // six names and ", …", and the tooltip lists all eight, one per line.
    QString shown = names.mid(0, 6).join(QStringLiteral(", "));
    if (names.size() > 6) shown += QStringLiteral(", …");
    lb_missing_->setText(
        QStringLiteral("Não disponíveis nesta versão, não gerados (%1): %2").arg(names.size()).arg(shown));
    lb_missing_->setToolTip(names.join(QLatin1Char('\n')));
    lb_missing_->show();
}

void TFrmGeraArquivos::on_worker_done(const gen::RunResult& result) {
    // The worker posted this as its last act, so the join returns promptly.
    if (worker_.joinable()) worker_.join();
    running_ = false;
    // running_ is already false here, so a parked result is not mistaken for a run still under
    // way.
    if (in_cancel_box_) {
        pending_result_ = result;
        return;
    }
    finish_run(result);
}

void TFrmGeraArquivos::finish_run(const gen::RunResult& result) {
    last_result_ = result;
    if (cursor_set_) {
        QApplication::restoreOverrideCursor();
        cursor_set_ = false;
    }
    // After a close or a destruction has cancelled the run, no message is shown.
    if (!closing_) {
        if (result.outcome == gen::RunOutcome::Failed)
            show_error(this, qs(result.message));
        else
            show_message(this, qs(result.message));
    }
    // The window is unlocked whatever ended the run.
    lock(false);
    cancel_requested_ = false;
    if (events_.finished) events_.finished();
    // The close is queued so it runs after finish_run returns. By then running_ is false, so
    // closeEvent saves the settings and accepts.
    if (close_after_run_) {
        close_after_run_ = false;
        QMetaObject::invokeMethod(
            this, [this] { close_window(); }, Qt::QueuedConnection);
    }
}

void TFrmGeraArquivos::close_window() {
    // Inside an MDI area the sub-window frame is closed, so the frame goes with the widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// When no run is under way the settings are saved and the close is accepted. ask_on_close_ false
// skips the question.
void TFrmGeraArquivos::closeEvent(QCloseEvent* e) {
    if (running_) {
        // A close that is already under way finishes on its own.
        if (closing_) {
            e->ignore();
            return;
        }
        // Closing in the middle of a run asks first, then cancels the run and waits for the writer to
        // stop (the engine keeps the previous files and log). Asked while the run waits on this
        // window, the window closes as soon as the run has ended instead.
        if (ask_on_close_ && show_box(this, Box{QStringLiteral("Atenção"), QString::fromUtf8(kRunUnderWay),
                                                Icon::Question, Buttons::YesNo, Answer::No}) != Answer::Yes) {
            e->ignore();
            return;
        }
        // The question's event loop may have delivered on_worker_done, so the window closes
        // without cancelling anything.
        if (!running_) {
            // The run ended while the question was open.
        } else if (in_run_event_) {
            closing_ = true;
            generator_->cancel();
            close_after_run_ = true;
            e->ignore();
            return;
        } else {
            cancel_and_wait();
        }
    }
    // The settings are saved on every close that is accepted.
    SAVEPARAMS();
    e->accept();
}

// ------------------------------------------------------------------------------------------------
// Opening a generated file

std::optional<std::string> TFrmGeraArquivos::editor_command(int row) const {
    const auto& rows = lst_arqs_->files().rows();
    // Returns nothing for a row out of range, a blank file name, no configured editor, or a file
    // or program that does not exist.
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    const std::string& name = rows[static_cast<std::size_t>(row)].arquivo;
    if (trimmed(name).empty()) return std::nullopt;
    const std::string editor = dm_.ini().get(kIni, "BLOCO_NOTAS");
    if (trimmed(editor).empty()) return std::nullopt;
    // The folder text and the file name are joined as they are; BtnPastaClick leaves the folder
    // ending in a backslash.
    const auto file = platform::local_path(us(ed_pasta_->text()) + name);
    const auto program = platform::local_path(editor);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || !std::filesystem::exists(program, ec)) return std::nullopt;
    // The command is the program path, a space, then the file path in double quotes.
    return program.string() + " \"" + file.string() + "\"";
}

void TFrmGeraArquivos::lstArqsDblClick() {
    try {
        const QModelIndex current = lst_arqs_->currentIndex();
        if (!current.isValid()) return;
        if (auto command = editor_command(current.row())) executa_programa(*command);
    } catch (...) {
        // Opening the file is a convenience: any failure is ignored.
    }
}

} // namespace korval::ui
