/*
 * Builds the paged error-log report from the error log file and then previews it, renders it or
 * writes it to PDF. Layout does the work. It walks the log rows grouped by consecutive ARQUIVO and
 * wraps each problem and its fix into column lines. It then places header, group, entry and footer
 * items as ReportPage items on a vertical cursor y_, opening new pages as space runs out. Every
 * output path first lays the data out again through layout_log_report(), and then hands the pages
 * to the shared report preview, image or PDF code.
 */
#include "generator/ui/log_report.h"

#include "data/date.h"
#include "data/win1252.h"
#include "ui/dialogs.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextLayout>

#include <memory>

namespace korval::ui {
namespace {

using Font = ReportItem::Font;
using Kind = ReportItem::Kind;

} // namespace

namespace {

// Geometry of the page bands and columns.
constexpr double kHeaderHeight = 300;
// The footer band at the bottom of the page. The body ends where the footer starts.
constexpr double kFooterHeight = 90;
constexpr double kBodyTop = kHeaderHeight;
constexpr double kBodyBottom = kPageHeight - kFooterHeight;
// "Linha:" and a row number of up to nine digits.
constexpr double kColLinha = 0, kColLinhaWidth = 270;
// Column geometry: Problema starts at 280, and Como Resolver starts at the middle of the space to
// the right of that, plus 10. Problema's width leaves a 20-unit gap before Como Resolver, and Como
// Resolver runs to the page edge.
constexpr double kColProblema = 280;
constexpr double kColResolver = kColProblema + (kPageWidth - kColProblema) / 2 + 10;
constexpr double kColProblemaWidth = kColResolver - kColProblema - 20;
constexpr double kColResolverWidth = kPageWidth - kColResolver;
// The height a group header takes: the file name line, the column titles and the rule under them.
constexpr double kGroupHeaderHeight = 105;
// The space added to each entry, half above its lines and half below them.
constexpr double kEntryPadding = 14;

// A text cut into the lines it takes in a column.
std::vector<QString> wrap(const std::string& utf8, Font f, double width) {
    // Newlines become QChar::LineSeparator so that QTextLayout starts a new line there instead of
    // joining the lines.
    QString text = display_text(qs(utf8));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, report_font(f));
    QTextOption option;
    // Words are broken where possible, and a word too long for the column is cut anywhere, so no
    // line is wider than the column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // Trailing spaces and the separator that ended a line are trimmed, because each line is
        // later drawn on its own as a single line.
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
            part.chop(1);
        lines.push_back(part);
    }
    layout.endLayout();
    // An empty text still gives one empty line, so every entry is at least one line high.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

class Layout {
  public:
    explicit Layout(const LogReportData& d)
        : d_(d), line_(QFontMetricsF(report_font(Font::Normal)).lineSpacing()) {}

    std::vector<ReportPage> run() {
        // The first page is opened before any row is read, so even an empty log has one page.
        new_page();
        std::size_t i = 0;
        const auto& rows = d_.rows;
        while (i < rows.size()) {
            // One file: its rows up to the next change of ARQUIVO.
            std::size_t end = i;
            // Only consecutive rows share a group. If a file's rows are interrupted by another
            // file, that file gets a second group.
            while (end < rows.size() && rows[end].arquivo == rows[i].arquivo)
                ++end;
            file_group(i, end);
            i = end;
        }
        // An empty log still gives a page, which says so.
        if (rows.empty())
            text(QRectF(0, y_ + 40, kPageWidth, 45), QString::fromUtf8(kLogEmpty), Font::Group,
                 Qt::AlignHCenter | Qt::AlignTop);
        // Footers are added once every page exists, and each page receives exactly one footer.
        for (std::size_t p = 0; p < pages_.size(); ++p)
            footer(pages_[p]);
        return std::move(pages_);
    }

  private:
    // One printed item, made from a row of the log. Its height is its longer column times the line
    // spacing, plus kEntryPadding. For example, three Problema lines and one fix line with a
    // spacing of 40 take 3*40+14 = 134.
    struct Entry {
        bool first_of_line; // starts a group of LINHA
        long linha;
        std::vector<QString> descricao, resolver;
        std::size_t lines() const { return std::max(descricao.size(), resolver.size()); }
        double height(double line) const { return static_cast<double>(lines()) * line + kEntryPadding; }
    };

    void file_group(std::size_t begin, std::size_t end) {
        const auto& rows = d_.rows;
        std::vector<Entry> entries;
        for (std::size_t k = begin; k < end; ++k) {
            // A new LINHA starts when the line number differs from the previous row's, or at the
            // first row of the file.
            const bool new_line = k == begin || rows[k].linha != rows[k - 1].linha;
            // A group per change of DESCRICAO inside a LINHA: repeated problems show once.
            if (!new_line && rows[k].descricao == rows[k - 1].descricao) continue;
            entries.push_back(Entry{new_line, rows[k].linha,
                                    wrap(rows[k].descricao, Font::Normal, kColProblemaWidth),
                                    wrap(rows[k].resolver, Font::Normal, kColResolverWidth)});
        }
        double total = kGroupHeaderHeight;
        for (const auto& e : entries)
            total += e.height(line_);
        // A file's group is kept together on a page when it fits on one.
        if (y_ > kBodyTop && y_ + total > kBodyBottom) new_page();
        const QString file = qs(rows[begin].arquivo);
        group_header(file);
        for (const auto& e : entries)
            entry(e, file);
    }

