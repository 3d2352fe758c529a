#include "ui/report_page.h"

#include "data/date.h"
#include "data/win1252.h"

#include <QPainter>
#include <QPen>

namespace korval::ui {
namespace {
using Font = ReportItem::Font;
using Kind = ReportItem::Kind;
} // namespace

// Font sizes in tenths of a millimetre (1 pt = 3.528).
QFont report_font(ReportItem::Font f) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    switch (f) {
    case Font::Normal:
        font.setPixelSize(28);
        break;
    case Font::Bold:
        font.setPixelSize(28);
        font.setBold(true);
        break;
    case Font::Title:
        font.setPixelSize(46);
        font.setBold(true);
        break;
    case Font::Client:
        font.setPixelSize(40);
        font.setBold(true);
        break;
    case Font::Group:
        font.setPixelSize(33);
        font.setBold(true);
        break;
    }
    return font;
}

QStringList ReportPage::texts() const {
    QStringList out;
    for (const auto& item : items)
        if (item.kind == ReportItem::Kind::Text) out << item.text;
    return out;
}

ReportHeader report_header(const DataModule& dm) {
    ReportHeader d;
    auto client = dm.db().query("SELECT CLNT1, ENDERE, CGC FROM CADCLI");
    if (!client.empty()) {
        d.client = client.row(0).text("CLNT1");
        d.address = client.row(0).text("ENDERE");
        d.cnpj = client.row(0).text("CGC");
    }
    auto logo = dm.db().query("SELECT LOGO FROM LOGO");
    if (!logo.empty() && !logo.row(0).is_null("LOGO")) {
        // Blobs come back as text decoded from Windows-1252, which maps every byte: encoding it again
        // gives the picture's bytes.
        const std::string bytes = to_win1252(logo.row(0).text("LOGO"));
        d.logo =
            QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    }
    d.print_date = Date::today().text();
    d.print_time = TimeOfDay::now().text();
    return d;
}

void paint_report_page(QPainter& painter, const ReportPage& page, const ReportHeader& data,
                       double dots_per_mm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dots_per_mm / 10.0, dots_per_mm / 10.0);
    for (const auto& item : page.items) {
        switch (item.kind) {
        case Kind::Text:
            painter.setPen(Qt::black);
            painter.setFont(report_font(item.font));
            painter.drawText(item.rect, item.flags, item.text);
            break;
        case Kind::Line:
            painter.setPen(QPen(Qt::black, item.flags / 10.0));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case Kind::Image:
            painter.drawImage(item.rect, data.logo);
            break;
        }
    }
    painter.restore();
}

} // namespace korval::ui
