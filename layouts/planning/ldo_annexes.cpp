// The fiscal annexes of the budget guidelines law (LDO): ten copied from the local registers of the
// data folder (each record built from the annex's code list), the financial schedule by fund and of
// the contingency reserve, the projects in progress, and the empty revenue evolution file.
#include "data/decimal.h"
#include "data/routines.h"
#include "layouts/planning/planning_common.h"
#include "layouts/writers.h"

#include <array>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace korval::layouts {
namespace {

using planning::register_value;

// --- Registers --------------------------------------------------------------------------------

// Where to fix a register: it is made outside this system and kept in the data folder.
std::string ldo_hint(const gen::FileWriter& w, std::string_view name) {
    return "ANEXOS DA LDO - O ARQUIVO " + std::string(name) +
           " É PREPARADO FORA DO SISTEMA E FICA NA PASTA " + w.caminho_pasta("D");
}

// A register of the data folder with its rows by line code (COD), the first row of each code.
class Register {
  public:
    Register(gen::FileWriter& w, std::string_view name, DataPacket packet)
        : w_(w), name_(name), p_(std::move(packet)) {
        if (p_.field_index("COD") >= 0) by_code_ = p_.index_on("COD");
    }

    std::size_t size() const { return p_.size(); }
    std::string value(std::size_t row, std::string_view field) const {
        return register_value(p_, row, field);
    }
    std::optional<std::size_t> find(std::string_view code) const {
        auto it = by_code_.find(std::string(code));
        if (it == by_code_.end()) return std::nullopt;
        return it->second;
    }

    // An amount of a row as FORMATA_CAMPO reads it. A value that is not a number is logged (naming
    // the register, the code or row, and the column) and written as zero.
    std::string amount(std::size_t row, std::string_view column) const {
        std::string v = value(row, column);
        if (Decimal::parse(v, ',')) return v;
        const std::string code = p_.field_index("COD") >= 0 ? "CÓDIGO " + value(row, "COD")
                                                            : "REGISTRO " + std::to_string(row + 1);
        w_.log("VALOR NÃO NUMÉRICO NO ARQUIVO " + name_ + ", " + code + ", COLUNA " + std::string(column) +
                   ": '" + v + "' (GRAVADO COMO ZERO)",
               hint());
        return "0";
    }

    // A code the annex needs and the register lacks: logged once per file, its amounts written as zero.
    void missing(std::string_view code) {
        if (!logged_.insert(std::string(code)).second) return;
        w_.log("CÓDIGO " + std::string(code) + " NÃO ENCONTRADO NO ARQUIVO " + name_ +
                   ": VALORES GRAVADOS COMO ZERO",
               hint());
    }

    std::string hint() const { return ldo_hint(w_, name_); }

