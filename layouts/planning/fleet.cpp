// Fleet and fuel control files of the "Controle Interno" group: the vehicle register, the fuel
// liquidations (of the year and of restos a pagar) and their reversals, the monthly fuel movement per
// vehicle, the fuel stock, the odometer and hour-meter readings, the vehicles' organ and unit, fuel
// losses and vehicle write-offs.
#include "data/routines.h"
#include "layouts/writers.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace korval::layouts {
namespace {

// The run's entity, then the first and the last day of the bimester of the fiscal year.
db::Params bimester(const gen::RunValues& v) {
    int year = std::stoi(v.ano_exercicio);
    int first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    return {v.id_pessoa, Date{year, first, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

// The first and the last day of the bimester, without the entity.
db::Params bimester_dates(const gen::RunValues& v) {
    auto p = bimester(v);
    return {p[1], p[2]};
}

bool empty_text(std::string_view s) {
    return s.empty();
}

// ----- Vehicle register -----

constexpr std::string_view kFrotaSql = R"(
SELECT A.SEQUENCIA AS ID, A.MODELO AS DESCRICAO,
       CAST(CASE A.VINCULO WHEN 'PRÓPRIO' THEN '1' WHEN 'CEDIDO' THEN '2' WHEN 'LOCADO' THEN '3' ELSE '99' END
         AS VARCHAR(2)) AS TIPOVINC,
       CAST(CASE A.CODIGO_TIPO_VEI WHEN 1 THEN '1' WHEN 2 THEN '2' WHEN 3 THEN '999' WHEN 4 THEN '5'
         WHEN 5 THEN '3' WHEN 6 THEN '1' WHEN 7 THEN '99' WHEN 8 THEN '999' ELSE '999' END AS VARCHAR(3))
         AS NATUREZATIPO,
       A.CODIGO_BEM_PAR, A.FIPE_CODMODELO AS MODELO, A.ANO AS ANOFABRICACAO,
       CAST(CASE A.COMBUSTIVEL WHEN 'G' THEN '2' WHEN 'A' THEN '1' WHEN 'D' THEN '3' WHEN 'F' THEN '6' ELSE '99'
         END AS VARCHAR(2)) AS COMBUSTIVEL,
       A.PLACA, A.RENAVAM, A.DTCADASTRO
FROM VEICULO A
WHERE A.DTCADASTRO BETWEEN ? AND ?
ORDER BY A.MODELO, A.SEQUENCIA
)";

void AmmCadFrotaVeiculos(gen::FileWriter& w) {
    gen::simple_writer(w, kFrotaSql,
                       {gen::kIdPessoa,
                        {"ID", "N", 7},
                        {"DESCRICAO", "S", 100},
                        {"TIPOVINC", "N", 2},
                        {"NATUREZATIPO", "N", 4},
                        {"CODIGO_BEM_PAR", "S", 10},
                        {"MODELO", "S", 12},
                        {"ANOFABRICACAO", "N", 4},
                        {"COMBUSTIVEL", "N", 2},
                        {"PLACA", "S", 12},
                        {"RENAVAM", "S", 20},
                        {"DTCADASTRO", "DTRACO", 10}},
                       bimester_dates(w.run()), [&](const db::Row& row) {
                           const std::string hint = "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS \r (PLACA Nº " +
                                                    row.text("PLACA") + "), NOME: " + row.text("DESCRICAO");
                           if (trimmed(row.text("MODELO")).empty())
                               w.log("CAMPO CÓDIGO DO MODELO DA TABELA FIPE NÃO PODE SER VAZIO", hint);
                           if (empty_text(row.text("RENAVAM")))
                               w.log("CAMPO RENAVAM NÃO PODE SER VAZIO", hint);
                           if (empty_text(row.text("ANOFABRICACAO")))
                               w.log("CAMPO ANO DE FABRICAÇÃO DO VEÍCULO NÃO PODE SER VAZIO", hint);
                       });
}

// ----- Fuel liquidations and their reversals -----

// The items of each liquidation summed first, so that a liquidation with several items counts its
// amount once; a liquidation without items counts a quantity of 1.
constexpr std::string_view kItens = R"(
LEFT JOIN (SELECT PKEMP, NUMLIQ, SUM(QTD) AS QTD FROM VIEWLIQ_ITEM GROUP BY PKEMP, NUMLIQ) I
       ON I.PKEMP = A.PKEMP AND I.NUMLIQ = A.NUMSUB)";

// A fuel expense: characters 2 to 11 of the court expense code begin with 33903001; for the year's
// budget the sub-element (characters 10 and 11) is one of 01 to 05.
constexpr std::string_view kCombustivel = "SUBSTRING(B.BALCO_TCE FROM 2 FOR 8) = '33903001'";
constexpr std::string_view kOrcamentario =
    " AND C.EXTRA = 'N' AND SUBSTRING(B.BALCO_TCE FROM 10 FOR 2) IN ('01', '02', '03', '04', '05')";
constexpr std::string_view kRestos = " AND C.EXTRA = 'S' AND C.BALCO LIKE '3211%'";

std::string liquidation_sql(bool rap, bool estorno) {
    std::string select = "SELECT D.CODAUDESP AS IDPESSOA, ";
    std::string group = "D.CODAUDESP, ";
    if (estorno) {
        select += "E.LIQSEQ_ORDCRONOL AS SEQ, EXTRACT(YEAR FROM E.DATAE) AS ANO, ";
        group += "E.LIQSEQ_ORDCRONOL, EXTRACT(YEAR FROM E.DATAE), ";
    } else {
        select += "A.LIQSEQ_ORDCRONOL AS SEQ, EXTRACT(YEAR FROM A.DATAE) AS ANO, ";
        group += "A.LIQSEQ_ORDCRONOL, EXTRACT(YEAR FROM A.DATAE), ";
    }
    if (rap) {
        select += "B.ANO_RESTO, EXTRACT(YEAR FROM B.DATAE) AS ANO_EMP, ";
        group += "B.ANO_RESTO, EXTRACT(YEAR FROM B.DATAE), ";
    }
    if (estorno) {
        select += "A.LIQSEQ_ORDCRONOL AS ESTSEQ, ";
        group += "A.LIQSEQ_ORDCRONOL, ";
    }
    select += "SUBSTRING(B.BALCO_TCE FROM 10 FOR 2) AS TPCOMBUSTIVEL, EXTRACT(MONTH FROM A.DATAE) AS MES, ";
    group += "SUBSTRING(B.BALCO_TCE FROM 10 FOR 2), EXTRACT(MONTH FROM A.DATAE)";
    if (estorno) {
        select += "COALESCE(B.NEMPG_XML, CAST(B.NEMPG AS VARCHAR(15))) AS NEMPG, ";
        group += ", COALESCE(B.NEMPG_XML, CAST(B.NEMPG AS VARCHAR(15)))";
    }
    select += "CAST(SUM(COALESCE(I.QTD, 1)) AS NUMERIC(18,3)) AS QTD, ";
    select += estorno ? "CAST(SUM(A.VADEM) * -1 AS NUMERIC(18,2)) AS VALIQ"
                      : "CAST(SUM(A.VADEM) AS NUMERIC(18,2)) AS VALIQ";
    std::string sql = select + "\nFROM VIEWLIQ A\n";
    if (estorno) sql += "JOIN VIEWLIQ E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA\n";
    sql += "JOIN DESPES B ON B.PKEMP = A.PKEMP\nJOIN DESDIS C ON C.FICHA = B.FICHA\n"
           "JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA";
    sql += kItens;
    sql += "\nWHERE D.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND ";
    sql += kCombustivel;
    sql += rap ? kRestos : kOrcamentario;
    sql += estorno ? " AND A.VADEM < 0" : " AND A.VADEM > 0";
    sql += "\nGROUP BY " + group + "\nORDER BY A.LIQSEQ_ORDCRONOL";
    return sql;
}

void AMMLIQUIDACAOCOMBUSTIVEL(gen::FileWriter& w) {
    gen::simple_writer(w, liquidation_sql(false, false),
                       {{"IDPESSOA", "N", 7},
                        {"SEQ", "N", 15},
                        {"ANO", "N", 4},
                        {"TPCOMBUSTIVEL", "N", 2},
                        {"MES", "N", 2},
                        {"QTD", "Q", 10},
                        {"VALIQ", "V", 16}},
                       bimester(w.run()));
}

void AMMLIQUIDACAOCOMBUSTIVELRAP(gen::FileWriter& w) {
    gen::simple_writer(w, liquidation_sql(true, false),
                       {{"IDPESSOA", "N", 7},
                        {"SEQ", "N", 15},
                        {"ANO", "N", 4},
                        {"ANO_RESTO", "N", 4},
                        {"ANO_EMP", "N", 4},
                        {"TPCOMBUSTIVEL", "N", 2},
                        {"MES", "N", 2},
                        {"QTD", "Q", 10},
                        {"VALIQ", "V", 16}},
                       bimester(w.run()));
}

void AMMESTLIQUIDACAOCOMBUSTIVEL(gen::FileWriter& w) {
    gen::simple_writer(w, liquidation_sql(false, true),
                       {{"IDPESSOA", "N", 7},
                        {"SEQ", "N", 15},
                        {"ANO", "N", 4},
                        {"ESTSEQ", "N", 15},
                        {"TPCOMBUSTIVEL", "N", 2},
                        {"MES", "N", 2},
                        {"QTD", "Q", 10},
                        {"VALIQ", "V", 16}},
                       bimester(w.run()));
}

void AMMESTLIQUIDACAOCOMBUSTIVELRAP(gen::FileWriter& w) {
    gen::simple_writer(w, liquidation_sql(true, true),
                       {{"IDPESSOA", "N", 7},
                        {"SEQ", "N", 15},
                        {"ANO", "N", 4},
                        {"ANO_RESTO", "N", 4},
                        {"ANO_EMP", "N", 4},
                        {"ESTSEQ", "N", 15},
                        {"TPCOMBUSTIVEL", "N", 2},
                        {"MES", "N", 2},
                        {"QTD", "Q", 10},
                        {"VALIQ", "V", 16}},
                       bimester(w.run()));
}

// ----- Fuel movement, losses and stock -----

// Fuel issued from the stock in the bimester (transfers between stocks left out).
constexpr std::string_view kMovimentoSql = R"(
SELECT B.PLACA, B.SEQUENCIA AS IDVEICULO,
       CAST(CASE D.TIPOCOMB WHEN 'G' THEN '2' WHEN 'A' THEN '1' WHEN 'D' THEN '3' ELSE '' END AS VARCHAR(1))
         AS COMBUSTIVEL,
       EXTRACT(MONTH FROM C.DTPAG) AS MES, CAST(SUM(COALESCE(A.QUAN2, 0)) AS NUMERIC(18,3)) AS QTD
FROM ICADREQ A
JOIN VEICULO B ON B.PLACA = A.PLACA
JOIN REQUI C ON C.REQUI = A.REQUI
JOIN CADEST D ON D.CADPRO = A.CADPRO
WHERE D.TIPOPRO = 'C' AND C.SAID = 'S' AND C.COMP IS DISTINCT FROM 'T' AND C.DTPAG BETWEEN ? AND ?
  AND D.TIPOCOMB IN ('A', 'D', 'G')
GROUP BY B.PLACA, B.SEQUENCIA, D.TIPOCOMB, EXTRACT(MONTH FROM C.DTPAG)
ORDER BY 4, 2
)";

void AMMMOVIMENTOCOMBUSTIVEL(gen::FileWriter& w) {
    gen::simple_writer(
        w, kMovimentoSql,
        {gen::kIdPessoa, {"IDVEICULO", "N", 7}, {"COMBUSTIVEL", "N", 2}, {"MES", "N", 2}, {"QTD", "Q", 10}},
        bimester_dates(w.run()));
}

// Fuel delivered without a vehicle: small quantities used in the workshop.
constexpr std::string_view kPerdaSql = R"(
SELECT CAST(CASE D.TIPOCOMB WHEN 'G' THEN '2' WHEN 'A' THEN '1' WHEN 'D' THEN '3' ELSE '' END AS VARCHAR(1))
         AS COMBUSTIVEL,
       EXTRACT(MONTH FROM C.DTPAG) AS MES, 4 AS TIPO, CAST(SUM(COALESCE(A.QUAN2, 0)) AS NUMERIC(18,3)) AS QTDE,
       'PEQUENA QUANTIDADE UTILIZADA EM OFICINA' AS DESCRICAO
FROM ICADREQ A
JOIN REQUI C ON C.REQUI = A.REQUI
JOIN CADEST D ON D.CADPRO = A.CADPRO
WHERE (A.PLACA IS NULL OR A.PLACA = '') AND C.SAID = 'S' AND C.COMP IS DISTINCT FROM 'T'
  AND C.DTPAG BETWEEN ? AND ? AND D.TIPOCOMB IN ('A', 'D', 'G')
GROUP BY D.TIPOCOMB, EXTRACT(MONTH FROM C.DTPAG)
ORDER BY 2, 1
)";

