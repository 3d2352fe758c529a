// Agreements (convênios) under which the entity receives transfers: the agreement, the transfers
// received, the income of investing them, reversed transfers, amendment terms, the correlation of the
// agreement fund sources and the fund list of agreements still in force ("Convênios/Auxílios/Programas"),
// and the agreement files this program has no data for.
#include "data/routines.h"
#include "layouts/writers.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace korval::layouts {
namespace {

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A whole number of a text; -1 when it is none.
long to_number(std::string_view text) {
    auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return -1;
    auto t = text.substr(b, text.find_last_not_of(' ') - b + 1);
    if (t.size() > 9 || t.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    return std::stol(std::string(t));
}

db::Params bimester_range(const gen::RunValues& v) {
    int year = std::stoi(v.ano_exercicio);
    int first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    return {v.id_pessoa, Date{year, first, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

// The entity and the two months of the bimester, for entries filtered by month.
db::Params month_params(const gen::RunValues& v) {
    return {v.id_pessoa, std::int64_t{std::stoi(v.mes1)}, std::int64_t{std::stoi(v.mes2)}};
}

// The fund code of a fund source: characters 3 to 5 of its court code as a number; null when the
// source has no court code (or it is not a number), so such a source is never an agreement's.
std::string fund_sql(std::string_view alias) {
    const std::string part = "SUBSTRING(" + std::string(alias) + ".VINCODIGO_TCE2 FROM 3 FOR 3)";
    return "CASE WHEN " + part + " SIMILAR TO '[0-9]+' THEN CAST(" + part + " AS INTEGER) END";
}

// The agreement types the court receives (TIPO 4, 5 and 6, stored as text).
std::string agreement_type_sql(std::string_view alias) {
    const std::string tipo = "TRIM(" + std::string(alias) + ".TIPO)";
    return "CASE WHEN " + tipo + " SIMILAR TO '[0-9]+' THEN CAST(" + tipo + " AS INTEGER) END IN (4, 5, 6)";
}

// The agreement fund sources, one rule for every file of the group: 110 to 299, 310 to 500 and 700 or
// more, without 339 to 369 and 495 to 500, which the agreement register refuses ("FORA DO INTERVALO
// DE 495 A 500 E FORA DE 339 A 369").
struct FundRange {
    long first, last;
};
constexpr FundRange kAgreementFunds[] = {{110, 299}, {310, 338}, {370, 494}, {700, 999999999}};

bool refused_fund(long fund) {
    return (fund >= 495 && fund <= 500) || (fund >= 339 && fund <= 369);
}

std::string range_sql(std::string_view fund, long first, long last) {
    return "(" + std::string(fund) + " BETWEEN " + std::to_string(first) + " AND " + std::to_string(last) +
           ")";
}

std::string agreement_fund_sql(std::string_view fund) {
    std::string sql;
    for (const auto& r : kAgreementFunds)
        sql += (sql.empty() ? "(" : " OR ") + range_sql(fund, r.first, r.last);
    return sql + ")";
}

// A revenue entry is an agreement transfer when its fund code is an agreement fund and its court
// revenue code (COD_TCE) begins with one of the prefixes of its fund range.
struct TransferRange {
    long first, last;
    std::vector<std::string_view> prefixes;
};
const TransferRange kTransfers[] = {
    {110,
     299,
     {"41721099902", "4172135", "4176102", "41765", "41740", "417620210", "417620211", "417620212",
      "417620299", "4176302", "4242102", "4242202", "4242302", "4247102", "4247202", "4247302", "42474",
      "424729905"}},
    {310,
     500,
     {"4160005", "41721099901", "4172133", "41765", "41740", "4172233", "4172301", "4176101", "4176201",
      "4176299", "4176301", "4242101", "4242201", "4242301", "4247101", "4247201", "42474", "4247301"}},
    {700, 999999999, {"41721099903", "41765",     "41740",     "4172134",   "4172299",   "4172399",
                      "4172499",     "417219999", "417300099", "417400099", "417500099", "417220199",
                      "4176103",     "4176104",   "4176105",   "4176199",   "4176299",   "4176288",
                      "41764",       "4242199",   "4242299",   "4242399",   "42430",     "42440",
                      "42450",       "4247199",   "4247103",   "4247104",   "4247105",   "4247203",
                      "4247204",     "4247205",   "4247299",   "4247399",   "42474",     "4247401"}},
};

std::string transfer_sql(std::string_view fund, std::string_view cod_tce) {
    std::string sql;
    for (const auto& t : kTransfers) {
        std::string prefixes;
        for (auto p : t.prefixes)
            prefixes += (prefixes.empty() ? "" : " OR ") + std::string(cod_tce) + " STARTING WITH '" +
                        std::string(p) + "'";
        sql += (sql.empty() ? "(" : " OR ") + range_sql(fund, t.first, t.last) + " AND (" + prefixes + ")";
    }
    return sql + ") AND " + agreement_fund_sql(fund);
}

// The agreement of a transfer: of types 4, 5 or 6, with the transfer's fund code (and, where asked,
// its court revenue code), the latest started when there are several.
class TransferAgreements {
  public:
    explicit TransferAgreements(const gen::FileWriter& w) {
        auto rs = w.query("SELECT A.CONVENIO, " + fund_sql("V") +
                          " AS FONTE, SUBSTRING(R.COD_TCE FROM 2 FOR 12) AS CODRE"
                          " FROM CADCONV A"
                          " JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO"
                          " LEFT JOIN RECTAB R ON R.CODRE = A.CODRE"
                          " WHERE " +
                          agreement_type_sql("A") + " ORDER BY A.DATA DESC NULLS LAST, A.CONVENIO DESC");
        for (auto row : rs) {
            if (row.is_null("FONTE")) continue;
            by_fund_.emplace(row.text("FONTE"), row.text("CONVENIO"));
            by_fund_and_code_.emplace(row.text("FONTE") + "|" + row.text("CODRE"), row.text("CONVENIO"));
        }
    }
    // The agreement's code, or `none`.
    std::string of_fund(const std::string& fonte, std::string_view none) const {
        auto it = by_fund_.find(fonte);
        return it == by_fund_.end() ? std::string(none) : it->second;
    }
    std::string of_fund_and_code(const std::string& fonte, const std::string& codre,
                                 std::string_view none) const {
        auto it = by_fund_and_code_.find(fonte + "|" + codre);
        return it == by_fund_and_code_.end() ? std::string(none) : it->second;
    }

  private:
    std::unordered_map<std::string, std::string> by_fund_, by_fund_and_code_;
};

// The agreements of the entity started in the bimester. FONTE is the fund (characters 3 to 5 of the
// court code of the agreement's fund source); the court revenue code comes from FirstRevenueCodes.
std::string convenio_sql() {
    return R"(
SELECT A.CONVENIO, A.NUMCONV, A.TIPO, C.BANCO, REPLACE(SUBSTRING(C.AGENCIA FROM 1 FOR 4), '-', '') AS AGENCIA,
  C.CONTAC AS CONTA, 'O' AS TIPOREC,
  SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 3) AS FONTE, REPLACE(REPLACE(A.CONVENIO, '/', ''), '-', '') AS TERMO,
  A.DATA, A.DTVENC, A.DTPUB, A.NUMEDICAOPUB, A.VALOR, A.ESPECIF, F.NOME AS FORNEC_CONC,
  CASE WHEN COALESCE(TRIM(A.NUMEDICAOPUB), '') = '' THEN ''
       ELSE CAST(EXTRACT(YEAR FROM A.DTPUB) AS VARCHAR(4)) END AS ANOPUB,
  COALESCE(A.VALORCONTRAPARTIDA, 0) AS VALORCONTRAPARTIDA
FROM CADCONV A
LEFT JOIN DESCON C ON C.CONTA = A.CONTA
LEFT JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO
LEFT JOIN DESFOR F ON F.CODIF = A.CODIF_CONC
JOIN TABEMPRESA G ON G.EMPRESA = A.EMPRESA
WHERE G.CODAUDESP = ? AND A.DATA BETWEEN ? AND ? AND )" +
           agreement_type_sql("A") + " ORDER BY A.CONVENIO";
}

// The court revenue code (characters 2 to 13 of COD_TCE) of the first revenue line, in FICHA order,
// of each fund. One pass over the revenue lines instead of a search of them per agreement; the fund is
// compared without trailing blanks, as the database compares texts.
class FirstRevenueCodes {
  public:
    explicit FirstRevenueCodes(const gen::FileWriter& w) {
        auto rs = w.query("SELECT SUBSTRING(W.VINCODIGO_TCE2 FROM 3 FOR 3) AS FONTE,"
                          " SUBSTRING(T.COD_TCE FROM 2 FOR 12) AS CODRE FROM RECDIS B"
                          " JOIN VINCODIGO W ON W.VINGRUPO = B.VINGRUPO AND W.VINCODIGO = B.VINCODIGO"
                          " LEFT JOIN RECTAB T ON T.CODRE = B.CODRE ORDER BY B.FICHA");
        for (auto row : rs)
            if (!row.is_null("FONTE")) by_fund_.emplace(key(row.text("FONTE")), row.text("CODRE"));
    }
    // The code for the agreement of `row` (its FONTE column); empty when none.
    std::string of(const db::Row& row) const {
        if (row.is_null("FONTE")) return {};
        auto it = by_fund_.find(key(row.text("FONTE")));
        return it == by_fund_.end() ? std::string() : it->second;
    }

  private:
    static std::string key(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::unordered_map<std::string, std::string> by_fund_; // the first line of a fund wins
};

// Agreements started in the bimester (ammConvenioAuxilio2003.TXT).
void AMMCONVENIOAUXILIO2003(gen::FileWriter& w) {
    w.start();
    const std::string& id = w.run().id_pessoa;
    // CdsAux2: the court revenue code of every agreement of the entity, from its own revenue code.
    std::unordered_multimap<std::string, std::string> by_code;
    for (auto row :
         w.query("SELECT A.CONVENIO, SUBSTRING(R.COD_TCE FROM 2 FOR 12) AS CODRE FROM CADCONV A"
                 " JOIN TABEMPRESA G ON G.EMPRESA = A.EMPRESA LEFT JOIN RECTAB R ON R.CODRE = A.CODRE"
                 " WHERE G.CODAUDESP = ? AND " +
                     agreement_type_sql("A") + " ORDER BY A.CONVENIO",
                 {id}))
        by_code.emplace(row.text("CODRE"), row.text("CONVENIO"));
    // The first other agreement with the code, in code order of the agreements.
    auto other_with_code = [&](const std::string& codre, const std::string& convenio) {
        std::string first;
        auto [b, e] = by_code.equal_range(codre);
        for (auto it = b; it != e; ++it)
            if (it->second != convenio && (first.empty() || it->second < first)) first = it->second;
        return first;
    };

    const FirstRevenueCodes revenue_codes(w);
    auto rs = w.query(convenio_sql(), bimester_range(w.run()));
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string convenio = row.text("CONVENIO"), numconv = row.text("NUMCONV");
            const std::string tipo = row.text("TIPO"), codre = revenue_codes.of(row);
            const bool receitas = tipo == "4" || tipo == "5";
            const std::string hint = "MÓDULO CONTAS - CADASTRO DE CONVÊNIO \r (CONVÊNIO Nº " + numconv + ")";

            if (row.is_null("DTPUB")) w.log("CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", hint);
            if (row.is_null("DATA")) w.log("CAMPO DATA DE INÍCIO DO CONVÊNIO NÃO PODE SER VAZIO", hint);
            if (row.is_null("DTVENC")) w.log("CAMPO DATA DE VENCIMENTO NÃO PODE SER VAZIO", hint);
            if (blank(row.text("CONTA"))) w.log("CAMPO CONTA DO CONVÊNIO NÃO PODE SER VAZIO", hint);
            if (blank(row.text("FORNEC_CONC"))) w.log("CAMPO CONCESSOR DO CONVÊNIO NÃO PODE SER VAZIO", hint);
            if (blank(codre)) w.log("CAMPO \"CODIGO DE RECEITA\" DO CONVÊNIO NÃO PODE SER VAZIO", hint);
            if (blank(row.text("ESPECIF")))
                w.log("CAMPO OBJETO/DESCRIÇÃO DO CONVÊNIO NÃO PODE SER VAZIO", hint);
            if (refused_fund(to_number(row.text("FONTE"))))
                w.log("FONTE DE RECURSO INVÁLIDA PARA CONVÊNIO \rINFORME UMA FONTE DE RECURSO FORA DO "
                      "INTERVALO DE "
                      "495 A 500 E FORA DE 339 A 369.",
                      hint);
            if (receitas && blank(codre))
                w.log("NÃO HÁ RECEITAS COM O MESMO CÓDIGO DE APLICAÇÃO \r (CONVÊNIO Nº " + numconv + ")", "");
            // An empty code is no code shared with another agreement (it was reported above).
            if (receitas && !blank(codre))
                if (auto other = other_with_code(codre, convenio); !other.empty())
                    w.log("NÃO PODE HAVER RECEITAS DO TCE RELACIONADAS A MAIS DE UM CONVÊNIO!!!",
                          "MODIFIQUE OU EFETUE O DESDOBRAMENTO DA RECEITA!!! - (CONVÊNIO Nº " + convenio +
                              " IGUAL AO CONVENIO " + other + ")");

            std::string codre1, codre2;
            if (receitas) (codre == "2" ? codre2 : codre1) = codre;
            const std::string inicio = row.text("DATA");
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "CONVENIO", "S", 9)
                .field(row, "BANCO", "S", 3)
                .field(row, "AGENCIA", "S", 7)
                .field(row, "CONTA", "S", 14)
                .field(row, "TIPOREC", "S", 1)
                .named("CODRE")
                .field("S", codre1, 12)
                .named("CODRE")
                .field("S", codre2, 12)
                .field("S", "", 13)
                .field(row, "FONTE", "N", 3)
                .field(row, "TERMO", "S", 7)
                .named("DATA")
                .field("DTRACO", inicio, 10)
                .field(row, "DTVENC", "DTRACO", 10)
                .named("FORNEC_CONC")
                .field("S", remove_quebras(row.text("FORNEC_CONC")), 80)
                .field(row, "NUMEDICAOPUB", "S", 7)
                .field(row, "ANOPUB", "S", 4)
                .field(row, "DTPUB", "DTRACO", 10)
                .field(row, "VALOR", "V", 16)
                .field(row, "VALORCONTRAPARTIDA", "V", 16)
                .field(row, "VALOR", "V", 16)
                .field("S", "R$", 30)
                .text("A")
                .text("")
                .named("ESPECIF")
                .field("S", remove_quebras(row.text("ESPECIF")), 250)
                .field("S", "", 7)
                .field("S", "", 6)
                .text("O")
                .named("DATA")
                .field("DTRACO", inicio, 10);
        }))
        return;
    w.finish();
}

