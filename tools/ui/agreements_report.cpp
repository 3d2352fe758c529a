/*
 * Builds the agreements report as pages of positioned drawing items, and hands those pages to the
 * shared renderer, the PDF writer and the print preview. Layout::run opens the first page and
 * places one group per fund source, starting new pages as the body fills. It adds the footers in a
 * last pass over the finished pages. Every position is in the page's tenth-of-millimetre units
 * inside the landscape printable area, and the normal font's line spacing sets the height of every
 * memo line.
 */
#include "tools/ui/agreements_report.h"

#include "ui/dialogs.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextLayout>

namespace korval::ui {
namespace {

using Font = ReportItem::Font;
using Kind = ReportItem::Kind;

// The report's normal text (as the shared painter draws it: Arial, 2.8 mm).
QFont normal_font() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(28);
    return font;
}

constexpr double kHeaderHeight = 300;
constexpr double kFooterHeight = 90;
// The body stops where the footer starts: 1973 - 90 = 1883.
constexpr double kBodyBottom = kLandscapeHeight - kFooterHeight;
// The four memo columns share the width equally, 2843 / 4 = 710.75 each, and each keeps a 20-unit
// gap on its right.
constexpr double kColumnWidth = kLandscapeWidth / 4;
constexpr double kGroupHeight = 55;
constexpr double kPadding = 14;

// Returns the lines of a memo as they fit the width in the normal font, or no lines for an empty
// memo. Trailing newlines are dropped first, so "ab\n\n" gives the single line "ab" and not extra
// blank lines.
std::vector<QString> wrap(const std::string& utf8, double width) {
    QString text = display_text(qs(utf8));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty()) return {};
    // A line separator makes the layout break there while the text stays one paragraph.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, normal_font());
    QTextOption option;
    // A word wider than the column is cut wherever it must be, so no line is wider than the
    // column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // Each line keeps only its visible text, without the break character or the spaces it
        // ended on.
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
            part.chop(1);
        lines.push_back(part);
    }
    layout.endLayout();
    return lines;
}

class Layout {
  public:
    explicit Layout(const AgreementsReportData& d)
        : d_(d), line_(QFontMetricsF(normal_font()).lineSpacing()) {}

    std::vector<ReportPage> run() {
        new_page();
        for (const auto& source : d_.sources)
            group(source);
        for (auto& page : pages_)
            footer(page);
        return std::move(pages_);
    }

  private:
    // Places one fund source: its header row, then its four memos side by side, as tall as the
    // longest one.
    void group(const tools::FundSourceUse& s) {
        const std::vector<QString> memos[4] = {
            wrap(s.receita, kColumnWidth - 20), wrap(s.despesa, kColumnWidth - 20),
            wrap(s.conta, kColumnWidth - 20), wrap(s.convenio, kColumnWidth - 20)};
        std::size_t n = 0;
        for (const auto& m : memos)
            n = std::max(n, m.size());
        // The space needed to start a group is its header, one detail line (none when all four
        // memos are empty) and the padding.
        const double first =
            kGroupHeight + static_cast<double>(std::min<std::size_t>(n, 1)) * line_ + kPadding;
        // The group moves to a new page only when that page would not be empty; on an empty page
        // it starts anyway, so there is never an endless run of new pages.
        if (y_ > kHeaderHeight && y_ + first > kBodyBottom) new_page();
        group_header(s);
        // The detail grows to its longest memo and continues on the next pages when it must.
        std::size_t from = 0;
        while (from < n) {
            // Whole lines left above the body's bottom, for example (1883 - 1800 - 14) / 32 =
            // 2.15, so 2 lines.
            auto fit = static_cast<std::size_t>(std::max(0.0, (kBodyBottom - y_ - kPadding) / line_));
            // Not one line fits, so the detail goes on to a new page, under the group header
            // repeated there.
            if (fit == 0) {
                new_page();
                group_header(s);
                continue;
            }
            const std::size_t to = std::min(n, from + fit);
            for (std::size_t k = from; k < to; ++k) {
                // Lines start half a padding below y_, and the full padding added afterwards
                // leaves half a padding below as well.
                const double ly = y_ + kPadding / 2 + static_cast<double>(k - from) * line_;
                for (int c = 0; c < 4; ++c)
                    if (k < memos[c].size() && !memos[c][k].isEmpty())
                        text(QRectF(c * kColumnWidth, ly, kColumnWidth - 20, line_), memos[c][k],
                             Font::Normal);
            }
            y_ += static_cast<double>(to - from) * line_ + kPadding;
            from = to;
        }
        // The rule that closes the group, under its last detail chunk.
        line(QPointF(0, y_), QPointF(kLandscapeWidth, y_), 1.5);
    }

    void group_header(const tools::FundSourceUse& s) {
        const double y = y_ + 8;
        // A source without a court code leaves that cell empty.
        text(QRectF(0, y, 200, 45), s.cod_tce ? QString::number(*s.cod_tce) : QString(), Font::Group);
        text(QRectF(210, y, 120, 45), qs(s.vingrupo), Font::Group);
        text(QRectF(340, y, 120, 45), qs(s.vincodigo), Font::Group);
        text(QRectF(470, y, kLandscapeWidth - 470, 45), qs(s.nome), Font::Group);
        y_ += kGroupHeight;
    }

