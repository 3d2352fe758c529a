// The laws of the PPA and LDO, the other laws and acts (budget law, health and child plans, fiscal
// laws) with their annexes, and the public hearings of the bimester from the local register.
#include "layouts/planning/laws.h"

#include "data/date.h"
#include "data/routines.h"
#include "generator/field.h"
#include "layouts/planning/planning_common.h"

#include <string>
#include <vector>

namespace korval::layouts::planning {
namespace {

// The PPA and LDO laws: the scope as one character, both dates as they are (DD/MM/YYYY).
constexpr Field kPlanLawShape[] = {
    id_pessoa(),
    scope(""),
    text("1"),
    column("LEI", "N", 7),
    column("ANOLEI", "N", 4),
    column("DTLEI", "DTraco", 10),
    column("DTPUBL", "DTraco", 10),
    column("ANOINI", "N", 4),
};

void plan_law(gen::FileWriter& w, std::string_view modulo, std::string_view scope_code) {
    w.start();
    auto rs = w.query(R"(
SELECT A.LEI, A.DTLEI, EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI, A.ANOINI, A.DTPUBL
FROM PPA_CADASTRO A
WHERE A.MODULO = ?
ORDER BY A.CODLEI)",
                      {std::string(modulo)});
    write_rows(w, rs, kPlanLawShape, scope_code);
}

// The scope code of a law of CAD_LEISDIVERSAS by its module; NULL for any other module.
constexpr std::string_view kLawsSql = R"(
SELECT A.CODLEI, A.LEI, A.ANOLEI, A.DTLEI, A.DTPUB, A.ANOINI, A.MODULO, A.DESCR_ANEXO, A.TIPO_ANEXO,
       CASE A.MODULO WHEN 'LOA' THEN '3' WHEN 'PMS' THEN '4' WHEN 'ECA' THEN '5' WHEN 'FEL' THEN '6'
                     WHEN 'IPF' THEN '7' END AS ESCOPO
FROM CAD_LEISDIVERSAS A
)";

// The other laws: the scope zero-filled to ten, the publication date as YYYY-MM-DD.
constexpr Field kLawShape[] = {
    id_pessoa(),
    column("ESCOPO", "N", 10),
    text("1"),
    column("LEI", "N", 7),
    column("ANOLEI", "N", 4),
    column("DTLEI", "DTraco", 10),
    column("DTPUB", "DTRACO", 10),
    column("ANOINI", "N", 4),
};

void other_laws(gen::FileWriter& w, std::string_view where) {
    w.start();
    std::string sql(kLawsSql);
    sql += where;
    sql += "\nORDER BY A.CODLEI";
    write_rows(w, w.query(sql), kLawShape, "");
}

constexpr Field kAnnexShape[] = {
    id_pessoa(),
    column("ESCOPO", "N", 10),
    text("1"),
    column("LEI", "N", 7),
    column("ANOLEI", "N", 4),
    column("DESCR_ANEXO", "S", 250),
    column("TIPO_ANEXO", "N", 2),
};

constexpr std::string_view kHearingsRegister = "SIMAM_Audiencia_Publica.XML";
constexpr std::string_view kHearingsHint = "MÓDULO TCE PR - MENU CADASTROS/AUDIÊNCIAS PÚBLICAS.";

bool blank(std::string_view s) {
    return trimmed(s).empty();
}

} // namespace

void lei_ato_ppa(gen::FileWriter& w) {
    plan_law(w, "PPA", "1");
}
void lei_ato_ldo(gen::FileWriter& w) {
    plan_law(w, "LDO", "2");
}
void lei_ato_pms(gen::FileWriter& w) {
    other_laws(w, "WHERE A.MODULO = 'PMS'");
}
void lei_ato_eca(gen::FileWriter& w) {
    other_laws(w, "WHERE A.MODULO = 'ECA'");
}
void lei_ato(gen::FileWriter& w) {
    other_laws(w, "WHERE A.MODULO IN ('LOA', 'FEL', 'IPF')");
}

// Every law's annex. A law of a module without a scope code is logged and left out, never written
// with another law's scope.
void anexo_lei_ato(gen::FileWriter& w) {
    w.start();
    std::string sql(kLawsSql);
    sql += "ORDER BY A.CODLEI";
    write_rows(w, w.query(sql), kAnnexShape, "", [&](const db::Row& row) {
        if (!row.is_null("ESCOPO")) return true;
        const std::string lei = trimmed(row.text("LEI"));
        w.log("LEI " + lei + " DO MÓDULO '" + trimmed(row.text("MODULO")) +
                  "' SEM ESCOPO NO SIM-AM (LOA, PMS, ECA, FEL OU IPF): ANEXO NÃO GERADO",
              "MÓDULO PPA - CADASTRO DE LEIS DIVERSAS \r (LEI: " + lei + ")");
        return false;
    });
}

// The hearings of the chosen entity whose sending date falls in the bimester, in register order.
void audiencia_publica(gen::FileWriter& w) {
    w.start();
    auto reg = open_register(w, kHearingsRegister, kHearingsHint);
    if (!reg) {
        w.finish();
        return;
    }
    const auto& run = w.run();
    const std::string entity = formata_campo("N", run.id_pessoa, 7);
    const int year = std::stoi(run.ano_exercicio);
    const Date first{year, std::stoi(run.mes1), 1};
    const Date last{year, std::stoi(run.mes2), Date::days_in_month(year, std::stoi(run.mes2))};
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < reg->size(); ++i) {
        if (formata_campo("N", register_value(*reg, i, "IDPESSOA"), 7) != entity) continue;
        auto sent = Date::parse(register_value(*reg, i, "DATAENVIO"));
        if (sent && *sent >= first && *sent <= last) rows.push_back(i);
    }
    if (!w.each_index(rows.size(), [&](std::size_t k, gen::Record& r) {
            auto v = [&](std::string_view field) { return register_value(*reg, rows[k], field); };
            const std::string lei = v("LEI"), natureza = v("NATAUDI");
            auto date = [&](std::string_view field, std::string_view message, std::string_view separator) {
                const std::string value = v(field);
                if (blank(value) && !message.empty())
                    w.log(message, std::string(kHearingsHint) + "\r(LEI: " + lei + "\r" +
                                       std::string(separator) + "NATUREZA DA AUDIÊNCIA: " + natureza + ")");
                r.named(field).field("DTRACO", blank(value) ? std::string() : value, 10);
            };
            r.named("NATAUDI").field("N", natureza, 2);
            r.named("TIPOAUDI").field("N", v("TIPOAUDI"), 2);
            r.named("IDPESSOA").field("N", v("IDPESSOA"), 7);
            r.named("ANOBASE").field("N", v("ANOBASE"), 4);
            date("DATAENVIO", "CAMPO DATA DE ENVIO NÃO PODE SER VAZIO", " ");
            r.text(upper_ascii(v("INDICA_OCORR")) == "S" ? "1" : "0");
            date("DATAAUDI", "CAMPO DATA DE AUDIÊNCIA NÃO PODE SER VAZIO", "");
            r.named("LOCALAUDI").field("S", v("LOCALAUDI"), 250);
            r.named("CHAMAMENTO").field("S", v("CHAMAMENTO"), 100);
            r.named("LEI").field("N", lei, 10);
            date("DATALEI", "CAMPO DATA DA LEI NÃO PODE SER VAZIO", " ");
            date("DATAPUB", "", "");
            r.named("VEICPUB").field("S", v("VEICPUB"), 100);
        }))
        return;
    w.finish(w.has_error(), !rows.empty());
}

} // namespace korval::layouts::planning