void AMMPERDACOMBUSTIVEL(gen::FileWriter& w) {
    gen::simple_writer(w, kPerdaSql,
                       {gen::kIdPessoa,
                        {"COMBUSTIVEL", "N", 2},
                        {"MES", "N", 2},
                        {"TIPO", "N", 2},
                        {"QTDE", "Q", 10},
                        {"DESCRICAO", "S", 500}},
                       bimester_dates(w.run()));
}

// The stock of each fuel at the start and at the end of each month of the bimester, from the
// purchasing module's stock balance. The balances of the products of one fuel are summed: the
// record has no product, and two products with the same balances are two quantities, not one.
constexpr std::string_view kEstoqueSql = R"(
SELECT MES, COMBUSTIVEL, CAST(SUM(SALDO_ANTERIOR) AS NUMERIC(18,3)) AS SALDO_ANTERIOR,
       CAST(SUM(SALDO_ATUAL) AS NUMERIC(18,3)) AS SALDO_ATUAL
FROM (
  SELECT CAST(? AS INTEGER) AS MES,
         CASE P.TIPOCOMB WHEN 'G' THEN '2' WHEN 'A' THEN '1' WHEN 'D' THEN '3' END AS COMBUSTIVEL,
         B.SALDO_ANTERIOR, B.SALDO_ATUAL
  FROM BALANCETE_COMPRAS(?, ?, '___.___.___') B
  JOIN CADEST P ON P.CADPRO = B.PRODUTO
  WHERE P.TIPOPRO = 'C'
  UNION ALL
  SELECT CAST(? AS INTEGER) AS MES,
         CASE P.TIPOCOMB WHEN 'G' THEN '2' WHEN 'A' THEN '1' WHEN 'D' THEN '3' END AS COMBUSTIVEL,
         B.SALDO_ANTERIOR, B.SALDO_ATUAL
  FROM BALANCETE_COMPRAS(?, ?, '___.___.___') B
  JOIN CADEST P ON P.CADPRO = B.PRODUTO
  WHERE P.TIPOPRO = 'C'
) X
GROUP BY MES, COMBUSTIVEL
ORDER BY MES, COMBUSTIVEL NULLS LAST
)";

