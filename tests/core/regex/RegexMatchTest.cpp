/*
 * Tests TbmRExp matching through Match, which takes a 1-based start and gives a 1-based position
 * (0 when nothing matches) and a byte length, choosing the leftmost match and then the longest
 * there. The cases cover line anchors around CR, LF and CRLF, Shift_JIS double-byte characters,
 * literal and case-blind options, out-of-range arguments to both Match and the lower-level
 * RegexSearch, a step bound from LastSearchSteps, and other character codes set with SetCharCode.
 */
#include "core/regex/Pattern.h"
#include "core/regex/Search.h"
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

struct Found {
    int position;
    int length;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& found)
{
    return out << "{" << found.position << ", " << found.length << "}";
}

// The out parameters start at -1 so a call that leaves them unset shows up; the returned position
// must equal the one written out.
Found Match(TbmRExp& pattern, const std::string& text, int start = 1)
{
    int length = -1;
    int position = -1;
    const int result = pattern.Match(text, start, length, position);
    EXPECT_EQ(result, position);
    return { result, length };
}

// A fresh pattern each call, so only the defaults apply: Shift_JIS with metacharacters on.
Found Match(const std::string& pattern_text, const std::string& text, int start = 1)
{
    TbmRExp pattern;
    pattern.SetPattern(pattern_text);
    return Match(pattern, text, start);
}

} // namespace

