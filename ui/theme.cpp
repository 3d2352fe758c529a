/*
 * Creates the teal title band that windows place across their top, styled through a Qt style
 * sheet.
 */
#include "ui/theme.h"

#include <QLabel>

namespace korval::ui {

QLabel* title_band(const QString& text, QWidget* parent) {
    auto* band = new QLabel(text, parent);
    // The style sheet's selector matches this object name, so renaming one without the other drops
    // all of the styling.
    band->setObjectName(QStringLiteral("TitleBand"));
    band->setMinimumHeight(34);
    band->setContentsMargins(12, 0, 12, 0);
    band->setStyleSheet(QStringLiteral("QLabel#TitleBand { color: white; font-weight: bold; font-size: 15px;"
                                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                       " stop:0 rgb(0,90,90), stop:1 rgb(0,150,150)); }"));
    return band;
}

} // namespace korval::ui
