/*
 * Table-driven tests for the number conversions: strict parsing of integer and real texts, general
 * float formatting with default and fixed precision, reading a number at the start of a text, and
 * printf-style formatting. Each table pairs an input with its expected result. An invalid text
 * must both fail the Try form and make the throwing form raise ConvertError. One test sets a
 * decimal-comma locale with uselocale and checks that none of the results change.
 */
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <gtest/gtest.h>
#include <locale.h>

TEST(Numbers, IntegerTexts)
{
    struct Case {
        const char* text;
        bool valid;
        int value;
    };
    // Hex texts of up to 32 bits wrap into int, so "0xFFFFFFFF" gives -1 and "0x80000000" gives
    // the minimum. Decimal "2147483648" and 33-bit hex are refused. Leading spaces are accepted
    // but a trailing space is not.
    const Case cases[] = {
        { "0", true, 0 }, { "42", true, 42 }, { "-42", true, -42 }, { "+7", true, 7 },
        { "  12", true, 12 }, { "2147483647", true, 2147483647 }, { "-2147483648", true, -2147483647 - 1 },
        { "0x1F", true, 31 }, { "$ff", true, 255 }, { "0xFFFFFFFF", true, -1 }, { "0x80000000", true, -2147483647 - 1 },
        { "2147483648", false, 0 }, { "0x100000000", false, 0 }, { "", false, 0 }, { "-", false, 0 },
        { "0x", false, 0 }, { "12 ", false, 0 }, { "1.5", false, 0 }, { "abc", false, 0 }, { "0x0x1", false, 0 },
    };
    for (const auto& c : cases) {
        // Because 99 is not an expected value in any valid case, a valid case passes only if the
        // conversion writes its result.
        int value = 99;
        EXPECT_EQ(TryStrToInt(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), ConvertError) << c.text;
            EXPECT_EQ(StrToIntDef(c.text, -9), -9) << c.text;
        }
    }
}