void AmmEstoqueCombustivel(gen::FileWriter& w) {
    const auto& v = w.run();
    int year = std::stoi(v.ano_exercicio);
    db::Params params;
    for (const std::string& m : {v.mes1, v.mes2}) {
        int month = std::stoi(m);
        params.push_back(std::int64_t{month});
        params.push_back(Date{year, month, 1});
        params.push_back(Date{year, month, Date::days_in_month(year, month)});
    }
    gen::simple_writer(w, kEstoqueSql,
                       {gen::kIdPessoa,
                        {"COMBUSTIVEL", "N", 2},
                        {"MES", "N", 2},
                        {"SALDO_ANTERIOR", "Q", 10},
                        {"SALDO_ATUAL", "Q", 10}},
                       params);
}

// ----- Odometer and hour-meter readings -----

constexpr std::string_view kVeiculosSql = R"(
SELECT B.SEQUENCIA AS IDVEICULO, B.PLACA, B.DTINSTH AS CONTROLE,
       CASE WHEN B.HORIMETRO = 'S' THEN '2' ELSE '1' END AS TIPOMEDIDOR,
       COALESCE(B.KMINICIAL, 0) AS KMINICIAL
FROM VEICULO B
WHERE B.BAIXADO = 'N' OR B.BAIXADO IS NULL
ORDER BY B.SEQUENCIA
)";

