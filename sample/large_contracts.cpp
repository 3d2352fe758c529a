// The contracts of the large data set: for each scale unit about three hundred contracts of the
// Prefeitura spread over the year, of every modality, each with one to three budget lines and one or
// two signatories, a third of them amended later in the year, the licitations they refer to, and a
// few contracts typed without a budget line, a signatory or a guarantee.
#include "sample/work_folder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Seeds the contracts register for the large data set. fill_large_contracts first adds 80
// contractors per scale unit to DESFOR, then builds 300 contracts per scale unit with their budget
// lines, signatories, amendments and licitation rows, all in memory, and writes one insert_many
// per table at the end. max_of gives the highest key or count already present, or 0 on an empty
// result or null value, so new codes continue past existing rows. digits zero-pads numbers for
// codes, and day_of_year turns a zero-based day of 2012 into a Date. The random stream has a fixed
// seed plus scale, so a given scale draws the same sequence each time.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Pads with zeros to width, e.g. digits(7, 4) gives "0007"; a wider value is printed in full, and
// the 32-byte buffer holds any long long.
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// Subtracts whole months from a zero-based day until it falls inside one: in 2012, day 31 passes
// January and lands on February 1. Callers here pass 0 to 365.
Date day_of_year(int year, int day) {
    Date d{year, 1, 1};
    while (day >= Date::days_in_month(year, d.month))
        day -= Date::days_in_month(year, d.month++);
    d.day = 1 + day;
    return d;
}

// The text and legal basis go straight into MODALI and FLEGAL; licitation decides whether a
// contract gets a licitation number and a CADLIC row.
struct Modality {
    const char* text;   // as the purchasing module types it
    const char* flegal; // legal basis
    bool licitation;    // refers to a licitation of the register
};
constexpr std::array<Modality, 7> kModalities = {{
    {"CONVITE", "LEI 8.666/93, ART. 22, III", true},
    {"TOMADA DE PREÇOS", "LEI 8.666/93, ART. 22, II", true},
    {"CONCORRÊNCIA", "LEI 8.666/93, ART. 22, I", true},
    {"PREGÃO PRESENCIAL", "LEI 10.520/02", true},
    {"PREGÃO ELETRÔNICO", "LEI 10.520/02", true},
    {"DISPENSA DE LICITAÇÃO", "ART. 24, II - DISPENSA POR VALOR", false},
    {"INEXIGIBILIDADE", "ART. 25 - INEXIGIBILIDADE", false},
}};
// Objects and budget codes are cycled by contract index rather than drawn, so they spread evenly.
constexpr std::array<const char*, 6> kObjects = {
    "FORNECIMENTO DE MATERIAL DE EXPEDIENTE", "PRESTAÇÃO DE SERVIÇOS DE LIMPEZA URBANA",
    "CONSTRUÇÃO DE PAVIMENTO EM LAJOTAS",     "FORNECIMENTO DE GÊNEROS ALIMENTÍCIOS",
    "LOCAÇÃO DE VEÍCULOS COM MOTORISTA",      "MANUTENÇÃO DE EQUIPAMENTOS DE INFORMÁTICA"};
constexpr std::array<const char*, 4> kCodlo = {"020301", "020401", "020501", "020601"};
constexpr std::array<const char*, 4> kCfpro = {"04.122.0002.2002", "12.361.0003.2010", "10.301.0004.2020",
                                               "15.451.0005.1030"};
constexpr std::array<const char*, 4> kCatec = {"3.3.90.30", "3.3.90.39", "4.4.90.51", "3.3.90.36"};

} // namespace

