/*
 * Stands in for modal user interaction in the UI tests. While a DialogRecorder is alive, its
 * scoped hook sends message boxes, dialog runs and folder requests to it: it records each one, and
 * it replies with queued answers, a caller-supplied exec callback or a preset folder.
 * fully_visible checks that a widget is not clipped by any ancestor or by the top window.
 * type_text types a string into a widget as synthetic key events.
 */
#include "tests/ui/ui_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace korval::test {

DialogRecorder::DialogRecorder() : scoped_(std::make_unique<ui::ScopedDialogHook>(*this)) {}
DialogRecorder::~DialogRecorder() = default;

ui::Answer DialogRecorder::box(QWidget*, const ui::Box& b) {
    boxes.push_back(b);
    // Ok-only boxes always get Ok and use no queued answer; for the others, an empty queue gives
    // Cancel to Yes/No/Cancel and No to the rest.
    if (b.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
    if (answers.empty()) return b.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Cancel : ui::Answer::No;
    ui::Answer a = answers.front();
    answers.pop_front();
    return a;
}

int DialogRecorder::exec(QDialog& dialog) {
    dialogs.push_back(dialog.objectName().toStdString());
    // With no on_exec callback, every dialog counts as rejected without being shown.
    return on_exec ? on_exec(dialog) : int(QDialog::Rejected);
}

QString DialogRecorder::choose_folder(QWidget*, const QString&) {
    return folder;
}

std::vector<std::string> DialogRecorder::texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes)
        out.push_back(b.text.toStdString());
    return out;
}

// Intersects the widget's rectangle with each ancestor's up to top, then with top itself; for
// example, a 100-pixel-wide widget inside an 80-pixel-wide parent leaves 80 visible, which differs
// from its own rectangle, so the result is false.
bool fully_visible(const QWidget* widget, const QWidget& top) {
    if (!widget || !widget->isVisibleTo(&top) || !top.isVisible()) return false;
    const QRect own(widget->mapTo(&top, QPoint(0, 0)), widget->size());
    QRect visible = own;
    for (const QWidget* w = widget->parentWidget(); w && w != &top; w = w->parentWidget())
        visible &= QRect(w->mapTo(&top, QPoint(0, 0)), w->size());
    visible &= top.rect();
    return !own.isEmpty() && visible == own;
}

void type_text(QWidget* widget, const QString& text) {
    widget->setFocus();
    for (QChar c : text) {
        // Key code 0 with only text makes the widget insert the character as typed input.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace korval::test
