/*
 * Tests the writers of the LDO annex files, comparing each written file's bytes and log rows with
 * expected text built here. Coded annexes read a register (a DataPacket saved as XML in the data
 * folder). coded_register fills every amount with its code and column number, and amounts()
 * rebuilds the text the writer should give from the same numbers. Other writers read the database
 * that SetUpTestSuite seeds once for the whole suite. run_with saves a register, runs the writer
 * and removes the register again, so the next test sees the folder without it.
 */
#include "data/datapacket.h"
#include "generator/generator.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace korval;

namespace {

// Cuts the text to width, then fills with spaces, so pad("ABC", 2) is "AB" and pad("", 16) is a
// blank 16-wide field.
std::string pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// An amount as the files write it ("V" 16), from cents.
std::string money(long cents) {
    char buf[32];
    // The whole part is zero-filled to 13 characters and the cents to 2. For example, 15000050
    // cents gives "0000000150000.50", and -520000 gives "-000000005200.00" because the sign takes
    // one of the 13 places.
    std::snprintf(buf, sizeof buf, "%013ld.%02ld", cents / 100, cents % 100);
    return buf;
}

// The coded registers of the tests hold, for code c and the register's j-th amount column, the
// amount c + j/100 ("3,07"), so each written amount shows where it came from.
std::string a(int c, int j, int missing = 0) {
    // a(3, 7) is 307 cents, "0000000000003.07". The code passed as missing writes zero instead.
    return money(c == missing ? 0 : c * 100 + j);
}

// Width and decimals default to 0 for types such as i4 that take neither.
FieldDef field(const char* name, const char* type, int width = 0, int decimals = 0) {
    FieldDef d;
    d.name = name;
    d.type = type;
    d.width = width;
    d.decimals = decimals;
    return d;
}

// Each row has COD and ANO 2012, then one fixed 15,2 amount per column. Rows follow the order of
// codes, so a code left out of the list is absent from the register.
DataPacket coded_register(const std::vector<int>& codes, const std::vector<std::string>& columns) {
    std::vector<FieldDef> fields = {field("COD", "string", 3), field("ANO", "i4")};
    for (const auto& c : columns)
        fields.push_back(field(c.c_str(), "fixed", 15, 2));
    DataPacket p(fields);
    for (int c : codes) {
        std::vector<DataPacket::Value> row = {std::to_string(c), "2012"};
        for (std::size_t j = 1; j <= columns.size(); ++j) {
            char v[16];
            // Writes the amount with a decimal comma and a two-digit column, so code 3 in column 7
            // is "3,07", the same number a(3, 7) expects in the file.
            std::snprintf(v, sizeof v, "%d,%02zu", c, j);
            row.emplace_back(v);
        }
        p.add_row(row);
    }
    return p;
}

std::vector<int> codes_up_to(int n) {
    std::vector<int> v;
    for (int c = 1; c <= n; ++c)
        v.push_back(c);
    return v;
}

// vano(3) is VANO1, VANO2 and VANO3, the year columns most coded annexes use.
std::vector<std::string> vano(int n) {
    std::vector<std::string> v;
    for (int k = 1; k <= n; ++k)
        v.push_back("VANO" + std::to_string(k));
    return v;
}

// The expected amounts of a record: each code's amounts in columns j_first..j_last.
std::string amounts(std::initializer_list<int> codes, int j_first, int j_last, int missing,
                    bool lead = true) {
    // Loops over codes, then over columns. For example, amounts({1, 2}, 1, 2, 0) gives
    // "|…1.01|…1.02|…2.01|…2.02". With lead false, the first amount has no leading bar.
    std::string s;
    for (int c : codes)
        for (int j = j_first; j <= j_last; ++j) {
            if (!s.empty() || lead) s += "|";
            s += a(c, j, missing);
        }
    return s;
}

// Three records for 2012 to 2014. Record k takes columns 3(k-1)+1 to 3k, so the 2013 record holds
// the B columns 4 to 6. Code 5 is never written.
std::string metas(int missing) {
    std::string s;
    for (int k = 1; k <= 3; ++k)
        s += "0001234|2012|" + std::to_string(2011 + k) +
             amounts({1, 2, 3, 4, 6, 7, 8}, 3 * (k - 1) + 1, 3 * k, missing) + "\r\n";
    return s;
}

std::string ava(int missing) {
    // One record for 2010 with columns 1 to 4 of each listed code. The final '|' before the line
    // end is expected too.
    return "0001234|2012|2010" + amounts({1, 2, 3, 4, 6, 7, 8}, 1, 4, missing) + "|\r\n";
}

std::string compara(int missing) {
    std::string s;
    // Six records for 2009 to 2014, where record k takes column k only. The codes alternate
    // between two lists (1 with 9, 2 with 10, and so on), so codes 5 and 15 are not written.
    for (int k = 1; k <= 6; ++k)
        s += "0001234|2012|" + std::to_string(2008 + k) +
             amounts({1, 9, 2, 10, 3, 11, 4, 12, 6, 13, 7, 14, 8, 16}, k, k, missing) + "|\r\n";
    return s;
}

std::string patr(int missing) {
    std::string s;
    // Three records for 2008 to 2010, record k taking column k. Code 4 is not written.
    for (int k = 1; k <= 3; ++k)
        s += "0001234|2012|" + std::to_string(2007 + k) + amounts({1, 2, 3, 5, 6, 7}, k, k, missing) + "\r\n";
    return s;
}

std::string ativos(int missing) {
    std::string s;
    for (int k = 1; k <= 3; ++k)
        s += "0001234|2012|" + std::to_string(2007 + k) + amounts({3, 4, 8, 9, 10, 13}, k, k, missing) +
             "\r\n";
    return s;
}

// Field 27 is the sum of codes 27 and 28.
std::string rpps(int missing) {
    // b is one blank 16-wide field.
    const std::string b = "|" + pad("", 16);
    std::string s;
    for (int k = 1; k <= 3; ++k) {
        auto m = [&](std::initializer_list<int> codes) { return amounts(codes, k, k, missing); };
        // For k = 1 the sum is 2701 + 2801 = 5502 cents, "0000000000055.02". A missing 27 or 28
        // adds zero.
        const long sum = (missing == 27 ? 0 : 2700 + k) + (missing == 28 ? 0 : 2800 + k);
        s += "0001234|2012|" + std::to_string(2007 + k) + m({3, 4, 5, 7}) + b + m({6, 8, 10, 11}) + b +
             m({14, 15, 19}) + b + b + b + b + b + b + m({21, 22, 24, 25}) + "|" + money(sum);
        // Eleven blank fields follow the sum in each record.
        for (int i = 0; i < 11; ++i)
            s += b;
        s += "\r\n";
    }
    return s;
}

std::string margem(int missing) {
    // One record: the first column of codes 3, 5 and 8, a blank field, then codes 1 and 2.
    return "0001234|2012" + amounts({3, 5, 8}, 1, 1, missing) + "|" + pad("", 16) +
           amounts({1, 2}, 1, 1, missing) + "\r\n";
}

// One coded annex: the writer, its register's name, the register's amount columns, and the
// function giving the expected bytes for a missing code (0 for none).
struct AnnexCase {
    const char* writer;
    const char* name;
    std::vector<std::string> columns;
    std::vector<int> codes; // complete, with codes the annex does not write
    // For the RPPS annex this is 27, not 28, because a missing 28 logs nothing and has its own
    // test.
    int last;               // the last code of the record
    std::function<std::string(int)> expected;
};

std::vector<AnnexCase> annex_cases() {
    return {
        {"LRFDEMMETASANUAIS",
         "LDOMETAS.XML",
         {"VCRRA", "VCSTA", "VPIBA", "VCRRB", "VCSTB", "VPIBB", "VCRRC", "VCSTC", "VPIBC"},
         codes_up_to(8),
         8,
         metas},
        {"LRFDEMCUMPMETASEXERCANTERIOR",
         "LDOAVA.XML",
         {"VPREA", "VPIBA", "VMREB", "VPIBB"},
         codes_up_to(8),
         8,
         ava},
        {"LRFCOMPMETASATUAIS3EXERCANTERIOR", "LDOCOMPARA.XML", vano(6), codes_up_to(16), 16, compara},
        {"LRFDEMEVOLUCAOPATRIMONIOLIQUIDO", "LDOPATR.XML", vano(3), codes_up_to(7), 7, patr},
        {"LRFDEMORIGAPLICRECALIENACAOBENS", "LDOATIVOS.XML", vano(3), codes_up_to(13), 13, ativos},
        {"LRFRECEITASDESPESASRPPS", "LDORPPS.XML", vano(3), codes_up_to(28), 27, rpps},
        {"LRFDEMEXPANSAODESPCONTINUADAS", "LDOMARGEM.XML", {"VANO1"}, codes_up_to(8), 2, margem},
    };
}

class LdoAnnexWriters : public ::testing::Test {
  protected:
    // Entity 1 (code 1234) is the one written. Entity 2's rows (fund 555) must stay out of every
    // file. The LDO law covers 2012 only. The schedule rows hold NULL months to test counting them
    // as zero.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICIPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '1235', '2');
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, ANOINI, ANOFIM) VALUES (1, 'PPA', '1598', 2010, 2013);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, ANOINI, ANOFIM) VALUES (2, 'LDO', '1672', 2012, 2012);

INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (1, '1.1.1.2', '000', 600);
INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (1, '2.1.1.0', '000', 60);
INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (1, '7.1.0.0', '000', 6);
INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (1, '8.1.0.0', '000', 12);
INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (1, '1.3.0.0', '103', 100);
INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (1, '1.9.0.0', NULL, 5);
INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (2, '1.1.1.2', '555', 999);

INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '000', '3', '3', '90', '2001', 1200);
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '000', '4', '4', '90', '1001', 600);
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '000', '3', '3', '91', '2001', 300);
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '000', '4', '4', '91', '1001', 60);
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '200', '9', '9', '99', '9999', 50);
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '103', '3', '3', '90', '2001', 0.03);
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (2, '555', '9', '9', '99', '9999', 70);

INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('2001', 'MANUTENCAO', '2', 'UN');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('1001', 'OBRA', '1', 'M2');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('9999', 'RESERVA', '4', 'UN');
INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('UN', 'UNIDADE');

INSERT INTO CRODES (VINCODIGO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('000', 10, 20, 30, NULL);
INSERT INTO CRODES (VINCODIGO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('000', 1, 2, 3, 4);
INSERT INTO CRODES (VINCODIGO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('103', 5, NULL, NULL, NULL);
INSERT INTO CRODES (VINCODIGO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('555', 7, 7, 7, 7);
)");
    }
    static void TearDownTestSuite() {
        delete ws_;
        ws_ = nullptr;
    }
    // test::values takes the bimester, which selects the months of the schedule writers.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester), false);
    }
    // Runs a writer with a register in the data folder, removed afterwards.
    static test::WriterOutput run_with(std::string_view writer, const std::string& name,
                                       const DataPacket& reg) {
        // The register is saved under exactly this name, so the letter-case test can store a
        // lowercase name.
        const auto path = ws_->data_dir() / name;
        reg.save(path);
        auto out = run(writer);
        std::filesystem::remove(path);
        return out;
    }
    // The text every LDO log row carries in its second column, naming the register and the data
    // folder "D".
    static std::string hint(std::string_view name) {
        return "ANEXOS DA LDO - O ARQUIVO " + std::string(name) +
               " É PREPARADO FORA DO SISTEMA E FICA NA PASTA " + ws_->dm().caminho_pasta("D");
    }
    static test::WorkSpace* ws_;
};
test::WorkSpace* LdoAnnexWriters::ws_ = nullptr;

