#pragma once

// What the tests of typed numbers share: the oracles of an integer text
// and of a decimal one, the rule of the blanks around a number, and every
// text of an alphabet up to a length.

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Blanks stand around a number, never inside one: what a number box reads
// is the text without its outer blanks, and a blank left inside makes it
// no number.
inline std::string WithoutOuterBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The oracle of a decimal number's text: a sign, digits with at most one
// point (a digit on one side of it), an exponent, and nothing else, read
// by the C library; a number past a double's range, or below its
// smallest, is none, and so is an empty text.
inline std::optional<double> DecimalTextOracle(const std::string& text)
{
    static const std::regex number(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)");
    if (!std::regex_match(text, number))
        return std::nullopt;
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

// The oracle of an integer text: a sign, then digits only, compared as
// digit strings with the ends of 32 bits, so that no conversion of any
// width is trusted; an empty text is 0, and what is no integer is none.
inline std::optional<int> SaturatedIntegerOracle(const std::string& text)
{
    if (text.empty())
        return 0;
    std::string digits = text;
    const bool negative = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+')
        digits.erase(0, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const std::string end = negative ? "2147483648" : "2147483647";
    const bool past = digits.size() > end.size() || (digits.size() == end.size() && digits > end);
    if (past)
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return static_cast<int>(negative ? -std::stoll(digits) : std::stoll(digits));
}

// Every text of the alphabet's characters up to `length` of them, the
// empty one first, shorter before longer.
inline std::vector<QString> EveryTextUpTo(const QString& alphabet, int length)
{
    std::vector<QString> texts { QString() };
    for (std::size_t begin = 0, done = 0; static_cast<int>(done) < length; ++done) {
        const std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (const QChar c : alphabet)
                texts.push_back(texts[i] + c);
        }
        begin = end;
    }
    return texts;
}
