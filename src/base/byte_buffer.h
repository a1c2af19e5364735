// ByteBuffer: a growable block of bytes that is never zero-filled, for whole files on their way in.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

class ByteBuffer {
  public:
    ByteBuffer() = default;
    // A copy of n bytes; std::bad_alloc when there is no room for them, as a standard container
    // would throw.
    ByteBuffer(const char* bytes, size_t n);

    char* data() { return m_data.get(); }
    const char* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }

    // Makes room for at least n bytes in all; the bytes held stay. False when no memory could be
    // had, and then nothing changed.
    [[nodiscard]] bool Reserve(size_t n);
    // The bytes past the old size are whatever was written there; n must not pass the capacity.
    void SetSize(size_t n) { m_size = n; }
    // Gives back the room past the size (a big block returns its pages without a copy).
    void ShrinkToFit();

  private:
    struct FreeBytes {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, FreeBytes> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
