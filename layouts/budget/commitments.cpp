// Commitments (empenhos) and commitment annulments of the bimester, and the registration of the
// commitment and liquidation family.
#include "layouts/budget/commitments.h"

#include "data/routines.h"
#include "generator/field.h"
#include "generator/row_groups.h"
#include "layouts/budget/cpf_cnpj.h"
#include "layouts/writers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korval::layouts {
namespace {

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view trimmed(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Characters `from` (1-based) to `from + count - 1` of a text, as far as it reaches.
std::string_view chars(std::string_view s, std::size_t from, std::size_t count) {
    if (from > s.size()) return {};
    return s.substr(from - 1, count);
}

// The 18-character functional code: organ, unit, function, sub-function, programme and project or
// activity, each formatted "N" and joined without separator.
std::string functional_code(const db::Row& row) {
    static constexpr std::pair<std::string_view, int> kParts[] = {
        {"ORGAO", 2}, {"UNIDADE", 3}, {"FUNCAO", 2}, {"SUBFUNCAO", 3}, {"PROGRAMA", 4}, {"PROJATIV", 4}};
    std::string code;
    for (auto [column, width] : kParts)
        code += formata_campo("N", row.text(column), width);
    return code;
}

// The expense codes of the chart of accounts (CdsLocBalco): characters 2 to 11 of each BALCO.
std::unordered_set<std::string> expense_codes(const gen::FileWriter& w) {
    std::unordered_set<std::string> codes;
    auto rs = w.query("SELECT SUBSTRING(BALCO FROM 2 FOR 10) AS BALCO_TCE FROM CONPLA_TCE");
    for (auto row : rs)
        codes.insert(row.text(0));
    return codes;
}

// A fund source (characters 3 to 6 of VINCODIGO_TCE2) that a commitment linked to an agreement may
// use: 110 to 299, 310 to 494, or 700 and above. A text that is not a number is not accepted.
bool agreement_source_ok(std::string_view text) {
    auto t = trimmed(text);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    long n = std::stol(std::string(t));
    return (n >= 110 && n <= 299) || (n >= 310 && n <= 494) || n >= 700;
}

// Whether a commitment is a transfer that carries its agreement: element 42 or 43; element 41 (or
// characters 5 to 8 "9241") with modality 30, 50, 60 or 90; or characters 5 to 8 "9242" or "9243".
bool carries_agreement(std::string_view catec) {
    auto element = chars(catec, 5, 2), modality = chars(catec, 3, 2), detail = chars(catec, 5, 4);
    if (element == "42" || element == "43") return true;
    bool transfer_modality = modality == "30" || modality == "50" || modality == "60" || modality == "90";
    if ((element == "41" || detail == "9241") && transfer_modality) return true;
    return detail == "9242" || detail == "9243";
}

// The modality is read from the upper-cased procurement text; the year and number are taken unless the
// text itself (as typed) names a dispensa or an inexigibility. The creditor, the fund source and the
// agreement are left joins and a null TPEM is not "AN", so a commitment is never left out of the file
// for a missing register; an empty procurement number gives no number instead of a conversion error.
// The rows of one commitment, line and day that agree on every reported column are one record with
// their values added up: the rows are grouped in memory (RowGroups) on every column but VADEM and
// SATUA, and ordered by NEMPG, DATAE, FICHA; a GROUP BY on these thirty-odd columns made the
// database sort every row on all of them. The creditor (DESFOR), the fund source (VINCODIGO) and the
// agreement's year (CADCONV) are read once into maps instead of three look-ups for every commitment;
// what the file takes from them, the procurement modality and the creditor's document are worked out
// here (Derived) and grouped in place of the raw columns they come from. The entity's
// budget lines are matched by a hash join ("+ 0" on both sides): one pass over them instead of a
// look-up of the line and its entity for every commitment.
constexpr std::string_view kEmpenhoSql = R"(
SELECT EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO, A.NEMPG, A.DATAE, A.FICHA, A.VADEM, A.SATUA,
       CASE WHEN A.TPEM = 'GL' THEN 'G'  WHEN A.TPEM = 'ES' THEN 'E' ELSE 'O' END AS TIPOEMPENHO,
       CASE WHEN A.ELEMENTO IN ('30', '39') THEN 'C' WHEN A.ELEMENTO = '51' THEN 'O' ELSE 'E' END
         AS TIPODESPESA,
       CASE WHEN B.DOTAC = 0 AND (B.CREDITO = 'ES' OR B.CREDITO IS NULL) THEN 'S'
            WHEN B.CREDITO = 'EX' THEN 'X' ELSE 'R' END AS NATUREZADOTACAO,
       SUBSTRING(A.BALCO_TCE FROM 2 FOR 10) AS CATEC,
       B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV,
       A.CONVENIO, SUBSTRING(A.CONTRATO FROM 1 FOR 4) AS CONTRATO,
       A.CODIF, A.LICIT,
       CASE WHEN A.LICIT NOT LIKE '%DISPENSA%' AND A.LICIT NOT LIKE '%INEXIGIB%' AND TRIM(A.LICIT) <> ''
            THEN '20' || SUBSTRING(A.NUMLICMOD FROM 6 FOR 2) END AS ANOLICIT,
       CASE WHEN A.LICIT NOT LIKE '%DISPENSA%' AND A.LICIT NOT LIKE '%INEXIGIB%' AND TRIM(A.LICIT) <> ''
            THEN CAST(NULLIF(TRIM(SUBSTRING(A.NUMLICMOD FROM 1 FOR 4)), '') AS INTEGER) END AS NUMLIC,
       SUBSTRING(A.PRODU FROM 1 FOR 255) AS HISTORICO,
       EXTRACT(MONTH FROM A.DATAE) AS MESCOMPETENCIA, EXTRACT(YEAR FROM A.DATAE) AS ANOCOMPETENCIA,
       A.CODDIVIDA_FUNDADA, A.ELEMENTO,
       A.VINGRUPO AS VINGRUPO_LOCAL, A.VINCODIGO AS VINCODIGO_LOCAL
FROM DESPES A
JOIN (SELECT B.*, C.CODAUDESP FROM DESDIS B JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA) B
  ON B.FICHA + 0 = A.FICHA + 0
WHERE B.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND B.EXTRA = 'N' AND (A.VADEM > 0 OR A.VADEM IS NULL)
  AND A.TPEM IS DISTINCT FROM 'AN'
)";

constexpr std::string_view kDataEmpenhoVazia = "CAMPO DATA DE EMPENHO NÃO PODE SER VAZIO";
constexpr std::string_view kHintEmpenhos = "MÓDULO CONTAS - EMPENHOS \r (EMPENHO Nº ";
constexpr std::string_view kValorEmpenhoVazio = "CAMPO VALOR DO EMPENHO NÃO PODE SER VAZIO";

// A text without the blanks around it, as TRIM gives it (blanks only).
std::string_view trim_blanks(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A text without trailing blanks: the key of a look-up, as the database compares texts.
std::string key_text(std::string_view s) {
    return std::string(without_trailing_blanks(s));
}

// The side tables of the commitments, read once: creditors by CODIF (type, the document the file
// takes, the first 80 characters of the name), fund sources by group and code (the three parts of the
// court code and VINCULADO), agreements by number (their year).
struct CommitmentSides {
    struct Creditor {
        std::optional<std::int64_t> codtip;
        // For types 1 (CNPJ) and 2 (CPF): INSMF without ".", "-" and "/".
        std::optional<std::string> document, nome;
    };
    struct Source {
        std::optional<std::string> fonte, grupo, codigo, vinculado;
    };
    std::unordered_map<std::int64_t, Creditor> creditors;
    std::unordered_map<std::string, Source> sources; // key: group, "\1", code
    std::unordered_map<std::string, std::optional<std::string>> agreements;

    explicit CommitmentSides(const gen::FileWriter& w) {
        auto opt = [](const db::ResultSet& rs, std::size_t r, int c) {
            return rs.is_null(r, c) ? std::nullopt : std::optional<std::string>(rs.text(r, c));
        };
        auto c = w.query("SELECT CODIF, CODTIP, INSMF, SUBSTRING(NOME FROM 1 FOR 80) FROM DESFOR");
        for (std::size_t r = 0; r < c.size(); ++r) {
            Creditor creditor{c.integer(r, 1), std::nullopt, opt(c, r, 3)};
            if ((creditor.codtip == 1 || creditor.codtip == 2) && !c.is_null(r, 2)) {
                std::string doc = c.text(r, 2);
                std::erase_if(doc, [](char ch) { return ch == '.' || ch == '-' || ch == '/'; });
                creditor.document = std::move(doc);
            }
            creditors.try_emplace(*c.integer(r, 0), std::move(creditor));
        }
        auto v = w.query(
            "SELECT VINGRUPO, VINCODIGO, SUBSTRING(VINCODIGO_TCE2 FROM 1 FOR 1), "
            "SUBSTRING(VINCODIGO_TCE2 FROM 2 FOR 1), SUBSTRING(VINCODIGO_TCE2 FROM 3 FOR 4), VINCULADO "
            "FROM VINCODIGO");
        for (std::size_t r = 0; r < v.size(); ++r)
            sources.try_emplace(key_text(v.text(r, 0)) + '\1' + key_text(v.text(r, 1)),
                                Source{opt(v, r, 2), opt(v, r, 3), opt(v, r, 4), opt(v, r, 5)});
        auto a = w.query("SELECT CONVENIO, ANO FROM CADCONV");
        for (std::size_t r = 0; r < a.size(); ++r)
            agreements.try_emplace(key_text(a.text(r, 0)), opt(a, r, 1));
    }
};

// What a commitment row takes from its side tables and texts. TIPODOC: "CNPJ" for creditor type 1,
// "CPF" for 2, else "NENHUM"; CNPJCREDOR: the document without ".", "-" and "/" for types 1 and 2;
// MODLICIT: the first of CONVITE 1, TOMADA 2, CONCORR 3, PREG 6, DISPENSA 7 found in the upper-cased
// procurement text, 7 for an empty text, INEXIGIB 8, else none; the fund source's parts and VINCULADO;
// the agreement's year. A missing side row gives NULLs, as the left joins did. The texts stay in the
// side tables: a row keeps where they are.
struct Derived {
    std::string_view tipodoc;
    std::optional<std::string_view> modlicit;
    const CommitmentSides::Creditor* creditor = nullptr;
    const CommitmentSides::Source* source = nullptr;
    const std::optional<std::string>* agreement_year = nullptr;

    struct Columns {
        int codif, licit, vingrupo, vincodigo, convenio;
    };

    // `scratch`: room for the look-up keys.
    Derived(const db::ResultSet& rs, std::size_t row, const Columns& col, const CommitmentSides& sides,
            std::string& scratch) {
        if (auto codif = rs.integer(row, col.codif)) {
            auto it = sides.creditors.find(*codif);
            if (it != sides.creditors.end()) creditor = &it->second;
        }
        const std::optional<std::int64_t> tipo = creditor ? creditor->codtip : std::nullopt;
        tipodoc = tipo == 1 ? "CNPJ" : tipo == 2 ? "CPF" : "NENHUM";

        if (!rs.is_null(row, col.vingrupo) && !rs.is_null(row, col.vincodigo)) {
            scratch.assign(without_trailing_blanks(rs.text_view(row, col.vingrupo)));
            scratch += '\1';
            scratch += without_trailing_blanks(rs.text_view(row, col.vincodigo));
            auto it = sides.sources.find(scratch);
            if (it != sides.sources.end()) source = &it->second;
        }
        if (!rs.is_null(row, col.convenio)) {
            scratch.assign(without_trailing_blanks(rs.text_view(row, col.convenio)));
            auto it = sides.agreements.find(scratch);
            if (it != sides.agreements.end()) agreement_year = &it->second;
        }

        if (rs.is_null(row, col.licit)) {
            modlicit = "7";
            return;
        }
        const std::string_view text = rs.text_view(row, col.licit);
        const std::string u = upper_ascii(text); // the modality words are ASCII
        static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
            {"CONVITE", "1"}, {"TOMADA", "2"}, {"CONCORR", "3"}, {"PREG", "6"}, {"DISPENSA", "7"}};
        for (auto [word, code] : kWords)
            if (u.find(word) != std::string::npos) {
                modlicit = code;
                return;
            }
        if (trim_blanks(text).empty())
            modlicit = "7";
        else if (u.find("INEXIGIB") != std::string::npos)
            modlicit = "8";
    }

    static const std::optional<std::string>& none() {
        static const std::optional<std::string> kNone;
        return kNone;
    }
    const std::optional<std::string>& cnpjcredor() const { return creditor ? creditor->document : none(); }
    const std::optional<std::string>& nomecredor() const { return creditor ? creditor->nome : none(); }
    const std::optional<std::string>& fonte() const { return source ? source->fonte : none(); }
    const std::optional<std::string>& grupo() const { return source ? source->grupo : none(); }
    const std::optional<std::string>& codigo() const { return source ? source->codigo : none(); }
    const std::optional<std::string>& vinculado() const { return source ? source->vinculado : none(); }
    const std::optional<std::string>& convenioano() const { return agreement_year ? *agreement_year : none(); }

    // The values as a part of a grouping key.
    void append_to(std::string& key) const {
        key += tipodoc;
        key += '\0';
        auto put = [&key](const std::optional<std::string_view>& v) {
            if (!v) {
                key += '\1';
            } else {
                key += '\2';
                key += without_trailing_blanks(*v);
                key += '\0';
            }
        };
        auto view = [](const std::optional<std::string>& v) {
            return v ? std::optional<std::string_view>(*v) : std::nullopt;
        };
        put(view(cnpjcredor()));
        put(view(nomecredor()));
        put(modlicit);
        put(view(fonte()));
        put(view(grupo()));
        put(view(codigo()));
        put(view(vinculado()));
        put(view(convenioano()));
    }
};

// Commitments of the bimester (ammEmpenho.TXT).
void ammEmpenho(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kEmpenhoSql, bimester_params(w.run()));
    const CommitmentSides sides(w);
    const Derived::Columns columns{rs.index_of("CODIF"), rs.index_of("LICIT"), rs.index_of("VINGRUPO_LOCAL"),
                                   rs.index_of("VINCODIGO_LOCAL"), rs.index_of("CONVENIO")};
    // Each row's derived values, worked out once for its grouping key and kept for its record.
    std::vector<std::optional<Derived>> derived_rows(rs.size());
    std::string scratch;
    const gen::RowGroups groups(rs, {"VADEM", "SATUA"}, {"NEMPG", "DATAE", "FICHA"},
                                {{"CODIF", "LICIT"}, [&](std::size_t r, std::string& key) {
                                     derived_rows[r].emplace(rs, r, columns, sides, scratch).append_to(key);
                                 }});
    const auto codes = expense_codes(w); // CdsLocBalco, read again for this file
    const std::string& id = w.run().id_pessoa;
    if (!w.each_index(groups.size(), [&](std::size_t i, gen::Record& r) {
            const db::Row row = groups.row(i);
            const Derived& derived = *derived_rows[row.index()];
            const std::optional<Decimal> vadem = groups.sum(i, 0), satua = groups.sum(i, 1);
            const std::string vadem_text = vadem ? vadem->text(',') : std::string();
            const std::string nempg = row.text("NEMPG");
            const std::string catec = row.text("CATEC");
            const std::string vincodigo = derived.codigo().value_or("");
            const std::string convenio = row.text("CONVENIO");

            // A commitment without value would be missing from the file without a word: it is logged,
            // and left out only when no row of it has a value.
            if (groups.nulls(i, 0) != 0) {
                w.log(kValorEmpenhoVazio,
                      std::string(kHintEmpenhos) + nempg + " E FICHA Nº " + row.text("FICHA") + ")");
                if (!vadem) return r.skip();
            }
            // 1. Date.
            const bool sem_data = blank(row.text("DATAE"));
            if (sem_data) w.log(kDataEmpenhoVazia, std::string(kHintEmpenhos) + nempg + ")");
            // 2. Creditor document: only a valid CPF or CNPJ is reported.
            std::string documento = derived.cnpjcredor().value_or("");
            std::string tipo_documento(derived.tipodoc);
            if (blank(documento) || !valida_cpf_cnpj(trimmed(documento))) {
                tipo_documento = "NENHUM";
                documento.clear();
            }
            // 4. Agreement flag and the fund source of a commitment linked to an agreement.
            const bool com_convenio = !blank(convenio);
            if (com_convenio && vincodigo != "107" && !agreement_source_ok(vincodigo))
                w.log(
                    "Quando Há indicação de vínculo no empenho, o código da Fonte deve estar no intervalo : "
                    "(=> 110 e =< 299; => 310 e =<494; => 700).",
                    std::string(kHintEmpenhos) + nempg + " COM CÓDIGO DE FONTE Nº " + vincodigo + ")");
            // 5. Funded debt.
            const std::string_view element = chars(catec, 5, 2), group = chars(catec, 2, 1);
            const std::string divida = row.text("CODDIVIDA_FUNDADA");
            if ((element == "21" || element == "71") && blank(divida))
                w.log("Deve ser informado o Código da Divida Fundada para empenhos com elemento 21 e 71.",
                      "MÓDULO CONTAS - EMPENHO Nº " + nempg);
            // 8. Expense code in the chart of accounts.
            if (!codes.contains(catec))
                w.log("CÓDIGO DA DESPESA INVÁLIDO, DEVE EXISTIR NO PLANO DE CONTAS DA DESPESA \r"
                      "ALTERE O VALOR EXISTENTE NO EMPENHO!",
                      "MÓDULO CONTAS - EMPENHOS\r (EMPENHO Nº " + nempg + " E FICHA Nº " + row.text("FICHA") +
                          ")");

            r.field(row, "ANOEMPENHO", "N", 4)
                .field(row, "NEMPG", "N", 15)
                .named("IdPessoa")
                .field("N", id, 7);
            if (sem_data)
                r.field("S", "", 10);
            else
                r.field(row, "DATAE", "DTRACO", 10);
            r.named("VADEM")
                .field("V", vadem_text, 16)
                .field(row, "TIPOEMPENHO", "S", 1)
                .field(row, "TIPODESPESA", "S", 1)
                .field(row, "NATUREZADOTACAO", "S", 1)
                .field("N", catec, 10)
                .text(functional_code(row))
                .text(com_convenio ? "S" : "N")
                .field("S", convenio, 9)
                .field("S", tipo_documento, 6)
                .field("S", documento, 15)
                .named("NOMECREDOR")
                .field("S", derived.nomecredor().value_or(""), 80)
                .field("N", "0", 15)
                .field(row, "CONTRATO", "S", 9);
            // 3. Procurement, only when it has a number.
            if (!blank(row.text("NUMLIC")))
                r.named("MODLICIT")
                    .field("N", derived.modlicit.value_or(""), 2)
                    .field(row, "ANOLICIT", "N", 4)
                    .field(row, "NUMLIC", "S", 10);
            else
                r.text("").text("").text("");
            r.field("N", vincodigo, 3)
                .text("N")
                .named("HISTORICO")
                .field("S", remove_quebras(row.text("HISTORICO")), 1000)
                .named("FONINDUSO")
                .field("N", derived.fonte().value_or(""), 1)
                .named("VINGRUPO")
                .field("N", derived.grupo().value_or(""), 1)
                .text("N")
                .field("S", "", 7)
                .field("S", "", 3)
                .field(row, "MESCOMPETENCIA", "N", 1)
                .field(row, "ANOCOMPETENCIA", "N", 1)
                .text("N");
            Decimal total = vadem.value_or(Decimal()) + satua.value_or(Decimal());
            r.named("VADEM+SATUA").field("V", total.text(','), 16);
            // 7. Funded debt code of groups 2 and 6.
            r.named("CODDIVIDA_FUNDADA").field("S", group == "2" || group == "6" ? divida : "", 7);
            // 6. Agreement of a transfer.
            if (carries_agreement(catec))
                r.field("S", convenio, 8)
                    .named("CONVENIOANO")
                    .field("N", derived.convenioano().value_or(""), 4);
            else
                r.text("").text("");
        }))
        return;
    w.finish();
}