    void group_header(const QString& file) {
        text(QRectF(0, y_ + 8, kPageWidth, 45), QStringLiteral("Arquivo: ") + file, Font::Group);
        const double cy = y_ + 60;
        text(QRectF(kColLinha, cy, kColLinhaWidth, 36), QStringLiteral("Linha:"), Font::Bold);
        text(QRectF(kColProblema, cy, kColProblemaWidth, 36), QStringLiteral("Problema"), Font::Bold);
        text(QRectF(kColResolver, cy, kColResolverWidth, 36), QStringLiteral("Como Resolver:"), Font::Bold);
        line(QPointF(0, y_ + kGroupHeaderHeight - 4), QPointF(kPageWidth, y_ + kGroupHeaderHeight - 4), 3);
        y_ += kGroupHeaderHeight;
    }

    void entry(const Entry& e, const QString& file) {
        // The space an entry has on a fresh page once the repeated group header is printed.
        // Entries taller than this have to be split.
        const double body = kBodyBottom - kBodyTop - kGroupHeaderHeight;
        // An entry that fits on a page is not split; a longer one continues on the next pages.
        if (y_ + e.height(line_) > kBodyBottom && e.height(line_) <= body) continue_on_new_page(file);
        bool linha_shown = !e.first_of_line;
        std::size_t from = 0;
        const std::size_t n = e.lines();
        while (from < n) {
            std::size_t fit =
                static_cast<std::size_t>(std::max(0.0, (kBodyBottom - y_ - kEntryPadding) / line_));
            if (fit == 0) {
                continue_on_new_page(file);
                continue;
            }
            const std::size_t to = std::min(n, from + fit);
            const double top = y_ + kEntryPadding / 2;
            // The LINHA label is printed only with the first piece of an entry that starts a
            // LINHA. Continuation pieces and later problems of the same LINHA leave it blank.
            if (!linha_shown) {
                text(QRectF(kColLinha, top, kColLinhaWidth, line_), QStringLiteral("Linha:"), Font::Bold);
                const double label =
                    QFontMetricsF(report_font(Font::Bold)).horizontalAdvance(QStringLiteral("Linha: "));
                text(QRectF(kColLinha + label, top, kColLinhaWidth - label, line_), QString::number(e.linha),
                     Font::Normal);
                linha_shown = true;
            }
            for (std::size_t k = from; k < to; ++k) {
                const double ly = top + static_cast<double>(k - from) * line_;
                if (k < e.descricao.size() && !e.descricao[k].isEmpty())
                    text(QRectF(kColProblema, ly, kColProblemaWidth, line_), e.descricao[k], Font::Normal);
                if (k < e.resolver.size() && !e.resolver[k].isEmpty())
                    text(QRectF(kColResolver, ly, kColResolverWidth, line_), e.resolver[k], Font::Normal);
            }
            y_ = top + static_cast<double>(to - from) * line_ + kEntryPadding / 2;
            from = to;
            // Every page an entry continues on opens with the file's group header again, so a
            // split entry is never left without its titles.
            if (from < n) continue_on_new_page(file);
        }
        // The separator under an entry spans only the Problema and Como Resolver columns.
        line(QPointF(kColProblema, y_), QPointF(kPageWidth, y_), 1.5);
    }

    void continue_on_new_page(const QString& file) {
        new_page();
        group_header(file);
    }

    void new_page() {
        pages_.emplace_back();
        header(pages_.back(), static_cast<int>(pages_.size()));
        y_ = kBodyTop;
    }

    void header(ReportPage& page, int number) {
        current_ = &page;
        double x = 0;
        if (!d_.logo.isNull()) {
            // The logo is scaled to fit 220 by 200 while keeping its aspect ratio, and the text
            // block then starts at x = 240. Without a logo the text starts at 0.
            QSizeF size = QSizeF(d_.logo.size()).scaled(QSizeF(220, 200), Qt::KeepAspectRatio);
            current_->items.push_back({Kind::Image, QRectF(QPointF(0, 0), size), {}, Font::Normal, 0});
            x = 240;
        }
        const double w = kPageWidth - x - 330;
        text(QRectF(x, 0, w, 50), qs(d_.client), Font::Client);
        text(QRectF(x, 55, w, 36), qs(d_.address), Font::Normal);
        text(QRectF(x, 95, 110, 36), QStringLiteral("CNPJ:"), Font::Bold);
        text(QRectF(x + 110, 95, w - 110, 36), qs(d_.cnpj), Font::Normal);
        text(QRectF(kPageWidth - 320, 0, 200, 36), QStringLiteral("Página:"), Font::Bold,
             Qt::AlignRight | Qt::AlignTop);
        text(QRectF(kPageWidth - 110, 0, 110, 36), QString::number(number), Font::Normal,
             Qt::AlignRight | Qt::AlignTop);
        text(QRectF(0, 150, kPageWidth, 60), QString::fromUtf8(kLogReportTitle), Font::Title,
             Qt::AlignHCenter | Qt::AlignTop);
        QString when;
        // The generation date and time come from the first log row. With an empty log the field is
        // left blank.
        if (!d_.rows.empty())
            when = qs(d_.rows.front().data.text()) + QStringLiteral("  ") + qs(d_.rows.front().hora.text());
        text(QRectF(0, 225, 420, 36), QStringLiteral("DATA/HORA DA GERAÇÃO:"), Font::Bold);
        text(QRectF(430, 225, 600, 36), when, Font::Normal);
        line(QPointF(0, kHeaderHeight - 20), QPointF(kPageWidth, kHeaderHeight - 20), 4);
    }

