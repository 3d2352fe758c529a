// The licitation correction tools: loading, state letters, the fault rules of each window and the save.
#include "data/datapacket.h"
#include "support.h"
#include "tools/licitation_corrections.h"

#include <gtest/gtest.h>

using namespace korval;
using namespace korval::tools;

namespace {

// Builds an optional Date from day and month, the year defaulting to 2012. The argument order is
// day, month, year while Date takes year, month, day, so d(5, 3) is day 5 of month 3.
std::optional<Date> d(int day, int month, int year = 2012) {
    return Date{year, month, day};
}

// A licitation with every date in order, species, term and unit filled.
LicitationRow good(std::string situacao) {
    // The dates rise strictly through call, publication, opening, judgement, homologation and
    // adjudication (days 1, 2, 10, 12, 15 and 16 of month 3), so each case below starts from a row
    // that differs only by its own change and state letter.
    LicitationRow r;
    r.numlic = "1";
    r.ano = "2012";
    r.datae = d(1, 3);
    r.dtpub = d(2, 3);
    r.dtenv = d(10, 3);
    r.dtenc = d(12, 3);
    r.dthom = d(15, 3);
    r.dtadj = d(16, 3);
    r.especietce = 30;
    r.prazoex = "12";
    r.prazoextp = "M";
    r.situacao = std::move(situacao);
    return r;
}

TEST(LicitationCorrections, DatesWindowFaultRules) {
    // Each case names the change applied to good(situacao), the state letter passed to good and
    // whether dates_row_faulty must report the row.
    struct Case {
        const char* what;
        std::function<void(LicitationRow&)> change;
        const char* situacao;
        bool faulty;
    };
    // Read together, the cases show these rules. An empty species, a blank or empty term or unit,
    // and a missing homologation fault the row whatever the state, while a missing call date does
    // not. A missing adjudication faults states H and D but not T. Under T the opening must exist
    // and fall strictly after publication, but with no state letter a missing opening is no fault.
    // Judgement may fall on the homologation day but not after it.
    const Case cases[] = {
        {"all in order", [](LicitationRow&) {}, "H", false},
        {"empty species whatever the dates", [](LicitationRow& r) { r.especietce.reset(); }, "", true},
        {"call after publication", [](LicitationRow& r) { r.datae = d(3, 3); }, "", true},
        {"empty call date is the earliest", [](LicitationRow& r) { r.datae.reset(); }, "H", false},
        {"empty term", [](LicitationRow& r) { r.prazoex = " "; }, "", true},
        {"empty unit", [](LicitationRow& r) { r.prazoextp.clear(); }, "", true},
        {"no homologation", [](LicitationRow& r) { r.dthom.reset(); }, "", true},
        {"no adjudication, homologated", [](LicitationRow& r) { r.dtadj.reset(); }, "H", true},
        {"no adjudication, closed", [](LicitationRow& r) { r.dtadj.reset(); }, "D", true},
        {"no adjudication, in progress, opening after publication", [](LicitationRow& r) { r.dtadj.reset(); },
         "T", false},
        {"no opening, in progress", [](LicitationRow& r) { r.dtenv.reset(); }, "T", true},
        {"opening on the publication day, in progress", [](LicitationRow& r) { r.dtenv = r.dtpub; }, "T",
         true},
        {"chain broken without a state", [](LicitationRow& r) { r.dtenv.reset(); }, "", false},
        {"judgement after homologation", [](LicitationRow& r) { r.dtenc = d(20, 3); }, "H", true},
        {"judgement on the homologation day", [](LicitationRow& r) { r.dtenc = r.dthom; }, "H", false},
    };
    // Each case works on a fresh copy, so no change carries over, and the streamed text names the
    // failing case.
    for (const auto& c : cases) {
        LicitationRow r = good(c.situacao);
        c.change(r);
        EXPECT_EQ(dates_row_faulty(r), c.faulty) << c.what;
    }
}

TEST(LicitationCorrections, OpinionWindowFaultRules) {
    // Every opinion field is filled and the date lies in the row's ano, so only the case's change
    // can raise a fault.
    LicitationRow full;
    full.ano = "2012";
    full.parecerresp = "MARIA";
    full.parecerresptpdoc = "O";
    full.parecerrespdoc = "12345";
    full.parecer = "J";
    full.parecerdt = d(5, 3);
    struct Case {
        const char* what;
        std::function<void(LicitationRow&)> change;
        // row is the expected opinion_row_faulty result and date the expected opinion_date_fault
        // result.
        bool row, date;
    };
    // A date of another year faults only the date check, so opinion_row_faulty ignores the year.
    // Any missing field, the date included, faults both checks.
    const Case cases[] = {
        {"complete", [](LicitationRow&) {}, false, false},
        {"another year: only the date", [](LicitationRow& r) { r.parecerdt = d(5, 3, 2011); }, false, true},
        {"no responsible", [](LicitationRow& r) { r.parecerresp.clear(); }, true, true},
        {"no document kind", [](LicitationRow& r) { r.parecerresptpdoc.clear(); }, true, true},
        {"no document", [](LicitationRow& r) { r.parecerrespdoc.clear(); }, true, true},
        {"no kind", [](LicitationRow& r) { r.parecer.clear(); }, true, true},
        {"no date", [](LicitationRow& r) { r.parecerdt.reset(); }, true, true},
    };
    for (const auto& c : cases) {
        LicitationRow r = full;
        c.change(r);
        EXPECT_EQ(opinion_row_faulty(r), c.row) << c.what;
        EXPECT_EQ(opinion_date_fault(r), c.date) << c.what;
    }
}

TEST(LicitationCorrections, SequenceMarksACallEarlierThanThePreviousNumber) {
    auto row = [](const char* licit, std::optional<Date> datae) {
        LicitationRow r;
        r.licit = licit;
        r.datae = datae;
        r.ano = "2012";
        return r;
    };
    // Three convites and then three pregões, in the order mark_sequence reads them.
    std::vector<LicitationRow> rows = {row("CONVITE", d(10, 3)),    row("CONVITE", d(5, 3)),
                                       row("CONVITE", d(5, 3)),     row("PREGÃO", d(1, 1)),
                                       row("PREGÃO", std::nullopt), row("PREGÃO", d(2, 1))};
    // mark_sequence writes its S or N verdict into each row's destaca field in place.
    mark_sequence(rows);
    std::vector<std::string> marks;
    for (const auto& r : rows)
        marks.push_back(r.destaca);
    // Traced: convite 2 (day 5) is earlier than convite 1 (day 10) and gets S. Convite 3 equals
    // its predecessor and gets N, so ties are not marked. The first pregão gets N although it
    // precedes the last convite, so the comparison starts anew with each licit. The pregão without
    // a call date gets S, and the one after it gets N.
    EXPECT_EQ(marks, (std::vector<std::string>{"N", "S", "N", "N", "S", "N"}));
    // The year check passes a call inside the row's ano, and faults a call of another year as well
    // as a missing call date.
    EXPECT_FALSE(sequence_ano_fault(rows[0]));
    EXPECT_TRUE(sequence_ano_fault(row("CONVITE", d(5, 12, 2011))));
    EXPECT_TRUE(sequence_ano_fault(row("CONVITE", std::nullopt)));
}

// Three licitations of 2012 and one of 2011. COMP holds 3, 4 and 1 for the 2012 rows, which the
// load test reads back as H, D and T where they close in the loaded period. The 2011 row appears
// in none of the windows loaded below.
constexpr std::string_view kFixture = R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA', '2012');
INSERT INTO CADLIC (NUMLIC, LICIT, NUMPRO, ANO, DATAE, DTPUB, DTENC, COMP, DISCR)
  VALUES ('0000001', 'CONVITE', 3, '2012', '2012-03-10', '2012-03-11', '2012-03-20', 3, 'PAPEL');
INSERT INTO CADLIC (NUMLIC, LICIT, NUMPRO, ANO, DATAE, DTPUB, DTENC, COMP, DISCR)
  VALUES ('0000002', 'CONVITE', 4, '2012', '2012-03-05', '2012-03-06', '2012-05-02', 4, 'TONER');
INSERT INTO CADLIC (NUMLIC, LICIT, NUMPRO, ANO, DATAE, DTPUB, DTENC, COMP, DISCR)
  VALUES ('0000003', 'PREGÃO', 1, '2012', '2011-12-20', '2012-01-05', '2012-04-10', 1, 'MERENDA');
INSERT INTO CADLIC (NUMLIC, LICIT, NUMPRO, ANO, DATAE, DTPUB, DTENC, COMP, DISCR)
  VALUES ('0000004', 'PREGÃO', 2, '2011', '2011-02-01', '2011-02-05', '2011-03-10', 3, 'ANTIGA');
)";