// The entity's annulments of the bimester (of its budget lines), the condition both queries of the
// annulments file share. Parameters: IdPessoa, first and last day of the bimester.
constexpr std::string_view kAnnulmentsOfBimester = R"(
  FROM DESPES A
  JOIN DESPES B ON B.PKEMP = A.PKEMPA
  JOIN DESDIS C ON C.FICHA = A.FICHA
  JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA
  WHERE D.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND C.EXTRA = 'N' AND A.VADEM < 0
    AND A.TPEM IN ('AN', 'DA'))";

// The annulments of the bimester, with the line's initial allocation (DOTAC, 0 when the line has
// none); the line's free balance on the annulment date is worked out from line_movement_sql().
std::string estorno_empenho_sql() {
    return R"(
SELECT EXTRACT(YEAR FROM X.DTESTORNO) AS ANO, X.NEMPG, X.NUMESTORNO, X.DTESTORNO, X.VADEM, X.HISTORICO,
       X.FICHA, COALESCE((SELECT S.DOTAC FROM DESDIS S WHERE S.FICHA = X.FICHA), 0) AS DOTAC
FROM (
  SELECT A.FICHA, EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO, B.NEMPG, A.ESTORNOSEQ_ORDCRONOL AS NUMESTORNO,
         A.DATAE AS DTESTORNO, SUBSTRING(A.PRODU FROM 1 FOR 255) AS HISTORICO,
         CAST(SUM(A.VADEM) AS NUMERIC(14,2)) * -1 AS VADEM)" +
           std::string(kAnnulmentsOfBimester) + R"(
  GROUP BY A.FICHA, EXTRACT(YEAR FROM B.DATAE), B.NEMPG, A.ESTORNOSEQ_ORDCRONOL, A.DATAE,
           SUBSTRING(A.PRODU FROM 1 FOR 255)
) X
ORDER BY X.NUMESTORNO, X.DTESTORNO, X.NEMPG
)";
}