// The readings of each plate per delivery day up to the end of the bimester. The requisitions of the
// period come first (by date) and then their items by key; R.REQUI + 0 keeps the optimizer from
// reading every item on file and looking up its requisition.
constexpr std::string_view kLeiturasSql = R"(
SELECT I.PLACA, R.DTPAG, MIN(I.KM) AS KMMIN, MAX(I.KM) AS KMMAX
FROM REQUI R
JOIN ICADREQ I ON I.REQUI = R.REQUI + 0
WHERE R.DTPAG <= ? AND I.PLACA IS NOT NULL AND I.PLACA <> ''
GROUP BY I.PLACA, R.DTPAG
ORDER BY I.PLACA, R.DTPAG
)";

struct Leitura {
    Date dia;
    std::int64_t menor = 0, maior = 0; // 0 when the day has no reading
};

// One reading record of a vehicle and month: the first and the last reading, and the date of the last.
struct Odometro {
    std::int64_t inicial = 0, final = 0;
    std::optional<Date> data_fim;
};

// HINICIAL: in January the installation reading; later the smallest reading of the last delivery
// day before the month (the installation reading when that is 0 or there is none). HFINAL: the
// largest reading of the month, else the largest before it, else the installation reading.
Odometro leitura_do_mes(const std::vector<Leitura>& dias, int year, int month, std::int64_t km_inicial) {
    const Date inicio{year, month, 1};
    Odometro o;
    const Leitura* ultimo_antes = nullptr;
    std::int64_t maior_antes = 0, maior_no_mes = 0;
    for (const Leitura& d : dias) {
        if (d.dia < inicio) {
            ultimo_antes = &d;
            maior_antes = std::max(maior_antes, d.maior);
        } else if (d.dia.year == year && d.dia.month == month) {
            maior_no_mes = std::max(maior_no_mes, d.maior);
            o.data_fim = d.dia;
        }
    }
    o.inicial = km_inicial;
    if (month != 1 && ultimo_antes && ultimo_antes->menor != 0) o.inicial = ultimo_antes->menor;
    o.final = maior_no_mes != 0 ? maior_no_mes : maior_antes != 0 ? maior_antes : km_inicial;
    return o;
}

