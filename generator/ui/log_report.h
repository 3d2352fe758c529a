#pragma once
// RelLogErros, "SIM-AM - Log de Erros": the error log of the last run as a printable report. The report
// is laid out once into pages of positioned texts, lines and the logo (in tenths of a millimetre on A4
// with 6.35 mm margins); the same pages are painted on the print preview, the printer and PDF files.
#include "data/data_module.h"
#include "generator/error_log.h"
#include "ui/report_page.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace korval::ui {

inline constexpr const char* kLogReportTitle = "SIM-AM - Log de Erros";
inline constexpr const char* kLogNotFound = "Arquivo de Log não Econtrado!";
// The page of a log without rows.
inline constexpr const char* kLogEmpty = "Nenhum problema encontrado na última geração.";

// What the report shows: the header and the log's rows.
struct LogReportData : ReportHeader {
    std::vector<gen::ErrorLogRow> rows;
};

// The client record and logo from the database, the log's rows, and the date and time of now.
LogReportData log_report_data(const DataModule& dm, const gen::ErrorLog& log);
// CAMINHO_PASTA("D") + "ERROLOG.XML".
std::filesystem::path error_log_path(const DataModule& dm);

std::vector<ReportPage> layout_log_report(const LogReportData& data);
int log_report_page_count(const LogReportData& data);

// A page as an image (white paper) at `dpi`.
QImage render_report_page(const ReportPage& page, const LogReportData& data, int dpi);

// Writes the report of the saved ERROLOG.XML as a PDF. False with `error` set when there is no log
// ("Arquivo de Log não Econtrado!") or it cannot be read or written. Works without windows: when the
// program has no application object it makes one for the call.
bool save_log_pdf(const DataModule& dm, const std::filesystem::path& pdf, std::string& error);
// The same for report data already read.
bool write_log_pdf(const LogReportData& data, const std::filesystem::path& pdf, std::string& error);

// The main window's " Log de Erros     ": the print preview of the saved log (maximised, 80 % zoom),
// from which it can be printed; a box when there is no log.
void show_log_report(QWidget* parent, const DataModule& dm);

} // namespace korval::ui
