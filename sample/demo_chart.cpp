// The demo municipality's chart of accounts beyond the budget natures: the asset, liability and result
// classes (1, 2, 5 and 6) laid out by the nine-level account mask, some thousands of accounts as a
// municipality of the kind keeps them (bank accounts per bank and fund source, payables per year and
// source, consignments per creditor), the court's chart of those classes (PLANO_TCE), the accounts
// with a current-account detail (GRUPO) and the links of the classes that the accounting staff has
// already related. The budget classes 3 and 4 stay as the demo scripts give them, so the files that
// list them keep their rows.
#include "sample/work_folder.h"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korval {
namespace {

// Every account code is padded with zeros to this many digits, and the last entry of kLevelEnd
// equals it, so the ninth level always ends at the end of the code.
constexpr std::size_t kCodeLength = 13;
// Digits of the code at the end of each level of the mask 9.9.9.9.9.99.99.99.99.
constexpr std::array<std::size_t, 9> kLevelEnd = {1, 2, 3, 4, 5, 7, 9, 11, 13};

// Thirty fund sources, numbered 01 to 30 in two digits under each heading that unfolds by source;
// the first three characters of each entry are the source number that the bank account titles
// repeat.
constexpr std::array<std::string_view, 30> kFontes = {
    "000 - RECURSOS ORDINÁRIOS (LIVRES)",
    "102 - 5% SOBRE TRANSFERÊNCIAS CONSTITUCIONAIS",
    "103 - 15% SAÚDE - RECURSOS PRÓPRIOS",
    "104 - 25% EDUCAÇÃO - RECURSOS PRÓPRIOS",
    "105 - 20% FUNDEB - TRANSFERÊNCIAS",
    "107 - SALÁRIO-EDUCAÇÃO",
    "108 - TRANSFERÊNCIAS DO FNDE - PNAE",
    "109 - TRANSFERÊNCIAS DO FNDE - PNATE",
    "110 - FUNDEB 60% - REMUNERAÇÃO DO MAGISTÉRIO",
    "111 - FUNDEB 40% - OUTRAS DESPESAS",
    "303 - SAÚDE - ATENÇÃO BÁSICA",
    "304 - SAÚDE - MÉDIA E ALTA COMPLEXIDADE",
    "305 - SAÚDE - VIGILÂNCIA EM SAÚDE",
    "306 - SAÚDE - ASSISTÊNCIA FARMACÊUTICA",
    "340 - CONVÊNIOS COM O ESTADO - SAÚDE",
    "360 - ASSISTÊNCIA SOCIAL - FNAS",
    "370 - ASSISTÊNCIA SOCIAL - PROTEÇÃO BÁSICA",
    "380 - CIDE - CONTRIBUIÇÃO DE INTERVENÇÃO",
    "381 - ROYALTIES DO PETRÓLEO",
    "390 - CONTRIBUIÇÃO PARA ILUMINAÇÃO PÚBLICA",
    "501 - TAXA DE SERVIÇOS DE ÁGUA E ESGOTO",
    "505 - MULTAS DE TRÂNSITO",
    "510 - ALIENAÇÃO DE BENS",
    "640 - REGIME PRÓPRIO DE PREVIDÊNCIA",
    "701 - CONVÊNIOS COM A UNIÃO - EDUCAÇÃO",
    "702 - CONVÊNIOS COM A UNIÃO - SAÚDE",
    "703 - CONVÊNIOS COM A UNIÃO - INFRAESTRUTURA",
    "750 - CONVÊNIOS COM O ESTADO - INFRAESTRUTURA",
    "790 - OPERAÇÕES DE CRÉDITO INTERNAS",
    "999 - OUTRAS VINCULAÇÕES",
};

// Eight banks, numbered 01 to 08 under each heading that unfolds by bank account; first_chars cuts
// each name to twenty characters for the titles of the accounts themselves.
constexpr std::array<std::string_view, 8> kBancos = {
    "BANCO DO BRASIL S.A.",  "CAIXA ECONÔMICA FEDERAL",
    "BANCO ITAÚ S.A.",       "BANCO BRADESCO S.A.",
    "HSBC BANK BRASIL S.A.", "BANCO SANTANDER S.A.",
    "SICREDI - COOPERATIVA", "BANCO DO ESTADO - AGÊNCIA CENTRO",
};

// How the accounts under a heading unfold.
enum class Unfold {
    None,         // the heading alone (a synthetic account whose children the list names)
    // Each step adds two digits to a five-digit heading: the bank ends at digit 7, the source at 9
    // and the account at 11, so the accounts fall below the court's nine digits.
    BankAccounts, // bank, then fund source, then two to four accounts
    Sources,      // one analytic account per fund source
    YearsSources, // year of origin, then fund source
    YearsItems,   // year of origin, then each item of the list
    Items,        // one analytic account per item of the list
};

// One line of the outline. unfold() turns it into its own synthetic account followed by the
// accounts below it, all carrying its grupo.
struct Heading {
    std::string_view code; // significant digits
    std::string_view title;
    // Copied unchanged into the GRUPO column of the heading's own account and of every account
    // unfolded from it.
    char grupo;
    Unfold unfold = Unfold::None;
    // Read only by Items and YearsItems; for the other kinds it stays empty.
    std::vector<std::string_view> items = {};
    std::string_view detail = {}; // current-account detail of the court accounts below
};

// The list is built on the first call and kept for the program's life, so the returned reference
// stays valid. Each parent comes before its children, and Chart keeps accounts in the order they
// are added.
const std::vector<Heading>& headings() {
    static const std::vector<Heading> h = {
        {"1", "ATIVO", 'F'},
        {"11", "ATIVO FINANCEIRO", 'F'},
        {"111", "DISPONÍVEL", 'F'},
        {"1111", "DISPONÍVEL EM MOEDA NACIONAL", 'F'},
        {"11111", "CAIXA", 'F', Unfold::Items, {"CAIXA GERAL", "CAIXA DA TESOURARIA", "CAIXA DO RPPS"}},
        {"11112", "BANCOS CONTA MOVIMENTO", 'F', Unfold::BankAccounts, {}, "CONTA BANCÁRIA"},
        {"11113", "BANCOS CONTA VINCULADA", 'F', Unfold::BankAccounts, {}, "CONTA BANCÁRIA"},
        {"11115", "APLICAÇÕES FINANCEIRAS", 'F', Unfold::BankAccounts, {}, "CONTA BANCÁRIA"},
        {"112", "CRÉDITOS EM CIRCULAÇÃO", 'F'},
        {"1121", "CRÉDITOS A RECEBER", 'F'},
        {"11211", "DEVEDORES - ENTIDADES E AGENTES", 'F', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"11212",
         "ADIANTAMENTOS CONCEDIDOS",
         'F',
         Unfold::Items,
         {"DIÁRIAS A COMPROVAR", "SUPRIMENTO DE FUNDOS", "ADIANTAMENTO DE FÉRIAS",
          "ADIANTAMENTO DE 13º SALÁRIO", "ADIANTAMENTO DE VIAGENS"},
         "CREDOR"},
        {"11213", "RECURSOS VINCULADOS A RECEBER", 'F', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"12", "ATIVO PERMANENTE", 'P'},
        {"121", "INVESTIMENTOS", 'P'},
        {"1211", "PARTICIPAÇÕES SOCIETÁRIAS", 'P'},
        {"12111",
         "AÇÕES E COTAS",
         'P',
         Unfold::Items,
         {"COMPANHIA DE SANEAMENTO DO PARANÁ", "COMPANHIA PARANAENSE DE ENERGIA",
          "CONSÓRCIO INTERMUNICIPAL DE SAÚDE", "COOPERATIVA DE CRÉDITO"}},
        {"123", "IMOBILIZADO", 'P'},
        {"1231", "BENS MÓVEIS", 'P'},
        {"12311", "BENS MÓVEIS EM USO", 'P'},
        {"1231101", "BENS MÓVEIS DA ADMINISTRAÇÃO", 'P'},
        {"1232", "BENS IMÓVEIS", 'P'},
        {"12321", "BENS IMÓVEIS EM USO", 'P'},
        {"1232101", "BENS IMÓVEIS DA ADMINISTRAÇÃO", 'P'},
        {"124", "CRÉDITOS A LONGO PRAZO", 'P'},
        {"1241", "DÍVIDA ATIVA", 'P'},
        {"12411",
         "DÍVIDA ATIVA TRIBUTÁRIA",
         'P',
         Unfold::YearsItems,
         {"IPTU", "ISS", "ITBI", "TAXAS DE LICENÇA", "TAXAS DE SERVIÇOS URBANOS", "CONTRIBUIÇÃO DE MELHORIA"},
         "CONTRIBUINTE"},
        {"12412",
         "DÍVIDA ATIVA NÃO TRIBUTÁRIA",
         'P',
         Unfold::YearsItems,
         {"MULTAS ADMINISTRATIVAS", "INDENIZAÇÕES E RESTITUIÇÕES", "TARIFAS DE ÁGUA E ESGOTO"},
         "CONTRIBUINTE"},
        {"19", "ATIVO COMPENSADO", 'C'},
        {"191", "VALORES EM PODER DE TERCEIROS", 'C'},
        {"1911", "GARANTIAS E CAUÇÕES", 'C'},
        {"19111",
         "GARANTIAS DE VALORES",
         'C',
         Unfold::Items,
         {"CAUÇÃO EM DINHEIRO", "SEGURO-GARANTIA", "FIANÇA BANCÁRIA", "TÍTULOS DA DÍVIDA PÚBLICA"}},
        {"199", "OUTRAS COMPENSAÇÕES", 'C'},
        {"1991", "CONTRATOS E CONVÊNIOS", 'C'},
        {"19911",
         "CONTRATOS DE SERVIÇOS",
         'C',
         Unfold::Items,
         {"COLETA DE LIXO", "TRANSPORTE ESCOLAR", "MERENDA ESCOLAR", "MANUTENÇÃO DE VEÍCULOS",
          "LIMPEZA URBANA", "ILUMINAÇÃO PÚBLICA", "SERVIÇOS MÉDICOS", "ASSESSORIA CONTÁBIL"}},
        {"19912", "CONVÊNIOS A COMPROVAR", 'C', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"2", "PASSIVO", 'F'},
        {"21", "PASSIVO FINANCEIRO", 'F'},
        {"211", "DEPÓSITOS", 'F'},
        {"2111", "CONSIGNAÇÕES", 'F'},
        {"21111",
         "CONSIGNAÇÕES EM FOLHA",
         'F',
         Unfold::Items,
         {"INSS", "IMPOSTO DE RENDA RETIDO NA FONTE", "PENSÃO ALIMENTÍCIA", "CONTRIBUIÇÃO AO RPPS",
          "SINDICATO DOS SERVIDORES", "EMPRÉSTIMOS - BANCO DO BRASIL", "EMPRÉSTIMOS - CAIXA ECONÔMICA",
          "PLANO DE SAÚDE", "SEGURO DE VIDA", "ASSOCIAÇÃO DOS SERVIDORES"},
         "CREDOR"},
        {"2112", "DEPÓSITOS DE DIVERSAS ORIGENS", 'F'},
        {"21121", "DEPÓSITOS E CAUÇÕES", 'F', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"212", "OBRIGAÇÕES EM CIRCULAÇÃO", 'F'},
        {"2121", "RESTOS A PAGAR", 'F'},
        {"21211", "RESTOS A PAGAR PROCESSADOS", 'F', Unfold::YearsSources, {}, "EXERCÍCIO E FONTE"},
        {"21212", "RESTOS A PAGAR NÃO PROCESSADOS", 'F', Unfold::YearsSources, {}, "EXERCÍCIO E FONTE"},
        {"2122", "SERVIÇO DA DÍVIDA A PAGAR", 'F'},
        {"21221", "JUROS E ENCARGOS A PAGAR", 'F', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"22", "PASSIVO PERMANENTE", 'P'},
        {"222", "DÍVIDA FUNDADA", 'P'},
        {"2221", "DÍVIDA FUNDADA INTERNA", 'P'},
        {"22211",
         "EM CONTRATOS",
         'P',
         Unfold::Items,
         {"PROGRAMA DE ILUMINAÇÃO PÚBLICA", "PROGRAMA DE PAVIMENTAÇÃO URBANA", "FINANCIAMENTO DE MÁQUINAS",
          "PROGRAMA DE SANEAMENTO"},
         "CREDOR"},
        {"22212",
         "PARCELAMENTOS",
         'P',
         Unfold::Items,
         {"PARCELAMENTO DO INSS", "PARCELAMENTO DO PASEP", "PARCELAMENTO DO FGTS", "PARCELAMENTO DO RPPS"},
         "CREDOR"},
        {"24", "PATRIMÔNIO LÍQUIDO", 'P'},
        {"241", "PATRIMÔNIO", 'P'},
        {"2411", "PATRIMÔNIO DO MUNICÍPIO", 'P'},
        {"24111",
         "SALDO PATRIMONIAL",
         'P',
         Unfold::Items,
         {"RESULTADOS ACUMULADOS", "AJUSTES DE EXERCÍCIOS ANTERIORES"}},
        {"29", "PASSIVO COMPENSADO", 'C'},
        {"291", "CONTRAPARTIDA DE VALORES EM PODER DE TERCEIROS", 'C'},
        {"2911", "CONTRAPARTIDA DE GARANTIAS", 'C'},
        {"29111",
         "GARANTIAS RECEBIDAS",
         'C',
         Unfold::Items,
         {"CAUÇÃO EM DINHEIRO", "SEGURO-GARANTIA", "FIANÇA BANCÁRIA", "TÍTULOS DA DÍVIDA PÚBLICA"}},
        {"299", "CONTRAPARTIDA DE OUTRAS COMPENSAÇÕES", 'C'},
        {"2991", "CONTRATOS E CONVÊNIOS", 'C'},
        {"29912", "CONVÊNIOS A COMPROVAR - CONTRAPARTIDA", 'C', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"5", "RESULTADO DIMINUTIVO DO EXERCÍCIO", 'P'},
        {"52", "INTERFERÊNCIAS PASSIVAS", 'P'},
        {"521", "TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS", 'P'},
        {"5211", "TRANSFERÊNCIAS INTRAGOVERNAMENTAIS", 'P'},
        {"52111", "REPASSES CONCEDIDOS", 'P', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"53", "MUTAÇÕES PASSIVAS", 'P'},
        {"531", "DESINCORPORAÇÃO DE ATIVOS", 'P'},
        {"5311", "ALIENAÇÃO DE BENS", 'P'},
        {"53111", "ALIENAÇÃO DE BENS MÓVEIS E IMÓVEIS", 'P', Unfold::Sources},
        {"6", "RESULTADO AUMENTATIVO DO EXERCÍCIO", 'P'},
        {"62", "INTERFERÊNCIAS ATIVAS", 'P'},
        {"621", "TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS", 'P'},
        {"6211", "TRANSFERÊNCIAS INTRAGOVERNAMENTAIS", 'P'},
        {"62111", "REPASSES RECEBIDOS", 'P', Unfold::Sources, {}, "FONTE DE RECURSO"},
        {"63", "MUTAÇÕES ATIVAS", 'P'},
        {"631", "INCORPORAÇÃO DE ATIVOS", 'P'},
        {"6311", "AQUISIÇÃO DE BENS", 'P'},
        {"63111", "AQUISIÇÃO DE BENS MÓVEIS E IMÓVEIS", 'P', Unfold::Sources},
    };
    // Every call returns the same object.
    return h;
}

// One row of CONPLA_TCE. balco is the padded 13-digit code; analytic becomes TIPO "A" or "S"; an
// empty detail is written as NULL.
struct Account {
    std::string balco, titco;
    bool analytic;
    char d_c, grupo;
    std::string detail;
};

// Collects the accounts in the order they are added and drops every code already present in the
// database.
class Chart {
  public:
    // Only a reference to the set is kept, so the set must outlive the Chart, as the local in
    // fill_demo_chart does.
    explicit Chart(const std::set<std::string>& existing) : existing_(existing) {}