std::string hint_veiculo(std::string_view placa) {
    return "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS \r (PLACA Nº " + std::string(placa) + ")";
}

void AMMHODOMETROHORIMETRO(gen::FileWriter& w) {
    w.start();
    // The fiscal year of the database (MEXER) decides the months; the run's year when it has none.
    int year = std::stoi(w.run().ano_exercicio);
    auto cli = w.query("SELECT FIRST 1 MEXER FROM CADCLI");
    if (!cli.empty()) {
        std::string mexer = trimmed(cli.row(0).text("MEXER"));
        if (!mexer.empty() && mexer.find_first_not_of("0123456789") == std::string::npos)
            year = std::stoi(mexer);
    }
    const int months[] = {std::stoi(w.run().mes1), std::stoi(w.run().mes2)};
    auto veiculos = w.query(kVeiculosSql);
    auto leituras = w.query(kLeiturasSql, {Date{year, months[1], Date::days_in_month(year, months[1])}});

    std::map<std::string, std::vector<Leitura>> por_placa;
    for (auto row : leituras) {
        auto dia = row.date("DTPAG");
        if (!dia) continue;
        por_placa[row.text("PLACA")].push_back(
            {*dia, row.integer("KMMIN").value_or(0), row.integer("KMMAX").value_or(0)});
    }
    static const std::vector<Leitura> kNenhuma;

    const std::string& id = w.run().id_pessoa;
    long logged_vehicle = -1;
    if (!w.each_index(veiculos.size() * 2, [&](std::size_t i, gen::Record& r) {
            const db::Row v = veiculos.row(i / 2);
            const int month = months[i % 2];
            const std::string placa = v.text("PLACA");
            auto it = por_placa.find(placa);
            const auto& dias = it == por_placa.end() ? kNenhuma : it->second;
            const Odometro o = leitura_do_mes(dias, year, month, v.integer("KMINICIAL").value_or(0));
            if (o.inicial == 0 && o.final == 0) {
                r.skip();
                return;
            }
            // The month's number counted from the meter's installation month (which is 1). Without an
            // installation date there is nothing to count from: the vehicle is logged once and the
            // number left at zero.
            std::string numero;
            if (auto instalado = v.date("CONTROLE"))
                numero = std::to_string(month + (year - instalado->year) * 12 - instalado->month + 1);
            else if (logged_vehicle != static_cast<long>(i / 2)) {
                logged_vehicle = static_cast<long>(i / 2);
                w.log("CAMPO DATA DE INSTALAÇÃO DO HODÔMETRO/HORÍMETRO NÃO PODE SER VAZIO",
                      hint_veiculo(placa));
            }
            const Date data = o.data_fim.value_or(Date{year, month, Date::days_in_month(year, month)});
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(v, "IDVEICULO", "N", 7)
                .named("MES")
                .field("N", numero, 7)
                .named("MES")
                .field("N", std::to_string(month), 2)
                .field(v, "TIPOMEDIDOR", "N", 2)
                .named("DATAFIM")
                .field("DTRACO", data.text(), 10)
                .named("HINICIAL")
                .field("N", std::to_string(o.inicial), 10)
                .named("HFINAL")
                .field("N", std::to_string(o.final), 10)
                .text("0")
                .text("");
        }))
        return;
    w.finish();
}

