/*
 * Builds and runs the program's frame window. build lays out the top band, the side bar filled
 * from the side_bar_entries table, a stacked centre and the status bar, all from the constructor.
 * The first show runs FormShow, which creates the data module through data_module and fills the
 * client and fiscal-year panes; the frame owns that module. Child windows live one at a time in
 * the MDI area: open_child, the exit button and closeEvent close them before doing anything else,
 * and the centre stack switches between PCenter and the MDI area according to whether a visible
 * child remains. end_program and closeEvent work together through ending_ and quit_after_child_,
 * so a generator run can finish before the frame closes.
 */
#include "app/main_window.h"

#include "app/side_bar.h"
#include "app/side_bar_entries.h"
#include "data/ini.h"
#include "data/platform.h"
#include "data/routines.h"
#include "generator/ui/generator_window.h"
#include "ui/dialogs.h"
#include "ui/theme.h"

#include <QCloseEvent>

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace korval::ui {
namespace {

// Maps a side-bar entry name to a standard style icon. BtnReceitas and BtnFontes share one icon,
// and any name not listed here gets the plain file icon.
QStyle::StandardPixmap icon_for(std::string_view name) {
    if (name == "BtnGerador") return QStyle::SP_FileDialogDetailedView;
    if (name == "BtnLogErros") return QStyle::SP_MessageBoxWarning;
    if (name == "BtnEmpenhosWeb") return QStyle::SP_DriveNetIcon;
    if (name == "BtnEntidades") return QStyle::SP_DirHomeIcon;
    if (name == "BtnSequencias") return QStyle::SP_BrowserReload;
    if (name == "BtnTrava") return QStyle::SP_BrowserStop;
    if (name == "BtnBlocoNotas") return QStyle::SP_FileIcon;
    if (name == "BtnReceitas" || name == "BtnFontes") return QStyle::SP_ArrowForward;
    if (name == "BtnPatrimonio") return QStyle::SP_DirClosedIcon;
    if (name == "BtnAjustes") return QStyle::SP_DialogResetButton;
    if (name == "BtnRelatorios") return QStyle::SP_FileDialogContentsView;
    if (name == "BtnOrcamento") return QStyle::SP_DialogSaveButton;
    if (name == "BtnPlanejamento") return QStyle::SP_FileDialogInfoView;
    if (name == "BtnPercentuais") return QStyle::SP_FileDialogListView;
    return QStyle::SP_FileIcon;
}

// The picture of the top band: the program's name in white.
class TopPicture : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        const QString name = QStringLiteral("KORVAL 2012");
        p.drawText(rect().adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
        // This is measured while the 22-pixel bold font is still set, so the subtitle starts 18
        // pixels after the name ends: the 14-pixel margin, plus the name's advance, plus the gap.
        const int after = 14 + p.fontMetrics().horizontalAdvance(name) + 18;
        QFont s = font();
        s.setPixelSize(12);
        p.setFont(s);
        p.setPen(QColor(200, 235, 235));
        p.drawText(rect().adjusted(after, 4, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("ORBE 8.0 - MÓDULO TCE-PR  ·  SIM-AM"));
    }
};

// The scrolling text pane of the status bar.
class ScrollingText : public QLabel {
  public:
    // Every 250 ms the first character moves to the end, so the text keeps rotating leftwards. The
    // five appended spaces keep the tail of the text apart from its head where they meet. The
    // timer is a child of the label and ends with it.
    ScrollingText(const QString& text, QWidget* parent)
        : QLabel(parent), text_(text + QStringLiteral("     ")) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            text_ = text_.mid(1) + text_.left(1);
            setText(text_);
        });
        timer->start(250);
        setText(text_);
    }

  private:
    QString text_;
};

// Dynamic property that holds each pane's designed width, so fit_pane can be applied again after
// the pane's text changes.
constexpr const char* kDesignWidth = "designWidth";

// A pane keeps its designed width unless its text needs more.
void fit_pane(QLabel* l) {
    const int design = l->property(kDesignWidth).toInt();
    // A designed width of zero, as the client pane has, leaves the width free to stretch.
    // Otherwise the larger value wins: a design of 151 with a 180-pixel hint fixes the pane at
    // 180.
    if (design <= 0) return;
    l->setFixedWidth(std::max(design, l->sizeHint().width()));
}

