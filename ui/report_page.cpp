/*
 * Provides the shared report machinery: header data read from CADCLI and the logo table, fonts,
 * and the painting of laid-out pages whose coordinates are in tenths of a millimetre. One page
 * painter, paint_report_page, scales those units to the device's resolution. Pages can be painted
 * onto an image, into a PDF or into a print preview, and the PDF and the preview both use
 * setup_page's A4 layout.
 */
#include "ui/report_page.h"

#include "data/date.h"
#include "data/win1252.h"

#include "ui/dialogs.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace korval::ui {
namespace {
using Font = ReportItem::Font;
using Kind = ReportItem::Kind;
} // namespace

// Font sizes in tenths of a millimetre (1 pt = 3.528).
QFont report_font(ReportItem::Font f) {
    // Hinting is off so glyph widths scale with the painter. Sizes are in painter units; after the
    // scale in paint_report_page one unit is 0.1 mm, so 28 gives 2.8 mm, about 8 pt.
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

// Only text items are collected; lines and images are skipped.
QStringList ReportPage::texts() const {
    QStringList out;
    for (const auto& item : items)
        if (item.kind == ReportItem::Kind::Text) out << item.text;
    return out;
}

// Only the first CADCLI row is used; an empty table leaves the three strings empty.
ReportHeader report_header(const DataModule& dm) {
    ReportHeader d;
    auto client = dm.db().query("SELECT CLNT1, ENDERE, CGC FROM CADCLI");
    if (!client.empty()) {
        d.client = client.row(0).text("CLNT1");
        d.address = client.row(0).text("ENDERE");
        d.cnpj = client.row(0).text("CGC");
    }
    auto logo = dm.db().query("SELECT LOGO FROM LOGO");
    // A null LOGO, or bytes that QImage cannot read, leaves the logo a null image.
    if (!logo.empty() && !logo.row(0).is_null("LOGO")) {
        // Blobs come back as text decoded from Windows-1252, which maps every byte: encoding it again
        // gives the picture's bytes.
        const std::string bytes = to_win1252(logo.row(0).text("LOGO"));
        d.logo =
            QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    }
    // The date and time are taken when the header is built, not when a page is painted.
    d.print_date = Date::today().text();
    d.print_time = TimeOfDay::now().text();
    return d;
}

void paint_report_page(QPainter& painter, const ReportPage& page, const ReportHeader& data,
                       double dots_per_mm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // One painter unit becomes 0.1 mm on the device; at 600 dpi, for example, that is about 2.36
    // dots. save and restore keep the caller's transform, such as an image's margin translation.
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
            // The line runs corner to corner of the rect, so a horizontal rule uses a rect with
            // zero height.
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case Kind::Image:
            painter.drawImage(item.rect, data.logo);
            break;
        }
    }
    painter.restore();
}

namespace {

void setup_page(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    // The margins are given in millimetres.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(6.35, 6.35, 6.35, 6.35),
                                     QPageLayout::Millimeter));
}

void paint_pages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& doc,
                 double dots_per_mm) {
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        // A new page is started only between pages, so no blank page follows the last one.
        if (i > 0) device.newPage();
        paint_report_page(painter, doc.pages[i], doc.header, dots_per_mm);
    }
}

} // namespace

QImage render_report_page(const ReportPage& page, const ReportHeader& header,
                          QPageLayout::Orientation orientation, int dpi) {
    // For example, at 300 dpi there are about 11.81 dots per mm, which gives a portrait image of
    // 2480 × 3507 pixels and a margin of about 75 dots.
    const double dots_per_mm = dpi / 25.4;
    const double margin = 6.35 * dots_per_mm;
    const bool portrait = orientation == QPageLayout::Portrait;
    QImage image(static_cast<int>((portrait ? 210 : 297) * dots_per_mm),
                 static_cast<int>((portrait ? 297 : 210) * dots_per_mm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // An image has no page layout, so the margin is applied by moving the painter's origin.
    painter.translate(margin, margin);
    paint_report_page(painter, page, header, dots_per_mm);
    return image;
}

bool write_report_pdf(const ReportDocument& doc, const std::filesystem::path& pdf, std::string& error) {
    QPdfWriter writer(QString::fromStdString(pdf.string()));
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("KORVAL 2012"));
    // The painter's scale later reads this resolution back from the writer.
    writer.setResolution(600);
    setup_page(writer, doc.orientation);
    QPainter painter;
    // Failing to begin, for example when the file cannot be opened, is reported through `error`
    // instead of throwing.
    if (!painter.begin(&writer)) {
        error = "Não foi possível gravar " + pdf.string();
        return false;
    }
    paint_pages(painter, writer, doc, writer.resolution() / 25.4);
    if (!painter.end()) {
        error = "Não foi possível gravar " + pdf.string();
        return false;
    }
    return true;
}

void preview_report(QWidget* parent, const ReportDocument& doc, const QString& object_name, double zoom) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    setup_page(printer, doc.orientation);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(object_name);
    preview.setWindowTitle(doc.title);
    // The preview can emit this signal several times. Capturing doc by reference is fine because
    // the dialog runs modally inside this function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) {
        QPainter painter(p);
        paint_pages(painter, *p, doc, p->resolution() / 25.4);
    });
    // The zoom is applied only if the preview widget is found among the dialog's children.
    if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(zoom);
    }
    preview.setWindowState(Qt::WindowMaximized);
    // exec_dialog lets an installed hook run the preview instead of a person.
    exec_dialog(preview);
}

} // namespace korval::ui
