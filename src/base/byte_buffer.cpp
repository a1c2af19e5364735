// ByteBuffer: growth and shrinking by realloc, so that a big block moves its pages, not its bytes.
#include "base/byte_buffer.h"

#include <cstring>
#include <new>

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