// Nothing is written for a scale of zero or less. pick(n) returns 0..n-1 by modulo and needs n >
// 0.
void fill_large_contracts(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    std::minstd_rand rnd(20120420u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    // Contractors: legal persons, one in five a natural person.
    const std::int64_t first_codif = max_of(db, "SELECT MAX(CODIF) FROM DESFOR") + 1;
    const int contractors = 80 * scale;
    std::vector<db::Params> rows;
    for (int i = 0; i < contractors; ++i) {
        // Every fifth contractor (i % 5 == 4) is a natural person with CODTIP 2 and an 11-digit
        // number; the rest get CODTIP 1 and 14 digits, e.g. i = 0 gives "10000000000100".
        const bool natural = i % 5 == 4;
        rows.push_back(
            {first_codif + i, std::int64_t{natural ? 2 : 1},
             natural ? digits(100000000LL + 7919LL * i, 9) + "00"
                     : digits(10000000LL + 104729LL * i, 8) + "000100",
             (natural ? "PRESTADOR CONTRATADO Nº " : "EMPRESA CONTRATADA Nº ") + std::to_string(i + 1)});
    }
    db.insert_many("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (?, ?, ?, ?)", rows);

    // Contracts of the year, numbered from the last sequence of the year up.
    const int contracts = 300 * scale;
    // The sequence continues from the number of contracts present, not from a maximum code.
    const std::int64_t first_seq = max_of(db, "SELECT COUNT(*) FROM CONTRATOS") + 1;
    // NUMLIC rises only when a register row is written, so skipped licitations leave no gap in it.
    std::int64_t numlic = max_of(db, "SELECT MAX(NUMLIC) FROM CADLIC");
    std::vector<db::Params> contratos, dotacoes, assinantes, aditamentos, licitacoes;
    // Licitation numbers run separately per modality and start again at 0001 on each call.
    std::vector<int> per_modality(kModalities.size(), 0);
    for (int i = 0; i < contracts; ++i) {
        const std::string seq = digits(first_seq + i, 4);
        const std::string codigo = seq + "/2012", numero = digits(first_seq + i, 3) + "/2012";
        // Signatures spread evenly over the leap year: with 300 contracts, i = 150 gives day 183,
        // July 2. Since i < contracts, the day stays at or below 365.
        const Date assinatura = day_of_year(2012, (i * 366) / contracts);
        Date publicacao = assinatura;
        // If the next day leaves the month, publication stays on the signature day, e.g. January
        // 31 publishes January 31.
        if (++publicacao.day > Date::days_in_month(2012, publicacao.month)) publicacao = assinatura;
        const std::size_t m = static_cast<std::size_t>(pick(static_cast<int>(kModalities.size())));
        const Modality& mod = kModalities[m];
        std::string numlicmod;
        // The third CONVITE gets "0003/12". Every thirtieth contract keeps its number but adds no
        // CADLIC row.
        if (mod.licitation) {
            const int numero_lic = ++per_modality[m];
            numlicmod = digits(numero_lic, 4) + "/12";
            // One licitation in thirty is missing from the register.
            if (i % 30 != 29)
                licitacoes.push_back(
                    {++numlic, std::int64_t{numero_lic}, std::string("2012"), std::string(mod.text)});
        }
        // Between 100000 and 50099999 before scaling by two decimal places; a tenth of it becomes
        // the amendment value.
        const std::int64_t valor = 100000 + pick(50000000);
        // One contract in forty (i % 40 == 39) has an empty guarantee and no budget line or
        // signatory.
        const bool careless = i % 40 == 39;
        // Parameters follow the insert's placeholders in order. About one in six is "S" for
        // ATAREGPRECO, and modalities without licitation send an empty NUMLICMOD.
        contratos.push_back({codigo, numero, first_codif + pick(contractors), assinatura, publicacao,
                             careless ? std::string() : std::to_string(1 + pick(4)),
                             std::string(pick(6) ? "N" : "S"), std::to_string(1 + pick(3)),
                             std::string(kObjects[i % kObjects.size()]), assinatura, Date{2012, 12, 31},
                             Decimal::scaled(valor, 2), std::string(mod.text), std::string(mod.flegal),
                             numlicmod});
        // Line k uses i + k for organ and programme but i + 2k for the category, so categories
        // vary on a different pattern.
        const int lines = careless ? 0 : 1 + pick(3);
        for (int k = 0; k < lines; ++k)
            dotacoes.push_back({codigo, std::string(kCodlo[(i + k) % kCodlo.size()]),
                                std::string(kCfpro[(i + k) % kCfpro.size()]),
                                std::string(kCatec[(i + 2 * k) % kCatec.size()])});
        // Even-indexed contracts get one signatory, odd ones two; k keeps their CPFs and suffixes
        // apart.
        if (!careless)
            for (int k = 0; k < 1 + i % 2; ++k)
                assinantes.push_back({codigo, digits(200000000LL + 31337LL * i + k, 9) + "-" + digits(k, 2)});
        // Only contracts signed January to October are eligible, so adding at most two months
        // stays in 2012. The day is cut to the month, so January 31 plus one month gives February
        // 29.
        if (i % 3 == 0 && assinatura.month < 11) {
            Date termo = assinatura;
            termo.month += 1 + pick(2);
            termo.day = std::min(termo.day, Date::days_in_month(2012, termo.month));
            // kind 0 is an ADITIVO with value, 1 an ADITIVO without value, 2 an ADITIVO with value
            // and a new end date, 3 an OUTROS with value and end date.
            const int kind = pick(4);
            aditamentos.push_back({codigo, std::string("1/2012"),
                                   std::string(kind == 3 ? "OUTROS" : "ADITIVO"),
                                   kind == 1 ? db::Param{} : db::Param{Decimal::scaled(valor / 10, 2)},
                                   kind == 2 || kind == 3 ? db::Param{Date{2013, 6, 30}} : db::Param{}, termo,
                                   termo, std::string("ADITIVO DE ") + kObjects[i % kObjects.size()]});
        }
    }
    // EMPRESA, ANO, publication medium, fines, payment and subcontracting are literals of the
    // insert rather than parameters.
    db.insert_many(
        "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, VEICPUB, GARANT,"
        " ATAREGPRECO, TIPOCO, OBJETO, VIGENI, VIGENF, REGEXE, VALCON, MULTA_RESCISORIA,"
        " MULTA_INADIMPLENCIA, FORPAG, SUBCON, MODALI, FLEGAL, NUMLICMOD) VALUES (?, ?, 1, ?, '2012', ?, ?,"
        " 'DIÁRIO OFICIAL DO MUNICÍPIO', ?, ?, ?, ?, ?, ?, '1', ?, '10% DO VALOR', '0,5% AO DIA',"
        " 'MENSAL', 'N', ?, ?, ?)",
        contratos);
    db.insert_many("INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO, CFPRO, CATEC) VALUES (?, ?, ?, ?)",
                   dotacoes);
    db.insert_many("INSERT INTO CPFCONTRATOS (CONTRATO, CPF) VALUES (?, ?)", assinantes);
    db.insert_many(
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN,"
        " DTPUBLICACAO, DESCRICAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        aditamentos);
    db.insert_many("INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT) VALUES (?, ?, ?, ?)", licitacoes);
}

} // namespace korval