  private:
    gen::FileWriter& w_;
    std::string name_;
    DataPacket p_;
    std::unordered_map<std::string, std::size_t> by_code_;
    std::set<std::string> logged_;
};

// Starts the file and opens its register; a missing register closes the file empty (after logging).
std::optional<Register> start_with_register(gen::FileWriter& w, std::string_view name) {
    w.start();
    auto p = planning::open_register(w, name, ldo_hint(w, name));
    if (!p) {
        w.finish();
        return std::nullopt;
    }
    return Register(w, name, std::move(*p));
}

// --- Annexes built from their code lists ------------------------------------------------------

// One item of a coded record: the amounts of a line code, a blank field (16 blanks), or the sum of
// two codes (the second counting as zero when missing).
struct Item {
    enum class Kind { Code, Blank, Sum } kind;
    std::string_view code;
    std::string_view code2;
};
constexpr Item code(std::string_view c) {
    return {Item::Kind::Code, c, {}};
}
constexpr Item blank() {
    return {Item::Kind::Blank, {}, {}};
}
constexpr Item sum(std::string_view a, std::string_view b) {
    return {Item::Kind::Sum, a, b};
}

// How a record k (from 1) names its amount columns: as given, followed by the letter A, B, C... of
// the record, or followed by its number.
enum class Suffix { None, Letter, Number };

struct CodedAnnex {
    std::string_view register_name;
    int records;
    bool year_field;
    int year_base; // the year of record k is AnoExercicio + year_base + k
    std::span<const std::string_view> columns;
    Suffix suffix;
    std::span<const Item> items;
    bool trailing_separator; // the line ends with "|" before CR LF
};

constexpr std::string_view kMetasColumns[] = {"VCRR", "VCST", "VPIB"};
constexpr Item kMetasItems[] = {code("1"), code("2"), code("3"), code("4"), code("6"), code("7"), code("8")};
constexpr CodedAnnex kMetas{"LDOMETAS.XML", 3, true, -1, kMetasColumns, Suffix::Letter, kMetasItems, false};

constexpr std::string_view kAvaColumns[] = {"VPREA", "VPIBA", "VMREB", "VPIBB"};
constexpr CodedAnnex kAva{"LDOAVA.XML", 1, true, -3, kAvaColumns, Suffix::None, kMetasItems, true};

constexpr std::string_view kVano[] = {"VANO"};
constexpr Item kComparaItems[] = {code("1"),  code("9"),  code("2"),  code("10"), code("3"),
                                  code("11"), code("4"),  code("12"), code("6"),  code("13"),
                                  code("7"),  code("14"), code("8"),  code("16")};
constexpr CodedAnnex kCompara{"LDOCOMPARA.XML", 6, true, -4, kVano, Suffix::Number, kComparaItems, true};

constexpr Item kPatrItems[] = {code("1"), code("2"), code("3"), code("5"), code("6"), code("7")};
constexpr CodedAnnex kPatr{"LDOPATR.XML", 3, true, -5, kVano, Suffix::Number, kPatrItems, false};

constexpr Item kAtivosItems[] = {code("3"), code("4"), code("8"), code("9"), code("10"), code("13")};
constexpr CodedAnnex kAtivos{"LDOATIVOS.XML", 3, true, -5, kVano, Suffix::Number, kAtivosItems, false};

constexpr Item kRppsItems[] = {
    code("3"),  code("4"),  code("5"),       code("7"),  blank(),    code("6"),  code("8"),
    code("10"), code("11"), blank(),         code("14"), code("15"), code("19"), blank(),
    blank(),    blank(),    blank(),         blank(),    blank(),    code("21"), code("22"),
    code("24"), code("25"), sum("27", "28"), blank(),    blank(),    blank(),    blank(),
    blank(),    blank(),    blank(),         blank(),    blank(),    blank(),    blank(),
};
constexpr CodedAnnex kRpps{"LDORPPS.XML", 3, true, -5, kVano, Suffix::Number, kRppsItems, false};

constexpr std::string_view kVano1[] = {"VANO1"};
constexpr Item kMargemItems[] = {code("3"), code("5"), code("8"), blank(), code("1"), code("2")};
constexpr CodedAnnex kMargem{"LDOMARGEM.XML", 1, false, 0, kVano1, Suffix::None, kMargemItems, false};

std::string column_name(const CodedAnnex& a, std::string_view column, int k) {
    std::string name(column);
    if (a.suffix == Suffix::Letter) name += static_cast<char>('A' + k - 1);
    if (a.suffix == Suffix::Number) name += std::to_string(k);
    return name;
}

// The header is IdPessoa, the ANO of the register row last found (the first row for the first
// record), and the record's year. A code missing from the register is logged and its amounts written
// as zero, so every record is complete.
void coded_annex(gen::FileWriter& w, const CodedAnnex& a) {
    auto reg = start_with_register(w, a.register_name);
    if (!reg) return;
    const auto& run = w.run();
    const int year = std::stoi(run.ano_exercicio);
    std::optional<std::size_t> current;
    if (reg->size() > 0) current = 0;
    if (!w.each_index(static_cast<std::size_t>(a.records), [&](std::size_t i, gen::Record& r) {
            const int k = static_cast<int>(i) + 1;
            r.named("IdPessoa").field("N", run.id_pessoa, 7);
            r.named("ANO").field("N", current ? reg->value(*current, "ANO") : std::string(), 4);
            if (a.year_field) r.field("N", std::to_string(year + a.year_base + k), 4);
            auto lookup = [&](std::string_view c, bool counted) -> std::optional<std::size_t> {
                auto row = reg->find(c);
                if (row)
                    current = row;
                else if (counted)
                    reg->missing(c);
                return row;
            };
            for (const Item& item : a.items) {
                switch (item.kind) {
                case Item::Kind::Blank:
                    r.field("S", "", 16);
                    break;
                case Item::Kind::Code: {
                    auto row = lookup(item.code, true);
                    for (std::string_view column : a.columns) {
                        const std::string name = column_name(a, column, k);
                        r.named(name).field("V", row ? reg->amount(*row, name) : std::string("0"), 16);
                    }
                    break;
                }
                case Item::Kind::Sum: {
                    const std::string name = column_name(a, a.columns.front(), k);
                    Decimal total;
                    for (auto [c, counted] : {std::pair{item.code, true}, std::pair{item.code2, false}})
                        if (auto row = lookup(c, counted))
                            total += *Decimal::parse(reg->amount(*row, name), ',');
                    r.named(name).field("V", total.text(','), 16);
                    break;
                }
                }
            }
            if (a.trailing_separator) r.text("");
        }))
        return;
    w.finish(w.has_error(), reg->size() > 0);
}

template <const CodedAnnex& A> void coded(gen::FileWriter& w) {
    coded_annex(w, A);
}

// --- Annexes of one record per register row ---------------------------------------------------

// A field of a row-wise register: a column ("" for IdPessoa, "#ANO" for AnoExercicio).
struct RowField {
    std::string_view column;
    std::string_view code;
    int width;
};

constexpr RowField kRiscoFields[] = {
    {"", "N", 7},       {"ANO", "N", 4},     {"TIPO", "N", 2},
    {"VANO1", "V", 16}, {"DESC2", "S", 250}, {"VANO2", "V", 16},
};
constexpr RowField kProjecaoFields[] = {
    {"", "N", 7},       {"#ANO", "N", 4},   {"EXER", "N", 4},
    {"REPRE", "V", 16}, {"DEPRE", "V", 16}, {"RSPRE", "V", 16},
};

void row_annex(gen::FileWriter& w, std::string_view register_name, std::span<const RowField> fields) {
    auto reg = start_with_register(w, register_name);
    if (!reg) return;
    const auto& run = w.run();
    if (!w.each_index(reg->size(), [&](std::size_t i, gen::Record& r) {
            for (const RowField& f : fields) {
                if (f.column.empty())
                    r.named("IdPessoa").field(f.code, run.id_pessoa, f.width);
                else if (f.column == "#ANO")
                    r.named("AnoExercicio").field(f.code, run.ano_exercicio, f.width);
                else if (f.code == "V")
                    r.named(f.column).field(f.code, reg->amount(i, f.column), f.width);
                else
                    r.named(f.column).field(f.code, reg->value(i, f.column), f.width);
            }
        }))
        return;
    w.finish();
}

void riscos_fiscais(gen::FileWriter& w) {
    row_annex(w, "LDORISCO.XML", kRiscoFields);
}
void projecao_atuarial(gen::FileWriter& w) {
    row_annex(w, "LDOPROJECAO.XML", kProjecaoFields);
}

// The tax of a waiver by the first keyword its TRIBUTO contains, in this order (case-sensitive).
constexpr std::pair<std::string_view, std::string_view> kTributos[] = {
    {"IPTU", "1"},  {"ITBI", "2"},   {"ISS", "3"},   {"MELHORIA", "4"},
    {"TAXAS", "5"}, {"OUTROS", "6"}, {"COSIP", "7"}, {"IMPUGNAÇÕES", "8"},
};

// Revenue waivers: row i is the year AnoExercicio + i and takes VANO1, VANO2 or VANO3. A tax with
// none of the keywords, or a row past the third year, has no value of its own: it is logged and
// written with tax code "000" or amount zero, never with the previous row's.
void renuncia_receita(gen::FileWriter& w) {
    auto reg = start_with_register(w, "LDORENUNCIA.XML");
    if (!reg) return;
    const auto& run = w.run();
    const int year = std::stoi(run.ano_exercicio);
    if (!w.each_index(reg->size(), [&](std::size_t i, gen::Record& r) {
            const std::string tributo = reg->value(i, "TRIBUTO");
            std::string_view tax;
            for (auto [keyword, c] : kTributos)
                if (tributo.find(keyword) != std::string::npos) {
                    tax = c;
                    break;
                }
            if (tax.empty())
                w.log("TRIBUTO '" + tributo + "' DO CÓDIGO " + reg->value(i, "COD") +
                          " NÃO RECONHECIDO (IPTU, ITBI, ISS, MELHORIA, TAXAS, OUTROS, COSIP OU IMPUGNAÇÕES)",
                      reg->hint());
            std::string amount = "0";
            if (i < 3)
                amount = reg->amount(i, "VANO" + std::to_string(i + 1));
            else
                w.log("LINHA " + std::to_string(i + 1) +
                          " DO ARQUIVO LDORENUNCIA.XML ALÉM DOS TRÊS ANOS DO ANEXO (" + std::to_string(year) +
                          " A " + std::to_string(year + 2) + "): VALOR GRAVADO COMO ZERO",
                      reg->hint());
            r.named("IdPessoa").field("N", run.id_pessoa, 7);
            r.named("ANO").field("N", reg->value(i, "ANO"), 4);
            r.field("N", std::to_string(year + static_cast<int>(i)), 4);
            r.named("COD").field("N", reg->value(i, "COD"), 20);
            r.named("TRIBUTO").field("N", tax, 3);
            r.field("S", "", 3);
            r.named("SETOR").field("S", reg->value(i, "SETOR"), 255);
            r.named("VANO").field("V", amount, 16);
            r.named("COMPE").field("S", reg->value(i, "COMPE"), 255);
            r.text("");
        }))
        return;
    w.finish();
}

// --- Budget schedules and projects --------------------------------------------------------------

// The two month columns of CRODES in the bimester ending in MES2.
std::pair<std::string_view, std::string_view> bimester_columns(std::string_view mes2) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kMonths = {{
        {"VJANEIRO", "VFEVEREIRO"},
        {"VMARCO", "VABRIL"},
        {"VMAIO", "VJUNHO"},
        {"VJULHO", "VAGOSTO"},
        {"VSETEMBRO", "VOUTUBRO"},
        {"VNOVEMBRO", "VDEZEMBRO"},
    }};
    const int m = std::stoi(std::string(mes2));
    return kMonths.at(static_cast<std::size_t>(m / 2 - 1));
}