    void footer(ReportPage& page) {
        current_ = &page;
        const double y = kPageHeight - kFooterHeight + 20;
        line(QPointF(0, y), QPointF(kPageWidth, y), 3);
        text(QRectF(0, y + 15, 100, 36), QStringLiteral("Data:"), Font::Bold);
        text(QRectF(100, y + 15, 250, 36), qs(d_.print_date), Font::Normal);
        text(QRectF(380, y + 15, 100, 36), QStringLiteral("Hora:"), Font::Bold);
        text(QRectF(480, y + 15, 250, 36), qs(d_.print_time), Font::Normal);
    }

    void text(const QRectF& r, const QString& t, Font f, int flags = Qt::AlignLeft | Qt::AlignTop) {
        // Every text item is drawn on a single line. Wrapping has already been done by wrap(), and
        // each wrapped line is its own item.
        current_->items.push_back({Kind::Text, r, t, f, flags | Qt::TextSingleLine});
    }
    void line(QPointF a, QPointF b, double width) {
        // A line's width is kept as tenths in the int slot, so a width of 1.5 is stored as 15.
        current_->items.push_back({Kind::Line, QRectF(a, b), {}, Font::Normal, static_cast<int>(width * 10)});
    }

    const LogReportData& d_;
    const double line_;
    std::vector<ReportPage> pages_;
    ReportPage* current_ = nullptr;
    double y_ = 0;
};

} // namespace

std::filesystem::path error_log_path(const DataModule& dm) {
    // ERROLOG.XML in the folder that local_folder("D") gives.
    return dm.local_folder("D") / "ERROLOG.XML";
}

LogReportData log_report_data(const DataModule& dm, const gen::ErrorLog& log) {
    LogReportData d;
    // Only the ReportHeader part of d is assigned here; the rows are filled in after it.
    static_cast<ReportHeader&>(d) = report_header(dm);
    d.rows = log.rows();
    return d;
}

std::vector<ReportPage> layout_log_report(const LogReportData& data) {
    return Layout(data).run();
}

int log_report_page_count(const LogReportData& data) {
    // Counting the pages lays the whole report out, just as rendering it does.
    return static_cast<int>(layout_log_report(data).size());
}

QImage render_report_page(const ReportPage& page, const LogReportData& data, int dpi) {
    return render_report_page(page, data, QPageLayout::Portrait, dpi);
}

bool write_log_pdf(const LogReportData& data, const std::filesystem::path& pdf, std::string& error) {
    const auto pages = layout_log_report(data);
    return write_report_pdf({QString::fromUtf8(kLogReportTitle), QPageLayout::Portrait, pages, data}, pdf,
                            error);
}

bool save_log_pdf(const DataModule& dm, const std::filesystem::path& pdf, std::string& error) {
    // Fonts need a GUI application object; the command line has none, so one is made for the call.
    int argc = 1;
    char name[] = "korval";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> own_app;
    if (!QCoreApplication::instance()) {
        // The offscreen platform is chosen only when none has been set, so a platform named in the
        // environment is still used.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        own_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    try {
        const auto path = error_log_path(dm);
        // A missing log is reported with kLogNotFound and returns false; no PDF is written.
        if (!std::filesystem::exists(path)) {
            error = kLogNotFound;
            return false;
        }
        return write_log_pdf(log_report_data(dm, gen::ErrorLog::load(path)), pdf, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void show_log_report(QWidget* parent, const DataModule& dm) {
    const auto path = error_log_path(dm);
    // With no log file an error box is shown and no preview opens.
    if (!std::filesystem::exists(path)) {
        show_box(parent, Box{QStringLiteral("Atenção"), QString::fromUtf8(kLogNotFound), Icon::Error});
        return;
    }
    LogReportData data;
    std::vector<ReportPage> pages;
    // A log that fails to load or to lay out is reported, and the preview is skipped.
    try {
        data = log_report_data(dm, gen::ErrorLog::load(path));
        pages = layout_log_report(data);
    } catch (const std::exception& e) {
        show_error(parent, qs(e.what()));
        return;
    }
    preview_report(parent, {QString::fromUtf8(kLogReportTitle), QPageLayout::Portrait, pages, data},
                   QStringLiteral("RelLogErros"), 0.8);
}

} // namespace korval::ui