// Every change (DESALD, its value) and commitment (DESPES, its value turned) up to the bimester's end
// of the lines that have annulments in the bimester (F, worked out once and matched by a hash join).
// Parameters: the last day twice, then the annulments' three.
std::string line_movement_sql() {
    return "SELECT M.FICHA, M.DIA, M.VALOR FROM ("
           "SELECT L.FICHA, L.DTLAN AS DIA, L.VALOR FROM DESALD L WHERE L.DTLAN <= ?"
           " UNION ALL SELECT P.FICHA, P.DATAE, -P.VADEM FROM DESPES P WHERE P.DATAE <= ?) M"
           " JOIN (SELECT DISTINCT A.FICHA" +
           std::string(kAnnulmentsOfBimester) + ") F ON F.FICHA + 0 = M.FICHA + 0";
}

// The movement of each line up to a day: the line's movements sorted by day, with running sums.
class LineMovement {
  public:
    explicit LineMovement(const db::ResultSet& rs) {
        const int ficha_col = rs.index_of("FICHA"), dia_col = rs.index_of("DIA"),
                  valor_col = rs.index_of("VALOR");
        for (std::size_t r = 0; r < rs.size(); ++r) {
            const auto ficha = rs.integer(r, ficha_col);
            const auto valor = rs.decimal(r, valor_col);
            if (!ficha || rs.is_null(r, dia_col) || !valor) continue; // a NULL value adds nothing
            days_[*ficha].push_back({rs.stored_number(r, dia_col), *valor});
        }
        for (auto& [ficha, days] : days_) {
            std::stable_sort(days.begin(), days.end(),
                             [](const Day& a, const Day& b) { return a.day < b.day; });
            Decimal running;
            for (Day& d : days)
                d.value = running += d.value;
        }
    }
    // The sum of the line's movements dated up to `day` (a date's stored number), 0 when none.
    Decimal up_to(std::int64_t ficha, std::int64_t day) const {
        auto it = days_.find(ficha);
        if (it == days_.end()) return Decimal();
        const auto& days = it->second;
        auto after = std::upper_bound(days.begin(), days.end(), day,
                                      [](std::int64_t d, const Day& m) { return d < m.day; });
        return after == days.begin() ? Decimal() : std::prev(after)->value;
    }