// Builds a white status-bar label and records its designed width before fitting it. Later text
// changes can then widen the pane through fit_pane, but never shrink it below that width.
QLabel* pane(const QString& text, int width, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: white; padding-left: 4px; padding-right: 4px; font-size: 11px;"));
    l->setProperty(kDesignWidth, width);
    fit_pane(l);
    return l;
}

} // namespace

// The date and time come from the executable's last-modified stamp. When that file is missing, the
// whole title is empty rather than partly filled.
QString main_window_title(const std::filesystem::path& exe_dir) {
#ifdef _WIN32
    const char* name = "korval2012.exe";
#else
    const char* name = "korval2012";
#endif
    QFileInfo file(QString::fromStdString((exe_dir / name).string()));
    if (!file.exists()) return {};
    const QDateTime when = file.lastModified();
    return QStringLiteral("ORBE 8.0 - MÓDULO TCE-PR - Atualizado dia ") +
           when.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
           when.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("   ") + QStringLiteral("Versão : ") +
           qs(versao_exe());
}

bool show_hidden_entries(const std::filesystem::path& ini_path) {
    try {
        const std::string value = IniFile(ini_path).get("KORVAL2012", "MOSTRAR_OCULTOS");
        // Only the exact value "S" shows hidden entries; any other value, lower-case "s" included,
        // keeps them hidden.
        return value == "S";
    } catch (const std::exception&) {
        return false; // an unreadable INI is reported when the data module opens it
    }
}

int spacer_width(int window_width) {
    // ARREDONDAR(0, (width - 1024) / 2), a tie going to the even number.
    const Decimal half = Decimal::scaled(static_cast<Decimal::Int>(window_width - 1024) * 5, 1);
    return std::max<int>(0, static_cast<int>(arredondar(0, half).whole()));
}

TFrmPrincipalKORVAL2012::TFrmPrincipalKORVAL2012(std::filesystem::path ini_path, QWidget* parent)
    : QMainWindow(parent), ini_path_(std::move(ini_path)) {
    setObjectName(QStringLiteral("FrmPrincipalKORVAL2012"));
    // FormCreate
    setWindowTitle(main_window_title(platform::executable_dir()));
    build();
}

// dm_ is a member and is destroyed right after this body runs. The sub-windows, as QObject
// children, would only be deleted later by the QWidget base destructor, so they are deleted here
// first.
TFrmPrincipalKORVAL2012::~TFrmPrincipalKORVAL2012() {
    // Child windows go first: they may still use the data module.
    if (mdi_)
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            delete sub;
}

// Runs once, from the constructor. The side bar must exist before build_side_bar fills it, and the
// status-bar panes must exist before FormShow writes to them.
void TFrmPrincipalKORVAL2012::build() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, frame_background());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // Top band
    auto* band = new QWidget(central);
    band->setObjectName(QStringLiteral("PnTopo"));
    band->setFixedHeight(52);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("QWidget#PnTopo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                       " stop:0 rgb(0,90,90), stop:1 rgb(0,150,150)); }"));
    auto* bl = new QHBoxLayout(band);
    bl->setContentsMargins(0, 0, 8, 0);
    bl->addWidget(new TopPicture(band), 1);
    sb_sair_ = new QToolButton(band);
    sb_sair_->setObjectName(QStringLiteral("SbSair"));
    sb_sair_->setText(QStringLiteral("Sair"));
    sb_sair_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    sb_sair_->setIconSize(QSize(22, 22));
    sb_sair_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sb_sair_->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: 1px solid "
                                           "rgba(255,255,255,90); border-radius: 4px; padding: 4px 10px; }"
                                           "QToolButton:hover { background: rgba(255,255,255,40); }"));
    bl->addWidget(sb_sair_);
    v->addWidget(band);

    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    v->addLayout(h, 1);
    side_bar_ = new SideBar(central);
    h->addWidget(side_bar_);

    // Centre: the panel PCenter while no child window is open, the child windows otherwise.
    centre_ = new QStackedWidget(central);
    p_center_ = new QWidget(centre_);
    p_center_->setObjectName(QStringLiteral("PCenter"));
    auto* ch = new QHBoxLayout(p_center_);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(0);
    p_left_ = new QWidget(p_center_);
    p_left_->setObjectName(QStringLiteral("PLeft"));
    p_right_ = new QWidget(p_center_);
    p_right_->setObjectName(QStringLiteral("PRight"));
    auto* middle = new QLabel(p_center_);
    middle->setObjectName(QStringLiteral("PMiddle"));
    middle->setAlignment(Qt::AlignCenter);
    middle->setTextFormat(Qt::RichText);
    middle->setText(QStringLiteral(
        "<div style='color: rgb(0,110,110);'><span style='font-size: 44px; font-weight: bold;'>"
        "KORVAL 2012</span><br><span style='font-size: 16px; color: rgb(90,90,80);'>"
        "ORBE 8.0 - MÓDULO TCE-PR</span></div>"));
    ch->addWidget(p_left_);
    ch->addWidget(middle, 1);
    ch->addWidget(p_right_);
    // PCenter is the first page added, so the stack shows it until update_centre switches to the
    // MDI area.
    centre_->addWidget(p_center_);
    mdi_ = new QMdiArea(centre_);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(frame_background());
    centre_->addWidget(mdi_);
    h->addWidget(centre_, 1);
    setCentralWidget(central);

    build_side_bar();
    build_status_bar();
    connect(sb_sair_, &QToolButton::clicked, this, [this] { SbSairClick(); });
}