TEST(LicitationCorrections, LoadsTheYearOrTheBimesterWithTheirStates) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    struct Case {
        CorrectionKind kind;
        int bimester;
        std::vector<std::string> rows; // NUMLIC:state:marker
    };
    // Row 0000002 closes in May: it reads T in bimester 2 and D in bimester 3, so the state letter
    // follows the period and not COMP alone. The sequence window lists March calls and a call of
    // the previous year though bimester 1 is asked. It marks 0000002, whose call precedes that of
    // 0000001, the lower process. Bimester 1 of the dates window expects no rows.
    const Case cases[] = {
        {CorrectionKind::Sequence, 1, {"0000001:H:N", "0000002:D:S", "0000003:T:N"}},
        {CorrectionKind::Dates, 2, {"0000001:H:", "0000002:T:"}},
        {CorrectionKind::Opinion, 3, {"0000002:D:"}},
        {CorrectionKind::Dates, 1, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& r : load_corrections(ws.db(), c.kind, c.bimester))
            got.push_back(r.numlic + ":" + r.situacao + ":" + r.destaca);
        // A scoped enum does not convert to int on its own, so the kind is cast for the failure
        // message.
        EXPECT_EQ(got, c.rows) << static_cast<int>(c.kind) << " " << c.bimester;
    }
    // The sequence window lists a call of the year before published in the year, with its year in error.
    auto seq = load_corrections(ws.db(), CorrectionKind::Sequence);
    EXPECT_TRUE(sequence_ano_fault(seq[2]));
}

