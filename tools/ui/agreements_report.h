#pragma once
// TFRelListaConvenios, "SIM-AM - RELAÇÃO DE CONVENIOS ": each fund source in use with its revenue
// allocations, expense allocations, bank accounts and agreements, on A4 landscape pages laid out once
// and painted on the preview, the printer and PDF files (as the error-log report is).
#include "data/data_module.h"
#include "tools/agreements_report.h"
#include "ui/report_page.h"

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace korval::ui {

inline constexpr const char* kAgreementsTitle = "SIM-AM - RELAÇÃO DE CONVENIOS ";

// Printable area of an A4 landscape page with 6.35 mm margins, in tenths of a millimetre.
inline constexpr double kLandscapeWidth = 2970.0 - 127.0;
inline constexpr double kLandscapeHeight = 2100.0 - 127.0;

struct AgreementsReportData {
    ReportHeader page; // client, address, CNPJ, logo and the printing date and time (no rows)
    std::vector<tools::FundSourceUse> sources;
};

AgreementsReportData agreements_report_data(const DataModule& dm);
std::vector<ReportPage> layout_agreements_report(const AgreementsReportData& data);
QImage render_agreements_page(const ReportPage& page, const AgreementsReportData& data, int dpi);
bool write_agreements_pdf(const AgreementsReportData& data, const std::filesystem::path& pdf,
                          std::string& error);

// The menu entry "Relação de Convênios": the report in the print preview (maximised, 140 %).
void show_agreements_report(QWidget* parent, const DataModule& dm);

} // namespace korval::ui