// Groups are added before buttons because each button is placed by its group caption. When
// add_button returns null, the entry is skipped: it gets no icon, no lookup name and no handler.
void TFrmPrincipalKORVAL2012::build_side_bar() {
    const bool show_hidden = show_hidden_entries(ini_path_);
    for (const auto& g : side_bar_groups())
        side_bar_->add_group(qs(g.caption), g.hidden && !show_hidden);
    for (const auto& e : side_bar_entries()) {
        QToolButton* b = side_bar_->add_button(qs(e.group), qs(e.name), qs(e.caption));
        if (!b) continue;
        b->setIcon(style()->standardIcon(icon_for(e.name)));
        // Buttons are kept by entry name for button(); an entry that repeats a name replaces the
        // earlier one in the map.
        buttons_[std::string(e.name)] = b;
        if (e.hidden && !show_hidden) b->hide();
        // An entry with a menu pops that menu up when clicked. Each item opens its window through
        // its own open function; an item without one stays disabled with the not-available
        // tooltip.
        if (!e.menu.empty()) {
            auto* menu = new QMenu(b);
            menu->setObjectName(QStringLiteral("Menu_%1").arg(qs(e.name)));
            menu->setToolTipsVisible(true);
            bool any = false;
            for (const auto& item : e.menu) {
                if (item.line_before) menu->addSeparator();
                QAction* a = menu->addAction(qs(item.caption));
                if (item.open) {
                    any = true;
                    connect(a, &QAction::triggered, this, [this, open = item.open] { open(*this); });
                } else {
                    a->setEnabled(false);
                    a->setToolTip(QString::fromUtf8(kNotAvailable));
                }
            }
            menus_[std::string(e.name)] = menu;
            // When none of the items can open anything, the button itself is disabled, so a menu
            // made only of disabled items is never shown.
            if (any) {
                // The menu appears 100 pixels in from the button's left edge, just below it.
                connect(b, &QToolButton::clicked, this,
                        [b, menu] { menu->popup(b->mapToGlobal(QPoint(100, b->height()))); });
            } else {
                b->setEnabled(false);
                b->setToolTip(QString::fromUtf8(kNotAvailable));
            }
        } else if (e.open) {
            connect(b, &QToolButton::clicked, this, [this, open = e.open] { open(*this); });
        } else {
            b->setEnabled(false);
            b->setToolTip(QString::fromUtf8(kNotAvailable));
        }
    }
}