    // digits must be non-empty and no longer than kCodeLength. Example: "11112" becomes
    // "1111200000000", and since its class is 1, D_C is 'D'.
    void add(std::string digits, std::string_view title, bool analytic, char grupo, std::string_view detail) {
        std::string code = digits + std::string(kCodeLength - digits.size(), '0');
        // A code that is already stored is skipped on its own. The accounts below it are still
        // added, because each one is checked separately.
        if (existing_.count(code)) return;
        // Classes 1 and 5 are debit; every other class, here 2 and 6, is credit.
        const char d_c = digits[0] == '1' || digits[0] == '5' ? 'D' : 'C';
        accounts_.push_back({code, std::string(title), analytic, d_c, grupo, std::string(detail)});
    }
    // In insertion order, which is heading order followed by unfold order.
    const std::vector<Account>& accounts() const { return accounts_; }

  private:
    // Codes read from CONPLA_TCE before the chart is built.
    const std::set<std::string>& existing_;
    std::vector<Account> accounts_;
};

// The first `n` characters of a UTF-8 text.
std::string first_chars(std::string_view s, std::size_t n) {
    // i is a byte offset, while count counts characters. If the text is shorter than n characters,
    // all of it is returned.
    std::size_t i = 0;
    // Each pass steps over one lead byte and then over its continuation bytes, so a multi-byte
    // character is never split. For example, first_chars("ÔNIBUS", 1) returns the two bytes of
    // "Ô".
    for (std::size_t count = 0; i < s.size() && count < n; ++count) {
        ++i;
        // A continuation byte has the form 10xxxxxx, which is what the 0xC0 mask tests for.
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return std::string(s.substr(0, i));
}

// Gives the last two decimal digits with a leading zero: two(5) is "05" and two(12) is "12".
// Values of 100 or more wrap, so two(104) is "04".
std::string two(std::size_t n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

// The heading's own account is added first and is always synthetic, with no detail. The children
// then take the detail, so the court sees them as analytic.
void unfold(Chart& chart, const Heading& h) {
    const std::string base(h.code);
    // Adding the heading before its children puts it ahead of them in accounts(), and so ahead of
    // them in CONPLA_TCE and PLANO_TCE.
    chart.add(base, h.title, false, h.grupo, {});
    const char g = h.grupo;
    switch (h.unfold) {
    case Unfold::None:
        break;
    // Items are numbered from 01 in list order. For example, CAIXA "11111" yields "1111101" for
    // CAIXA GERAL and "1111103" for CAIXA DO RPPS.
    case Unfold::Items:
        for (std::size_t i = 0; i < h.items.size(); ++i)
            chart.add(base + two(i + 1), h.items[i], true, g, h.detail);
        break;
    case Unfold::Sources:
        // Gives thirty analytic accounts with titles such as "REPASSES CONCEDIDOS - FONTE 000 -
        // RECURSOS ORDINÁRIOS (LIVRES)".
        for (std::size_t s = 0; s < kFontes.size(); ++s)
            chart.add(base + two(s + 1), std::string(h.title) + " - FONTE " + std::string(kFontes[s]), true,
                      g, h.detail);
        break;
    case Unfold::BankAccounts:
        // Gives eight banks, then thirty sources per bank, then the accounts under each source.
        for (std::size_t b = 0; b < kBancos.size(); ++b) {
            // Under "11112", the first bank gets "1111201".
            const std::string bank = base + two(b + 1);
            // The bank level is synthetic and carries no detail, so it does not appear in GRUPO.
            chart.add(bank, kBancos[b], false, g, {});
            // Each source gets 2 + (b*7 + s) % 3 accounts. For b = 1 and s = 2 that is 2 accounts,
            // the first titled "CAIXA ECONÔMICA FEDE C/C 14123-3 - FONTE 103" (10000 + 3701 +
            // 2*211, with check digit (1+2+0) % 10).
            for (std::size_t s = 0; s < kFontes.size(); ++s) {
                // The source code has nine digits. The eleven-digit accounts below it therefore
                // share its court account.
                const std::string source = bank + two(s + 1);
                // Locally synthetic, but it carries the detail, so fill_demo_chart marks it
                // analytic for the court and lists it in GRUPO.
                chart.add(source, std::string(kBancos[b]) + " - FONTE " + std::string(kFontes[s]), false, g,
                          h.detail);
                // Two to four accounts per bank and source, numbered as the banks number them.
                for (std::size_t k = 0; k <= 1 + (b * 7 + s) % 3; ++k)
                    chart.add(source + two(k + 1),
                              first_chars(kBancos[b], 20) + " C/C " +
                                  std::to_string(10000 + b * 3701 + s * 211 + k * 17) + "-" +
                                  std::to_string((b + s + k) % 10) + " - FONTE " +
                                  std::string(kFontes[s].substr(0, 3)),
                              true, g, h.detail);
            }
        }
        break;
    // Both kinds give one synthetic account per year and take the same year codes.
    case Unfold::YearsSources:
    case Unfold::YearsItems:
        // Years 2004 to 2011 take the codes "04" to "11" through two(year - 2000). For example,
        // "21211" gives "2121104".
        for (int year = 2004; year <= 2011; ++year) {
            const std::string y = base + two(static_cast<std::size_t>(year - 2000));
            chart.add(y, std::string(h.title) + " - EXERCÍCIO DE " + std::to_string(year), false, g, {});
            // YearsSources gives thirty source accounts per year, such as "212110401"; YearsItems
            // gives one account per item of the list.
            if (h.unfold == Unfold::YearsSources)
                for (std::size_t s = 0; s < kFontes.size(); ++s)
                    chart.add(y + two(s + 1),
                              "EXERCÍCIO DE " + std::to_string(year) + " - FONTE " + std::string(kFontes[s]),
                              true, g, h.detail);
            else
                for (std::size_t i = 0; i < h.items.size(); ++i)
                    chart.add(y + two(i + 1),
                              std::string(h.items[i]) + " - EXERCÍCIO DE " + std::to_string(year), true, g,
                              h.detail);
        }
        break;
    }
}

// The number of significant digits of a code: up to the end of its last level that is not zero.
std::size_t significant(const std::string& code) {
    // Starting at 1 makes an all-zero code count as one digit.
    std::size_t end = 1;
    // When a level holds no non-zero digit, find_first_not_of returns a position at or past its
    // end, or npos, so end stays where it was.
    for (std::size_t k = 0; k < kLevelEnd.size(); ++k) {
        const std::size_t start = k == 0 ? 0 : kLevelEnd[k - 1];
        // Example: "1111201020000" has "02" in its seventh level (digits 8 and 9) and zeros after
        // that, so the result is 9.
        if (code.find_first_not_of('0', start) < kLevelEnd[k]) end = kLevelEnd[k];
    }
    return end;
}

} // namespace

// year must have at least four characters; its first four become ANO in PLANO_TCE.
void fill_demo_chart(const db::Connection& db, const std::string& year) {
    std::set<std::string> existing;
    // Reading the codes already stored means the accounts of classes 3 and 4, and any earlier
    // rows, are not inserted again.
    for (auto row : db.query("SELECT BALCO FROM CONPLA_TCE"))
        existing.insert(row.text(0));
    // existing is declared before chart and so outlives it.
    Chart chart(existing);
    for (const auto& h : headings())
        unfold(chart, h);

    // The court's chart has nine digits: the local accounts down to the seventh level have one each,
    // and the deeper bank accounts share the court account of their bank and source.
    std::vector<db::Params> accounts, court, grupo;
    // Holds one PLANO_TCE row per nine-digit code.
    std::set<std::string> court_codes;
    for (const auto& a : chart.accounts()) {
        // For an account with nine or fewer significant digits, this is its whole significant
        // code. For a deeper bank account, it is the code of its bank and source.
        const std::string conta = a.balco.substr(0, 9);
        // An account is significant to at most nine digits only when its last four digits are
        // zero.
        const bool own_court_account = significant(a.balco) <= 9;
        // The first account that yields a given nine-digit code supplies its title and nature.
        // Because of the heading order, that is the account whose own code it is.
        if (own_court_account && court_codes.insert(conta).second) {
            // Example: a bank-and-source account is synthetic locally but carries a detail, so it
            // is written with TIPO "A" here.
            const bool court_analytic = a.analytic || !a.detail.empty();
            // The description is cut to ninety characters, counted as characters rather than
            // bytes.
            court.push_back({year.substr(0, 4), conta, first_chars(a.titco, 90), std::string(1, a.d_c),
                             std::string(court_analytic ? "A" : "S"),
                             a.detail.empty() ? db::Param() : db::Param(a.detail)});
            // Every court account that carries a detail gets a GRUPO row.
            if (!a.detail.empty()) grupo.push_back({conta});
        }
        // The first six values follow BALCO to ESPECIFIC in the CONPLA_TCE insert.
        db::Params p{a.balco,
                     a.titco,
                     std::string(a.analytic ? "A" : "S"),
                     std::string(1, a.d_c),
                     std::string(1, a.grupo),
                     a.detail.empty() ? db::Param() : db::Param(a.detail)};
        // N1 to N9 hold the code cut at each level end and padded back to 13 digits. For
        // "1111201020000", N5 is "1111200000000", and N7, N8 and N9 equal the code itself.
        for (std::size_t end : kLevelEnd)
            p.emplace_back(a.balco.substr(0, end) + std::string(kCodeLength - end, '0'));
        // The balance-sheet classes are already related; the result classes are still to be.
        const bool related = a.balco[0] == '1' || a.balco[0] == '2';
        // Classes 1 and 2 get CODIGO_TCE; classes 5 and 6 get NULL, although their PLANO_TCE rows
        // are still written.
        p.emplace_back(related ? db::Param(conta) : db::Param());
        accounts.push_back(std::move(p));
    }
    // There are sixteen placeholders: six values, then nine levels, then CODIGO_TCE.
    db.insert_many("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, "
                   "N1, N2, N3, N4, N5, N6, N7, N8, N9, CODIGO_TCE) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   accounts);
    // UF is fixed in the statement, so each row supplies six values.
    db.insert_many("INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO, ESPECIFIC) "
                   "VALUES ('PR', ?, ?, ?, ?, ?, ?)",
                   court);
    db.insert_many("INSERT INTO GRUPO (CONTA) VALUES (?)", grupo);
}

} // namespace korval
