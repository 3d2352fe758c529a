#include "data/decimal.h"
#include "generator/field.h"
#include "generator/record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using korval::ConversionError;
using korval::formata_campo;
using korval::formata_campo_into;

namespace {

struct FieldCase {
    const char* code;
    std::string value;
    int width;
    std::string result;
};

const FieldCase kCases[] = {
    // The worked examples of the field encoding.
    {"S", "PREFEITURA", 15, "PREFEITURA     "},
    {"S", "ABCDEFGH", 5, "ABCDE"},
    {"S", "  ABC ", 5, "  ABC"},
    {"S", "AB\r\nCD", 6, "ABCD  "},
    {"N", "123", 7, "0000123"},
    {"N", "12,5", 4, "0125"},
    {"N", "1.234", 6, "001234"},
    {"N", "12345678", 7, "12345678"},
    {"NDIR", "3390", 10, "3390000000"},
    {"V", "1234,5", 16, "0000000001234.50"},
    {"V", "-5,5", 8, "-0005.50"},
    {"V", "0", 16, "0000000000000.00"},
    {"Q", "12,3456", 10, "000012.346"},
    {"DTRACO", "05/03/2012", 10, "2012-03-05"},
    {"DTRACO", "", 10, "          "},
    {"DTraco", "05/03/2012", 10, "05/03/2012"},
    {"S ", "AB", 15, "AB"},

    // "S": exactly the width, in characters; trimmed length equal to the width cuts without blanks.
    {"S", "  ABCDE", 5, "  ABC"},
    {"S", "ABCDE   ", 5, "ABCDE"},
    {"S", "", 3, "   "},
    {"S", "AÇÃO", 6, "AÇÃO  "},
    {"S", "ÇÇÇÇÇÇÇ", 3, "ÇÇÇ"},
    {"S", "linha 1\r\nlinha 2", 20, "linha 1linha 2      "},
    {"S", "AB\nCD", 6, "AB\nCD "},
    {"S", "AB\rCD", 6, "AB\rCD "},
    {"S", "PREFEITURA", 0, ""},

    // Unrecognised codes: only the common preparation.
    {"S ", "   ABCD", 5, "   ABCD"},
    {"S ", "AB   ", 3, "AB "},
    {"S ", "A\r\r\n\nB", 10, "A\r\nB"},
    {"DTraco", "", 10, ""},
    {"s", "ab", 5, "ab"},

    // "N", "NDIR", "CPFSemPontos": never shortened; zeros count against the trimmed length.
    {"N", "123456789", 7, "123456789"},
    {"NDIR", "123456789", 7, "123456789"},
    {"N", "1.234,56", 8, "00123456"},
    {"NDIR", "33,90", 6, "339000"},
    {"N", "", 3, "000"},
    {"N", " 12", 4, "0 12"},
    {"CPFSemPontos", "123.456.789-09", 11, "12345678909"},
    {"CPFSemPontos", "12.345.678/0001-95", 14, "12345678000195"},
    {"CPFSemPontos", "1.234-5", 11, "00000012345"},

    // "V": sign in front of the zeros, signed zero, zero, numbers longer than the width.
    {"V", "-1234,5", 16, "-000000001234.50"},
    {"V", "-0,001", 7, "-000.00"},
    {"V", "-0,00001", 7, "-000.00"},
    {"V", "-0", 7, "0000.00"},
    {"V", "0,00", 6, "000.00"},
    {"V", "+7", 6, "007.00"},
    {"V", "5", 0, "5.00"},
    {"V", "12345678", 8, "12345678.00"},
    {"V", "-1234,5", 7, "-1234.50"},
    {"V", "-12345", 8, "-12345.00"},
    // Rounded to four decimals, then to two, each tie going to the even digit.
    {"V", "2,345", 7, "0002.34"},
    {"V", "2,355", 7, "0002.36"},
    {"V", "2,3451", 7, "0002.35"},
    {"V", "2,34499", 7, "0002.34"},
    {"V", "2,33499", 7, "0002.34"},
    {"V", "2,34501", 7, "0002.34"},
    {"V", "2,3549999", 7, "0002.36"},
    {"V", "-2,34501", 8, "-0002.34"},
    // Blanks, CR LF pairs, exponents and numbers beyond 18 digits.
    {"V", " 12,5 ", 8, "00012.50"},
    {"V", "   12,5", 5, "12.50"},
    {"V", "12\r\n34,5", 9, "001234.50"},
    {"V", "1E3", 10, "0001000.00"},
    {"V", "12345678901234567890,125", 10, "12345678901234567890.12"},
    {"V", "-0,0000000000000000000000000000000001", 7, "-000.00"},
    {"Q", "1,00049999", 9, "00001.000"},
    {"Q", "2,0025", 9, "00002.002"},
    {"Q", "2,0035", 9, "00002.004"},
    {"Q", "-0,5", 8, "-000.500"},

    // Dates.
    {"D", "05/03/2012", 10, "05/03/2012"},
    {"D", "5/3/12", 10, "05/03/2012"},
    {"DSBarra", "05/03/2012", 8, "05032012"},
    {"DTRACO", "29/02/2012", 10, "2012-02-29"},
    {"DTRACO", "5/3/2012", 7, "2012-03-05"},
    {"DTRACO", "   ", 10, "          "},
};

struct ErrorCase {
    const char* code;
    std::string value;
    int width;
};

const ErrorCase kErrors[] = {
    {"V", "", 16},        {"V", "abc", 16},        {"V", "1,2,3", 16},  {"V", "1.234,5", 16},
    {"Q", "  ", 10},      {"D", "31/02/2012", 10}, {"DTRACO", "x", 10}, {"DSBarra", "2012-03-05", 8},
    {"V", "1\r\n2x", 16},
};

} // namespace

