/*
 * Implements the shared window routines. mostra_com_fundo keeps backdrop windows in a slot array
 * hung off the application object. It takes the first free slot, shows a translucent dark window
 * over the work area and runs the dialog above it. bloqueia_campos and libera_campos walk every
 * child widget once, skipping pieces inside compound controls, and set each control's enabled
 * state, colour and text from its kind, its dataBound property and its tag. trata_erro_banco shows
 * a database error's boxes one after another.
 */
#include "ui/window_routines.h"

#include "data/data_module.h"
#include "ui/dialogs.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <array>
#include <memory>

namespace korval::ui {
namespace {

// The five backdrop slots, kept by the application object.
class BackdropSlots : public QObject {
  public:
    using QObject::QObject;
    // QPointer slots become null by themselves when their backdrop is deleted, so a null entry is
    // a free slot.
    std::array<QPointer<QWidget>, kBackdropSlots> backdrops;

    // The instance is found by object name among the application's direct children, so every call
    // shares one object, created on first use and deleted with the application.
    static BackdropSlots& of_application() {
        constexpr const char* kName = "korvalBackdropSlots";
        auto* s = qApp->findChild<BackdropSlots*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        if (!s) {
            s = new BackdropSlots(qApp);
            s->setObjectName(QLatin1String(kName));
        }
        return *s;
    }
};

QRect work_area() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QRect(0, 0, 1024, 768);
    QRect r = screen->availableGeometry();
    // An empty available geometry falls back to the whole screen geometry.
    return r.isEmpty() ? screen->geometry() : r;
}

int tag_of(const QWidget& w) {
    // An absent property gives an invalid QVariant, whose toInt is 0.
    return w.property(kTag).toInt();
}
bool data_bound(const QWidget& w) {
    return w.property(kDataBound).toBool();
}

void colour(QWidget& w, const QColor& c) {
    QPalette p = w.palette();
    p.setColor(QPalette::Base, c);
    // A combo box paints its closed face with the Button role, so that role is coloured too; other
    // controls change only Base.
    if (qobject_cast<QComboBox*>(&w)) p.setColor(QPalette::Button, c);
    w.setPalette(p);
}

// Controls that are parts of another control (the edit inside a combo box or a date picker, the
// buttons of a view or a tab bar) are handled with their owner, not on their own.
bool is_part_of_control(const QWidget& w, const QWidget& window) {
    // The climb stops at the window, so ancestors outside it never count, and reaching the window
    // means w stands on its own.
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p))
            return true;
    }
    return false;
}

bool is_ok_or_cancel(const QWidget& w) {
    const QString n = w.objectName().toUpper();
    // The comparison ignores case, so BtnOk and btnCancel match as well.
    return n == QLatin1String("BTNOK") || n == QLatin1String("BTNCANCEL");
}

// browse = true: BLOQUEIA_CAMPOS; false: LIBERA_CAMPOS.
void set_state(QWidget& window, bool browse) {
    const QColor edit_colour = browse ? browse_colour() : window_colour();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (is_part_of_control(*w, window)) continue;
        const int tag = tag_of(*w);
        if (qobject_cast<QDateEdit*>(w)) {
            w->setEnabled(!browse);
            colour(*w, edit_colour);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            w->setEnabled(!browse);
            colour(*w, edit_colour);
            // Index -1 leaves an unbound combo with no selection in the browse state.
            if (browse && !data_bound(*w)) combo->setCurrentIndex(-1);
        } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            // An unbound memo with tag 99 is left untouched in both states, keeping its text,
            // colour and enabled state.
            if (!data_bound(*w) && tag == 99) continue;
            w->setEnabled(!browse);
            colour(*w, edit_colour);
            if (!data_bound(*w)) {
                if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
                if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->clear();
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            w->setEnabled(!browse);
            colour(*w, edit_colour);
            // Only unbound edits are emptied; a bound edit keeps the record's text.
            if (!data_bound(*w)) edit->clear();
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QToolButton*>(w)) {
            w->setEnabled(!browse);
        } else if (qobject_cast<QAbstractItemView*>(w)) {
            // Tag 2 grids are enabled only while editing, and all other grids only while browsing.
            // A tag 55 grid takes the button-face colour in browse and the grid colour in edit,
            // the reverse of an untagged grid.
            if (browse) {
                if (tag == 2) {
                    w->setEnabled(false);
                    colour(*w, button_face_colour());
                } else if (tag == 55) {
                    w->setEnabled(true);
                    colour(*w, button_face_colour());
                } else {
                    w->setEnabled(true);
                    colour(*w, grid_colour());
                }
            } else {
                if (tag == 2) {
                    w->setEnabled(true);
                    colour(*w, grid_colour());
                } else if (tag == 55) {
                    w->setEnabled(false);
                    colour(*w, grid_colour());
                } else {
                    w->setEnabled(false);
                    colour(*w, button_face_colour());
                }
            }
        } else if (qobject_cast<QPushButton*>(w)) {
            // Browse: OK and Cancel off, the others on; edit: the reverse. Tag 2 inverts a button.
            bool enabled = is_ok_or_cancel(*w) ? !browse : browse;
            // For example, a BtnOk with tag 2 in browse: !browse gives false, the inversion makes
            // it true, and the button stays enabled.
            if (tag == 2) enabled = !enabled;
            w->setEnabled(enabled);
        }
    }
}

} // namespace