TEST_F(LdoAnnexWriters, CodedAnnexesWriteTheirCodeListsAndIgnoreOtherCodes) {
    for (const auto& c : annex_cases()) {
        auto codes = c.codes;
        // Code 99 is in no annex's list; it must be neither written nor logged.
        codes.push_back(99);
        auto out = run_with(c.writer, c.name, coded_register(codes, c.columns));
        EXPECT_EQ(out.bytes, c.expected(0)) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated) << c.writer;
    }
}

TEST_F(LdoAnnexWriters, AMissingCodeIsWrittenAsZeroKeepingTheRecordWhole) {
    for (const auto& c : annex_cases()) {
        auto codes = c.codes;
        // Removing the record's last code makes the writer write zeros in its place and log one
        // row, while the rest of the record keeps its amounts.
        std::erase(codes, c.last);
        auto out = run_with(c.writer, c.name, coded_register(codes, c.columns));
        EXPECT_EQ(out.bytes, c.expected(c.last)) << c.writer;
        EXPECT_EQ(
            test::log_lines(out.log),
            (std::vector<std::string>{"1|CÓDIGO " + std::to_string(c.last) + " NÃO ENCONTRADO NO ARQUIVO " +
                                      c.name + ": VALORES GRAVADOS COMO ZERO|" + hint(c.name)}))
            << c.writer;
        // A log row makes the status Errors even though the file was written whole.
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors) << c.writer;
    }
}