TEST(FormataCampo, FormatsEveryTypeCode) {
    for (const auto& c : kCases)
        EXPECT_EQ(formata_campo(c.code, c.value, c.width), c.result)
            << '"' << c.code << "\" \"" << c.value << "\" " << c.width;
}

TEST(FormataCampo, RaisesConversionErrorsWithCodeValueAndWidth) {
    for (const auto& c : kErrors) {
        std::string out = "0012345|";
        try {
            formata_campo_into(out, c.code, c.value, c.width);
            ADD_FAILURE() << "no error for \"" << c.code << "\" \"" << c.value << '"';
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.value(), c.value);
            EXPECT_EQ(e.width(), c.width);
        }
        EXPECT_EQ(out, "0012345|") << c.value;
    }
    try {
        formata_campo("V", "abc", 16);
        ADD_FAILURE();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' não é um valor válido para o tipo V (largura 16)");
    }
}

TEST(FormataCampo, AppendsToARecord) {
    std::string line;
    formata_campo_into(line, "N", "12345", 7);
    line += '|';
    formata_campo_into(line, "V", "1234,5", 16);
    line += '|';
    formata_campo_into(line, "S", "PRE\r\nFEITURA", 15);
    line += '|';
    formata_campo_into(line, "DTRACO", "05/03/2012", 10);
    EXPECT_EQ(line, "0012345|0000000001234.50|PREFEITURA     |2012-03-05");
}

// Amounts of every size and shape agree with the exact decimal reading, rounded to four decimals and
// then to two or three, signed and zero-filled step by step.
TEST(FormataCampo, AmountsAgreeWithExactDecimals) {
    std::mt19937 rng(2012);
    auto digits = [&rng](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string value = rng() % 3 == 0 ? "-" : "";
        value += digits(static_cast<int>(rng() % 23));
        int decimals = static_cast<int>(rng() % 9);
        if (decimals > 0) {
            std::string fraction = digits(decimals);
            if (rng() % 3 == 0) fraction.back() = '5'; // ties at the last place
            value += ',' + fraction;
        }
        if (value == "-" || value.empty()) value += '0';
        for (const char* code : {"V", "Q"}) {
            int places = code[0] == 'V' ? 2 : 3;
            auto x = korval::Decimal::parse(value);
            ASSERT_TRUE(x) << value;
            std::string expected = x->round(4).fixed(places);
            if (x->negative()) expected.erase(0, 1);
            expected.insert(0, 32 - expected.size(), '0');
            if (x->negative()) expected[0] = '-';
            EXPECT_EQ(formata_campo(code, value, 32), expected) << code << ' ' << value;
        }
    }
}

// A text never breaks a record or adds a field: a lone CR or LF and the separator become blanks (a CR LF
// pair is removed, as the formatting does), in every kind of field, with the width kept.
TEST(RecordText, LineBreaksAndSeparatorsNeverReachTheFile) {
    struct Case {
        const char* code;
        const char* value;
        int width;
        const char* field;
    } cases[] = {
        {"S", "RUA A\nNº 5", 12, "RUA A Nº 5  "},
        {"S", "LINHA 1\rLINHA 2", 15, "LINHA 1 LINHA 2"},
        {"S", "AB\r\nCD", 6, "ABCD  "},
        {"S", "FORNECEDOR | FILIAL", 20, "FORNECEDOR   FILIAL "},
        {"S ", "SEM|LARGURA\n", 15, "SEM LARGURA "},
        {"N", "12|3", 6, "0012 3"},
    };
    for (const auto& c : cases) {
        korval::gen::Record r;
        r.field("N", "1", 2).field(c.code, c.value, c.width).text("X\r\nY|Z");
        EXPECT_EQ(r.line(), std::string("01|") + c.field + "|X  Y Z") << c.code << " " << c.value;
    }
}