    // Starts a page and draws its header. current_ is set again after each emplace_back, because
    // growing the vector can move the pages it holds.
    void new_page() {
        pages_.emplace_back();
        current_ = &pages_.back();
        const int number = static_cast<int>(pages_.size());
        const auto& p = d_.page;
        double x = 0;
        if (!p.logo.isNull()) {
            // The logo fits inside 220 × 200 with its proportions kept; the client texts then
            // start at 240, to its right.
            QSizeF size = QSizeF(p.logo.size()).scaled(QSizeF(220, 200), Qt::KeepAspectRatio);
            current_->items.push_back({Kind::Image, QRectF(QPointF(0, 0), size), {}, Font::Normal, 0});
            x = 240;
        }
        // The client texts leave 330 units on the right for the page number.
        const double w = kLandscapeWidth - x - 330;
        text(QRectF(x, 0, w, 50), qs(p.client), Font::Client);
        text(QRectF(x, 55, w, 36), qs(p.address), Font::Normal);
        text(QRectF(x, 95, 110, 36), QStringLiteral("CNPJ:"), Font::Bold);
        text(QRectF(x + 110, 95, w - 110, 36), qs(p.cnpj), Font::Normal);
        text(QRectF(kLandscapeWidth - 320, 0, 200, 36), QStringLiteral("Página:"), Font::Bold,
             Qt::AlignRight | Qt::AlignTop);
        text(QRectF(kLandscapeWidth - 110, 0, 110, 36), QString::number(number), Font::Normal,
             Qt::AlignRight | Qt::AlignTop);
        text(QRectF(0, 150, kLandscapeWidth, 60), QString::fromUtf8(kAgreementsTitle), Font::Title,
             Qt::AlignHCenter | Qt::AlignTop);
        const char* heads[] = {"RECEITA", "DESPESA", "BANCO", "CONVENIO"};
        for (int c = 0; c < 4; ++c)
            text(QRectF(c * kColumnWidth, 230, kColumnWidth - 20, 36), QString::fromLatin1(heads[c]),
                 Font::Bold);
        // The heavy rule sits 20 units above where the body starts.
        line(QPointF(0, kHeaderHeight - 20), QPointF(kLandscapeWidth, kHeaderHeight - 20), 4);
        y_ = kHeaderHeight;
    }

    // Points current_ at the given page so that text() and line() add to it.
    void footer(ReportPage& page) {
        current_ = &page;
        const double y = kLandscapeHeight - kFooterHeight + 20;
        line(QPointF(0, y), QPointF(kLandscapeWidth, y), 3);
        text(QRectF(0, y + 15, 100, 36), QStringLiteral("Data:"), Font::Bold);
        text(QRectF(100, y + 15, 250, 36), qs(d_.page.print_date), Font::Normal);
        text(QRectF(380, y + 15, 100, 36), QStringLiteral("Hora:"), Font::Bold);
        text(QRectF(480, y + 15, 250, 36), qs(d_.page.print_time), Font::Normal);
    }

    // Every text item is a single line; multi-line memos reach here already split by wrap.
    void text(const QRectF& r, const QString& t, Font f, int flags = Qt::AlignLeft | Qt::AlignTop) {
        current_->items.push_back({Kind::Text, r, t, f, flags | Qt::TextSingleLine});
    }
    void line(QPointF a, QPointF b, double width) {
        // The line width goes in the item's integer field in tenths, so 1.5 is stored as 15.
        current_->items.push_back({Kind::Line, QRectF(a, b), {}, Font::Normal, static_cast<int>(width * 10)});
    }

    // Only a reference to the data is kept: the data must outlive the Layout, which
    // layout_agreements_report ensures by running it inside one call.
    const AgreementsReportData& d_;
    const double line_;
    std::vector<ReportPage> pages_;
    ReportPage* current_ = nullptr;
    double y_ = 0;
};

} // namespace

AgreementsReportData agreements_report_data(const DataModule& dm) {
    AgreementsReportData d;
    d.page = report_header(dm);
    // Database errors propagate from here; show_agreements_report catches them.
    d.sources = tools::relacao_convenios(dm.db());
    return d;
}

std::vector<ReportPage> layout_agreements_report(const AgreementsReportData& data) {
    return Layout(data).run();
}

QImage render_agreements_page(const ReportPage& page, const AgreementsReportData& data, int dpi) {
    return render_report_page(page, data.page, QPageLayout::Landscape, dpi);
}

bool write_agreements_pdf(const AgreementsReportData& data, const std::filesystem::path& pdf,
                          std::string& error) {
    // The PDF is laid out anew from the data, independently of any preview.
    const auto pages = layout_agreements_report(data);
    return write_report_pdf({QString::fromUtf8(kAgreementsTitle), QPageLayout::Landscape, pages, data.page},
                            pdf, error);
}

void show_agreements_report(QWidget* parent, const DataModule& dm) {
    AgreementsReportData data;
    std::vector<ReportPage> pages;
    // On any failure while reading or laying out, the error is shown and no preview opens.
    try {
        data = agreements_report_data(dm);
        pages = layout_agreements_report(data);
    } catch (const std::exception& e) {
        show_error(parent, qs(e.what()));
        return;
    }
    preview_report(parent, {QString::fromUtf8(kAgreementsTitle), QPageLayout::Landscape, pages, data.page},
                   QStringLiteral("FRelListaConvenios"), 1.4);
}

} // namespace korval::ui
