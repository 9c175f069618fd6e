#pragma once

// What a part of the window says when it is made, or given links, with a
// link left empty: the message of the std::logic_error that refuses it.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

// The refusal's message; empty when `make` was not refused.
inline std::string RefusalOf(const std::function<void()>& make)
{
    try {
        make();
    } catch (const std::logic_error& refused) {
        return refused.what();
    }
    return {};
}

// A link of `TLinks` left out, and the name its refusal gives it.
template <class TLinks>
struct TLeftOutLink {
    const char* name;
    std::function<void(TLinks&)> leave_out;
};

// Each case's links, `links` with that one left out, are refused by `give`,
// named.
template <class TLinks>
void ExpectEachLeftOutLinkRefused(const TLinks& links, std::initializer_list<TLeftOutLink<TLinks>> cases,
                                  const std::function<void(const TLinks&)>& give)
{
    for (const TLeftOutLink<TLinks>& c : cases) {
        TLinks left_out = links;
        c.leave_out(left_out);
        const std::string refusal = RefusalOf([&] { give(left_out); });
        EXPECT_NE(refusal.find(c.name), std::string::npos) << "without " << c.name << ": \"" << refusal << "\"";
    }
}
