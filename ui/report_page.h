#pragma once
// The pieces every printed report shares: the page's header data (the client record and its logo,
// the printing date and time), the items a laid-out page is made of, the report fonts and the painting
// of a page. Each report lays out its own pages from them.
#include "data/data_module.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace korval::ui {

// The client record, the logo and the moment of printing, as a report's header and footer show them.
struct ReportHeader {
    std::string client;     // CLNT1
    std::string address;    // ENDERE
    std::string cnpj;       // CGC
    QImage logo;            // LOGO of the logo table (null when there is none)
    std::string print_date; // footer "Data:"
    std::string print_time; // footer "Hora:"
};
// Read from the database, with the date and time of now.
ReportHeader report_header(const DataModule& dm);

struct ReportItem {
    enum class Kind { Text, Line, Image };
    enum class Font { Normal, Bold, Title, Client, Group };
    Kind kind = Kind::Text;
    QRectF rect; // tenths of a millimetre from the top left of the printable area
    QString text;
    Font font = Font::Normal;
    int flags = 0; // Qt alignment flags of a text; the pen width of a line
};
// The font of a report text, sized in tenths of a millimetre.
QFont report_font(ReportItem::Font f);

struct ReportPage {
    std::vector<ReportItem> items;
    QStringList texts() const; // the texts of the page in drawing order
};

// Printable area of an A4 page with 6.35 mm margins, in tenths of a millimetre.
inline constexpr double kPageWidth = 2100.0 - 127.0;
inline constexpr double kPageHeight = 2970.0 - 127.0;

// Paints a page on a painter whose origin is the top left of the printable area; `dots_per_mm` is the
// device's resolution. Image items draw the header's logo.
void paint_report_page(QPainter& painter, const ReportPage& page, const ReportHeader& header,
                       double dots_per_mm);

// A laid-out report ready to print: its title, the paper's orientation (A4, 6.35 mm margins) and its
// pages over their header.
struct ReportDocument {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    const std::vector<ReportPage>& pages;
    const ReportHeader& header;
};

// One page as an image (white paper) at `dpi`.
QImage render_report_page(const ReportPage& page, const ReportHeader& header,
                          QPageLayout::Orientation orientation, int dpi);
// Writes the pages as a PDF. False with `error` set when it cannot be written.
bool write_report_pdf(const ReportDocument& doc, const std::filesystem::path& pdf, std::string& error);
// The print preview, maximised at `zoom` (the user prints from there).
void preview_report(QWidget* parent, const ReportDocument& doc, const QString& object_name, double zoom);

} // namespace korval::ui