// The revenue entries of the entity in the bimester's months with their fund code and court revenue
// code, positive (`sign` "> 0") or reversals ("< 0"), for the outer query to select and group.
std::string entries_sql(std::string_view sign) {
    return "SELECT EXTRACT(MONTH FROM A.DTLAN) AS MES, A.DTLAN, A.VAREC, " + fund_sql("C") +
           " AS FONTE, SUBSTRING(D.COD_TCE FROM 2 FOR 12) AS CODRE, D.COD_TCE"
           " FROM RECEIT A"
           " JOIN RECDIS B ON B.FICHA = A.FICHA"
           " JOIN VINCODIGO C ON C.VINGRUPO = B.VINGRUPO AND C.VINCODIGO = B.VINCODIGO"
           " JOIN RECTAB D ON D.CODRE = B.CODRE"
           " JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA"
           " WHERE E.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?) AND CAST(A.VAREC AS "
           "NUMERIC(15,2)) " +
           std::string(sign);
}

// The transfers of one day, fund and revenue code.
std::string transfers_sql(std::string_view sign) {
    return "SELECT X.MES, X.FONTE, X.CODRE, X.DTLAN AS DATAREPASSE, SUM(X.VAREC) AS VALORREPASSE FROM (" +
           entries_sql(sign) + ") X WHERE " + transfer_sql("X.FONTE", "X.COD_TCE") +
           " GROUP BY X.FONTE, X.CODRE, X.DTLAN, X.MES ORDER BY X.MES, X.DTLAN, X.FONTE, X.CODRE";
}

