#pragma once
// The program's application object. An error that ends an action (a database or file error raised in
// a window's handler) is shown in the program's error box and the program goes on, instead of leaving
// the event loop and ending the program.
#include <QApplication>

namespace korval::ui {

class KorvalApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace korval::ui
