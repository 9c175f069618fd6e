/*
 * Keeps the file in a vector; PutAtStart overwrites bytes in place and drops any beyond what was
 * appended.
 */
#include "print/MetafileSink.h"

#include <algorithm>

void TMetafileBytes::Append(std::span<const std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void TMetafileBytes::PutAtStart(std::span<const std::uint8_t> bytes)
{
    std::copy_n(bytes.begin(), std::min(bytes.size(), bytes_.size()), bytes_.begin());
}