// Monthly transfers received (ammRealizacaoMensalConvenio2003.TXT): the month before the entity code.
void AMMREALIZACAOMENSALCONVENIO2003(gen::FileWriter& w) {
    w.start();
    const TransferAgreements agreements(w);
    auto rs = w.query(transfers_sql("> 0"), month_params(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string fonte = row.text("FONTE"), codre = row.text("CODRE");
            const std::string convenio = agreements.of_fund_and_code(fonte, codre, "0");
            if (convenio == "0")
                w.log("NÃO EXISTE CONVÊNIO INFORMADO PARA A FONTE '" + fonte + "' E CODIGO DE RECEITA '" +
                          codre + "' !!!",
                      "");
            const bool shared = codre.starts_with("2422") || codre.starts_with("1722");
            auto date = [&] {
                if (shared)
                    r.field(row, "DATAREPASSE", "DTRACO", 10);
                else
                    r.text(std::string(10, ' '));
            };
            auto marker = [&] { r.text(shared ? "999999999999999" : std::string(15, ' ')); };
            auto amount = [&] {
                if (shared)
                    r.field(row, "VALORREPASSE", "V", 15);
                else
                    r.text(std::string(15, ' '));
            };
            r.field(row, "MES", "N", 2)
                .named("IdPessoa")
                .field("N", id, 7)
                .named("CONVENIO")
                .field("S", convenio, 9)
                .field(row, "DATAREPASSE", "DTRACO", 10)
                .field(row, "VALORREPASSE", "V", 16);
            marker();
            r.field("S", "N", 1).field("S", "N", 1).field(row, "CODRE", "S", 12).field("S", "", 3);
            date();
            marker();
            amount();
            amount();
            date();
        }))
        return;
    w.finish();
}

