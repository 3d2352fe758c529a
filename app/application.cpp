/*
 * Wraps Qt's event dispatch so that a std::exception thrown by any handler is shown in an error
 * box.
 */
#include "app/application.h"

#include "ui/dialogs.h"

#include <exception>

namespace korval::ui {

bool KorvalApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        show_error(QApplication::activeWindow(), qs(e.what()));
    }
    return false;
}

} // namespace korval::ui
