#pragma once

// The walk over the records of a metafile, one for both formats: each
// format gives only the layout of its record head (MetafileRecords.h),
// which tells the record's code, its size in bytes and whether it is the
// EOF record.
//
// The record's size is checked against what is left before a byte of it is
// handed on. A head that does not fit, a size below the head's own (which
// would stall or step back) or one that runs past the data ends the walk;
// the records before it stay walked.

#include "platform/MetafileRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace metafile {

// A record head: its layout, and what the walk needs to know of it.
template<typename T>
concept RecordHead = Layout<T> && requires(const T& head) {
    { head.Code() } -> std::convertible_to<std::uint32_t>;
    { head.Bytes() } -> std::same_as<std::uint64_t>;
    { head.IsEof() } -> std::same_as<bool>;
};

// Where a walk stopped: just past the last record walked (EOF included),
// and whether that record was EOF.
struct TWalkEnd {
    std::size_t end = 0;
    bool found_eof = false;
};

// Calls visit(code, record) for each whole record from `begin` until EOF,
// with the record's bytes from its head on; EOF itself is not visited.
template<RecordHead Head, typename Visit>
TWalkEnd WalkRecords(std::span<const std::uint8_t> bytes, std::size_t begin, Visit&& visit)
{
    std::size_t at = begin;
    for (;;) {
        Head head;
        if (!ReadLayout(bytes, at, head))
            return { at, false };
        const std::uint64_t size = head.Bytes();
        if (size < SizeOf<Head>() || size > bytes.size() - at)
            return { at, false };
        const auto record = bytes.subspan(at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
        if (head.IsEof())
            return { at, true };
        visit(head.Code(), record);
    }
}

} // namespace metafile