// Income of investing the agreement funds (ammAplicFinanceiraConvenio2003.TXT), by month.
void ammAplicFinanceiraConvenio2003(gen::FileWriter& w) {
    w.start();
    const TransferAgreements agreements(w);
    auto rs =
        w.query("SELECT X.MES, X.FONTE, X.CODRE, SUM(X.VAREC) AS VALORREPASSE FROM (" + entries_sql("> 0") +
                    ") X WHERE X.COD_TCE STARTING WITH '41325' AND " + agreement_fund_sql("X.FONTE") +
                    " GROUP BY X.FONTE, X.CODRE, X.MES ORDER BY X.MES, X.FONTE, X.CODRE",
                month_params(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string fonte = row.text("FONTE");
            const std::string convenio = agreements.of_fund(fonte, "0");
            if (convenio == "0") w.log("NÃO EXISTE CONVÊNIO INFORMADO PARA A FONTE '" + fonte + "' !!!", "");
            r.field(row, "MES", "N", 2)
                .named("IdPessoa")
                .field("N", id, 7)
                .named("CONVENIO")
                .field("S", convenio, 9)
                .field(row, "CODRE", "S", 12)
                .field(row, "VALORREPASSE", "V", 16)
                .field("V", "0", 16);
        }))
        return;
    w.finish();
}

