#pragma once
// Every message box, modal dialog, folder choice and request to end the program goes through these
// functions. A hook installed on the application object can answer them instead of a person (the
// window tests and the screenshot mode do), so no window ever waits on a box nobody sees.
#include <QString>

#include <memory>

#include <string>
#include <string_view>

class QDialog;
class QMessageBox;
class QWidget;

namespace korval::ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Box {
    QString title;
    QString text; // as the program words it: "\r" starts a new line
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer default_answer = Answer::Ok;
};

class DialogHook {
  public:
    virtual ~DialogHook() = default;
    virtual Answer box(QWidget* parent, const Box& box) = 0;
    // Runs a modal dialog; returns its result.
    virtual int exec(QDialog& dialog) = 0;
    // A folder chosen by the user; empty when none.
    virtual QString choose_folder(QWidget* parent, const QString& start) = 0;
    // The program is asked to end.
    virtual void quit() = 0;
};

// Installs a hook on the application object for its lifetime; the previous hook comes back after.
class ScopedDialogHook {
  public:
    explicit ScopedDialogHook(DialogHook& hook);
    ~ScopedDialogHook();
    ScopedDialogHook(const ScopedDialogHook&) = delete;
    ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;

  private:
    DialogHook* previous_;
};

// Room the title bar of a box takes beside its title (window icon, close button, margins).
inline constexpr int kTitleBarExtra = 110;
// The message box of show_box, not yet shown: the text as it is, Qt's (translated) Yes/No or OK
// buttons, and at least as wide as its title.
std::unique_ptr<QMessageBox> make_box(QWidget* parent, const Box& box);
// A message box with a title, an icon and buttons.
Answer show_box(QWidget* parent, const Box& box);
// A plain message with an OK button, titled with the program's title.
void show_message(QWidget* parent, const QString& text);
// The program's error box for a failure that ended an action.
void show_error(QWidget* parent, const QString& text);
// Runs a modal dialog and returns its result.
int exec_dialog(QDialog& dialog);
// Lets the user choose a folder; empty when cancelled.
QString choose_folder(QWidget* parent, const QString& start);
// Asks the program to end once control returns to the event loop.
void request_quit();

// The text as a Qt widget shows lines: CR LF and lone CR become LF.
QString display_text(const QString& text);
// UTF-8 text of the program as a QString.
inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// A QString as the program's UTF-8 text.
inline std::string us(const QString& s) {
    return s.toStdString();
}

} // namespace korval::ui