// Permanent widgets sit left to right in the order they are added: scrolling text, clock, fiscal
// year, client, version, layout.
void TFrmPrincipalKORVAL2012::build_status_bar() {
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar { background: rgb(0,110,110); }"
                                      "QStatusBar::item { border: 1px solid rgb(0,80,80); }"));
    auto* scrolling =
        new ScrollingText(QStringLiteral("KORVAL 2012 - Gerador de Arquivos SIM-AM do TCE-PR"), bar);
    scrolling->setFixedWidth(235);
    scrolling->setStyleSheet(QStringLiteral("color: white; padding-left: 4px; font-size: 11px;"));
    bar->addPermanentWidget(scrolling);
    auto* clock = pane(QString(), 134, bar);
    clock->setObjectName(QStringLiteral("Relogio"));
    auto* timer = new QTimer(clock);
    auto tick = [clock] {
        clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    };
    // The timer is the clock's child and the clock is the connection's context, so both end
    // together with the clock.
    connect(timer, &QTimer::timeout, clock, tick);
    timer->start(1000);
    // Called once at once, so the clock pane is not blank during the first second.
    tick();
    bar->addPermanentWidget(clock);
    exerc_ = pane(QStringLiteral("EXERC:"), 151, bar);
    exerc_->setObjectName(QStringLiteral("Exerc"));
    bar->addPermanentWidget(exerc_);
    cli_ = pane(QStringLiteral("CLIENTE"), 0, bar);
    cli_->setObjectName(QStringLiteral("CLI"));
    // The client pane alone has a designed width of 0 and stretch 1, so it takes whatever width
    // the other panes leave.
    bar->addPermanentWidget(cli_, 1);
    vrs_ = pane(QStringLiteral("VRS:"), 122, bar);
    vrs_->setObjectName(QStringLiteral("vrs"));
    bar->addPermanentWidget(vrs_);
    layout_pane_ = pane(QStringLiteral("   Layout Versão 2012"), 124, bar);
    layout_pane_->setObjectName(QStringLiteral("PnLayout"));
    bar->addPermanentWidget(layout_pane_);
}

// Creates the data module on the first call. A failed creation leaves dm_ null, so each later call
// tries again and shows its error again.
DataModule* TFrmPrincipalKORVAL2012::data_module() {
    if (!dm_) {
        try {
            dm_ = std::make_unique<DataModule>(ini_path_);
        } catch (const std::exception& e) {
            show_error(this, qs(e.what()));
            return nullptr;
        }
    }
    return dm_.get();
}

QToolButton* TFrmPrincipalKORVAL2012::button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QMenu* TFrmPrincipalKORVAL2012::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void TFrmPrincipalKORVAL2012::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // FormShow runs on the first show only; later shows, such as after a minimise, go only to the
    // base class.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// Opens the generator group and replaces the captions of entries that have a shown text, then
// reads the client record. Without a data module it stops once the side bar is ready.
void TFrmPrincipalKORVAL2012::FormShow() {
    side_bar_->set_open(QStringLiteral("Gerador - SIMAM"), true);
    for (const auto& e : side_bar_entries())
        if (!e.shown.empty())
            if (QToolButton* b = button(std::string(e.name))) b->setText(display_text(qs(e.shown)));
    // The client record; this first use opens the database.
    DataModule* dm = data_module();
    if (!dm) return;
    try {
        // Only the first CADCLI row is used.
        auto rs = dm->db().query("SELECT CLNT1, MEXER FROM CADCLI");
        // Without a client row the panes show empty values.
        cli_->setText(rs.empty() ? QString() : qs(rs.row(0).text("CLNT1")));
        exerc_->setText(QStringLiteral("EXERC:") + (rs.empty() ? QString() : qs(rs.row(0).text("MEXER"))));
        vrs_->setText(QStringLiteral("VRS: ") + qs(versao_exe()));
        // Exerc and vrs are refitted because their text has just changed; the client pane
        // stretches and needs no refit.
        for (QLabel* l : {exerc_, vrs_})
            fit_pane(l);
    } catch (const std::exception& e) {
        show_error(this, qs(e.what()));
    }
}

void TFrmPrincipalKORVAL2012::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

// Both spacers get the same width, which keeps the middle of PCenter centred: a 1280-pixel window
// leaves 128 pixels on each side.
void TFrmPrincipalKORVAL2012::FormResize() {
    const int w = spacer_width(width());
    p_left_->setFixedWidth(w);
    p_right_->setFixedWidth(w);
}

