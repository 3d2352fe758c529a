/*
 * Routes every message box, modal dialog, folder choice and quit request through a DialogHook when
 * one is installed, and through Qt otherwise. The hook pointer is stored as an integer property on
 * the application object. ScopedDialogHook saves the previous pointer and restores it on
 * destruction, so nested scopes unwind in reverse order.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVariant>

namespace korval::ui {
namespace {

constexpr const char* kHookProperty = "korvalDialogHook";

// With no application object, or no property set, this yields a null pointer, and callers fall
// back to Qt.
DialogHook* current_hook() {
    if (!qApp) return nullptr;
    return reinterpret_cast<DialogHook*>(qApp->property(kHookProperty).value<quintptr>());
}

// Does nothing when there is no application object, so a hook installed before one exists is not
// kept.
void set_hook(DialogHook* hook) {
    if (qApp) qApp->setProperty(kHookProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hook)));
}

// Icon::None, and any value without a case, maps to NoIcon.
QMessageBox::Icon qt_icon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// The previous hook is read in the initializer, before the new one replaces it.
ScopedDialogHook::ScopedDialogHook(DialogHook& hook) : previous_(current_hook()) {
    set_hook(&hook);
}
ScopedDialogHook::~ScopedDialogHook() {
    set_hook(previous_);
}

// CR LF is replaced first so it becomes one LF: "a\r\nb" gives "a\nb", whereas the reverse order
// would give "a\n\nb".
QString display_text(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Plain text format keeps characters such as "<" from being read as markup.
std::unique_ptr<QMessageBox> make_box(QWidget* parent, const Box& box) {
    auto mb = std::make_unique<QMessageBox>(qt_icon(box.icon), box.title, display_text(box.text),
                                            QMessageBox::NoButton, parent);
    mb->setTextFormat(Qt::PlainText);
    // With Yes/No, escape answers No, and any default other than Yes selects No. With three
    // buttons, escape and any default other than Yes or No select Cancel.
    if (box.buttons == Buttons::YesNo) {
        QPushButton* yes = mb->addButton(QMessageBox::Yes);
        QPushButton* no = mb->addButton(QMessageBox::No);
        mb->setDefaultButton(box.default_answer == Answer::Yes ? yes : no);
        mb->setEscapeButton(no);
    } else if (box.buttons == Buttons::YesNoCancel) {
        QPushButton* yes = mb->addButton(QMessageBox::Yes);
        QPushButton* no = mb->addButton(QMessageBox::No);
        QPushButton* cancel = mb->addButton(QMessageBox::Cancel);
        mb->setDefaultButton(box.default_answer == Answer::Yes  ? yes
                             : box.default_answer == Answer::No ? no
                                                                : cancel);
        mb->setEscapeButton(cancel);
    } else {
        mb->addButton(QMessageBox::Ok);
    }
    // The box is at least as wide as its title needs: the title bar also holds the window's icon and
    // its close button, which Qt's own estimate leaves out, so a short message would cut the title.
    const QFontMetrics title_font(QApplication::font("QMdiSubWindowTitleBar"));
    const int title_width = title_font.horizontalAdvance(box.title) + kTitleBarExtra;
    // The spacer spans the new bottom row, so the box cannot be narrower than the title. Without a
    // grid layout, no minimum width is set.
    if (auto* grid = qobject_cast<QGridLayout*>(mb->layout()))
        grid->addItem(new QSpacerItem(title_width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return mb;
}

Answer show_box(QWidget* parent, const Box& box) {
    if (DialogHook* hook = current_hook()) return hook->box(parent, box);
    const auto mb = make_box(parent, box);
    mb->exec();
    // A box closed without Yes or No gives Ok for an OK box and Cancel otherwise.
    if (mb->clickedButton() == mb->button(QMessageBox::Yes)) return Answer::Yes;
    if (mb->clickedButton() == mb->button(QMessageBox::No)) return Answer::No;
    return box.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

void show_message(QWidget* parent, const QString& text) {
    show_box(parent, Box{QApplication::applicationName(), text, Icon::None, Buttons::Ok, Answer::Ok});
}

void show_error(QWidget* parent, const QString& text) {
    show_box(parent, Box{QApplication::applicationName(), text, Icon::Error, Buttons::Ok, Answer::Ok});
}

int exec_dialog(QDialog& dialog) {
    if (DialogHook* hook = current_hook()) return hook->exec(dialog);
    return dialog.exec();
}

QString choose_folder(QWidget* parent, const QString& start) {
    if (DialogHook* hook = current_hook()) return hook->choose_folder(parent, start);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

void request_quit() {
    if (DialogHook* hook = current_hook()) return hook->quit();
    // Queued so the quit happens after control returns to the event loop, not inside the current
    // handler.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace korval::ui
