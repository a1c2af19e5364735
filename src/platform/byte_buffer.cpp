// ByteBuffer: growth and shrinking by realloc, so that a big block moves its pages, not its bytes.
#include "platform/byte_buffer.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Keeps the bytes in one realloc'd block: size and capacity change only after an allocation
// succeeds, and growth also asks for huge pages where the system has them.
void AdviseLargePages(void* p, size_t n) {
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<uintptr_t>(p);
    // Start rounds up and end down to 2 MiB: 5 MiB at 0x300000 gives 0x400000 to 0x800000.
    const uintptr_t from = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t to = (begin + n) & ~(kLargePage - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

ByteBuffer::ByteBuffer(const char* bytes, size_t n) {
    if (n > 0 && Reserve(n)) {
        std::memcpy(data(), bytes, n);
        m_size = n;
    }
}

bool ByteBuffer::Reserve(size_t n) {
    if (n <= m_capacity) return true;
    void* grown = std::realloc(m_data.get(), n);
    if (!grown) return false;
    // A successful realloc has already disposed of the old pointer, so it is released, not freed
    // again.
    m_data.release();
    m_data.reset(static_cast<char*>(grown));
    m_capacity = n;
    AdviseLargePages(grown, n);
    return true;
}

void ByteBuffer::ShrinkToFit() {
    if (m_size == m_capacity) return;
    // Handled apart because realloc to zero bytes may free the block and return null.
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
