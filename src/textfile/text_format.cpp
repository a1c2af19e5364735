// Line splitting, code page conversion and the two file forms, over whole buffers.
#include "textfile/text_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"

namespace {

// The first byte below 0x20 in [p, end), or end: the only bytes the splitting must look at.
const char* FindControlByte(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A byte is a control byte when its unsigned minimum with 0x1F is itself.
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, highestControl), v));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && static_cast<unsigned char>(*p) >= 0x20)
        ++p;
    return p;
}

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

constexpr size_t kBlock = 1 << 20;

}  // namespace

void SplitTextToLines(ByteBuffer text, CStringList& lines) {
    lines.RemoveAll();
    const char* const end = text.data() + text.size();
    const char* lineStart = text.data();
    const char* p = lineStart;
    // A line with a Tab or a dropped byte is built here; every other line stays a slice.
    CString changed;
    bool bChanged = false;
    bool bSliced = false;
    for (;;) {
        const char* c = FindControlByte(p, end);
        if (c == end || IsBreak(*c)) {
            if (bChanged) {
                changed.append(p, static_cast<size_t>(c - p));
                lines.AddTail(changed);
                changed.clear();
                bChanged = false;
            } else {
                lines.AddTailSlice(lineStart, static_cast<size_t>(c - lineStart));
                bSliced = bSliced || c != lineStart;
            }
            if (c == end) break;
            p = c + 1;
            if (p < end && IsBreak(*p)) ++p;
            lineStart = p;
            continue;
        }
        if (bChanged) {
            changed.append(p, static_cast<size_t>(c - p));
        } else {
            changed.assign(lineStart, static_cast<size_t>(c - lineStart));
            bChanged = true;
        }
        if (*c == '\t') changed.append(4, ' ');
        p = c + 1;
    }
    // The slices point into the buffer, which moves into the list without its bytes moving.
    if (bSliced) lines.KeepBytes(std::move(text));
}

void SplitTextToLines(std::string_view text, CStringList& lines) {
    SplitTextToLines(ByteBuffer(text.data(), text.size()), lines);
}

std::u16string Cp1251ToUtf16(const char* bytes, size_t n) {
    return MultiByteToWide1251(bytes, n);
}

CString Utf16ToCp1251(const char16_t* units, size_t n, bool* pDefaultUsed) {
    return WideToMultiByte1251(units, n, pDefaultUsed);
}

bool EncodeTextFile(const CStringList& lines, bool bUnicode,
                    const std::function<bool(const char*, size_t)>& put) {
    std::string block;
    block.reserve(kBlock + 4);
    const auto flush = [&block, &put] {
        const bool ok = block.empty() || put(block.data(), block.size());
        block.clear();
        return ok;
    };
    if (!bUnicode) {
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            const std::string_view line = CStringList::GetNext(pos);
            if (line.size() >= kBlock / 4) {
                // A long line goes out as it is, without a copy.
                if (!flush() || !put(line.data(), line.size())) return false;
            } else {
                if (block.size() + line.size() > kBlock && !flush()) return false;
                block.append(line);
            }
            if (pos) block += "\r\n";
        }
        return flush();
    }
    // Each byte's two bytes of UTF-16LE, by table.
    static const std::array<std::array<char, 2>, 256> kUnitOf = [] {
        std::array<std::array<char, 2>, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t unit = Cp1251ToUnicode(static_cast<unsigned char>(b));
            t[b] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        }
        return t;
    }();
    block = "\xFF\xFE";
    const auto putBytes = [&](std::string_view bytes) {
        while (!bytes.empty()) {
            if (block.size() + 2 > kBlock && !flush()) return false;
            const size_t n = std::min(bytes.size(), (kBlock - block.size()) / 2);
            const size_t at = block.size();
            block.resize(at + 2 * n);
            char* out = &block[at];
            for (size_t i = 0; i < n; ++i) {
                const auto& unit = kUnitOf[static_cast<unsigned char>(bytes[i])];
                out[2 * i] = unit[0];
                out[2 * i + 1] = unit[1];
            }
            bytes.remove_prefix(n);
        }
        return true;
    };
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        if (!putBytes(CStringList::GetNext(pos))) return false;
        if (pos && !putBytes("\r\n")) return false;
    }
    return flush();
}

std::string EncodeTextFile(const CStringList& lines, bool bUnicode) {
    std::string out;
    EncodeTextFile(lines, bUnicode, [&out](const char* bytes, size_t n) {
        out.append(bytes, n);
        return true;
    });
    return out;
}

void DecodeTextFile(ByteBuffer& bytes, bool bUnicode, bool* pDefaultUsed) {
    if (pDefaultUsed) *pDefaultUsed = false;
    if (!bUnicode || bytes.size() < 2) return;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t start = b[0] == 0xFF && b[1] == 0xFE ? 2 : 0;
    const size_t count = (bytes.size() - start) / 2;
    // The text takes the front of the buffer: never more bytes than half of what it came from.
    bytes.SetSize(Utf16LeToCp1251(bytes.data() + start, count, bytes.data(), pDefaultUsed));
    bytes.ShrinkToFit();
}

CString DecodeTextFile(std::string_view bytes, bool bUnicode, bool* pDefaultUsed) {
    ByteBuffer buffer(bytes.data(), bytes.size());
    DecodeTextFile(buffer, bUnicode, pDefaultUsed);
    return CString(buffer.data(), buffer.size());
}