// ----- Organ and unit, write-offs -----

// The vehicles with their cost centre. The budget lines of the centre's unit give its entity: a unit
// with lines of two entities lists the vehicle once for each (the rows are distinct with the entity
// code), a unit without lines once. The entities of each unit are read once, not per vehicle.
constexpr std::string_view kOrgaoUnidadeSql = R"(
SELECT DISTINCT V.PLACA, V.SEQUENCIA AS IDVEICULO, C.PODER, C.ORGAO, C.UNIDADE, V.AQUISICAO
FROM VEICULO V
JOIN CENTROCUSTO C ON C.PLACA = V.PLACA
WHERE ? = 1 OR V.DTCADASTRO BETWEEN ? AND ?
)";

constexpr std::string_view kEntidadesDaUnidadeSql = R"(
SELECT DISTINCT S.PODER, S.ORGAO, S.UNIDADE, E.CODAUDESP
FROM DESDIS S
LEFT JOIN TABEMPRESA E ON E.EMPRESA = S.EMPRESA
)";

void AMMORGAOUNIDADEVEICULO(gen::FileWriter& w) {
    w.start();
    db::Params params = bimester_dates(w.run());
    params.insert(params.begin(), std::int64_t{w.run().mes1 == "01" ? 1 : 0});
    auto veiculos = w.query(kOrgaoUnidadeSql, params);
    auto cli = w.query("SELECT FIRST 1 MEXER FROM CADCLI");
    const std::string ano_orc = cli.empty() ? std::string() : cli.row(0).text("MEXER");

    // (poder, orgao, unidade) -> the entity codes of its budget lines ("\x01" for none or a NULL code).
    constexpr std::string_view kNenhuma = "\x01";
    std::map<std::tuple<std::string, std::string, std::string>, std::set<std::string>> entidades;
    if (!veiculos.empty())
        for (auto row : w.query(kEntidadesDaUnidadeSql))
            entidades[{row.text("PODER"), row.text("ORGAO"), row.text("UNIDADE")}].insert(
                row.is_null("CODAUDESP") ? std::string(kNenhuma) : row.text("CODAUDESP"));

    struct Linha {
        std::string placa;
        std::int64_t id;
        std::string orgao, unidade, codaudesp, aquisicao;
        auto operator<=>(const Linha&) const = default;
    };
    std::set<Linha> linhas;
    for (auto row : veiculos) {
        const std::set<std::string> nenhuma{std::string(kNenhuma)};
        auto it = row.is_null("PODER") || row.is_null("ORGAO") || row.is_null("UNIDADE")
                      ? entidades.end()
                      : entidades.find({row.text("PODER"), row.text("ORGAO"), row.text("UNIDADE")});
        for (const std::string& codigo : it == entidades.end() ? nenhuma : it->second)
            linhas.insert({row.text("PLACA"), row.integer("IDVEICULO").value_or(0), row.text("ORGAO"),
                           row.text("UNIDADE"), codigo, row.text("AQUISICAO")});
    }
    const std::vector<Linha> rows(linhas.begin(), linhas.end());
    const std::string& id = w.run().id_pessoa;
    if (!w.each_index(rows.size(), [&](std::size_t i, gen::Record& r) {
            const Linha& l = rows[i];
            if (l.aquisicao.empty())
                w.log("CAMPO DATA DE AQUISIÇÃO NÃO PODE SER VAZIO", hint_veiculo(l.placa));
            const std::string hint =
                "MÓDULO COMPRAS - CADASTRO DE CENTRO DE CUSTO PARA VEÍCULOS \r (PLACA Nº " + l.placa + ")";
            if (l.orgao.empty()) w.log("CAMPO ORGÃO NÃO PODE SER VAZIO", hint);
            if (l.unidade.empty()) w.log("CAMPO UNIDADE NÃO PODE SER VAZIO", hint);
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("IDVEICULO")
                .field("N", std::to_string(l.id), 7)
                .named("ORGAO")
                .field("N", l.orgao, 2)
                .named("UNIDADE")
                .field("N", l.unidade, 3)
                .named("ANOORC")
                .field("N", ano_orc, 4)
                .named("AQUISICAO")
                .field("DTRACO", l.aquisicao, 10);
        }))
        return;
    w.finish();
}

