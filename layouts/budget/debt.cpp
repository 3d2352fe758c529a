// Funded debt (the register and the monthly follow-up of each debt), the execution of credit
// operations, the daily allowances paid in the bimester with the law that rules them, and the two
// files sent empty (members of commissions and counterparts of credit operations).
#include "layouts/budget/commitments.h"

#include "data/datapacket.h"
#include "data/routines.h"
#include "generator/generator.h"
#include "layouts/writers.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace korval::layouts {
namespace {

// The first day of the year and the last day of MES2: what the fiscal year has reached.
db::Params year_to_date_params(const gen::RunValues& v) {
    int year = std::stoi(v.ano_exercicio), last = std::stoi(v.mes2);
    return {v.id_pessoa, Date{year, 1, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

// Funded debts signed in the fiscal year up to the end of the bimester.
constexpr std::string_view kDividaFundadaSql = R"(
SELECT A.CODIGO, A.BALCO_TCE, A.BALCO_TIPO, A.NUMDOC, A.LEI, A.DTLEI, A.STN, A.DATA_STN, A.DESCR,
       A.QTDEPARC, A.PARCPAGASATEJAN, A.DTASSI
FROM CADDIVIDA_FUNDADA A
JOIN TABEMPRESA F ON F.EMPRESA = A.EMPRESA
WHERE F.CODAUDESP = ? AND A.DTASSI BETWEEN ? AND ?
ORDER BY A.CODIGO
)";

// The funded-debt register (ammDividaFundada.TXT).
void AMMDIVIDAFUNDADA(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kDividaFundadaSql, year_to_date_params(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "CODIGO", "N", 7)
                .field(row, "BALCO_TCE", "N", 13)
                .field(row, "BALCO_TIPO", "S", 1)
                .field(row, "NUMDOC", "N", 4)
                .field(row, "LEI", "S", 30)
                .field(row, "DTLEI", "DTRACO", 10)
                .field(row, "STN", "S", 30)
                .field(row, "DATA_STN", "DTRACO", 10)
                .named("DESCR")
                .field("S", remove_quebras(row.text("DESCR")), 250)
                .field(row, "QTDEPARC", "N", 3)
                .field(row, "PARCPAGASATEJAN", "N", 3)
                .field(row, "DTASSI", "DTRACO", 10);
        }))
        return;
    w.finish();
}

// The journal entries of funded-debt accounts (masks "601", "602", "603") of the entity, each with
// the debt registered on its mask (none: an empty code). `{period}` is the date condition and
// `{extra}` an added condition; the sums are per debt code and mask, and per month in the window.
std::string debt_movement_sql(std::string_view month, std::string_view period, std::string_view extra) {
    std::string sql = "SELECT D.CODIGO, A.MASCARA, ";
    if (!month.empty()) sql += std::string(month) + " AS MES, ";
    sql +=
        "CAST(COALESCE(SUM(A.CREDI), 0) AS NUMERIC(18,2)) AS CREDI,"
        " CAST(COALESCE(SUM(A.DEBIT), 0) AS NUMERIC(18,2)) AS DEBIT"
        " FROM CONDIA_TCE A"
        " JOIN TABEMPRESA F ON F.EMPRESA = A.UG"
        " LEFT JOIN CADDIVIDA_FUNDADA D ON D.BALCO_TCE = A.MASCARA"
        " WHERE F.CODAUDESP = ? AND (A.MASCARA LIKE '601%' OR A.MASCARA LIKE '602%' OR A.MASCARA LIKE '603%')"
        " AND " +
        std::string(period) + std::string(extra) + " GROUP BY D.CODIGO, A.MASCARA";
    if (!month.empty()) sql += ", " + std::string(month);
    return sql + " ORDER BY 1, 2" + (month.empty() ? "" : ", 3");
}

// Credits minus debits, and the credits and debits, of the earlier movement of each debt code.
struct Movement {
    Decimal credits, debits;
};
std::map<std::string, Movement> movement_by_code(const db::ResultSet& rs) {
    std::map<std::string, Movement> by_code;
    for (auto row : rs) {
        Movement& m = by_code[row.text("CODIGO")];
        m.credits += row.decimal("CREDI").value_or(Decimal());
        m.debits += row.decimal("DEBIT").value_or(Decimal());
    }
    return by_code;
}

