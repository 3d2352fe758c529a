/*
 * Tests the Decimal type and the Windows-1252 helpers. Decimal parses text with a comma as decimal
 * separator, rounds to a fixed number of places with ties going to the even digit, and prints its
 * shortest comma text, including values wider than 64 bits. Text converts from UTF-8 to
 * Windows-1252 and back, and lengths are counted in characters.
 */
#include "data/decimal.h"
#include "data/win1252.h"

#include <gtest/gtest.h>

using korval::Decimal;

TEST(Decimal, ParsesRegionalTextAndRoundsTiesToEven) {
    // Ties go to the even digit: "2,345" gives 2.34 and "2,355" gives 2.36. "2,3451" lies above
    // the tie and rounds up.
    struct Case {
        const char* text;
        int places;
        const char* fixed;
    } cases[] = {
        {"1234,5", 2, "1234.50"},
        {"2,345", 2, "2.34"},
        {"2,355", 2, "2.36"},
        {"2,3451", 2, "2.35"},
        {"-5,5", 2, "-5.50"},
        {"0", 2, "0.00"},
        {" 12 ", 0, "12"},
        {"-0,004", 2, "-0.00"},
        {"12,3456", 3, "12.346"},
        {"1E3", 1, "1000.0"},
        {"0,5", 0, "0"},
        {"1,5", 0, "2"},
        {"9999999999999,99", 2, "9999999999999.99"},
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->fixed(c.places), c.fixed) << c.text;
    }
    // A dot is refused as a separator ("1.5"), as are a second comma, a bare sign and trailing
    // letters.
    for (const char* bad : {"", "  ", "abc", "1.5", "1,2,3", "-", "12a"})
        EXPECT_FALSE(Decimal::parse(bad)) << bad;
}

TEST(Decimal, ShortestTextDropsTrailingZeros) {
    EXPECT_EQ(Decimal::scaled(123450, 2).text(), "1234,5");
    EXPECT_EQ(Decimal::scaled(10000, 2).text(), "100");
    EXPECT_EQ(Decimal::scaled(-5, 2).text(), "-0,05");
    // The double sum is not exactly 0.3, yet its text is "0,3".
    EXPECT_EQ(Decimal::from_double(0.1 + 0.2).text(), "0,3");
    EXPECT_EQ((Decimal::scaled(105, 2) - Decimal::scaled(5, 1)).text(), "0,55");
    // Beyond 64 bits (sums of many amounts at four places may get there).
    const Decimal::Int big = static_cast<Decimal::Int>(1) << 70; // 1180591620717411303424
    EXPECT_EQ(Decimal::scaled(big * 100, 2).text(), "1180591620717411303424");
    EXPECT_EQ(Decimal::scaled(-big - 5, 1).text(), "-118059162071741130342,9");
    // 2^70 at four places is 118059162071741130.3424, which rounds to .34.
    EXPECT_EQ(Decimal::scaled(big, 4).fixed(2), "118059162071741130.34");
}

TEST(Win1252, RoundTripsAccentsAndPunctuation) {
    std::string utf8 = "AÇÃO São João € “x”";
    std::string bytes = korval::to_win1252(utf8);
    EXPECT_EQ(bytes, "A\xC7\xC3O S\xE3o Jo\xE3o \x80 \x93x\x94");
    EXPECT_EQ(korval::from_win1252(bytes), utf8);
    // A character with no Windows-1252 byte becomes one '?' for each character.
    EXPECT_EQ(korval::to_win1252("日本"), "??");
    // "Ção" is five UTF-8 bytes but three characters.
    EXPECT_EQ(korval::utf8_length("Ção"), 3u);
}