TEST(LicitationCorrections, SavesOnlyTheChangedColumnsOrNothing) {
    test::WorkSpace ws;
    ws.sql(kFixture);
    // before holds 0000001 and 0000002, the rows of bimester 2.
    const auto before = load_corrections(ws.db(), CorrectionKind::Dates, 2);
    auto after = before;
    after[0].especietce = 8;
    after[0].prazoextp = "D";
    clear_field(after[1], LicField::Dtpub);
    // DISCR is not a column the dates window saves, so this change must produce no SQL.
    after[1].discr = "NOT WRITTEN";
    // Only changed columns appear in SET and each statement keys on NUMLIC, so the second row sets
    // DTPUB alone.
    const auto statements = correction_statements(CorrectionKind::Dates, before, after);
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].sql, "UPDATE CADLIC SET ESPECIETCE = ?, PRAZOEXTP = ? WHERE NUMLIC = ?");
    EXPECT_EQ(statements[1].sql, "UPDATE CADLIC SET DTPUB = ? WHERE NUMLIC = ?");

    // A value the database refuses: the row is named and nothing is written.
    auto refused = after;
    refused[1].prazoex = "12345";
    auto r = save_corrections(ws.db(), CorrectionKind::Dates, before, refused);
    EXPECT_FALSE(r.saved);
    // The first row's valid changes are also missing after the reload, so one refused row leaves
    // every row unwritten.
    EXPECT_EQ(r.refused_numlic, "0000002");
    EXPECT_EQ(load_corrections(ws.db(), CorrectionKind::Dates, 2), before);

    ASSERT_TRUE(save_corrections(ws.db(), CorrectionKind::Dates, before, after).saved);
    auto reloaded = load_corrections(ws.db(), CorrectionKind::Dates, 2);
    EXPECT_EQ(reloaded[0].especietce, 8);
    EXPECT_EQ(reloaded[0].prazoextp, "D");
    EXPECT_EQ(reloaded[1].dtpub, std::nullopt);
    // DISCR keeps its loaded value, and the count of four rows shows the save updated rows without
    // adding any.
    EXPECT_EQ(reloaded[1].discr, "TONER");
    EXPECT_EQ(ws.db().query("SELECT COUNT(*) FROM CADLIC").text(0, 0), "4");
}

TEST(LicitationCorrections, SpeciesFileIsCreatedOnceAndReadAsItIs) {
    test::TempDir dir;
    // In an empty directory, species_list creates the species file and returns its 18 entries.
    auto list = species_list(dir.path());
    ASSERT_EQ(list.size(), 18u);
    EXPECT_EQ(list.front().descricao, "Aquisição de Imóveis"); // sorted by description
    ASSERT_TRUE(std::filesystem::exists(dir / "TCEPR_ESP_BEM.XML"));
    test::write_file(dir / "TCEPR_ESP_BEM.XML",
                     test::read_file(dir / "TCEPR_ESP_BEM.XML").substr(0, 0) + "not a packet");
    // The second call reads the file as it stands instead of writing it again, so content that is
    // not a data packet raises DataPacketError.
    EXPECT_THROW(species_list(dir.path()), DataPacketError);
}

} // namespace