constexpr std::string_view kSemDivida =
    " NÃO POSSUÍ DIVIDA FUNDADA CADASTRADA NO CADASTRO DE DÍVIDA FUNDADA ";

// The monthly follow-up of each funded debt (ammAcompanhamentoDividaFundada.TXT): per debt and month
// of the bimester the running balance and the running totals of debits and credits since the start
// of the year. The window starts on the first day of MES1 (2 January for the first bimester, so the
// opening entries of 1 January count as earlier movement) and ends on the last day of MES2.
void AMMACOMPANHAMENTODIVIDAFUNDADA(gen::FileWriter& w) {
    w.start();
    const auto& v = w.run();
    const int year = std::stoi(v.ano_exercicio), first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    const Date start{year, first, first == 1 ? 2 : 1};
    const Date end{year, last, Date::days_in_month(year, last)};

    auto window = w.query(debt_movement_sql("EXTRACT(MONTH FROM A.DATAE)", "A.DATAE BETWEEN ? AND ?", ""),
                          {v.id_pessoa, start, end});
    const auto opening = movement_by_code(
        w.query(debt_movement_sql("", "A.DATAE < ?", " AND A.IE IN (0, 1, 2)"), {v.id_pessoa, start}));
    const auto earlier = movement_by_code(
        w.query(debt_movement_sql("", "A.DATAE < ?", " AND A.IE NOT IN (0, 1, 2)"), {v.id_pessoa, start}));

    const std::string& id = w.run().id_pessoa;
    const std::string end_text = end.text();
    std::string previous;
    bool first_row = true;
    Decimal balance, credits, debits;
    if (!w.each(window, [&](const db::Row& row, gen::Record& r) {
            const std::string code = row.text("CODIGO");
            const std::string mascara = row.text("MASCARA");
            if (code.empty())
                w.log("MASCARA " + mascara + std::string(kSemDivida),
                      "MÓDULO DIÁRIO-RAZÃO - FILTRE A MASCARA " + mascara +
                          " - \"E VERIFIQUE QUAIS RECEITAS OU PAGAMENTOS QUE OCORRERAM\" \r"
                          "MÓDULO CONTAS - CADASTROS AUXILIARES - \"24-DIVIDA FUNDADA\" \r E EFETUE O "
                          "CADASTRO");
            if (first_row || code != previous) {
                Movement o, e;
                if (auto it = opening.find(code); it != opening.end()) o = it->second;
                if (auto it = earlier.find(code); it != earlier.end()) e = it->second;
                balance = (o.credits - o.debits) + (e.credits - e.debits);
                credits = e.credits;
                debits = e.debits;
                first_row = false;
                previous = code;
            }
            const Decimal row_credits = row.decimal("CREDI").value_or(Decimal());
            const Decimal row_debits = row.decimal("DEBIT").value_or(Decimal());
            balance += row_credits - row_debits;
            credits += row_credits;
            debits += row_debits;

            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "CODIGO", "N", 10)
                .field(row, "MES", "N", 2)
                .named("DATA")
                .field("DTRACO", end_text, 10)
                .named("SALDO")
                .field("V", balance.text(','), 16)
                .named("DEBITOS")
                .field("V", debits.text(','), 16)
                .named("CREDITOS")
                .field("V", credits.text(','), 16)
                .field("V", "0", 16)
                .field("V", "0", 16);
        }))
        return;
    w.finish();
}

// Payments of commitments under a contract: of the year's commitments ("P"), reversals of payments
// of annulled commitments ("E", with the annulment's contract and numbers) and of RAP commitments of
// earlier years ("P"). Every selection also asks for the commitment key -1, which no commitment has,
// so the file is written empty: the execution of credit operations is not sent from here.
constexpr std::string_view kExecAntOperCreditoSql = R"(
SELECT CAST('P' AS CHAR(1)) AS TIPOOPER, K.CONTRATONUM, EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO,
       CAST(D.NEMPG AS VARCHAR(15)) AS NEMPG, EXTRACT(YEAR FROM J.DATAE) AS ANOLIQUIDACAO,
       J.LIQSEQ_ORDCRONOL, A.ORDPG, A.VALOR, CAST(E.VINCODIGO AS VARCHAR(3)) AS FONTE,
       EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO
