/*
 * Draws each file status as a small picture in code, with no image files. status_pixmap paints one
 * size on a transparent square, and status_icon puts the 16 and 32 pixel versions into one icon.
 * Every figure is placed in fractions of the side, so the same drawing scales to any size.
 */
#include "generator/ui/status_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace korval::ui {
namespace {

// A filled circle outlined in a darker shade of its fill. The pen is a sixteenth of the circle's
// width, so at size 16 the ring is under one pixel wide (14.08 / 16 = 0.88).
void disc(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(QPen(fill.darker(150), r.width() / 16.0));
    p.setBrush(fill);
    p.drawEllipse(r);
}

} // namespace

QPixmap status_pixmap(gen::FileStatus status, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The disc leaves 6 % of the side free on each edge so its outline is not clipped: at size 16
    // it spans 0.96 to 15.04.
    const QRectF r(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    // White stroke for the marks on the discs, an eighth of the side wide. The round cap is what
    // makes drawPoint come out as a round dot.
    QPen mark(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (status) {
    case gen::FileStatus::Errors: // red disc with "!"
        disc(p, r, QColor(200, 30, 30));
        p.setPen(mark);
        p.drawLine(QPointF(s / 2, s * 0.25), QPointF(s / 2, s * 0.58));
        p.drawPoint(QPointF(s / 2, s * 0.75));
        break;
    case gen::FileStatus::Generated: { // green disc with a tick
        disc(p, r, QColor(30, 150, 60));
        p.setPen(mark);
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.69);
        tick.lineTo(s * 0.74, s * 0.34);
        // Without this, the fill brush left by disc would fill the area enclosed by the tick path.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case gen::FileStatus::Empty: // a blank sheet
        p.setPen(QPen(QColor(120, 120, 120), s / 16.0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84));
        break;
    case gen::FileStatus::Filling: { // a sheet being written: blue lines
        p.setPen(QPen(QColor(30, 80, 170), s / 16.0));
        p.setBrush(QColor(220, 232, 255));
        p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84));
        p.setPen(QPen(QColor(30, 80, 170), s / 12.0));
        for (double y : {0.3, 0.5, 0.7})
            p.drawLine(QPointF(s * 0.32, s * y), QPointF(s * 0.68, s * y));
        break;
    }
    case gen::FileStatus::Cancelled: // orange disc with a cross
        disc(p, r, QColor(230, 130, 20));
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
        break;
    case gen::FileStatus::NotGenerated: // grey disc with a bar
        disc(p, r, QColor(130, 130, 130));
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.28, s / 2), QPointF(s * 0.72, s / 2));
        break;
    }
    return pm;
}

QIcon status_icon(gen::FileStatus status) {
    QIcon icon;
    // Both sizes are added so QIcon can pick the pixmap closest to the size it is asked for.
    for (int size : {16, 32})
        icon.addPixmap(status_pixmap(status, size));
    return icon;
}

} // namespace korval::ui