  private:
    struct Day {
        std::int64_t day;
        Decimal value; // the running sum once built
    };
    std::unordered_map<std::int64_t, std::vector<Day>> days_;
};

// Commitment annulments of the bimester (ammEstornoEmpenho.TXT), each with the free balance of its
// budget line on the annulment date: initial allocation + changes up to the date - commitments up to
// the date. The movement is read once for the lines with annulments and summed in memory, so each
// change and commitment is read once however many annulments its line has (an annulment is itself
// one of its line's commitments, so its day is always among them).
void AMMESTORNOEMPENHO(gen::FileWriter& w) {
    w.start();
    const db::Params bimester = bimester_params(w.run());
    auto rs = w.query(estorno_empenho_sql(), bimester);
    db::Params movement_params{bimester.back(), bimester.back()};
    movement_params.insert(movement_params.end(), bimester.begin(), bimester.end());
    const LineMovement movement(w.query(line_movement_sql(), movement_params));
    const int ficha = rs.index_of("FICHA"), dia = rs.index_of("DTESTORNO");
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const bool sem_data = blank(row.text("DTESTORNO"));
            if (sem_data) w.log(kDataEmpenhoVazia, std::string(kHintEmpenhos) + row.text("NUMESTORNO") + ")");
            // The balance of the line on the annulment date, or the annulled value when it is zero.
            Decimal saldo = row.decimal("DOTAC").value_or(Decimal());
            if (!sem_data)
                saldo += movement.up_to(*rs.integer(row.index(), ficha), rs.stored_number(row.index(), dia));
            saldo = saldo.round(2);
            std::string balance = sem_data || saldo.is_zero() ? row.text("VADEM") : saldo.text(',');
            r.field(row, "ANO", "N", 4)
                .field(row, "NEMPG", "N", 15)
                .field(row, "NUMESTORNO", "N", 15)
                .named("IdPessoa")
                .field("N", id, 7)
                .field(row, "DTESTORNO", "DTRACO", 10)
                .field(row, "VADEM", "V", 16)
                .field(row, "HISTORICO", "S", 250)
                .named("SALDO")
                .field("V", balance, 16);
        }))
        return;
    w.finish();
}