// Reversed transfers (ammEstornoRepasseConvenio2003.TXT).
void AMMESTORNOREPASSECONVENIO2003(gen::FileWriter& w) {
    w.start();
    const TransferAgreements agreements(w);
    auto rs = w.query(transfers_sql("< 0"), month_params(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string fonte = row.text("FONTE");
            const std::string convenio = agreements.of_fund(fonte, "");
            if (blank(convenio)) w.log("NÃO EXISTE CONVÊNIO INFORMADO PARA A FONTE '" + fonte + "' !!!", "");
            r.field(row, "MES", "N", 2)
                .named("IdPessoa")
                .field("N", id, 7)
                .named("CONVENIO")
                .field("S", convenio, 9)
                .field(row, "DATAREPASSE", "DTRACO", 10)
                .field(row, "VALORREPASSE", "V", 16)
                .field("S", "ANULAÇÃO DA RECEITA", 250)
                .field("S", "N", 1)
                .field("S", "N", 1)
                .field(row, "CODRE", "S", 12)
                .field(row, "FONTE", "N", 3);
        }))
        return;
    w.finish();
}

// Amendment terms of the agreements registered in the bimester. The updated total is the
// agreement's value plus the amendment's, a missing value counting as zero.
constexpr std::string_view kTermoAditivoSql = R"(
SELECT A.CONVENIO, A.DATAENCERRAMENTO, A.DTLAN,
  CAST(SUBSTRING(A.DESCRICAO FROM 1 FOR 255) AS VARCHAR(255)) AS DESCRICAO,
  COALESCE(A.VALOR, 0) + COALESCE(B.VALOR, 0) AS VALORTOTAL
