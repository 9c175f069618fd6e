// Numbers as the number edits show them, in fixed locales.

#include "platform/ui/NumberFormat.h"

#include "bench/support/Random.h"
#include "platform/ui/QtText.h"
#include "tests/support/TypedTextOracles.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

TEST(NumberFormat, GroupingAndSeparatorsComeFromTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Row {
        double value;
        int decimals;
        bool grouping;
        const char* in_english;
        const char* in_german;
    };
    const Row rows[] = {
        { 1234567, 0, true, "1,234,567", "1.234.567" },
        { 1234567, 0, false, "1234567", "1234567" },
        { 3.14159, 2, false, "3.14", "3,14" },
        { -1234.5, 2, true, "-1,234.50", "-1.234,50" },
        { 5, -3, false, "5", "5" }, // negative places: none
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatLocaleNumber(row.value, row.decimals, row.grouping, english), row.in_english);
        EXPECT_EQ(FormatLocaleNumber(row.value, row.decimals, row.grouping, german), row.in_german);
    }
    EXPECT_EQ(FormatPlainNumber(0.1, english), "0.1");
    EXPECT_EQ(FormatPlainNumber(1234567.25, german), "1234567,25");
}

TEST(NumberFormat, ParsesTheLocaleOrAPoint)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    double value = 7;
    EXPECT_TRUE(ParseLocaleNumber("1234,5", value, german));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    // What cannot be grouping is the decimal point typed as ".".
    EXPECT_TRUE(ParseLocaleNumber("1.234", value, german));
    EXPECT_DOUBLE_EQ(value, 1.234);
    EXPECT_TRUE(ParseLocaleNumber(" 2.5 ", value, QLocale(QLocale::English)));
    EXPECT_DOUBLE_EQ(value, 2.5);
    for (const char* bad : { "", "12a", "inf", "nan", "1e999", "1,234.5" }) {
        value = 7;
        EXPECT_FALSE(ParseLocaleNumber(bad, value, QLocale(QLocale::English))) << bad;
        EXPECT_EQ(value, 7);
    }
}

// Every character a number holds, in each form a Japanese input method
// types it, reads as its ASCII form; what is no part of a number stays, so
// a word stays a word and no number appears from letters.
TEST(NumberFormat, FoldsTheFormsANumberIsTypedIn)
{
    const struct {
        const char8_t* typed;
        const char8_t* folded;
    } cases[] = {
        { u8"０１２３４５６７８９", u8"0123456789" },
        { u8"＋１２．５", u8"+12.5" },
        { u8"－１２０", u8"-120" },
        { u8"−７", u8"-7" },
        { u8"ー５。２５", u8"-5.25" },
        { u8"８４１，５９４", u8"841,594" },
        { u8"８４１、５９４", u8"841,594" },
        { u8"　１２　", u8" 12 " },
        { u8"12.5", u8"12.5" },
        { u8"", u8"" },
        { u8"ａｂｃ", u8"ａｂｃ" },
        { u8"８４１ｘ５９４", u8"841ｘ594" },
        { u8"１２度３０分", u8"12度30分" },
        // The characters around the digits' block.
        { u8"／：", u8"／：" },
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(c.typed));
        EXPECT_EQ(FoldTypedNumber(typed), QString::fromUtf8(reinterpret_cast<const char*>(c.folded)))
            << typed.toStdString();
    }
}

