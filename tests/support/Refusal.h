#pragma once

// What a part of the window says when it is made, or given links, with a
// link left empty: the message of the std::logic_error that refuses it.

#include <functional>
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