constexpr planning::Field kScheduleShape[] = {
    planning::id_pessoa(),
    planning::scope(""),
    planning::column("VINCODIGO", "N", 4),
    planning::column("RECEITA_CORRENTE", "V", 16),
    planning::column("RECEITA_CAPITAL", "V", 16),
    planning::column("DESPESA_CORRENTE", "V", 16),
    planning::column("DESPESA_CAPITAL", "V", 16),
    planning::column("RECEITA_CORRENTE_INTRA", "V", 16),
    planning::column("RECEITA_CAPITAL_INTRA", "V", 16),
    planning::column("DESPESA_CORRENTE_INTRA", "V", 16),
    planning::column("DESPESA_CAPITAL_INTRA", "V", 16),
    planning::column("RESTOS", "V", 16),
    planning::text("", "S", 16),
    planning::text("", "S", 16),
    planning::text("", "S", 16),
    planning::text("", "S", 16),
};

// Per fund of the entity's budget: one sixth of each annual sum (kept to four decimals so the money
// rounding sees the exact cents), and the schedule of the bimester's two months over every entity,
// a month without a value counting as zero.
void cronograma_por_grupo_fonte(gen::FileWriter& w) {
    w.start();
    auto [m1, m2] = bimester_columns(w.run().mes2);
    std::string sql = R"(
WITH ENT AS (SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ?),
FUNDOS AS (
  SELECT R.VINCODIGO FROM RECORC R JOIN ENT T ON T.EMPRESA = R.EMPRESA WHERE R.VINCODIGO IS NOT NULL
  UNION ALL
  SELECT D.VINCODIGO FROM DESORC D JOIN ENT T ON T.EMPRESA = D.EMPRESA WHERE D.VINCODIGO IS NOT NULL),
REC AS (
  SELECT Z.VINCODIGO,
         SUM(CASE WHEN Z.CODRE LIKE '1%' THEN Z.TOTOR END) AS RC,
         SUM(CASE WHEN Z.CODRE LIKE '2%' THEN Z.TOTOR END) AS RK,
         SUM(CASE WHEN Z.CODRE LIKE '7%' THEN Z.TOTOR END) AS RCI,
         SUM(CASE WHEN Z.CODRE LIKE '8%' THEN Z.TOTOR END) AS RKI
  FROM RECORC Z JOIN ENT T ON T.EMPRESA = Z.EMPRESA GROUP BY Z.VINCODIGO),
DES AS (
  SELECT X.VINCODIGO,
         SUM(CASE WHEN X.GRUPO = '3' AND X.MODALIDADE <> '91' THEN X.DOTAC END) AS DC,
         SUM(CASE WHEN X.GRUPO = '4' AND X.MODALIDADE <> '91' THEN X.DOTAC END) AS DK,
         SUM(CASE WHEN X.GRUPO = '3' AND X.MODALIDADE = '91' THEN X.DOTAC END) AS DCI,
         SUM(CASE WHEN X.GRUPO = '4' AND X.MODALIDADE = '91' THEN X.DOTAC END) AS DKI
  FROM DESORC X JOIN ENT T ON T.EMPRESA = X.EMPRESA GROUP BY X.VINCODIGO),
CRO AS (
  SELECT Y.VINCODIGO, SUM(Y.)";
    sql += m1;
    sql += ") AS M1, SUM(Y.";
    sql += m2;
    sql += R"() AS M2 FROM CRODES Y GROUP BY Y.VINCODIGO)
SELECT F.VINCODIGO,
       CAST(COALESCE(R.RC, 0) AS NUMERIC(18,4)) / 6 AS RECEITA_CORRENTE,
       CAST(COALESCE(R.RK, 0) AS NUMERIC(18,4)) / 6 AS RECEITA_CAPITAL,
       CAST(COALESCE(D.DC, 0) AS NUMERIC(18,4)) / 6 AS DESPESA_CORRENTE,
       CAST(COALESCE(D.DK, 0) AS NUMERIC(18,4)) / 6 AS DESPESA_CAPITAL,
       CAST(COALESCE(R.RCI, 0) AS NUMERIC(18,4)) / 6 AS RECEITA_CORRENTE_INTRA,
       CAST(COALESCE(R.RKI, 0) AS NUMERIC(18,4)) / 6 AS RECEITA_CAPITAL_INTRA,
       CAST(COALESCE(D.DCI, 0) AS NUMERIC(18,4)) / 6 AS DESPESA_CORRENTE_INTRA,
       CAST(COALESCE(D.DKI, 0) AS NUMERIC(18,4)) / 6 AS DESPESA_CAPITAL_INTRA,
       COALESCE(C.M1, 0) + COALESCE(C.M2, 0) AS RESTOS
FROM (SELECT DISTINCT VINCODIGO FROM FUNDOS) F
LEFT JOIN REC R ON R.VINCODIGO = F.VINCODIGO
LEFT JOIN DES D ON D.VINCODIGO = F.VINCODIGO
LEFT JOIN CRO C ON C.VINCODIGO = F.VINCODIGO
ORDER BY F.VINCODIGO)";
    planning::write_rows(w, w.query(sql, {w.run().id_pessoa}), kScheduleShape,
                         std::to_string(w.run().bimester));
}