FROM RATEIO_PAGAMENTO A
JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB
JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ
JOIN DESPES D ON D.PKEMP = A.PKEMP
JOIN CONTRATOS K ON K.CODIGO = D.CONTRATO
JOIN DESDIS E ON E.FICHA = D.FICHA
JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA
WHERE F.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?)
  AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT FIRST 1 CAST(MEXER AS INTEGER) FROM CADCLI)
  AND A.VALOR > 0 AND E.EXTRA = 'N' AND D.PKEMP = -1
UNION ALL
SELECT CAST('E' AS CHAR(1)), K.CONTRATONUM, EXTRACT(YEAR FROM N.DATAE), CAST(N.NEMPG AS VARCHAR(15)),
       EXTRACT(YEAR FROM J.DATAE), J.LIQSEQ_ORDCRONOL, A.ORDPG, A.VALOR, CAST(E.VINCODIGO AS VARCHAR(3)),
       EXTRACT(YEAR FROM A.DTLAN)
FROM RATEIO_PAGAMENTO A
JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB
JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ
JOIN DESPES D ON D.PKEMP = A.PKEMP
JOIN DESPES N ON N.PKEMPA = D.PKEMP
JOIN CONTRATOS K ON K.CODIGO = N.CONTRATO
JOIN DESDIS E ON E.FICHA = D.FICHA
JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA
WHERE F.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?)
  AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT FIRST 1 CAST(MEXER AS INTEGER) FROM CADCLI)
  AND A.VALOR < 0 AND E.EXTRA = 'N' AND D.PKEMP = -1
UNION ALL
SELECT CAST('P' AS CHAR(1)), K.CONTRATONUM, CAST(D.ANO_RESTO AS INTEGER),
       COALESCE(NULLIF(TRIM(D.NEMPG_XML), ''), CAST(D.NEMPG AS VARCHAR(15))), EXTRACT(YEAR FROM J.DATAE),
       J.LIQSEQ_ORDCRONOL, A.ORDPG, A.VALOR, CAST(COALESCE(NULLIF(TRIM(D.FRC), ''), E.VINCODIGO) AS VARCHAR(3)),
       EXTRACT(YEAR FROM A.DTLAN)
FROM RATEIO_PAGAMENTO A
JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB
JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ
JOIN DESPES D ON D.PKEMP = A.PKEMP
JOIN CONTRATOS K ON K.CODIGO = D.CONTRATO
JOIN DESDIS E ON E.FICHA = D.FICHA
JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA
WHERE F.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?)
  AND A.VALOR > 0 AND E.EXTRA = 'S' AND E.BALCO LIKE '3211%' AND D.DATAE < ? AND D.PKEMP = -1
)";

// Execution of credit operations (ammExecAntOperCredito.TXT).
void AMMEXECANTOPERCREDITO(gen::FileWriter& w) {
    const auto& v = w.run();
    const db::Param id = v.id_pessoa, m1 = std::int64_t{std::stoi(v.mes1)},
                    m2 = std::int64_t{std::stoi(v.mes2)};
    gen::simple_writer(w, kExecAntOperCreditoSql,
                       {gen::kIdPessoa,
                        {"TIPOOPER", "S", 1},
                        {"CONTRATONUM", "N", 10},
                        {"ANOEMPENHO", "N", 4},
                        {"NEMPG", "N", 15},
                        {"ANOLIQUIDACAO", "N", 4},
                        {"LIQSEQ_ORDCRONOL", "N", 15},
                        {"ORDPG", "N", 15},
                        {"VALOR", "V", 16},
                        {"FONTE", "N", 3},
                        {"ANOPAGAMENTO", "N", 4}},
                       {id, m1, m2, id, m1, m2, id, m1, m2, Date{std::stoi(v.ano_exercicio), 1, 1}});
}

// Daily allowances paid by the bimester's liquidations of the year's commitments.
constexpr std::string_view kControleDiariaSql = R"(
SELECT EXTRACT(YEAR FROM D.DATAE) AS ANO, D.NEMPG, T.DT_SAIDA AS DTINICIO, T.DT_CHEGADA AS DTFIM,
       T.QTD AS QUANTIDADE, T.VLR_TOTAL, T.CIDADE AS DESTINO, T.MOTIVO AS OBJETIVO
FROM VIEWLIQ L
JOIN DESPES D ON D.PKEMP = L.PKEMP
JOIN DESDIS E ON E.FICHA = D.FICHA
JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA
JOIN TCMCE_DIARIA T ON T.PKEMP = L.PKEMP AND T.NUMSUB = L.NUMSUB
WHERE F.CODAUDESP = ? AND L.DATAE BETWEEN ? AND ? AND E.EXTRA = 'N'
ORDER BY L.DATAE, D.NEMPG, L.NUMSUB, T.DT_SAIDA
)";

