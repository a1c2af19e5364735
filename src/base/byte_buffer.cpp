// ByteBuffer: growth and shrinking by realloc, so that a big block moves its pages, not its bytes.
#include "base/byte_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {
// A big block asks for huge pages where the system gives them on request: a text of 100 MB then
// takes a few hundred page table entries instead of 25,000, which makes the copy of the process
// that writes a draft quick to make.
void AdviseHugePages(void* data, size_t n) {
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    if (n < 4 * kHugePage) return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + n) & ~(kHugePage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
}  // namespace

ByteBuffer::ByteBuffer(const char* bytes, size_t n) {
    if (n == 0) return;
    if (!Reserve(n)) throw std::bad_alloc();
    std::memcpy(data(), bytes, n);
    m_size = n;
}

bool ByteBuffer::Reserve(size_t n) {
    if (n <= m_capacity) return true;
    void* grown = std::realloc(m_data.get(), n);
    if (!grown) return false;
    m_data.release();
    m_data.reset(static_cast<char*>(grown));
    m_capacity = n;
    AdviseHugePages(grown, n);
    return true;
}

void ByteBuffer::ShrinkToFit() {
    if (m_size == m_capacity) return;
    if (m_size == 0) {
        m_data.reset();
        m_capacity = 0;
        return;
    }
    if (void* shrunk = std::realloc(m_data.get(), m_size)) {
        m_data.release();
        m_data.reset(static_cast<char*>(shrunk));
        m_capacity = m_size;
    }
}