QColor browse_colour() {
    return QColor(232, 232, 232);
}
QColor grid_colour() {
    return QColor(239, 239, 230);
}
QColor button_face_colour() {
    // This is read from the application palette at each call, so it follows palette changes.
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}
QColor window_colour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
QColor backdrop_colour() {
    return QColor(83, 83, 83);
}

int mostra_com_fundo(QDialog& window) {
    BackdropSlots& stack = BackdropSlots::of_application();
    std::size_t slot = 0;
    // The search takes the lowest free slot, so a slot freed below a live backdrop is reused
    // first. For example, with slots 0 and 1 busy, slot 2 is taken and the backdrop is named
    // Backdrop3.
    while (slot < stack.backdrops.size() && stack.backdrops[slot])
        ++slot;
    if (slot == stack.backdrops.size()) return 0;

    auto backdrop = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    backdrop->setObjectName(QStringLiteral("Backdrop%1").arg(slot + 1));
    // The backdrop is shown without activation so that focus does not move to it.
    backdrop->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette p = backdrop->palette();
    p.setColor(QPalette::Window, backdrop_colour());
    backdrop->setPalette(p);
    backdrop->setAutoFillBackground(true);
    backdrop->setWindowOpacity(kBackdropOpacity);
    backdrop->setGeometry(work_area());
    // Release is declared after the unique_ptr, so on any return or exception it clears the slot
    // before the backdrop is deleted.
    stack.backdrops[slot] = backdrop.get();
    struct Release {
        BackdropSlots& s;
        std::size_t i;
        ~Release() { s.backdrops[i] = nullptr; }
    } release{stack, slot};

    backdrop->show();
    // Raising the dialog puts it above the freshly shown backdrop before it runs modally.
    window.raise();
    const int result = exec_dialog(window);
    // The tag and result are copied once the dialog has closed, just before the backdrop is hidden
    // and then deleted on return.
    backdrop->setProperty(kTag, window.property(kTag));
    backdrop->setProperty("modalResult", result);
    backdrop->hide();
    return result != 0 ? result : 2;
}

void bloqueia_campos(QWidget& window) {
    set_state(window, true);
}
void libera_campos(QWidget& window) {
    set_state(window, false);
}

bool trata_erro_banco(QWidget* parent, const std::vector<DbMessageBox>& boxes) {
    for (const auto& b : boxes) {
        // Pending events run before each box, so earlier repaints and requests are handled first.
        QCoreApplication::processEvents();
        show_box(parent, Box{qs(b.title), qs(b.text),
                             b.icon == DbMessageBox::Icon::Warning ? Icon::Warning : Icon::Error, Buttons::Ok,
                             Answer::Ok});
        // The quit request follows the box, so the user reads the message first; the remaining
        // boxes are still shown.
        if (b.terminate_app) request_quit();
    }
    return true;
}

bool trata_erro_banco(QWidget* parent, const DataModule& dm, std::string_view message) {
    // The data module turns the message into boxes, which the overload above then shows.
    return trata_erro_banco(parent, dm.trata_erro_banco(message));
}

} // namespace korval::ui
