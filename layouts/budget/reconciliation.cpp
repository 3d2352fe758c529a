// The bank reconciliation items of the bimester. The items the accounting product has pending at the
// end of the bimester (CONCILIA) are numbered on from the items of the earlier bimesters of the year,
// written to the file, and kept in TCEPR_CONCILIACAO in place of the bimester's earlier items. The
// replacement is one transaction, applied once the file is complete: a cancelled or failed file leaves
// the bimester's items as they were, and an item the database refuses fails the file.
#include "layouts/budget/revenue_bank.h"

#include "data/routines.h"

#include <string>
#include <vector>

namespace korval::layouts {
namespace {

// The pending items of each of the entity's accounts (not cash), per account number, kind, name and
// date, ordered by date within each account; the value with the sign of the kind.
constexpr std::string_view kItensSql = R"(
SELECT D.CONTA AS CHAVE, D.CONTAC, D.BANCO, REPLACE(SUBSTRING(D.AGENCIA FROM 1 FOR 4), '-', '') AS AGENCIA,
       C.GRUPO, C.NOME, C.NOMEGRUPO, C.DTLAN,
       IIF(C.GRUPO IN (1, 4),
           CAST(COALESCE(SUM(C.CREDI), 0) AS NUMERIC(18,2)) - CAST(COALESCE(SUM(C.DEBIT), 0) AS NUMERIC(18,2)),
           CAST(COALESCE(SUM(C.DEBIT), 0) AS NUMERIC(18,2)) - CAST(COALESCE(SUM(C.CREDI), 0) AS NUMERIC(18,2)))
         AS VALOR
FROM CONCILIA(?) C
JOIN DESCON D ON D.CONTA = C.CONTA
JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
WHERE E.CODAUDESP = ? AND C.GRUPO NOT IN (0, 5) AND D.BALCO NOT LIKE '3111%'
GROUP BY D.CONTA, D.CONTAC, D.BANCO, 4, C.GRUPO, C.NOME, C.NOMEGRUPO, C.DTLAN
ORDER BY D.CONTA, C.DTLAN, C.GRUPO, C.NOME, C.NOMEGRUPO
)";

// The court's type of a reconciliation item by the kind CONCILIA gives it.
std::string_view item_type(std::int64_t grupo) {
    switch (grupo) {
    case 1:
        return "13";
    case 2:
        return "10";
    case 3:
        return "18";
    case 4:
        return "23";
    default:
        return "";
    }
}

struct Item {
    long seq;
    std::string banco, agencia, conta, tipo, data, valor, descricao;
};

} // namespace

void AMMCONCILIACAOBANCARIA(gen::FileWriter& w) {
    w.start();
    const auto& run = w.run();
    const std::string bim = std::to_string(run.bimester);
    const db::Params bimester = {bim, run.ano_exercicio, run.id_pessoa};

    // The numbers go on from the highest of the earlier bimesters.
    auto max =
        w.query("SELECT MAX(SEQ) AS SEQ FROM TCEPR_CONCILIACAO WHERE BIM < ? AND EXERC = ? AND IDPESSOA = ?",
                bimester);
    long seq = static_cast<long>(max.integer(0, 0).value_or(0)) + 1;

    auto rs = w.query(kItensSql, {month_end(run, std::stoi(run.mes2)), run.id_pessoa});
    std::vector<Item> items;
    std::vector<db::Statement> save = {
        {"DELETE FROM TCEPR_CONCILIACAO WHERE BIM = ? AND EXERC = ? AND IDPESSOA = ?", bimester}};
    for (auto row : rs) {
        auto valor = row.decimal("VALOR");
        if (!valor || valor->is_zero()) continue;
        std::string nome = row.text("NOME");
        Item item{seq++,
                  row.text("BANCO"),
                  row.text("AGENCIA"),
                  row.text("CONTAC"),
                  std::string(item_type(row.integer("GRUPO").value_or(0))),
                  row.text("DTLAN"),
                  row.text("VALOR"),
                  trimmed(nome).empty() ? row.text("NOMEGRUPO") : nome};
        db::Param data;
        if (auto d = row.date("DTLAN")) data = *d;
        save.push_back(
            {"INSERT INTO TCEPR_CONCILIACAO (SEQ, BIM, EXERC, IDPESSOA, BANCO, AGENCIA, CONTA, TIPO, "
             "DATAOPERACAO, VALOR, DESCRICAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {std::int64_t{item.seq}, bim, run.ano_exercicio, run.id_pessoa, item.banco, item.agencia,
              item.conta, std::int64_t{std::stoi(item.tipo)}, data, *valor, item.descricao}});
        items.push_back(std::move(item));
    }

    if (!w.each_index(items.size(), [&](std::size_t i, gen::Record& r) {
            const Item& it = items[i];
            r.named("IDPESSOA")
                .field("N", run.id_pessoa, 7)
                .named("BANCO")
                .field("S", it.banco, 3)
                .named("AGENCIA")
                .field("S", it.agencia, 7)
                .named("CONTA")
                .field("S", it.conta, 14)
                .named("SEQ")
                .field("N", std::to_string(it.seq), 6)
                .named("TIPO")
                .field("N", it.tipo, 2)
                .named("DATAOPERACAO")
                .field("DTRACO", it.data, 10)
                .field("S", "", 15)
                .named("VALOR")
                .field("V", it.valor, 13)
                .named("DESCRICAO")
                .field("S", it.descricao, 100)
                .text("O")
                .named("BANCO")
                .field("S", it.banco, 3)
                .named("AGENCIA")
                .field("S", it.agencia, 7)
                .named("CONTA")
                .field("S", it.conta, 14);
        }))
        return;
    // A cancel that came after the last record still leaves the items as they were.
    if (w.cancelled()) return;

    try {
        w.db().apply(save);
    } catch (const db::Error& e) {
        throw gen::RunError("Erro ao gerar o arquivo " + std::string(w.table()) +
                            ".TXT: os itens da conciliação bancária do bimestre não foram gravados e os "
                            "anteriores foram mantidos. " +
                            e.what());
    }
    w.finish();
}

} // namespace korval::layouts
