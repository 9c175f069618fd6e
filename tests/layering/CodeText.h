#pragma once

// A C++ source read as code: its lines with comments and the insides of
// character and string literals blanked out, and the tokens that are left.
//
// A literal may carry a prefix (L, u, U, u8) and be raw (R"delimiter(...)
// delimiter", with the same prefixes before the R); the quote after the
// prefix opens it, so L'"' is one character, not the start of a string. A
// quote inside a number separates its digits (10'000). A literal that is
// not raw ends with its line unless a backslash carries it on, so a stray
// quote hides no more than the rest of its line.

#include <string>
#include <string_view>
#include <vector>

bool IsNamePart(char c);

// The text's lines, each as long as in the text, with what comments and
// literals hold turned into spaces (their quotes too).
std::vector<std::string> CodeLines(std::string_view text);

struct TCodeToken {
    std::string text; // a name, a number, "::", "->" or one other character
    int line; // from 1
};

// The tokens of the lines CodeLines left, in order.
std::vector<TCodeToken> CodeTokens(const std::vector<std::string>& lines);
