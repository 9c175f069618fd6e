#pragma once

// What the tests of typed numbers share: the oracle of an integer text and
// every text of an alphabet up to a length.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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