TEST_F(LdoAnnexWriters, RppsWithoutCode28WritesCode27Alone) {
    // Without code 28 the summed field holds code 27's amount alone, and unlike any other missing
    // code nothing is logged.
    auto out = run_with("LRFRECEITASDESPESASRPPS", "LDORPPS.XML", coded_register(codes_up_to(27), vano(3)));
    EXPECT_EQ(out.bytes, rpps(28));
    EXPECT_TRUE(out.log.empty());
}

TEST_F(LdoAnnexWriters, RegisterNameIsMatchedWithoutRegardToLetterCase) {
    auto out =
        run_with("LRFDEMEXPANSAODESPCONTINUADAS", "ldomargem.xml", coded_register(codes_up_to(8), {"VANO1"}));
    // The register is saved as "ldomargem.xml", and the writer still finds it when asked for
    // LDOMARGEM.XML.
    EXPECT_EQ(out.bytes, margem(0));
}

TEST_F(LdoAnnexWriters, MissingRegisterGivesAnEmptyFileAndALogRow) {
    const std::pair<const char*, const char*> cases[] = {
        {"LRFDEMRISCOSFISCAIS", "LDORISCO.XML"},
        {"LRFDEMMETASANUAIS", "LDOMETAS.XML"},
        {"LRFDEMCUMPMETASEXERCANTERIOR", "LDOAVA.XML"},
        {"LRFCOMPMETASATUAIS3EXERCANTERIOR", "LDOCOMPARA.XML"},
        {"LRFDEMEVOLUCAOPATRIMONIOLIQUIDO", "LDOPATR.XML"},
        {"LRFDEMORIGAPLICRECALIENACAOBENS", "LDOATIVOS.XML"},
        {"LRFRECEITASDESPESASRPPS", "LDORPPS.XML"},
        {"LRFPROJATUARIALRPPS", "LDOPROJECAO.XML"},
        {"LRFDEMRENUNCIARECEITA", "LDORENUNCIA.XML"},
        {"LRFDEMEXPANSAODESPCONTINUADAS", "LDOMARGEM.XML"},
    };
    // With no register in the folder, each writer still creates its file, leaves it empty and logs
    // one row whose first column is 0. That makes the status Empty.
    for (auto [writer, name] : cases) {
        auto out = run(writer);
        EXPECT_TRUE(out.file_exists) << writer;
        EXPECT_EQ(out.bytes, "") << writer;
        EXPECT_EQ(test::log_lines(out.log),
                  (std::vector<std::string>{"0|ARQUIVO " + std::string(name) + " NÃO ENCONTRADO NA PASTA " +
                                            ws_->dm().caminho_pasta("D") + "|" + hint(name)}))
            << writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
}

DataPacket riscos() {
    DataPacket p({field("ANO", "i4"), field("TIPO", "i4"), field("VANO1", "string", 20),
                  field("DESC2", "string", 250), field("VANO2", "string", 20)});
    // Amounts use a decimal comma, as the registers store them: "150000,5" is written
    // 0000000150000.50.
    p.add_row({"2012", "1", "150000,5", "CRÉDITOS ADICIONAIS", "150000"});
    // The second VANO2 holds a letter among digits, so it is not a number.
    p.add_row({"2012", "2", "80000", "LIMITAÇÃO DE EMPENHO", "8O000"});
    return p;
}

TEST_F(LdoAnnexWriters, FiscalRisksOneRecordPerRowAndANonNumericAmountLogged) {
    auto out = run_with("LRFDEMRISCOSFISCAIS", "LDORISCO.XML", riscos());
    // One record per register row. TIPO is written in two digits, the description is padded to
    // 250, and the non-numeric amount becomes zero.
    EXPECT_EQ(out.bytes, "0001234|2012|01|0000000150000.50|" +
                             pad("CR\xC9"
                                 "DITOS ADICIONAIS",
                                 250) +
                             "|0000000150000.00\r\n"
                             "0001234|2012|02|0000000080000.00|" +
                             pad("LIMITA\xC7\xC3O DE EMPENHO", 250) + "|0000000000000.00\r\n");
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{"2|VALOR NÃO NUMÉRICO NO ARQUIVO LDORISCO.XML, REGISTRO 2, COLUNA VANO2: "
                                  "'8O000' (GRAVADO COMO ZERO)|" +
                                  hint("LDORISCO.XML")}));
}