constexpr planning::Field kReserveShape[] = {
    planning::id_pessoa(),
    planning::scope(""),
    planning::column("DOTAC", "V", 16),
};

void cronograma_reserva_contingencia(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(R"(
SELECT B.VINCODIGO, COALESCE(SUM(B.DOTAC), 0) AS DOTAC
FROM DESORC B
JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA
WHERE B.VINCODIGO IS NOT NULL AND C.CODAUDESP = ? AND B.CATEGORIA = '9'
GROUP BY B.VINCODIGO
ORDER BY B.VINCODIGO)",
                      {w.run().id_pessoa});
    planning::write_rows(w, rs, kReserveShape, std::to_string(w.run().bimester));
}

// The entity's projects and activities with a known unit of measure; the first year of the LDO law
// (one law: two end the run with a message naming them).
void projetos_em_andamento(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(R"(
SELECT B.PROJATIV, D.NOME AS DESCR_PROJATIV, D.UNIDADE, E.DESCRICAO AS DESCR_MEDIDA,
       COALESCE(SUM(B.DOTAC), 0) AS DOTAC
FROM DESORC B
JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA
JOIN TABPROJATIV D ON D.PROJATIV = B.PROJATIV
JOIN CADUNIMEDIDA E ON E.SIGLA = D.UNIDADE
WHERE C.CODAUDESP = ?
GROUP BY B.PROJATIV, D.NOME, D.UNIDADE, E.DESCRICAO
ORDER BY B.PROJATIV)",
                      {w.run().id_pessoa});
    std::optional<int> first;
    if (!rs.empty()) first = planning::plan_start_year(w, "LDO");
    const std::string ldo_ini = first ? std::to_string(*first) : std::string();
    const planning::Field shape[] = {
        planning::id_pessoa(),
        planning::text(ldo_ini, "N", 4),
        planning::text(w.run().ano_exercicio, "N", 4),
        planning::column("PROJATIV", "N", 4),
        planning::column("DESCR_PROJATIV", "S", 150),
        planning::column("DESCR_MEDIDA", "S", 50),
        planning::text("1", "V", 16),
        planning::column("DOTAC", "V", 16),
        planning::text("1", "V", 16),
        planning::column("DOTAC", "V", 16),
        planning::text("1", "V", 16),
        planning::column("DOTAC", "V", 16),
    };
    planning::write_rows(w, rs, shape, "");
}

