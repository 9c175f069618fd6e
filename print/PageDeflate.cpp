#include "print/PageDeflate.h"

#include <atomic>

namespace {

// zlib may be called from any thread: the count is read without a lock.
std::atomic<int> open_documents { 0 };

} // namespace

bool PrintJobDocumentOpen()
{
    return open_documents.load(std::memory_order_relaxed) > 0;
}

TPrintJobDocumentMark::TPrintJobDocumentMark()
{
    open_documents.fetch_add(1, std::memory_order_relaxed);
}

TPrintJobDocumentMark::~TPrintJobDocumentMark()
{
    open_documents.fetch_sub(1, std::memory_order_relaxed);
}
