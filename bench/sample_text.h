// The benchmarks' sample text: Russian-looking Windows-1251 lines from a fixed generator.
#pragma once

#include <cstdint>
#include <utility>

#include "base/string_list.h"
#include "base/types.h"

// Lines of 40..120 bytes of Cyrillic letters 0xE0..0xFF with a space about every seventh byte.
// The generator is a fixed linear congruential one, so that every run measures the same text.
class SampleText {
  public:
    CString NextLine() {
        const int length = 40 + static_cast<int>(Next() % 81);
        CString line;
        line.reserve(static_cast<size_t>(length));
        for (int k = 0; k < length; ++k) {
            const std::uint32_t r = Next();
            line.push_back(r % 7 == 0 ? ' ' : static_cast<char>(0xE0 + (r / 7) % 32));
        }
        return line;
    }

  private:
    std::uint32_t Next() {
        m_seed = m_seed * 1664525u + 1013904223u;
        return m_seed >> 8;
    }

    std::uint32_t m_seed = 12345;
};

// The first nLines lines of the sample text.
inline CStringList MakeSampleLines(int nLines) {
    SampleText text;
    CStringList lines;
    for (int i = 0; i < nLines; ++i)
        lines.AddTail(text.NextLine());
    return lines;
}