// The revenue evolution has no data in this system: created and closed without records.
void evolucao_receita(gen::FileWriter& w) {
    w.start();
    w.empty();
}

constexpr WriterBinding kWriters[] = {
    {"LRFDEMRISCOSFISCAIS", &riscos_fiscais},
    {"LRFDEMMETASANUAIS", &coded<kMetas>},
    {"LRFDEMCUMPMETASEXERCANTERIOR", &coded<kAva>},
    {"LRFCOMPMETASATUAIS3EXERCANTERIOR", &coded<kCompara>},
    {"LRFDEMEVOLUCAOPATRIMONIOLIQUIDO", &coded<kPatr>},
    {"LRFDEMORIGAPLICRECALIENACAOBENS", &coded<kAtivos>},
    {"LRFRECEITASDESPESASRPPS", &coded<kRpps>},
    {"LRFPROJATUARIALRPPS", &projecao_atuarial},
    {"LRFDEMRENUNCIARECEITA", &renuncia_receita},
    {"LRFDEMEXPANSAODESPCONTINUADAS", &coded<kMargem>},
    {"LRFCRONOGRAMAFINANCEIROPORGRUPOFONTE", &cronograma_por_grupo_fonte},
    {"LRFCRONOGRAMAFINANCEIRORESERVACONTINGENCIA", &cronograma_reserva_contingencia},
    {"LRFPROJETOSEMANDAMENTO", &projetos_em_andamento},
    {"LRFDEMEVOLRECEITA", &evolucao_receita},
};

} // namespace

std::span<const WriterBinding> ldo_annex_writers() {
    return kWriters;
}

} // namespace korval::layouts