constexpr WriterBinding kWriters[] = {
    {"ammEmpenho", &ammEmpenho},
    {"AMMESTORNOEMPENHO", &AMMESTORNOEMPENHO},
    {"AMMLIQUIDACAO", &AMMLIQUIDACAO},
    {"AMMESTORNOLIQUIDACAO", &AMMESTORNOLIQUIDACAO},
    {"AMMLIQUIDACAOXDOCUMENTOFISCAL", &AMMLIQUIDACAOXDOCUMENTOFISCAL},
    {"AMMESTORNOLIQUIDACAOXDOCUMENTOFISCAL", &AMMESTORNOLIQUIDACAOXDOCUMENTOFISCAL},
    {"AMMLIQUIDACAODERAP", &AMMLIQUIDACAODERAP},
    {"AMMLIQUIDACAODERAPXDOCUMENTOFISCAL", &AMMLIQUIDACAODERAPXDOCUMENTOFISCAL},
    {"AMMESTORNOLIQUIDACAODERAP", &AMMESTORNOLIQUIDACAODERAP},
    {"AMMESTORNOLIQUIDACAODERAPXDOCUMENTOFISCAL", &AMMESTORNOLIQUIDACAODERAPXDOCUMENTOFISCAL},
};

} // namespace

db::Params bimester_params(const gen::RunValues& v) {
    int year = std::stoi(v.ano_exercicio);
    int first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    return {v.id_pessoa, Date{year, first, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

std::string hint_liquidacao(std::string_view nempg) {
    return "MÓDULO CONTAS - LIQUIDAÇÃO \r (EMPENHO Nº " + std::string(nempg) + ")";
}

std::span<const WriterBinding> commitment_writers() {
    return kWriters;
}

} // namespace korval::layouts
