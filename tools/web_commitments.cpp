/*
 * Builds the web commitments file for one entity and, when every row passes its checks, moves the
 * system lock to the final date. gera_empenhos_web first refuses the request on a final day and
 * month that do not exist in the fiscal year, on a final date before the current lock, or on an
 * empty court code. It then runs kQuery, and for each row it runs check_row into the result's log
 * and writes a line through write_record. Only after the file is committed does it look at the
 * log: any logged row saves ERROLOG.XML and leaves the lock, and an empty log moves it.
 */
#include "tools/web_commitments.h"

#include "data/routines.h"
#include "generator/field.h"
#include "generator/output_file.h"
#include "generator/record.h"
#include "tools/system_lock.h"

namespace korval::tools {

namespace {

// One line per commitment group: budgetary allocations only, positive commitments that are not
// annulments, court natures of class 3 or 4, in the date range and the fiscal year, of the entity.
constexpr std::string_view kQuery = R"(
SELECT B.FICHA, EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO, A.NEMPG, A.DATAE,
       SUM(A.VADEM) AS VADEM, SUM(B.DOTAC) AS DOTAC,
       CASE A.TPEM WHEN 'GL' THEN 'G' WHEN 'ES' THEN 'E' ELSE 'O' END AS TIPOEMPENHO,
       SUBSTRING(A.BALCO_TCE FROM 2 FOR 10) AS CATEC,
       B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV,
       CASE D.CODTIP WHEN 1 THEN 'CNPJ' WHEN 2 THEN 'CPF' WHEN 3 THEN 'NENHUM' END AS TIPODOC,
       REPLACE(REPLACE(REPLACE(D.INSMF, '.', ''), '-', ''), '/', '') AS CNPJCREDOR,
       SUBSTRING(D.NOME FROM 1 FOR 80) AS NOMECREDOR,
       SUBSTRING(E.VINCODIGO_TCE2 FROM 1 FOR 1) AS FONINDUSO,
       SUBSTRING(E.VINCODIGO_TCE2 FROM 2 FOR 1) AS VINGRUPO,
       SUBSTRING(E.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO,
       SUBSTRING(A.PRODU FROM 1 FOR 255) AS HISTORICO,
       EXTRACT(MONTH FROM A.DATAE) AS MESCOMPETENCIA, EXTRACT(YEAR FROM A.DATAE) AS ANOCOMPETENCIA,
       A.CODIF
FROM DESPES A
JOIN DESDIS B ON B.FICHA = A.FICHA
JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA
JOIN DESFOR D ON D.CODIF = A.CODIF
JOIN VINCODIGO E ON E.VINGRUPO = B.VINGRUPO AND E.VINCODIGO = B.VINCODIGO
WHERE B.EXTRA = 'N' AND A.VADEM > 0 AND A.TPEM <> 'AN'
  AND SUBSTRING(A.BALCO_TCE FROM 2 FOR 1) IN ('3', '4')
  AND A.DATAE BETWEEN ? AND ? AND EXTRACT(YEAR FROM A.DATAE) = ? AND C.CODAUDESP = ?
GROUP BY B.FICHA, A.NEMPG, A.DATAE, A.TPEM, A.BALCO_TCE, B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO,
         B.PROGRAMA, B.PROJATIV, D.CODTIP, D.INSMF, D.NOME, E.VINCODIGO_TCE2, A.PRODU, A.CODIF
ORDER BY A.DATAE, A.NEMPG)";

// substr would throw when `from` is past the end; here that gives an empty string, and a count
// reaching past the end is clipped, so a short CATEC such as "339" yields "" for sub(catec, 4, 2).
std::string sub(const std::string& s, std::size_t from, std::size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
}

// The checks of a row; each failed one is a line of the log.
void check_row(const db::Row& r, long linha, const Date& today, const TimeOfDay& now,
               std::vector<gen::ErrorLogRow>& log) {
    // The suffix follows a "\r", so it starts a new line under the module name in each log row.
    const std::string where = " (EMPENHO Nº " + r.text("NEMPG") + " E FICHA Nº " + r.text("FICHA") + ")";
    // Every row logged in one run carries the same date and time, because today and now are passed
    // in once.
    auto add = [&](std::string descricao, std::string modulo) {
        log.push_back({"ammEmpenhoweb", linha, std::move(descricao), modulo + "\r" + where, today, now});
    };
    const std::string relacionamentos = "MÓDULO TCEPR - RELACIONAMENTOS";
    if (trimmed(r.text("VINCODIGO")).empty())
        add("CÓDIGO DA FONTE DE RECURSO NÃO PODE SER VAZIO.", relacionamentos);
    if (trimmed(r.text("VINGRUPO")).empty())
        add("GRUPO DA FONTE DE RECURSO NÃO PODE SER VAZIO.", relacionamentos);
    if (trimmed(r.text("FONINDUSO")).empty())
        add("IDUSO DA FONTE DE RECURSO NÃO PODE SER VAZIO.", relacionamentos);
    // The positions are read from CATEC: modality at 2, element at 4, the last two digits at 6.
    // For example, "3390300000" gives "90", "30" and "00" and is logged, while "3390300100" ends
    // in "01" and passes.
    const std::string catec = r.text("CATEC");
    const std::string element = sub(catec, 4, 2);
    if (sub(catec, 2, 2) == "90" &&
        (element == "30" || element == "36" || element == "39" || element == "52") &&
        sub(catec, 6, 2) == "00")
        add("CÓDIGO DA DESPESA PARA MODALIDADE 90 E ELEMENTOS 30,36,39 E 52 DEVE SER A NÍVEL DE "
            "DESDOBRO.\rALTERE O VALOR EXISTENTE NO EMPENHO!",
            "MÓDULO CONTAS - EMPENHOS");
}

// The record is cleared so one Record can be reused for every row. The order and widths of the
// field calls make up the line's layout, so changing either moves every later column.
void write_record(gen::Record& rec, const db::Row& r, const std::string& codaudesp) {
    rec.clear();
    // IDPESSOA comes from the request's court code, not from the row.
    rec.named("IDPESSOA").field("N", codaudesp, 7);
    rec.field(r, "NEMPG", "N", 15).field(r, "ANOEMPENHO", "N", 4).field(r, "DATAE", "DTRACO", 4);
    rec.field(r, "VADEM", "V", 16).field(r, "TIPOEMPENHO", "S", 1).field(r, "CATEC", "NDIR", 10);
    // The six budget classification parts are formatted one by one and joined into a single text
    // element whose widths add up to 18.
    std::string classification =
        formata_campo("N", r.text("ORGAO"), 2) + formata_campo("N", r.text("UNIDADE"), 3) +
        formata_campo("N", r.text("FUNCAO"), 2) + formata_campo("N", r.text("SUBFUNCAO"), 3) +
        formata_campo("N", r.text("PROGRAMA"), 4) + formata_campo("N", r.text("PROJATIV"), 4);
    rec.text(classification);
    rec.field(r, "TIPODOC", "S", 6).field(r, "CNPJCREDOR", "S", 15).field(r, "NOMECREDOR", "S", 80);
    rec.field(r, "VINCODIGO", "N", 3).field(r, "HISTORICO", "S", 1000).field(r, "FONINDUSO", "N", 1);
    rec.field(r, "VINGRUPO", "N", 1).field(r, "MESCOMPETENCIA", "N", 1).field(r, "ANOCOMPETENCIA", "N", 1);
    rec.field(r, "DOTAC", "V", 16);
}

} // namespace

// Fields are not zero-padded, so day 5 of month 3 gives "5/3/" followed by the year.
std::string short_date(const Date& d) {
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

WebCommitmentsResult gera_empenhos_web(const DataModule& dm, const WebCommitmentsRequest& request,
                                       const WebCommitmentsObserver& observer) {
    WebCommitmentsResult result;
    const auto& db = dm.db();
    const int year = fiscal_year(db);
    // The final date counts with the fiscal year, whatever year the date field shows.
    if (!Date::valid(year, request.final_.month, request.final_.day)) {
        result.outcome = WebCommitmentsResult::Outcome::Refused;
        result.messages.push_back("Data Final inválida no exercício " + std::to_string(year) + ": " +
                                  std::to_string(request.final_.day) + "/" +
                                  std::to_string(request.final_.month));
        return result;
    }
    const Date f{year, request.final_.month, request.final_.day};
    // A final date equal to the lock is allowed. With no lock stored, this check passes.
    if (auto lock = read_lock(db); lock && f < *lock) {
        result.outcome = WebCommitmentsResult::Outcome::Refused;
        result.messages.emplace_back(kWebTravado);
        return result;
    }
    // The entity is checked after both date checks, so a bad date is reported first.
    if (trimmed(request.codaudesp).empty()) {
        result.outcome = WebCommitmentsResult::Outcome::Refused;
        result.messages.emplace_back(kWebSemEntidade);
        return result;
    }

    // The path is set before the try block, so a Failed result still names the file.
    result.file = request.folder / std::string(kWebFileName);
    try {
        // commit() runs only after every row has been written. Any throw before it, including the
        // missing fund-source table, skips the commit and lands in the catch.
        gen::OutputFile out(result.file);
        // The court's fund-source table must be there, as for the court files.
        const auto fontes = dm.local_folder("TD") / "PR_FONTESRECURSOS.XML";
        if (!std::filesystem::exists(fontes))
            throw gen::FileError("Arquivo não encontrado: " + fontes.string());

        // The values bind in order to the four "?" of kQuery: start date, end date, fiscal year
        // and court code.
        auto rs = db.query(kQuery, {request.inicial, request.final_, std::int64_t{year}, request.codaudesp});
        result.rows = rs.size();
        if (observer.started) observer.started(rs.size());
        const Date today = Date::today();
        const TimeOfDay now = TimeOfDay::now();
        gen::Record rec;
        for (std::size_t i = 0; i < rs.size(); ++i) {
            auto r = rs.row(i);
            // Log line numbers are 1-based, matching the row's position in the file.
            check_row(r, static_cast<long>(i + 1), today, now, result.log);
            write_record(rec, r, request.codaudesp);
            out.write(rec.line());
            // Lines end in CR LF whatever the platform.
            out.write("\r\n");
            // Both observer callbacks are optional and are called only when set.
            if (observer.progress) observer.progress(i + 1);
        }
        out.commit();
    } catch (const std::exception& e) {
        result.outcome = WebCommitmentsResult::Outcome::Failed;
        result.messages.emplace_back(e.what());
        return result;
    }

    // A failed check does not stop the writing. By this point the file is already committed, and
    // only the lock depends on the log.
    if (!result.log.empty()) {
        gen::ErrorLog log;
        for (const auto& row : result.log)
            log.add(row);
        try {
            log.save(dm.local_folder("D") / "ERROLOG.XML");
        } catch (const std::exception& e) {
            result.outcome = WebCommitmentsResult::Outcome::Failed;
            result.messages.emplace_back(e.what());
            return result;
        }
        // Returning here skips write_lock, so the lock stays where it was.
        result.outcome = WebCommitmentsResult::Outcome::Errors;
        result.messages.emplace_back(kWebComErro);
        return result;
    }
    // The success message is pushed before the lock is written. If write_lock throws, the messages
    // hold the success text followed by the error, and the outcome is Failed.
    result.messages.emplace_back(kWebSucesso);
    try {
        write_lock(db, f);
    } catch (const std::exception& e) {
        result.outcome = WebCommitmentsResult::Outcome::Failed;
        result.messages.emplace_back(e.what());
        return result;
    }
    // result.lock is set only on this path; other outcomes leave it default.
    result.lock = f;
    result.outcome = WebCommitmentsResult::Outcome::Done;
    result.messages.push_back(std::string(kWebTravadoAte) + short_date(f));
    return result;
}

} // namespace korval::tools
