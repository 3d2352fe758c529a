#pragma once
// The colours and the title band the program's windows share.
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace korval::ui {

inline QColor teal() {
    return QColor(0, 128, 128);
}
inline QColor dark_teal() {
    return QColor(0, 90, 90);
}
// Background of the main window.
inline QColor frame_background() {
    return QColor(236, 233, 216);
}

// A band across the top of a window with its title in white on teal.
QLabel* title_band(const QString& text, QWidget* parent);

} // namespace korval::ui