// Hidden sub-windows are skipped, so one that has been closed but not yet deleted does not count
// as open.
QMdiSubWindow* TFrmPrincipalKORVAL2012::open_sub_window() const {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (!sub->isHidden()) return sub;
    return nullptr;
}

QWidget* TFrmPrincipalKORVAL2012::child() const {
    QMdiSubWindow* sub = open_sub_window();
    return sub ? sub->widget() : nullptr;
}

// Shows the MDI area while a visible child window remains, and PCenter otherwise.
void TFrmPrincipalKORVAL2012::update_centre() {
    centre_->setCurrentWidget(open_sub_window() ? static_cast<QWidget*>(mdi_) : p_center_);
}

void TFrmPrincipalKORVAL2012::open_child(const std::function<QWidget*()>& make) {
    centre_->setCurrentWidget(mdi_);
    // Each visible child must accept close. If one refuses, nothing opens and the centre is reset;
    // every other sub-window, hidden ones included, is deleted at once instead of waiting for a
    // deferred deletion.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (!sub->isHidden() && !sub->close()) {
            update_centre();
            return;
        }
        delete sub;
    }
    // Painting is switched off while the new child is built, so its half-built state is not drawn.
    setUpdatesEnabled(false);
    // A window that fails to open (a database error while it is made) leaves the frame drawing again
    // and the centre panel in place.
    struct Unfreeze {
        TFrmPrincipalKORVAL2012& w;
        // The destructor runs on every exit from open_child, including an exception from make().
        // Updates therefore always come back on, and the centre always matches the sub-windows
        // that remain.
        ~Unfreeze() {
            w.setUpdatesEnabled(true);
            w.update_centre();
        }
    } unfreeze{*this};
    QWidget* widget = make();
    QMdiSubWindow* sub = mdi_->addSubWindow(widget, Qt::FramelessWindowHint);
    // With WA_DeleteOnClose, a plain close frees the sub-window, which fires the destroyed handler
    // below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // FormPaint: with no child window left, the centre panel shows again.
    connect(
        sub, &QObject::destroyed, this,
        [this] {
            update_centre();
            if (quit_after_child_) {
                // The flag is cleared before close(), so the closeEvent it triggers does not act
                // on the same request twice.
                quit_after_child_ = false;
                close();
            }
        },
        Qt::QueuedConnection);
    sub->showMaximized();
}

void TFrmPrincipalKORVAL2012::lock_side_bar(bool locked) {
    side_bar_->setEnabled(!locked);
}

// With a child open, the exit button closes only that child. The question about quitting comes
// only when no child is open, and its default answer is No.
void TFrmPrincipalKORVAL2012::SbSairClick() {
    if (QMdiSubWindow* sub = open_sub_window()) {
        // A child that accepts close is deleted at once, so update_centre already sees it gone.
        if (sub->close()) delete sub;
        update_centre();
        return;
    }
    const Answer a = show_box(this, Box{QStringLiteral("Atenção"), QStringLiteral("Deseja sair do Sistema?"),
                                        Icon::Question, Buttons::YesNo, Answer::No});
    if (a == Answer::Yes) request_quit();
}

// Closes each visible child in turn, and under end_program tells a generator not to ask. If any
// child refuses, the frame's close is ignored and the children after it stay open.
void TFrmPrincipalKORVAL2012::closeEvent(QCloseEvent* e) {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->isHidden()) continue;
        auto* generator = dynamic_cast<TFrmGeraArquivos*>(sub->widget());
        if (generator && ending_) generator->set_ask_on_close(false);
        if (!sub->close()) {
            // A generator asked to close while its run waits on it closes when the run has ended;
            // the program ends then.
            if (generator && generator->close_pending()) quit_after_child_ = true;
            e->ignore();
            return;
        }
    }
    e->accept();
    request_quit();
}

void TFrmPrincipalKORVAL2012::end_program() {
    // Asked by the system (SIGTERM, SIGINT): nobody is there to answer a question, so a run under way
    // is cancelled without one, and the program ends once it has stopped.
    ending_ = true;
    // ending_ must be set before close(), because closeEvent reads it for each generator it
    // closes.
    close();
}

} // namespace korval::ui