namespace {

// The forms a Japanese input method types the characters of a number in,
// as the oracles below read them: the test's own table, kept apart from
// the reader's.
char AsciiOfTyped(char16_t typed)
{
    if (typed >= u'０' && typed <= u'９')
        return static_cast<char>('0' + (typed - u'０'));
    switch (typed) {
    case u'＋': return '+';
    case u'－': case u'ー': case u'−': return '-';
    case u'．': case u'。': return '.';
    case u'，': case u'、': return ',';
    case u'　': return ' ';
    default: return typed < 0x80 ? static_cast<char>(typed) : '?';
    }
}

std::string AsciiOfTyped(const QString& typed)
{
    std::string ascii;
    for (const QChar c : typed)
        ascii += AsciiOfTyped(c.unicode());
    return ascii;
}

// The oracle of a decimal number typed: blank is 0; else the text without
// its outer blanks is the number whole.
std::optional<double> DecimalOracle(const QString& typed)
{
    const std::string text = WithoutOuterBlanks(AsciiOfTyped(typed));
    return text.empty() ? std::optional(0.0) : DecimalTextOracle(text);
}

// The oracle of an integer typed: blank is 0; else a sign and digits only,
// past either end of 32 bits that end.
std::optional<int> IntegerOracle(const QString& typed)
{
    return SaturatedIntegerOracle(WithoutOuterBlanks(AsciiOfTyped(typed)));
}

// The oracle of an angle typed of digits, points, signs, the marks "-",
// "'" and '"', blanks and a letter: blank is 0°; else the text without its
// outer blanks is a sign or none, then one to three numbers, each followed
// by a mark (the last one's optional), blanks standing beside the marks,
// none inside a number nor between the sign and it. The angle is the
// numbers as degrees, minutes and seconds packed, with the sign.
std::optional<double> AngleOracle(const QString& typed)
{
    const std::string text = WithoutOuterBlanks(AsciiOfTyped(typed));
    if (text.empty())
        return 0.0;
    static const std::regex angle(R"(^([+-]?)([0-9]+\.?[0-9]*|\.[0-9]+))"
                                  R"((?: *['"-] *([0-9]+\.?[0-9]*|\.[0-9]+))"
                                  R"((?: *['"-] *([0-9]+\.?[0-9]*|\.[0-9]+))?)?(?: *['"-])?$)");
    std::smatch parts;
    if (!std::regex_match(text, parts, angle))
        return std::nullopt;
    double packed = 0;
    double scale = 1;
    for (std::size_t part = 2; part <= 4; ++part, scale *= 100) {
        if (parts[part].matched)
            packed += std::strtod(parts[part].str().c_str(), nullptr) / scale;
    }
    return parts[1] == "-" ? -packed : packed;
}

QString Utf8(const char8_t* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// Every text of up to three characters of the alphabet, and as many longer
// ones, of four to eight, drawn at random.
std::vector<QString> TextsOf(const QString& alphabet)
{
    std::vector<QString> texts = EveryTextUpTo(alphabet, 3);
    TRandom random(66);
    for (std::size_t i = 0, shorter = texts.size(); i < shorter; ++i) {
        QString text;
        for (int length = 4 + random.Below(5); length > 0; --length)
            text += alphabet[random.Below(static_cast<int>(alphabet.size()))];
        texts.push_back(text);
    }
    return texts;
}

} // namespace

// Texts of digits, signs, points, commas, an exponent's "e", the angle's
// marks, blanks and letters, ASCII and full-width mixed, read as the
// oracles read them: the whole text a number, or an angle, or none; a
// character nowhere dropped. The angle box takes the blanks around a
// number that a number edit takes, and refuses one inside a number as a
// number edit does.
TEST(NumberFormat, TypedNumbersReadWholeOrNotAtAll)
{
    const QString alphabet = Utf8(u8"05.-+,e'\" a０５．－ー＋，。　ａ");
    int wrong = 0;
    const std::vector<QString> texts = TextsOf(alphabet);
    for (const QString& typed : texts) {
        const std::optional<double> number = ReadTypedNumber(typed, QLocale::c());
        const std::optional<int> integer = ReadTypedInteger(typed);
        const std::optional<TAngle> angle = ReadTypedAngle(typed);
        const std::optional<double> packed = AngleOracle(typed);
        const bool angle_right
            = packed ? angle && std::fabs(angle->GetPackedDMS() - *packed) <= 1e-12 * (1 + std::fabs(*packed)) : !angle;
        if ((number != DecimalOracle(typed) || integer != IntegerOracle(typed) || !angle_right) && ++wrong <= 5)
            ADD_FAILURE() << '"' << typed.toStdString() << "\" reads as " << number.value_or(-1) << ", "
                          << integer.value_or(-1) << " and "
                          << (angle ? std::to_string(angle->GetPackedDMS()) : "no angle");
    }
    EXPECT_EQ(wrong, 0) << "of " << texts.size() << " texts";
    for (const char8_t* joined : { u8"1 2", u8"9 0-3 0", u8"- 5", u8"１　２", u8"12-3 0", u8"1 .5" }) {
        EXPECT_EQ(ReadTypedAngle(Utf8(joined)), std::nullopt) << reinterpret_cast<const char*>(joined);
        EXPECT_EQ(ReadTypedNumber(Utf8(joined), QLocale::c()), std::nullopt) << reinterpret_cast<const char*>(joined);
    }
    // Past 32 bits an integer is the end it passes; a decimal number past
    // a double's range is none.
    for (const char8_t* past : { u8"99999999999", u8"９９９９９９９９９９９", u8"-3000000000" })
        EXPECT_EQ(ReadTypedInteger(Utf8(past)), IntegerOracle(Utf8(past)));
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("1e999"), QLocale::c()), std::nullopt);
    // The locale's decimal separator, as the number edits show it.
    EXPECT_EQ(ReadTypedNumber(Utf8(u8"０，５"), QLocale(QLocale::German, QLocale::Germany)), 0.5);
}

