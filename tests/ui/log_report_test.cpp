// The error-log report: one layout for preview, printing and PDF; its pages and texts for a known log.
#include "data/win1252.h"
#include "generator/ui/log_report.h"
#include "tests/support.h"
#include "tests/ui/ui_support.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korval::ui {
namespace {

using korval::test::DialogRecorder;
using korval::test::WorkSpace;

// Every row gets the same generation stamp, 5 March 2012 at 14:22:10. The header text "05/03/2012
// 14:22:10" in the tests below comes from this stamp.
gen::ErrorLogRow row(const char* arquivo, long linha, const char* descricao, const char* resolver) {
    return gen::ErrorLogRow{arquivo, linha, descricao, resolver, Date{2012, 3, 5}, TimeOfDay{14, 22, 10, 0}};
}

// The second row repeats the first row's file, line and description, with the resolver "repetido",
// so the test can show that a repeated problem collapses into one group. The first resolver holds
// a "\r", so the layout must split it into two texts, and the second text keeps its leading space.
LogReportData known_data() {
    LogReportData d;
    d.client = "MUNICÍPIO DE SANTA RITA DO IGUAÇU";
    d.address = "RUA DOS PIONEIROS, 1500 - CENTRO";
    d.cnpj = "76.123.456/0001-90";
    d.print_date = "06/03/2012";
    d.print_time = "09:00:00";
    d.rows = {
        row("AmmCadFrotaVeiculos", 3, "CAMPO RENAVAM NÃO PODE SER VAZIO",
            "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS \r (PLACA Nº AAA1234), MODELO: GOL"),
        row("AmmCadFrotaVeiculos", 3, "CAMPO RENAVAM NÃO PODE SER VAZIO", "repetido"),
        row("AmmCadFrotaVeiculos", 3, "CAMPO CHASSI NÃO PODE SER VAZIO", "MÓDULO COMPRAS"),
        row("ammEmpenho", 7, "CPF/CNPJ INVÁLIDO", "MÓDULO CONTAS - EMPENHOS (EMPENHO Nº 7)"),
    };
    return d;
}

// A log of `files` files with `rows` one-line problems each.
LogReportData sized_data(int files, int rows) {
    // Keeps the known client header and print stamp, and replaces only the rows.
    LogReportData d = known_data();
    d.rows.clear();
    for (int f = 0; f < files; ++f)
        for (int r = 1; r <= rows; ++r)
            d.rows.push_back(
                row(("arquivo" + std::to_string(f)).c_str(), r, "CAMPO X NÃO PODE SER VAZIO", "MÓDULO Y"));
    return d;
}

TEST(LogReport, KnownLogOnOnePageWithItsTexts) {
    const LogReportData d = known_data();
    const auto pages = layout_log_report(d);
    // The four rows of the known log, in two files, fit on a single page.
    ASSERT_EQ(pages.size(), 1u);
    // The checks below test whether each text is present, not where it is. The one exception is
    // the file order at the end.
    const QStringList t = pages[0].texts();
    for (const char* expected : {"MUNICÍPIO DE SANTA RITA DO IGUAÇU",
                                 "RUA DOS PIONEIROS, 1500 - CENTRO",
                                 "CNPJ:",
                                 "76.123.456/0001-90",
                                 "Página:",
                                 "1",
                                 "SIM-AM - Log de Erros",
                                 "DATA/HORA DA GERAÇÃO:",
                                 "05/03/2012  14:22:10",
                                 "Arquivo: AmmCadFrotaVeiculos",
                                 "Arquivo: ammEmpenho",
                                 "Linha:",
                                 "Problema",
                                 "Como Resolver:",
                                 "3",
                                 "7",
                                 "CAMPO RENAVAM NÃO PODE SER VAZIO",
                                 "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS",
                                 " (PLACA Nº AAA1234), MODELO: GOL",
                                 "CAMPO CHASSI NÃO PODE SER VAZIO",
                                 "Data:",
                                 "06/03/2012",
                                 "Hora:",
                                 "09:00:00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected;
    // A group per change of DESCRICAO: the repeated problem shows once.
    EXPECT_EQ(t.count(QStringLiteral("CAMPO RENAVAM NÃO PODE SER VAZIO")), 1);
    // The duplicate row's resolver is never printed, because its group was already shown with the
    // first row's resolver. With two files and one line each (3 and 7), "Linha:" counts two
    // captions plus two groups, which is 4.
    EXPECT_FALSE(t.contains(QStringLiteral("repetido")));
    // "Linha:" once per file (column caption) and once per line group.
    EXPECT_EQ(t.count(QStringLiteral("Linha:")), 4);
    // The file order is kept.
    EXPECT_LT(t.indexOf(QStringLiteral("Arquivo: AmmCadFrotaVeiculos")),
              t.indexOf(QStringLiteral("Arquivo: ammEmpenho")));
}

// Every text of the report fits its box: nothing is cut, on screen or in the PDF (both draw these
// pages), row numbers of up to nine digits included.
TEST(LogReport, NoTextIsCut) {
    // Adds four rows under a long file name, with line numbers from five to nine digits. These are
    // the widest cases for the line column.
    LogReportData d = known_data();
    for (long linha : {12345L, 123426L, 9876543L, 123456789L})
        d.rows.push_back(row("ammLiquidacaoDeRAPXDocumentoFiscal", linha, "VALOR NULO", "MÓDULO CONTAS"));
    // Every page is checked, not just the first, because the added rows may push the layout onto
    // further pages.
    const auto pages = layout_log_report(d);
    QStringList numbers;
    for (const auto& page : pages)
        for (const auto& item : page.items) {
            // Only text items have a width to measure; images and other kinds are skipped.
            if (item.kind != ReportItem::Kind::Text) continue;
            // The test measures with the same font the report draws with. So a pass here means the
            // text is not clipped in the preview or the PDF, both of which draw these items.
            const QFontMetricsF fm(report_font(item.font));
            // The 0.01 allowance absorbs floating-point rounding between the measured advance and
            // the box width.
            EXPECT_LE(fm.horizontalAdvance(item.text), item.rect.width() + 0.01) << item.text.toStdString();
            // Collects every text so that the check below can prove each long number is printed
            // whole, not elided or split.
            numbers << item.text;
        }
    for (const char* n : {"12345", "123426", "9876543", "123456789"})
        EXPECT_TRUE(numbers.contains(QString::fromLatin1(n))) << n;
}

// With no rows, the report is still one page: the title header plus the no-problems message.
TEST(LogReport, AnEmptyLogGivesAPageThatSaysSo) {
    LogReportData d = known_data();
    d.rows.clear();
    const auto pages = layout_log_report(d);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].texts().contains(QStringLiteral("Nenhum problema encontrado na última geração.")));
    EXPECT_TRUE(pages[0].texts().contains(QStringLiteral("SIM-AM - Log de Erros")));
}

TEST(LogReport, FileGroupsAreKeptTogetherOnAPage) {
    // Each file takes more than half a page and less than a whole one: one file per page.
    const auto pages = layout_log_report(sized_data(3, 40));
    // Forty rows make a file longer than half a page, so no two files can share a page: three
    // files give exactly three pages.
    ASSERT_EQ(pages.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        // The pages container is indexed with std::size_t, hence the cast from the int loop
        // counter.
        const QStringList t = pages[static_cast<std::size_t>(p)].texts();
        EXPECT_TRUE(t.contains(QStringLiteral("Arquivo: arquivo%1").arg(p))) << p;
        // filter matches substrings, so this proves that exactly one file header is on each page.
        EXPECT_EQ(t.filter(QStringLiteral("Arquivo: ")).size(), 1) << p;
        // Page p, counting from zero, shows the number p + 1 among its texts.
        EXPECT_TRUE(t.contains(QString::number(p + 1))) << "page number";
    }
    // Small files share a page.
    EXPECT_EQ(log_report_page_count(sized_data(3, 5)), 1);
}

// At 150 rows, a single file runs past one page. Every page it spans must repeat the file header
// and the column captions.
TEST(LogReport, AFileLongerThanAPageContinuesWithItsHeader) {
    const auto pages = layout_log_report(sized_data(1, 150));
    ASSERT_GE(pages.size(), 2u);
    std::set<QString> lines_seen;
    for (const auto& page : pages) {
        const QStringList t = page.texts();
        EXPECT_TRUE(t.contains(QStringLiteral("Arquivo: arquivo0")));
        EXPECT_TRUE(t.contains(QStringLiteral("Como Resolver:")));
    }
    // The standalone page count must match the layout for the same data, or the two would disagree
    // on the number of pages.
    EXPECT_EQ(static_cast<int>(pages.size()), log_report_page_count(sized_data(1, 150)));
}

// Uses the same 3×40 data as the page-splitting test, so the PDF must have the same three pages as
// the layout.
TEST(LogReport, PdfHasOnePagePerLaidOutPage) {
    korval::test::TempDir dir;
    const LogReportData d = sized_data(3, 40);
    std::string error;
    ASSERT_TRUE(write_log_pdf(d, dir.path() / "log.pdf", error)) << error;
    const std::string pdf = korval::test::read_file(dir.path() / "log.pdf");
    // rfind with position 0 only matches at the start, so this checks that the file begins with
    // the PDF signature.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    // Latin-1 maps each byte to one character, so the regex can scan the binary file. The pattern
    // needs a character other than "s" after "/Page", which counts page objects and skips the
    // "/Pages" tree node.
    const auto pages = QString::fromLatin1(pdf.data(), static_cast<qsizetype>(pdf.size()))
                           .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_EQ(pages, 3);
}

// save_log writes the known rows to the log path the data module names. Tests that never call it
// see no log file.
class LogReportDbTest : public ::testing::Test {
  protected:
    void save_log() {
        gen::ErrorLog log;
        for (const auto& r : known_data().rows)
            log.add(r);
        log.save(error_log_path(ws_.dm()));
    }
    WorkSpace ws_{true};
};

// No log has been saved here. So the report shows one error box and no preview dialog, and the PDF
// path fails with the same text.
TEST_F(LogReportDbTest, NoLogGivesTheMessage) {
    DialogRecorder boxes;
    show_log_report(nullptr, ws_.dm());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Arquivo de Log não Econtrado!"));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
    EXPECT_TRUE(boxes.dialogs.empty());
    std::string error;
    EXPECT_FALSE(save_log_pdf(ws_.dm(), ws_.dir() / "log.pdf", error));
    EXPECT_EQ(error, "Arquivo de Log não Econtrado!");
}

TEST_F(LogReportDbTest, PreviewIsMaximisedAtEightyPercentOnA4) {
    save_log();
    DialogRecorder dialogs;
    bool checked = false;
    // on_exec replaces the modal run of the preview. Returning 0 closes it without printing, and
    // checked proves that the callback really ran.
    dialogs.on_exec = [&](QDialog& d) {
        auto& preview = dynamic_cast<QPrintPreviewDialog&>(d);
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("SIM-AM - Log de Erros"));
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        EXPECT_EQ(widget->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_DOUBLE_EQ(widget->zoomFactor(), 0.8);
        // The page layout is read from the preview's own printer, so these are the settings the
        // preview was opened with.
        const QPageLayout layout = preview.printer()->pageLayout();
        EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
        const QMarginsF m = layout.margins(QPageLayout::Millimeter);
        // Margins are read in millimetres and compared within 0.01.
        EXPECT_NEAR(m.left(), 6.35, 0.01);
        EXPECT_NEAR(m.top(), 6.35, 0.01);
        checked = true;
        return 0;
    };
    show_log_report(nullptr, ws_.dm());
    EXPECT_TRUE(checked);
}

TEST_F(LogReportDbTest, DataComesFromTheClientRecordTheLogoAndTheSavedLog) {
    // A small PNG as the client's logo.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The raw PNG bytes go through from_win1252 before the insert. The size check below shows that
    // log_report_data recovers the 40×20 image from that form.
    ws_.db().execute("INSERT INTO LOGO (LOGO) VALUES (?)",
                     {from_win1252(std::string_view(png.constData(), static_cast<std::size_t>(png.size())))});
    save_log();
    // The client fields come from the database and the rows from the saved log file; both sources
    // feed one data record.
    const LogReportData d = log_report_data(ws_.dm(), gen::ErrorLog::load(error_log_path(ws_.dm())));
    EXPECT_EQ(d.client, "MUNICÍPIO DE SANTA RITA DO IGUAÇU");
    EXPECT_EQ(d.address, "RUA DOS PIONEIROS, 1500 - CENTRO");
    EXPECT_EQ(d.cnpj, "76.123.456/0001-90");
    EXPECT_EQ(d.logo.size(), QSize(40, 20));
    ASSERT_EQ(d.rows.size(), 4u);
    const auto pages = layout_log_report(d);
    // The logo is laid out as exactly one image item on the first page.
    EXPECT_EQ(std::count_if(pages[0].items.begin(), pages[0].items.end(),
                            [](const ReportItem& i) { return i.kind == ReportItem::Kind::Image; }),
              1);
    EXPECT_TRUE(pages[0].texts().contains(QStringLiteral("05/03/2012  14:22:10")));
    std::string error;
    ASSERT_TRUE(save_log_pdf(ws_.dm(), ws_.dir() / "log.pdf", error)) << error;
    // A size over 1000 bytes is only a rough check that a real document, not an empty file, was
    // written.
    EXPECT_GT(std::filesystem::file_size(ws_.dir() / "log.pdf"), 1000u);
}

} // namespace
} // namespace korval::ui