// A typed amount column with a value that is not a number: the register is still read and the value
// named.
TEST_F(LdoAnnexWriters, ABadValueInATypedAmountColumnIsNamedByCodeAndColumn) {
    // The XML is written by hand so the fixed-typed VANO1 can hold "2O", which is not a number.
    // Codes 4, 6 and 7 are absent but the margin annex does not write them, so they log nothing.
    // "10.5", with a decimal point, still reads as 10.50.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?><DATAPACKET "
        "Version=\"2.0\"><METADATA>"
        "<FIELDS><FIELD attrname=\"COD\" fieldtype=\"string\" WIDTH=\"3\"/><FIELD attrname=\"ANO\" "
        "fieldtype=\"i4\"/><FIELD attrname=\"VANO1\" fieldtype=\"fixed\" WIDTH=\"15\" "
        "DECIMALS=\"2\"/></FIELDS>"
        "<PARAMS/></METADATA><ROWDATA><ROW COD=\"1\" ANO=\"2012\" VANO1=\"10.5\"/><ROW COD=\"2\" "
        "ANO=\"2012\" "
        "VANO1=\"2O\"/><ROW COD=\"3\" ANO=\"2012\" VANO1=\"3\"/><ROW COD=\"5\" ANO=\"2012\" "
        "VANO1=\"5\"/><ROW "
        "COD=\"8\" ANO=\"2012\" VANO1=\"8\"/></ROWDATA></DATAPACKET>\r\n";
    const auto path = ws_->data_dir() / "LDOMARGEM.XML";
    test::write_file(path, xml);
    auto out = run("LRFDEMEXPANSAODESPCONTINUADAS");
    std::filesystem::remove(path);
    // Fields follow the annex's order: codes 3, 5 and 8, a blank field, then code 1 and code 2,
    // the latter written as zero. The log names the bad value by CÓDIGO, where the risks annex
    // named it by REGISTRO.
    EXPECT_EQ(out.bytes, "0001234|2012|0000000000003.00|0000000000005.00|0000000000008.00|" + pad("", 16) +
                             "|0000000000010.50|0000000000000.00\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|VALOR NÃO NUMÉRICO NO ARQUIVO LDOMARGEM.XML, CÓDIGO 2, COLUNA VANO1: '2O' "
                  "(GRAVADO COMO ZERO)|" +
                  hint("LDOMARGEM.XML")}));
}

TEST_F(LdoAnnexWriters, ActuarialProjectionOneRecordPerRow) {
    DataPacket p({field("EXER", "i4"), field("REPRE", "fixed", 15, 2), field("DEPRE", "fixed", 15, 2),
                  field("RSPRE", "fixed", 15, 2)});
    // "-5200" comes out as "-000000005200.00": the sign is kept inside the 13-character whole
    // part.
    p.add_row({"2012", "2100000", "1740000,25", "-5200"});
    p.add_row({"2013", "2195000", "1860000", "0"});
    auto out = run_with("LRFPROJATUARIALRPPS", "LDOPROJECAO.XML", p);
    EXPECT_EQ(out.bytes, "0001234|2012|2012|0000002100000.00|0000001740000.25|-000000005200.00\r\n"
                         "0001234|2012|2013|0000002195000.00|0000001860000.00|0000000000000.00\r\n");
    EXPECT_TRUE(out.log.empty());
}

