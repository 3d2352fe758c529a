#pragma once
// TFrmPrincipalKORVAL2012: the program's frame. A teal top band with the exit button, the side bar of
// tools, the centre panel shown while no child window is open, the child windows (one at a time,
// maximised) and the status bar with the client, the fiscal year and the version.
#include "data/data_module.h"
#include "generator/licitation_list.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace korval::ui {

class SideBar;

class TFrmPrincipalKORVAL2012 : public QMainWindow {
  public:
    // `ini_path`: the INI the data module reads (orbe.ini beside the executable unless told otherwise).
    explicit TFrmPrincipalKORVAL2012(std::filesystem::path ini_path, QWidget* parent = nullptr);
    ~TFrmPrincipalKORVAL2012() override;

    // The data module, connecting on first use; on failure the error is shown and the result is null.
    DataModule* data_module();
    // cdsLic: the licitation list of the resend, kept while the program runs.
    gen::LicitationList& licitations() { return licitations_; }

    // Opens a child window (maximised, inside the frame), closing and freeing the one open before.
    void open_child(const std::function<QWidget*()>& make);
    // The open child window's widget, or null.
    QWidget* child() const;
    // Locks or unlocks the side bar (the generator does during a run).
    void lock_side_bar(bool locked);

    SideBar* side_bar() const { return side_bar_; }
    QToolButton* button(const std::string& name) const;
    QMenu* menu(const std::string& name) const;
    QToolButton* SbSair() const { return sb_sair_; }
    QWidget* PCenter() const { return p_center_; }
    QWidget* PLeft() const { return p_left_; }
    QWidget* PRight() const { return p_right_; }
    QLabel* CLI() const { return cli_; }
    QLabel* Exerc() const { return exerc_; }
    QLabel* vrs() const { return vrs_; }
    QLabel* layout_pane() const { return layout_pane_; }

    void FormShow();
    void FormResize();
    void SbSairClick();
    // Ends the program as the system asks (a termination signal): a run under way is cancelled
    // without a question and the window closes once it has stopped.
    void end_program();

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void build();
    void build_side_bar();
    void build_status_bar();
    void update_centre();
    QMdiSubWindow* open_sub_window() const;

    std::filesystem::path ini_path_;
    std::unique_ptr<DataModule> dm_;
    gen::LicitationList licitations_;
    bool shown_ = false;
    bool ending_ = false;           // end_program: close without questions
    bool quit_after_child_ = false; // the program ends when the child window has closed

    SideBar* side_bar_ = nullptr;
    QToolButton* sb_sair_ = nullptr;
    QStackedWidget* centre_ = nullptr;
    QWidget* p_centre_holder_ = nullptr;
    QWidget* p_center_ = nullptr;
    QWidget* p_left_ = nullptr;
    QWidget* p_right_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QLabel* cli_ = nullptr;
    QLabel* exerc_ = nullptr;
    QLabel* vrs_ = nullptr;
    QLabel* layout_pane_ = nullptr;
    std::map<std::string, QToolButton*> buttons_;
    std::map<std::string, QMenu*> menus_;
};

// The window title of FormCreate: with a file "korval2012" (".exe" on Windows) in `exe_dir`,
// "ORBE 8.0 - MÓDULO TCE-PR - Atualizado dia " + its date and time + "   Versão : " + the version;
// otherwise empty.
QString main_window_title(const std::filesystem::path& exe_dir);
// Whether the side-bar entries and groups created hidden are shown: the key MOSTRAR_OCULTOS of the
// section KORVAL2012 of the INI is "S".
bool show_hidden_entries(const std::filesystem::path& ini_path);
// FormResize: the width of each side spacer that centres a 1024-pixel-wide area.
int spacer_width(int window_width);

} // namespace korval::ui