TEST(Numbers, RealTexts)
{
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // Unlike integers, reals allow spaces on both sides. "1e-400" underflows to 0 and still counts
    // as valid, while an overflow such as "1e400", "nan" and "inf" are refused.
    const Case cases[] = {
        { "1.5", true, 1.5 }, { "-0.25", true, -0.25 }, { "+3", true, 3 }, { " 2 ", true, 2 },
        { "1.", true, 1 }, { ".5", true, 0.5 }, { "1e3", true, 1000 }, { "1.5E-2", true, 0.015 },
        { "1e-400", true, 0 }, { "", false, 0 }, { ".", false, 0 }, { "1,5", false, 0 }, { "1e", false, 0 },
        { "abc", false, 0 }, { "nan", false, 0 }, { "inf", false, 0 }, { "1e400", false, 0 }, { "1.2.3", false, 0 },
    };
    for (const auto& c : cases) {
        double value = 99;
        EXPECT_EQ(TryTextToFloat(c.text, value), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_THROW(StrToFloat(c.text), ConvertError) << c.text;
    }
}

TEST(Numbers, GeneralFloatFormat)
{
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits are kept, so 0.1 + 0.2 prints "0.3" and 1/3 prints fifteen
    // threes. Exponent form starts at 1E15 and below 0.00001, with no padded exponent digits.
    // Negative zero prints as "0".
    const Case cases[] = {
        { 0, "0" }, { -0.0, "0" }, { 1, "1" }, { -2.5, "-2.5" }, { 0.1 + 0.2, "0.3" }, { 100, "100" },
        { 123456789012345, "123456789012345" }, { 1e15, "1E15" }, { 1.5e20, "1.5E20" }, { 0.0001, "0.0001" },
        { 0.00001, "0.00001" }, { 0.000001, "1E-6" }, { -1.25e-7, "-1.25E-7" }, { 1.0 / 3, "0.333333333333333" },
        { 2.0 / 3, "0.666666666666667" }, { 1234.5678, "1234.5678" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value), c.text) << c.value;
    EXPECT_EQ(FloatToStrGeneral(NAN), "NAN");
    EXPECT_EQ(FloatToStrGeneral(-INFINITY), "-INF");
}

// The status bar's magnification and axis angle: five digits, exponents of
// at least two.
TEST(Numbers, GeneralFloatFormatWithPrecision)
{
    struct Case {
        double value;
        const char* text;
    };
    // With five digits, 99999.7 rounds up to 100000 and so takes exponent form "1E05". The
    // exponent is padded to two digits, as in "1.2345E-06".
    const Case cases[] = {
        { 0.3, "0.3" }, { 0.123456, "0.12346" }, { 12345.4, "12345" }, { 123456, "1.2346E05" },
        { 99999.7, "1E05" }, { 0.0000012345, "1.2345E-06" }, { -45.5, "-45.5" }, { 0, "0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value, 5, 2), c.text) << c.value;
}

TEST(Numbers, GeneralFloatFormatRoundTripsFifteenDigits)
{
    for (double value : { 3.14159265358979, -1234567.125, 0.000123456789012345, 98765.4321e10 }) {
        double back = 0;
        ASSERT_TRUE(TryTextToFloat(FloatToStrGeneral(value), back));
        // The tolerance is relative to the value, so large and tiny values are held to the same
        // fraction.
        EXPECT_NEAR(back, value, std::abs(value) * 1e-14);
    }
}

// The GUI library sets the user's locale; a decimal comma must not leak into
// our texts. Only the number category matters, so when the system has no
// comma locale installed the test compiles one of that category alone (a few
// milliseconds, where a whole locale takes seconds).
TEST(Numbers, FormattingIgnoresTheProcessLocale)
{
    TempDir dir;
    // If no installed German locale can be opened, a numeric-only locale is compiled into the
    // temporary folder instead.
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (!comma) {
        const auto definition = dir.Write("comma.def", "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                                       "grouping 3;3\nEND LC_NUMERIC\n");
        const std::string command = "localedef -c -i '" + definition.string() + "' '" + dir.File("comma").string()
            + "' >/dev/null 2>&1";
        // localedef warns (and fails) about the categories left out, but
        // writes the one defined.
        static_cast<void>(std::system(command.c_str()));
        // LOCPATH is set only around newlocale, so that the locale compiled here is found by its
        // bare name "comma".
        setenv("LOCPATH", dir.Path().c_str(), 1);
        comma = newlocale(LC_NUMERIC_MASK, "comma", static_cast<locale_t>(nullptr));
        unsetenv("LOCPATH");
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // Every conversion runs under the comma locale. The previous locale is restored and the comma
    // one freed before the checks, so only the code under test runs with it.
    const locale_t previous = uselocale(comma);
    char raw[32];
    // Plain snprintf shows whether the locale really prints a comma, so the checks below cannot
    // pass without a comma locale in effect.
    std::snprintf(raw, sizeof raw, "%.1f", 1.5);
    const std::string formatted = StringPrintf("%.1f|%s", 1.5, FloatToStrGeneral(2.25).c_str());
    double parsed = 0;
    const bool parsed_ok = TryTextToFloat("3.75", parsed);
    // Below the smallest double: zero, not a number out of range.
    double tiny = 1;
    const bool tiny_ok = TryTextToFloat("1.5e-400", tiny);
    // The number ends at the space, giving 420.5; the comma part is never read.
    const double leading = LeadingFloat("420.5 , 297");
    uselocale(previous);
    freelocale(comma);
    EXPECT_STREQ(raw, "1,5") << "the locale under test uses a decimal comma";
    EXPECT_EQ(formatted, "1.5|2.25");
    EXPECT_TRUE(parsed_ok);
    EXPECT_EQ(parsed, 3.75);
    EXPECT_TRUE(tiny_ok);
    EXPECT_EQ(tiny, 0);
    EXPECT_EQ(leading, 420.5);
}

// LeadingFloat reads 0 where LeadingNumber finds no number.
TEST(Numbers, LeadingNumbers)
{
    // A comma ends the number, so "1,5" reads as 1, and "+7." reads as 7. Texts with no digits
    // give nullopt, and LeadingFloat turns that into 0.
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        { "420", 420 },     { "  12.5 mm", 12.5 }, { "\t-3e2x", -300 }, { "+7.", 7 },         { ".5", 0.5 },
        { "420297 ", 420297 }, { "1,5", 1 },       { "0", 0 },          { "", std::nullopt }, { "abc", std::nullopt },
        { " ", std::nullopt }, { "-", std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
        EXPECT_EQ(LeadingFloat(c.text), c.number.value_or(0)) << c.text;
    }
}

TEST(Numbers, PrintfCountsBytes)
{
    // The width counts bytes, so a two-byte string is padded with four spaces.
    EXPECT_EQ(StringPrintf("[%6s]", "\x95\x5C"), "[    \x95\x5C]");
    EXPECT_EQ(StringPrintf("%s", std::string(1000, 'x').c_str()).size(), 1000u);
    EXPECT_EQ(StringPrintf("%s", ""), "");
}