// Row n is written for year 2011 + n with amount column VANOn, so row 4 (2015) falls past the
// three years, gets zero and is logged. COD is zero-filled to 20 digits. The tax code is the
// place, counting from 1, of the first keyword in the logged list (IPTU, ITBI, ISS, …) found in
// TRIBUTO. So "ITBI E IPTU" gives 001, "ISS" 003 and "IMPUGNAÇÕES" 008. "TAXA DE COLETA" contains
// no keyword, gets 000 and is logged.
TEST_F(LdoAnnexWriters, RevenueWaiversYearPerRowTaxByKeyword) {
    DataPacket p({field("ANO", "i4"), field("COD", "string", 3), field("TRIBUTO", "string", 100),
                  field("SETOR", "string", 255), field("COMPE", "string", 255),
                  field("VANO1", "fixed", 15, 2), field("VANO2", "fixed", 15, 2),
                  field("VANO3", "fixed", 15, 2)});
    p.add_row({"2012", "1", "ITBI E IPTU", "IDOSOS", "BASE MAIOR", "100", "101", "102"});
    p.add_row({"2012", "2", "TAXA DE COLETA", "ENTIDADES", "NENHUMA", "200", "201", "202"});
    p.add_row({"2012", "3", "IMPUGNAÇÕES", "EMPRESAS", "FISCALIZAÇÃO", "300", "301", "302"});
    p.add_row({"2012", "4", "ISS", "SERVIÇOS", "NENHUMA", "400", "401", "402"});
    auto out = run_with("LRFDEMRENUNCIARECEITA", "LDORENUNCIA.XML", p);
    const auto line = [](std::string_view y, std::string_view cod, std::string_view tax,
                         std::string_view setor, std::string_view amount, std::string_view compe) {
        return "0001234|2012|" + std::string(y) + "|" + std::string(cod) + "|" + std::string(tax) + "|   |" +
               pad(setor, 255) + "|" + std::string(amount) + "|" + pad(compe, 255) + "|\r\n";
    };
    EXPECT_EQ(out.bytes,
              line("2012", "00000000000000000001", "001", "IDOSOS", "0000000000100.00", "BASE MAIOR") +
                  line("2013", "00000000000000000002", "000", "ENTIDADES", "0000000000201.00", "NENHUMA") +
                  line("2014", "00000000000000000003", "008", "EMPRESAS", "0000000000302.00",
                       "FISCALIZA\xC7\xC3O") +
                  line("2015", "00000000000000000004", "003", "SERVI\xC7OS", "0000000000000.00", "NENHUMA"));
    EXPECT_EQ(test::log_lines(out.log), (std::vector<std::string>{
                                            "2|TRIBUTO 'TAXA DE COLETA' DO CÓDIGO 2 NÃO RECONHECIDO (IPTU, "
                                            "ITBI, ISS, MELHORIA, TAXAS, OUTROS, "
                                            "COSIP OU IMPUGNAÇÕES)|" +
                                                hint("LDORENUNCIA.XML"),
                                            "4|LINHA 4 DO ARQUIVO LDORENUNCIA.XML ALÉM DOS TRÊS ANOS DO "
                                            "ANEXO (2012 A 2014): VALOR GRAVADO COMO "
                                            "ZERO|" +
                                                hint("LDORENUNCIA.XML"),
                                        }));
}