namespace {

// A typed angle built of pieces in the forms an input method types them,
// and what it must read as.
struct TTypedAngle {
    QString typed;
    std::optional<double> packed;
};

// The oracle of an angle typed, from what it is built of: blanks or none
// around each piece, a sign ("-" or "+" in any form) or none, one to three
// numbers in ASCII or full-width digits and points, each followed by a
// mark (the last one's optional), and now and then something left over.
// A "-" before the first number is the sign, whatever blanks stand before
// it; a blank inside a number, or between the sign and the number, makes
// the text no angle, as it makes a text no number in a number edit.
TTypedAngle BuildTypedAngle(TRandom& random)
{
    static const QStringList numbers { "0", "12", "０", "１２", "0.5", "０．５", "３。５", "30", "３０", "59.99" };
    static const QStringList marks { "-", "－", "ー", "−", "度", "分", "秒", "°", "′", "″", "'", "\"", "’", "ﾟ" };
    static const QStringList left_over { "a", "ａ", "x", ",", "，", "+", "＋", "1.2.3", "--", "?" };
    const auto pick = [&random](const QStringList& from) { return from[random.Below(static_cast<int>(from.size()))]; };
    const auto chance = [&random](int in) { return random.Below(in) == 0; };
    const auto blanks = [&] { return chance(3) ? QString(QChar(chance(2) ? u' ' : u'　')) : QString(); };

    TTypedAngle built;
    const int sign_kind = random.Below(3);
    built.typed = blanks();
    if (sign_kind == 1)
        built.typed += pick({ "-", "－", "ー", "−" });
    else if (sign_kind == 2)
        built.typed += pick({ "+", "＋" });
    const QString after_sign = blanks();
    bool blank_inside = sign_kind != 0 && !after_sign.isEmpty();
    built.typed += after_sign;
    const int parts = 1 + random.Below(3);
    double values[3] = { 0, 0, 0 };
    for (int part = 0; part < parts; ++part) {
        QString number = pick(numbers);
        values[part] = std::strtod(AsciiOfTyped(number).c_str(), nullptr);
        if (number.size() >= 2 && chance(8)) {
            number.insert(1 + random.Below(static_cast<int>(number.size()) - 1), chance(2) ? u' ' : u'　');
            blank_inside = true;
        }
        built.typed += number + blanks();
        if (part + 1 < parts || chance(2))
            built.typed += pick(marks) + blanks();
    }
    if (!blank_inside)
        built.packed = (sign_kind == 1 ? -1 : 1) * (values[0] + values[1] / 100 + values[2] / 10000);
    if (chance(3)) {
        // After the first digit: a "+" before it would be the sign.
        const qsizetype first_digit = std::find_if(built.typed.begin(), built.typed.end(),
                                                   [](QChar c) { return AsciiOfTyped(c.unicode()) >= '0'
                                                                     && AsciiOfTyped(c.unicode()) <= '9'; })
            - built.typed.begin();
        const qsizetype at = first_digit + 1 + random.Below(static_cast<int>(built.typed.size() - first_digit));
        built.typed.insert(at, pick(left_over));
        built.packed.reset();
    }
    return built;
}

} // namespace

// Angles typed in every form, checked against what they are built of: a
// "-" after a digit separates ("0-30" is +0°30′), one before the first
// digit is the sign, and a text with anything left over is no angle.
TEST(NumberFormat, TypedAnglesReadAsTheyAreBuilt)
{
    TRandom random(8);
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        const TTypedAngle built = BuildTypedAngle(random);
        const std::optional<TAngle> angle = ReadTypedAngle(built.typed);
        const bool right = built.packed ? angle && std::fabs(angle->GetPackedDMS() - *built.packed) < 1e-12 : !angle;
        if (!right && ++wrong <= 5)
            ADD_FAILURE() << '"' << built.typed.toStdString() << "\" reads as "
                          << (angle ? std::to_string(angle->GetPackedDMS()) : "none") << ", built as "
                          << (built.packed ? std::to_string(*built.packed) : "none");
    }
    EXPECT_EQ(wrong, 0);
    // A blank text is 0°, as a blank number is 0.
    for (const char8_t* blank : { u8"", u8" ", u8"　" }) {
        const std::optional<TAngle> angle = ReadTypedAngle(Utf8(blank));
        ASSERT_TRUE(angle);
        EXPECT_EQ(angle->GetPackedDMS(), 0);
    }
}

// What the program writes into the angle box and its history, in every
// style an angle prints in, reads back as the same angle, blanks and all:
// the history's entries as an older version kept them (" -0-30-00.00")
// among them.
TEST(NumberFormat, EveryPrintedAngleReadsBackAsTyped)
{
    for (const double packed : { 0.0, -0.3, 45.0, -12.3015, 359.5959, 0.0001, -120.0 }) {
        TAngle printed;
        printed.SetPackedDMS(packed);
        for (int style = 0; style <= 10; ++style) {
            const QString text = SjisText(printed.Format(2, style));
            const std::optional<TAngle> read = ReadTypedAngle(text);
            EXPECT_TRUE(read && *read == printed) << '"' << text.toStdString() << '"';
        }
    }
    const std::optional<TAngle> stored = ReadTypedAngle(QStringLiteral(" -0-30-00.00"));
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->GetPackedDMS(), -0.3);
}