// The daily-allowance law register as the writer reads it: its records ordered by AnoLei (the
// register's index), and the record it stands on.
class LawRegister {
  public:
    explicit LawRegister(DataPacket packet) : packet_(std::move(packet)) {
        for (std::size_t i = 0; i < packet_.size(); ++i)
            order_.push_back(i);
        std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
            return packet_.value(a, "AnoLei") < packet_.value(b, "AnoLei");
        });
    }
    // Moves to the law of `year` when the register has one; otherwise it stays on the record it
    // stands on (the first after loading, or the last one found).
    void find(const std::string& year) {
        for (std::size_t k = 0; k < order_.size(); ++k)
            if (packet_.value(order_[k], "AnoLei") == year) {
                current_ = k;
                return;
            }
    }
    std::string value(std::string_view field) const {
        return order_.empty() ? std::string() : packet_.value(order_[current_], field);
    }

  private:
    DataPacket packet_;
    std::vector<std::size_t> order_;
    std::size_t current_ = 0;
};

// The date part of a date-time value ("15/03/2009 00:00:00").
std::string date_part(const std::string& value) {
    return trimmed(value.substr(0, value.find(' ')));
}

// Daily allowances of the bimester (ammControleDiaria.TXT).
void AMMCONTROLEDIARIA(gen::FileWriter& w) {
    w.start();
    LawRegister law(DataPacket::load(w.generator().data_module().local_folder("D") / "LeiDiarias.xml"));
    auto rs = w.query(kControleDiariaSql, bimester_params(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            law.find(row.text("ANO"));
            const std::string publicacao = date_part(law.value("DataPubLei"));
            r.field(row, "ANO", "N", 4)
                .field(row, "NEMPG", "N", 15)
                .named("IdPessoa")
                .field("N", id, 7)
                .named("Lei")
                .field("N", law.value("Lei"), 10)
                .named("AnoLei")
                .field("N", law.value("AnoLei"), 4);
            if (publicacao.empty()) {
                w.log("CAMPO DATA DE PUBLICAÇÃO DA LEI DE DIÁRIAS NÃO PODE SER VAZIO",
                      "MÓDULO TCE PR - Configurações\\Lei Diárias \r (EMPENHO Nº " + row.text("NEMPG") + ")");
                r.named("DataPubLei").field("S", "", 10);
            } else {
                r.named("DataPubLei").field("DTRACO", publicacao, 10);
            }
            r.named("NumeroAto")
                .field("N", law.value("NumeroAto"), 10)
                .named("AnoAto")
                .field("N", law.value("AnoAto"), 4)
                .field(row, "DTINICIO", "DTRACO", 10)
                .field(row, "DTFIM", "DTRACO", 10)
                .field(row, "QUANTIDADE", "N", 3)
                .field(row, "VLR_TOTAL", "V", 16)
                .field(row, "DESTINO", "S", 100)
                .field(row, "OBJETIVO", "S", 250);
        }))
        return;
    w.finish();
}

// Members of commissions and counterparts of credit operations: the files are sent empty.
void AMMCOMPONENTECOMISSAO(gen::FileWriter& w) {
    w.start();
    w.empty();
}

void AMMCONTRAPARTIDAOPCREDITO(gen::FileWriter& w) {
    w.start();
    w.empty();
}

constexpr WriterBinding kWriters[] = {
    {"AMMCONTROLEDIARIA", &AMMCONTROLEDIARIA},
    {"AMMCOMPONENTECOMISSAO", &AMMCOMPONENTECOMISSAO},
    {"AMMEXECANTOPERCREDITO", &AMMEXECANTOPERCREDITO},
    {"AMMDIVIDAFUNDADA", &AMMDIVIDAFUNDADA},
    {"AMMACOMPANHAMENTODIVIDAFUNDADA", &AMMACOMPANHAMENTODIVIDAFUNDADA},
    {"AMMCONTRAPARTIDAOPCREDITO", &AMMCONTRAPARTIDAOPCREDITO},
};

} // namespace

std::span<const WriterBinding> debt_writers() {
    return kWriters;
}

} // namespace korval::layouts