TEST_F(LdoAnnexWriters, FinancialScheduleByFund) {
    // Every record of this file ends with four blank 16-wide fields.
    const std::string blanks =
        "|" + pad("", 16) + "|" + pad("", 16) + "|" + pad("", 16) + "|" + pad("", 16) + "\r\n";
    // One sixth of each sum (0,03 / 6 = 0,005 rounds to the even 0,00); the schedule of every entity in
    // the bimester's months, a month without a value counting as zero.
    auto out = run("LRFCRONOGRAMAFINANCEIROPORGRUPOFONTE", 1);
    // Each budget amount is divided by six: fund 000's revenue 600 gives 100.00 and its 1200
    // dotation gives 200.00, while revenue 100 of fund 103 gives 16.67. The last amount is the
    // schedule of January and February: 10 + 20 + 1 + 2 = 33 for fund 000, and 5 + NULL = 5 for
    // fund 103. Fund 200's category 9 falls in no column, so all its amounts are zero. Funds are
    // written in four digits.
    EXPECT_EQ(out.bytes,
              "0001234|1|0000|0000000000100.00|0000000000010.00|0000000000200.00|0000000000100.00|"
              "0000000000001.00|0000000000002.00|0000000000050.00|0000000000010.00|0000000000033.00" +
                  blanks +
                  "0001234|1|0103|0000000000016.67|0000000000000.00|0000000000000.00|0000000000000.00|"
                  "0000000000000.00|0000000000000.00|0000000000000.00|0000000000000.00|0000000000005.00" +
                  blanks +
                  "0001234|1|0200|0000000000000.00|0000000000000.00|0000000000000.00|0000000000000.00|"
                  "0000000000000.00|0000000000000.00|0000000000000.00|0000000000000.00|0000000000000.00" +
                  blanks);
    EXPECT_TRUE(out.log.empty());
    // Bimester 2 sums March and April: 30 + NULL + 3 + 4 = 37.
    out = run("LRFCRONOGRAMAFINANCEIROPORGRUPOFONTE", 2);
    EXPECT_EQ(out.bytes.substr(0, 10), "0001234|2|");
    EXPECT_NE(out.bytes.find("|0000000000037.00|"), std::string::npos) << out.bytes;
}

TEST_F(LdoAnnexWriters, ContingencyReserveAndProjectsInProgress) {
    // The contingency reserve is fund 200's 50 dotation for entity 1. Entity 2's 70 in the same
    // kind of row is left out.
    auto out = run("LRFCRONOGRAMAFINANCEIRORESERVACONTINGENCIA", 3);
    EXPECT_EQ(out.bytes, "0001234|3|0000000000050.00\r\n");
    // The work without a known unit of measure is not written.
    out = run("LRFPROJETOSEMANDAMENTO");
    // Action 2001 sums entity 1's dotations: 1200 + 300 + 0.03 = 1500.03. Action 1001 is left out
    // because its unit M2 is not in CADUNIMEDIDA.
    EXPECT_EQ(out.bytes,
              "0001234|2012|2012|2001|" + pad("MANUTENCAO", 150) + "|" + pad("UNIDADE", 50) +
                  "|0000000000001.00|0000000001500.03|0000000000001.00|0000000001500.03|0000000000001.00|"
                  "0000000001500.03\r\n"
                  "0001234|2012|2012|9999|" +
                  pad("RESERVA", 150) + "|" + pad("UNIDADE", 50) +
                  "|0000000000001.00|0000000000050.00|0000000000001.00|0000000000050.00|0000000000001.00|"
                  "0000000000050.00\r\n");
    out = run("LRFDEMEVOLRECEITA");
    // This writer creates its file with nothing in it, which gives the status Empty.
    EXPECT_TRUE(out.file_exists);
    EXPECT_EQ(out.bytes, "");
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty);
}

TEST(LdoAnnexLaws, TwoLdoLawsEndTheProjectsFileWithAMessageNamingThem) {
    // A workspace of its own, so the second LDO law does not reach the shared suite's data.
    test::WorkSpace ws(false);
    ws.sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICIPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, ANOINI, ANOFIM) VALUES (2, 'LDO', '1672', 2012, 2012);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, ANOINI, ANOFIM) VALUES (4, 'LDO', '1701', 2013, 2013);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('2001', 'MANUTENCAO', '2', 'UN');
INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('UN', 'UNIDADE');
INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC) VALUES (1, '000', '3', '3', '90', '2001', 10);
)");
    try {
        // The run must throw: with two LDO laws the writer cannot pick the starting year, and the
        // message names both laws and the file.
        test::run_writer(ws, "LRFPROJETOSEMANDAMENTO", test::values(1), false);
        FAIL() << "no error";
    } catch (const gen::RunError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Erro ao gerar o arquivo lrfProjetosEmAndamento.TXT: há 2 leis do módulo LDO cadastradas (leis "
            "1672, "
            "1701), e o arquivo usa o ano inicial de uma só. Deixe apenas a lei do módulo LDO em vigor no "
            "cadastro.");
    }
}

} // namespace
