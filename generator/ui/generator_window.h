#pragma once
// TFrmGeraArquivos, "Gerador de Arquivos SIM-AM": the user picks the entity, the bimester, the package
// type, the groups (or the resend boxes and licitations) and the output folder, and starts a run.
// The run executes on a worker thread; the window follows it through the engine's observer (calls
// marshalled to this thread), stays responsive, and can cancel it in the middle of a file.
#include "data/data_module.h"
#include "generator/generator.h"
#include "generator/licitation_list.h"

#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace korval::ui {

class FileListView;

// What a caller may follow of a run in the window (tests, the screenshot mode).
struct RunEvents {
    // A file of the run was created and shows in the list; the run waits until this returns, so a
    // cancel given here acts in the middle of that file.
    std::function<void(int index)> file_started;
    // A file of the run order this version cannot write was skipped (the run waits likewise).
    std::function<void(const QString& file)> writer_missing;
    // The run has ended and its final message was shown.
    std::function<void()> finished;
};

class TFrmGeraArquivos : public QWidget {
  public:
    TFrmGeraArquivos(DataModule& dm, gen::LicitationList& cds_lic, QWidget* parent = nullptr);
    ~TFrmGeraArquivos() override;

    // How the window locks and unlocks the main window's side bar around a run.
    void set_side_bar_lock(std::function<void(bool locked)> lock) { lock_side_bar_ = std::move(lock); }
    void set_run_events(RunEvents events) { events_ = std::move(events); }

    // Controls, by their names in the product.
    QComboBox* cbent() const { return cbent_; }
    QLineEdit* EdPasta() const { return ed_pasta_; }
    QToolButton* BtnPasta() const { return btn_pasta_; }
    QCheckBox* CkPastas() const { return ck_pastas_; }
    QComboBox* CbTipo() const { return cb_tipo_; }
    QComboBox* CbMes() const { return cb_mes_; }
    QPushButton* btnLicitacao() const { return btn_licitacao_; }
    QWidget* PnSelecao() const { return pn_selecao_; }
    QWidget* PnNormal() const { return pn_normal_; }
    QWidget* pnLicitacao() const { return pn_licitacao_; }
    QCheckBox* CkTodos() const { return ck_todos_; }
    QCheckBox* group_box(gen::Group g) const { return group_boxes_.at(g); }
    QCheckBox* resend_box(gen::ResendBox b) const { return resend_boxes_.at(b); }
    FileListView* lstArqs() const { return lst_arqs_; }
    QProgressBar* p1() const { return p1_; }
    QLabel* LbNaoDisponiveis() const { return lb_missing_; }
    QPushButton* BtnOk() const { return btn_ok_; }
    QPushButton* BtnCancel() const { return btn_cancel_; }

    bool running() const { return running_; }
    // Lets events through until the current run (if any) has ended.
    void wait_for_run();
    // Whether closing the window during a run asks first (it does unless the program is being ended
    // by the system, with nobody to answer).
    void set_ask_on_close(bool ask) { ask_on_close_ = ask; }
    // A close was accepted while the run waited on the window: it closes once the run has ended.
    bool close_pending() const { return close_after_run_; }
    // REENVIO and CdsTemp (NUMLIC of the licitations chosen for a resend).
    bool reenvio() const { return reenvio_; }
    const std::vector<std::string>& cds_temp() const { return cds_temp_; }
    const std::string& ano_exercicio() const { return ano_exercicio_; }
    // How the last run ended and the message the engine gave (the window shows it as it is).
    const gen::RunResult& last_result() const { return last_result_; }
    // Files of this version without a writer that the last run skipped.
    const std::vector<std::string>& missing_files() const { return missing_; }
    // The command line a double-click on `row` would start, or nothing (lstArqsDblClick).
    std::optional<std::string> editor_command(int row) const;

    // Event handlers and routines, named as in the product.
    void FormShow();
    void LOADPARAMS();
    void SAVEPARAMS();
    void GETPASTA();
    void MARCAR_CHECK(bool checked);
    void CbTipoChange();
    void btnLicitacaoClick();
    void BtnPastaClick();
    void BtnOkClick();
    void BtnCancelClick();
    void lstArqsDblClick();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    class Observer;
    void build();
    gen::RunRequest request() const;
    void lock(bool locked);
    void on_file_started(std::size_t index, const gen::FileRow& row);
    void on_file_row(std::size_t index, const gen::FileRow& row);
    void on_writer_missing(const std::string& file);
    void on_overall(int done, int total);
    void on_worker_done(const gen::RunResult& result);
    void finish_run(const gen::RunResult& result);
    void update_missing_note();
    void close_window();
    // Cancels the run and waits for it to end behind a wait window; the run's messages are not shown.
    void cancel_and_wait();

    DataModule& dm_;
    gen::LicitationList& cds_lic_;
    std::unique_ptr<gen::Generator> generator_;
    std::unique_ptr<Observer> observer_;
    std::function<void(bool)> lock_side_bar_;
    RunEvents events_;

    QComboBox* cbent_ = nullptr;
    QLineEdit* ed_pasta_ = nullptr;
    QToolButton* btn_pasta_ = nullptr;
    QCheckBox* ck_pastas_ = nullptr;
    QComboBox* cb_tipo_ = nullptr;
    QComboBox* cb_mes_ = nullptr;
    QPushButton* btn_licitacao_ = nullptr;
    QWidget* pn_selecao_ = nullptr;
    QWidget* pn_normal_ = nullptr;
    QWidget* pn_licitacao_ = nullptr;
    QCheckBox* ck_todos_ = nullptr;
    std::map<gen::Group, QCheckBox*> group_boxes_;
    std::map<gen::ResendBox, QCheckBox*> resend_boxes_;
    FileListView* lst_arqs_ = nullptr;
    QProgressBar* p1_ = nullptr;
    QLabel* lb_missing_ = nullptr;
    QPushButton* btn_ok_ = nullptr;
    QPushButton* btn_cancel_ = nullptr;

    bool shown_ = false;
    bool reenvio_ = false;
    std::string ano_exercicio_;
    std::vector<std::string> cds_temp_;
    std::vector<std::string> missing_;

    std::thread worker_;
    bool running_ = false;
    bool run_started_ = false; // the checks passed and the list was emptied
    bool cancel_requested_ = false;
    bool in_cancel_box_ = false; // "Progresso Cancelado" is being shown
    bool closing_ = false;       // the window closes: the run's messages are not shown
    bool in_run_event_ = false;  // a handler the worker waits on is running
    bool close_after_run_ = false;
    bool ask_on_close_ = true;
    bool cursor_set_ = false;
    std::optional<gen::RunResult> pending_result_;
    gen::RunResult last_result_;
};

} // namespace korval::ui