TEST(RegexMatch, LeftmostLongestWithAnchorsAndDoubleByteCharacters)
{
    struct Case {
        std::string pattern;
        std::string text;
        int start;
        Found expected;  // 1-based position, byte length
    };
    // Leftmost wins over longest: "a*" in "baa" from 1 is the empty match at 1, not the run at 2.
    // A start one past the end is allowed and gives an empty match there. "^" or "$" away from a
    // pattern's edge is a literal character. A "]" first in a class or a "-" last is literal.
    // Negated classes and "." pass over line breaks, and a trail byte never starts a match, so "い"
    // is found at 3, not inside "あ".
    const Case cases[] = {
        { "b+", "aabbbc", 1, { 3, 3 } },
        { "a|ab", "xab", 1, { 2, 2 } },
        { "a*", "baa", 1, { 1, 0 } },
        { "a*", "baa", 2, { 2, 2 } },
        { "", "abc", 2, { 2, 0 } },
        { "", "abc", 4, { 4, 0 } },
        { "b", "abc", 1, { 2, 1 } },
        { "b", "abc", 3, { 0, 0 } },
        { "a|b*c", "xbbc", 1, { 2, 3 } },
        { "ab+", "abab", 1, { 1, 2 } },
        { "x(ab)?y", "xy", 1, { 1, 2 } },
        { "^b", "ab\nb", 1, { 4, 1 } },
        { "^b", "a\r\nb", 1, { 4, 1 } },
        { "^\nb", "a\r\nb", 1, { 0, 0 } },
        { "^b", "a\rb", 1, { 3, 1 } },
        { "^b", "b", 1, { 1, 1 } },
        { "^b", "ab", 2, { 0, 0 } },
        { "^b", "\nb", 2, { 2, 1 } },
        { "a$", "ab\na", 1, { 4, 1 } },
        { "a$", "a\r\n", 1, { 1, 1 } },
        { "^$", "x\n\ny", 1, { 3, 0 } },
        { "(^\n)+", "\n\n", 1, { 1, 2 } },
        { "(^a\n)+", "a\na\nb", 1, { 1, 4 } },
        { "(^\n|\r)+", "\r\n", 1, { 1, 1 } },  // between a carriage return and its line feed is no line head
        { "(^a|b)+", "ba", 1, { 1, 1 } },
        { "a^b", "a^b", 1, { 1, 3 } },
        { "a$b", "a$b", 1, { 1, 3 } },
        { "^a|b", "ca cb", 1, { 5, 1 } },
        { "a$|b", "ab a", 1, { 2, 1 } },
        { "[]a]+", "x]a]", 1, { 2, 3 } },
        { "[^]]", "]\na", 1, { 3, 1 } },
        { "[a-]+", "x-a-", 1, { 2, 3 } },
        { "[^xa-z]", "xm\n0", 1, { 4, 1 } },
        { "[^xa-z]", "A", 1, { 1, 1 } },
        { "[^xa-z]", "{", 1, { 1, 1 } },
        { "[^\\x0-\\xFFFF]|b", "ab", 1, { 2, 1 } },
        { ".", "\r\n" + sj(u8"あ"), 1, { 3, 2 } },
        { sj(u8"い"), sj(u8"あい"), 1, { 3, 2 } },
        { sj(u8"う"), sj(u8"あいう"), 1, { 5, 2 } },
        { "\xA2", sj(u8"あい"), 1, { 0, 0 } },  // the trail byte 0xA2 alone is a half-width kana
        { sj(u8"[ぁ-ん]+"), sj(u8"アいろは亜"), 1, { 3, 6 } },
        { "\\x82A2", sj(u8"あい"), 1, { 3, 2 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Match(c.pattern, c.text, c.start), c.expected) << c.pattern << " in " << c.text << " from " << c.start;
}

// Options persist across SetPattern calls until set again.
TEST(RegexMatch, Options)
{
    TbmRExp pattern;
    // With metacharacters off, "." and "\" stand for themselves.
    pattern.SetOption(TbmRExp::kUseMetaChars, false);
    pattern.SetPattern("a.c");
    EXPECT_EQ(Match(pattern, "abc a.c"), (Found { 5, 3 }));
    pattern.SetPattern("\\");
    EXPECT_EQ(Match(pattern, "a\\b"), (Found { 2, 1 }));

    pattern.SetOption(TbmRExp::kUseMetaChars, true);
    // Case is ignored only for ASCII letters outside classes.
    pattern.SetOption(TbmRExp::kIgnoreCase, true);
    pattern.SetPattern("abc");
    EXPECT_EQ(Match(pattern, "xABC"), (Found { 2, 3 }));
    EXPECT_EQ(Match(pattern, "aBc"), (Found { 1, 3 }));
    pattern.SetPattern("Ab[c]");
    EXPECT_EQ(Match(pattern, "aBC aBc"), (Found { 5, 3 })) << "letters in classes keep their case";
    pattern.SetPattern(sj(u8"ａ"));
    EXPECT_EQ(Match(pattern, sj(u8"Ａａ")), (Found { 3, 2 })) << "full-width letters keep their case";
}

TEST(RegexMatch, InvalidSearchArgumentsAreNoMatch)
{
    TbmRExp pattern;
    pattern.SetPattern("a*");
    // Starts below 1 give no match; 3 is one past the end of "aa", so it still gives the empty
    // match.
    EXPECT_EQ(Match(pattern, "aa", 0), (Found { 0, 0 }));
    EXPECT_EQ(Match(pattern, "aa", -2147483647 - 1), (Found { 0, 0 }));
    EXPECT_EQ(Match(pattern, "aa", 3), (Found { 3, 0 }));
    EXPECT_EQ(Match(pattern, "aa", 4), (Found { 0, 0 }));

    // RegexSearch works on 0-based offsets and returns -1 for null text (setting the length to 0),
    // a negative text length, a start outside 0 to the text length, or an empty table.
    const TbmREDFATable& table = pattern.Compile();
    auto reader = CreateReader(TbmCharCode::ShiftJis);
    int length = -1;
    EXPECT_EQ(RegexSearch(nullptr, 2, 0, *reader, table, length), -1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(RegexSearch("aa", -1, 0, *reader, table, length), -1);
    EXPECT_EQ(RegexSearch("aa", 2, -1, *reader, table, length), -1);
    EXPECT_EQ(RegexSearch("aa", 2, 3, *reader, table, length), -1);
    EXPECT_EQ(RegexSearch("aa", 2, 0, *reader, TbmREDFATable {}, length), -1);
    EXPECT_EQ(RegexSearch("aa", 2, 0, *reader, table, length), 0);
    EXPECT_EQ(length, 2);
}

TEST(RegexMatch, LongTextsTakeLinearTime)
{
    // Every candidate start could scan to the end of the text: a search that
    // tried them one after another would take n² steps here, one that keeps
    // a run per state at most the states' count at each character.
    const std::string many_a(200000, 'a');
    const struct {
        const char* pattern;
        std::string text;
        Found expected;
    } cases[] = {
        { "a*b", many_a, { 0, 0 } },
        { "(a|aa)*c|a+$x", many_a, { 0, 0 } },
        { "a*b", many_a + "b", { 1, 200001 } },
        { "a(a|b)*b", "x" + many_a + "ab", { 2, 200002 } },
    };
    for (const auto& c : cases) {
        TbmRExp pattern;
        pattern.SetPattern(c.pattern);
        EXPECT_EQ(Match(pattern, c.text), c.expected) << c.pattern;
        // LastSearchSteps reports the steps of the most recent search; the bound is the state
        // count times one more than the text length.
        const std::size_t steps_allowed = pattern.Compile().StateCount() * (c.text.size() + 1);
        EXPECT_LE(LastSearchSteps(), steps_allowed) << c.pattern;
    }
}

TEST(RegexMatch, OtherCharCodes)
{
    TbmRExp pattern;
    pattern.SetCharCode(TbmCharCode::Utf16);
    // In UTF-16 positions and lengths are still in bytes: {3, 4} is the second and third units.
    pattern.SetPattern(std::string("\x44\x30+", 4));  // "い+"
    EXPECT_EQ(Match(pattern, std::string("\x42\x30\x44\x30\x44\x30", 6)), (Found { 3, 4 }));
    EXPECT_EQ(Match(pattern, std::string("\x42\x30\x44", 3)), (Found { 0, 0 })) << "an odd length splits a unit";
    EXPECT_EQ(Match(pattern, std::string("\x44\x30", 2), 2), (Found { 0, 0 })) << "so does an odd start";

    pattern.SetCharCode(TbmCharCode::EucJp);
    pattern.SetPattern("\xA4\xA4");  // "い" in EUC-JP
    EXPECT_EQ(Match(pattern, "a\xA4\xA2\xA4\xA4"), (Found { 4, 2 }));

    pattern.SetCharCode(TbmCharCode::SingleByte);
    // "\xE9" is no lead byte here, so "." takes only "\x82".
    pattern.SetPattern("\\xE9.");
    EXPECT_EQ(Match(pattern, "a\xE9\x82"), (Found { 2, 2 })) << "no lead bytes in single-byte text";

    // Setting Jis is accepted; the throw comes only when matching.
    pattern.SetCharCode(TbmCharCode::Jis);
    EXPECT_THROW(Match(pattern, "a"), ZuviewError);
}
