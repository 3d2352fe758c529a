#pragma once
// The web commitments file ammEmpenhoweb.TXT: the budgetary commitments of one entity between two
// dates, one line per commitment group. A file whose rows all pass the checks moves the system lock
// (CADCLI.TRAVAFINAL) to the final date; rows that fail a check are still written and logged in
// ERROLOG.XML, and the lock stays.
#include "data/data_module.h"
#include "generator/error_log.h"
#include "generator/generator.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korval::tools {

inline constexpr std::string_view kWebFileName = "ammEmpenhoweb.TXT";

struct WebCommitmentsRequest {
    std::string codaudesp;        // the entity's court code; empty: no entity chosen
    Date inicial;                 // "Data Inicial"
    Date final_;                  // "Data Final" (its day and month count, with the fiscal year)
    std::filesystem::path folder; // where the file is written
};

// Follows a run: the rows found, then each row written.
struct WebCommitmentsObserver {
    std::function<void(std::size_t total)> started;
    std::function<void(std::size_t done)> progress;
};

struct WebCommitmentsResult {
    enum class Outcome {
        Refused, // stopped before anything was written (lock, entity, final date)
        Failed,  // a file or database failure: the previous file stays, the lock does not move
        Errors,  // the file was written; some rows failed their checks (log saved, lock unchanged)
        Done,    // the file was written clean and the lock moved to `lock`
    } outcome = Outcome::Done;
    std::vector<std::string> messages; // the boxes to show, in order
    std::filesystem::path file;
    std::size_t rows = 0;
    std::vector<gen::ErrorLogRow> log;
    Date lock; // the date the lock moved to (Done)
};

// "&Confirmar" of the web commitments window.
WebCommitmentsResult gera_empenhos_web(const DataModule& dm, const WebCommitmentsRequest& request,
                                       const WebCommitmentsObserver& observer = {});

// The entity list of the window, filled as the generator fills its own.
inline gen::EntityList web_entities(const db::Connection& db) {
    return gen::list_entities(db);
}

// D/M/YYYY without leading zeros, as the lock message shows a date.
std::string short_date(const Date& d);

inline constexpr std::string_view kWebTravado = "Sistema Travado após gerar arquivos com data posterior.";
inline constexpr std::string_view kWebSemEntidade = "Selecione uma Entidade.";
inline constexpr std::string_view kWebComErro =
    "Arquivo gerado com erro! \rVerifique o relatório de Log de erros.";
inline constexpr std::string_view kWebSucesso = "Arquivo Empenhoweb.TXT gerado com sucesso.";
inline constexpr std::string_view kWebTravadoAte = "Sistema travado até a data: ";
inline constexpr std::string_view kWebAguarde = "Aguarde: Gerando arquivo Empenhoweb.TXT";

} // namespace korval::tools