FROM CADCONVADITAMENTO A
JOIN CADCONV B ON B.CONVENIO = A.CONVENIO
JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA
WHERE C.CODAUDESP = ? AND A.DTLAN BETWEEN ? AND ?
ORDER BY A.CONVENIO, A.DTLAN, A.TERMO
)";

// Amendment terms of agreements (ammTermoAditivoConvenio2003.TXT).
void AMMTERMOADITIVOCONVENIO2003(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kTermoAditivoSql, bimester_range(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "CONVENIO", "N", 10)
                .field(row, "DTLAN", "DTRACO", 10)
                .field("S", "", 10)
                .field("S", "", 4)
                .field("S", "", 10)
                .field(row, "DATAENCERRAMENTO", "DTRACO", 10)
                .field(row, "VALORTOTAL", "V", 16)
                .field("S", "", 10)
                .named("DESCRICAO")
                .field("S", remove_quebras(row.text("DESCRICAO")), 255)
                .field("S", "", 10);
        }))
        return;
    w.finish();
}

// The fund sources of 700 and above of the agreements started in the bimester, each related to the
// court's standard source 7999 (ammCorrelacaoConvenio.TXT).
void AMMCORRELACAOCONVENIO(gen::FileWriter& w) {
    const std::string fonte = fund_sql("V");
    gen::simple_writer(w,
                       "SELECT A.CONVENIO, " + fonte +
                           " AS FONTE, '7999' AS PADRAO FROM CADCONV A"
                           " JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO"
                           " JOIN TABEMPRESA G ON G.EMPRESA = A.EMPRESA"
                           " WHERE G.CODAUDESP = ? AND A.DATA BETWEEN ? AND ? AND " +
                           agreement_type_sql("A") + " AND " + fonte + " >= 700 ORDER BY A.CONVENIO",
                       {gen::kIdPessoa, {"FONTE", "N", 3}, {"PADRAO", "N", 4}}, bimester_range(w.run()));
}