constexpr std::string_view kBaixaSql = R"(
SELECT V.SEQUENCIA AS IDVEICULO, V.DTBAIXA AS DATA_MOV, CAST(NULLIF(TRIM(V.TPBAIXA), '') AS INTEGER) AS TIPO,
       SUBSTRING(V.NOTAEXPBAIXA FROM 1 FOR 500) AS HIST
FROM VEICULO V
WHERE V.BAIXADO = 'S' AND V.DTBAIXA BETWEEN ? AND ?
ORDER BY V.DTBAIXA, V.SEQUENCIA
)";

void AMMBAIXAVEICULOSEQUIPAMENTOS(gen::FileWriter& w) {
    gen::simple_writer(w, kBaixaSql,
                       {gen::kIdPessoa,
                        {"IDVEICULO", "N", 7},
                        {"DATA_MOV", "DTRACO", 10},
                        {"TIPO", "N", 2},
                        {"HIST", "S", 500}},
                       bimester_dates(w.run()));
}

// The fleet files this program has no data for: an empty file shown as not generated.
void not_generated(gen::FileWriter& w) {
    w.start();
    if (!w.each_index(0, [](std::size_t, gen::Record&) {})) return;
    w.not_generated();
}

constexpr WriterBinding kWriters[] = {
    {"AmmCadFrotaVeiculos", &AmmCadFrotaVeiculos},
    {"AMMLIQUIDACAOCOMBUSTIVEL", &AMMLIQUIDACAOCOMBUSTIVEL},
    {"AMMLIQUIDACAOCOMBUSTIVELRAP", &AMMLIQUIDACAOCOMBUSTIVELRAP},
    {"AMMESTLIQUIDACAOCOMBUSTIVEL", &AMMESTLIQUIDACAOCOMBUSTIVEL},
    {"AMMESTLIQUIDACAOCOMBUSTIVELRAP", &AMMESTLIQUIDACAOCOMBUSTIVELRAP},
    {"AMMMOVIMENTOCOMBUSTIVEL", &AMMMOVIMENTOCOMBUSTIVEL},
    {"AMMESTMOVIMENTOCOMBUSTIVEL", &not_generated},
    {"AmmEstoqueCombustivel", &AmmEstoqueCombustivel},
    {"AMMHODOMETROHORIMETRO", &AMMHODOMETROHORIMETRO},
    {"AMMORGAOUNIDADEVEICULO", &AMMORGAOUNIDADEVEICULO},
    {"AMMPERDACOMBUSTIVEL", &AMMPERDACOMBUSTIVEL},
    {"AMMBAIXAVEICULOSEQUIPAMENTOS", &AMMBAIXAVEICULOSEQUIPAMENTOS},
    {"AMMCOMBUSTIVELRECEBIDO", &not_generated},
};

} // namespace

std::span<const WriterBinding> fleet_writers() {
    return kWriters;
}

} // namespace korval::layouts