// Agreements started before the fiscal year and still in force in it (their due date, or the closing
// date of an amendment, in the year or later), one record per agreement (ammFonteXConvenioAuxilio.TXT).
void AMMFONTEXCONVENIOAUXILIO(gen::FileWriter& w) {
    w.start();
    const auto& run = w.run();
    const std::int64_t year = std::stoi(run.ano_exercicio);
    auto rs =
        w.query("SELECT DISTINCT COALESCE(A.CONVENIO, '0') AS CONVENIO,"
                " SUBSTRING(R.COD_TCE FROM 2 FOR 12) AS CODRE FROM CADCONV A"
                " LEFT JOIN CADCONVADITAMENTO B ON B.CONVENIO = A.CONVENIO"
                " JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA"
                " JOIN VINCODIGO D ON D.VINGRUPO = A.VINGRUPO AND D.VINCODIGO = A.VINCODIGO"
                " LEFT JOIN RECTAB R ON R.CODRE = A.CODRE"
                " WHERE EXTRACT(YEAR FROM A.DATA) <> ?"
                " AND EXTRACT(YEAR FROM COALESCE(B.DATAENCERRAMENTO, A.DTVENC)) >= ?"
                " AND C.CODAUDESP = ? AND " +
                    agreement_type_sql("A") + " AND " + agreement_fund_sql(fund_sql("D")) + " ORDER BY 1",
                {year, year, run.id_pessoa});
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string convenio = row.text("CONVENIO"), codre = row.text("CODRE");
            if (blank(codre))
                w.log("CODIGO DE RECEITA NÃO INFORMADO NO CADASTRO DO CONVENIO ",
                      "ENTRE NO MÓDULO CONTAS - CADASTROS AUXILIARES - 8-CONVENIOS - INFORME O CODIGO DE "
                      "RECEITA "
                      "PARA O \r (CONVENIO Nº: " +
                          convenio + ")");
            const bool corrente = codre.starts_with("1");
            r.named("IdPessoa")
                .field("N", run.id_pessoa, 7)
                .field(row, "CONVENIO", "S", 9)
                .named("CODRE")
                .field("S", corrente ? codre : "", 12)
                .named("CODRE")
                .field("S", corrente ? "" : codre, 12)
                .field("S", "", 13);
        }))
        return;
    w.finish();
}

// The agreement files this program has no data for: an empty file shown as not generated.
void not_generated(gen::FileWriter& w) {
    w.start();
    if (!w.each_index(0, [](std::size_t, gen::Record&) {})) return;
    w.not_generated();
}

// The same without showing the file's progress bar first.
void not_generated_without_progress(gen::FileWriter& w) {
    w.start();
    w.not_generated();
}

constexpr WriterBinding kWriters[] = {
    {"AMMCONVENIOAUXILIO2003", &AMMCONVENIOAUXILIO2003},
    {"AMMREALIZACAOMENSALCONVENIO2003", &AMMREALIZACAOMENSALCONVENIO2003},
    {"ammAplicFinanceiraConvenio2003", &ammAplicFinanceiraConvenio2003},
    {"AMMESTORNOREPASSECONVENIO2003", &AMMESTORNOREPASSECONVENIO2003},
    {"AMMRESSARCIMENTODEVOLUCAOSALDOCONVENIO", &not_generated},
    {"AMMPGMTOEXTRAORCAMCONVENIO2003", &not_generated_without_progress},
    {"AMMEXECUCAORECURSOSPROPRIOS", &not_generated},
    {"AMMTERMOADITIVOCONVENIO2003", &AMMTERMOADITIVOCONVENIO2003},
    {"AMMDOTACAOESTADUALCONVENIO", &not_generated},
    {"AMMINTERVENIENTECONVENIO", &not_generated},
    {"AMMDOTACAOESTADUALADITIVOCONVENIO", &not_generated},
    {"AMMCORRELACAOCONVENIO", &AMMCORRELACAOCONVENIO},
    {"AMMFONTEXCONVENIOAUXILIO", &AMMFONTEXCONVENIOAUXILIO},
};

} // namespace

std::span<const WriterBinding> agreement_writers() {
    return kWriters;
}

} // namespace korval::layouts
