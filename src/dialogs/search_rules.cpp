// Lowering table and the searches within a line, forward and backward, ignoring case.
#include "dialogs/search_rules.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VESTRUM_WIDE_FIND 1
#endif

namespace {

constexpr std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b + 32);
    for (int b = 0xC0; b <= 0xDF; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b + 32);
    // Capitals outside А-Я and their small letters.
    const unsigned char pairs[][2] = {
        {0x80, 0x90},  // Ђ ђ
        {0x81, 0x83},  // Ѓ ѓ
        {0x8A, 0x9A},  // Љ љ
        {0x8C, 0x9C},  // Њ њ
        {0x8D, 0x9D},  // Ќ ќ
        {0x8E, 0x9E},  // Ћ ћ
        {0x8F, 0x9F},  // Џ џ
        {0xA1, 0xA2},  // Ў ў
        {0xA3, 0xBC},  // Ј ј
        {0xA5, 0xB4},  // Ґ ґ
        {0xA8, 0xB8},  // Ё ё
        {0xAA, 0xBA},  // Є є
        {0xAF, 0xBF},  // Ї ї
        {0xB2, 0xB3},  // І і
        {0xBD, 0xBE},  // Ѕ ѕ
    };
    for (const auto& pair : pairs)
        table[pair[0]] = pair[1];
    return table;
}

// Made while compiling: the searches read it in their inner loops, where a guarded static would
// cost a check at every byte and a call the vector registers must be saved around.
constexpr std::array<unsigned char, 256> kLowerOf = MakeLowerTable();

}  // namespace

unsigned char LowerCp1251(unsigned char byte) {
    return kLowerOf[byte];
}

CString LowerCp1251(std::string_view text) {
    CString lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(LowerCp1251(static_cast<unsigned char>(c)));
    return lowered;
}

namespace {

// For a small letter, the capital that lowers to it; every other byte is its own.
std::array<unsigned char, 256> MakeCapitalTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
    for (int b = 0; b < 256; ++b) {
        const unsigned char small = LowerCp1251(static_cast<unsigned char>(b));
        if (small != b) table[small] = static_cast<unsigned char>(b);
    }
    return table;
}

// The first byte at or after p equal to a or b, or end.
const char* FindEitherByte(const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != a && *p != b)
        ++p;
    return p;
}

// The last byte before end and at or after begin equal to a or b, or null.
const char* FindEitherByteBackward(const char* begin, const char* end, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - begin >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
        if (mask != 0) return end - 16 + (31 - __builtin_clz(static_cast<unsigned>(mask)));
        end -= 16;
    }
#endif
    while (end > begin) {
        --end;
        if (*end == a || *end == b) return end;
    }
    return nullptr;
}

}  // namespace

CaseFoldFinder::CaseFoldFinder(std::string_view loweredPattern) : m_pattern(loweredPattern) {
    static const std::array<unsigned char, 256> capitalOf = MakeCapitalTable();
    if (m_pattern.empty()) return;
#if defined(VESTRUM_WIDE_FIND)
    m_bWide = __builtin_cpu_supports("avx2");
#endif
    const auto first = static_cast<unsigned char>(m_pattern.front());
    const auto last = static_cast<unsigned char>(m_pattern.back());
    for (size_t k = 0; k < 16; ++k) {
        m_first[k] = static_cast<char>(first);
        m_firstCapital[k] = static_cast<char>(capitalOf[first]);
        m_last[k] = static_cast<char>(last);
        m_lastCapital[k] = static_cast<char>(capitalOf[last]);
    }
}

bool CaseFoldFinder::MatchesInside(const char* p) const {
    const size_t m = m_pattern.size();
    for (size_t k = 1; k + 1 < m; ++k) {
        if (kLowerOf[static_cast<unsigned char>(p[k])] != static_cast<unsigned char>(m_pattern[k]))
            return false;
    }
    return true;
}

size_t CaseFoldFinder::FindIn(std::string_view line, size_t start) const {
    const size_t m = m_pattern.size();
    if (m == 0) return start;
    if (line.size() < m || start > line.size() - m) return std::string_view::npos;
    const char* const begin = line.data();
    const char* const lastStart = begin + (line.size() - m);
    const char* p = begin + start;
    if (m == 1) {
        p = FindEitherByte(p, lastStart + 1, m_first[0], m_firstCapital[0]);
        return p > lastStart ? std::string_view::npos : static_cast<size_t>(p - begin);
    }
#if defined(VESTRUM_WIDE_FIND)
    if (m_bWide && lastStart - p >= 31) return FindInWide(begin, p, lastStart);
#endif
#if defined(__SSE2__)
    // Candidates are the starts whose first byte and last byte both match in either case, 16
    // starts at a time: a pair of bytes m - 1 apart is rare enough in text that few reach the
    // byte by byte comparison.
    if (lastStart - p >= 15) {
        const __m128i va = _mm_load_si128(reinterpret_cast<const __m128i*>(m_first));
        const __m128i vA = _mm_load_si128(reinterpret_cast<const __m128i*>(m_firstCapital));
        const __m128i vz = _mm_load_si128(reinterpret_cast<const __m128i*>(m_last));
        const __m128i vZ = _mm_load_si128(reinterpret_cast<const __m128i*>(m_lastCapital));
        // The last block of 16 starts that fits in the line; the starts left after the whole
        // blocks are taken from it, those already looked at masked off.
        const char* const lastBlock = lastStart - 15;
        for (;;) {
            const char* q = p;
            unsigned skipped = 0;
            if (p <= lastBlock) {
                p += 16;
            } else if (p <= lastStart) {
                q = lastBlock;
                skipped = (1u << static_cast<unsigned>(p - lastBlock)) - 1u;
                p = lastStart + 1;
            } else {
                return std::string_view::npos;
            }
            const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + m - 1));
            const __m128i firsts = _mm_or_si128(_mm_cmpeq_epi8(f, va), _mm_cmpeq_epi8(f, vA));
            const __m128i lasts = _mm_or_si128(_mm_cmpeq_epi8(l, vz), _mm_cmpeq_epi8(l, vZ));
            unsigned mask =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, lasts))) & ~skipped;
            for (; mask != 0; mask &= mask - 1) {
                const char* const at = q + __builtin_ctz(mask);
                if (MatchesInside(at)) return static_cast<size_t>(at - begin);
            }
        }
    }
#endif
    for (; p <= lastStart; ++p) {
        if ((*p == m_first[0] || *p == m_firstCapital[0]) &&
            (p[m - 1] == m_last[0] || p[m - 1] == m_lastCapital[0]) && MatchesInside(p))
            return static_cast<size_t>(p - begin);
    }
    return std::string_view::npos;
}

namespace {

// Lines edited or pasted lie anywhere on the heap, where no prefetcher follows them: the bytes of
// the line this many ahead are asked for while one is searched.
constexpr int kPrefetchAhead = 8;

POSITION Ahead(POSITION pos) {
    for (int k = 0; k < kPrefetchAhead && pos; ++k)
        pos = CStringList::Next(pos);
    return pos;
}

void Prefetch(std::string_view line) {
    __builtin_prefetch(line.data());
    if (line.size() > 64) __builtin_prefetch(line.data() + 64);
}

}  // namespace

std::optional<CaseFoldFinder::LineHit> CaseFoldFinder::FindInLines(POSITION pos, int nLines,
                                                                   size_t start) const {
#if defined(VESTRUM_WIDE_FIND)
    if (m_bWide && m_pattern.size() >= 2) return FindInLinesWide(pos, nLines, start);
#endif
    POSITION ahead = Ahead(pos);
    for (int n = 0; n < nLines && pos; ++n) {
        if (ahead) Prefetch(CStringList::GetNext(ahead));
        const std::string_view line = CStringList::GetNext(pos);
        const size_t from = n == 0 ? start : 0;
        if (from > line.size()) continue;
        const size_t at = FindIn(line, from);
        if (at != std::string_view::npos) return LineHit{n, at};
    }
    return std::nullopt;
}

#if defined(VESTRUM_WIDE_FIND)
__attribute__((target("avx2"), always_inline)) inline size_t CaseFoldFinder::ScanWide(
    const char* begin, const char* p, const char* lastStart) const {
    const size_t m = m_pattern.size();
    const __m256i va = _mm256_set1_epi8(m_first[0]);
    const __m256i vA = _mm256_set1_epi8(m_firstCapital[0]);
    const __m256i vz = _mm256_set1_epi8(m_last[0]);
    const __m256i vZ = _mm256_set1_epi8(m_lastCapital[0]);
    // As the 16-start blocks of FindIn: the starts left after the whole blocks are taken from the
    // last block that fits, those already looked at masked off.
    const char* const lastBlock = lastStart - 31;
    for (;;) {
        const char* q = p;
        unsigned skipped = 0;
        if (p <= lastBlock) {
            p += 32;
        } else if (p <= lastStart) {
            q = lastBlock;
            skipped = (1u << static_cast<unsigned>(p - lastBlock)) - 1u;
            p = lastStart + 1;
        } else {
            return std::string_view::npos;
        }
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + m - 1));
        const __m256i firsts = _mm256_or_si256(_mm256_cmpeq_epi8(f, va), _mm256_cmpeq_epi8(f, vA));
        const __m256i lasts = _mm256_or_si256(_mm256_cmpeq_epi8(l, vz), _mm256_cmpeq_epi8(l, vZ));
        unsigned mask =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(firsts, lasts))) & ~skipped;
        for (; mask != 0; mask &= mask - 1) {
            const char* const at = q + __builtin_ctz(mask);
            if (MatchesInside(at)) return static_cast<size_t>(at - begin);
        }
    }
}
__attribute__((target("avx2"))) size_t CaseFoldFinder::FindInWide(const char* begin, const char* p,
                                                                  const char* lastStart) const {
    return ScanWide(begin, p, lastStart);
}

__attribute__((target("avx2"))) std::optional<CaseFoldFinder::LineHit>
CaseFoldFinder::FindInLinesWide(POSITION pos, int nLines, size_t start) const {
    const size_t m = m_pattern.size();
    POSITION ahead = Ahead(pos);
    for (int n = 0; n < nLines && pos; ++n) {
        if (ahead) Prefetch(CStringList::GetNext(ahead));
        const std::string_view line = CStringList::GetNext(pos);
        const size_t from = n == 0 ? start : 0;
        if (line.size() < m || from > line.size() - m) continue;
        const char* const begin = line.data();
        const char* const lastStart = begin + (line.size() - m);
        const size_t at = lastStart - (begin + from) >= 31
                              ? ScanWide(begin, begin + from, lastStart)
                              : FindIn(line, from);
        if (at != std::string_view::npos) return LineHit{n, at};
    }
    return std::nullopt;
}
#else
size_t CaseFoldFinder::ScanWide(const char*, const char*, const char*) const {
    return std::string_view::npos;
}

size_t CaseFoldFinder::FindInWide(const char*, const char*, const char*) const {
    return std::string_view::npos;
}

std::optional<CaseFoldFinder::LineHit> CaseFoldFinder::FindInLinesWide(POSITION, int,
                                                                       size_t) const {
    return std::nullopt;
}
#endif

size_t FindIgnoringCase(std::string_view line, std::string_view loweredPattern, size_t start) {
    return CaseFoldFinder(loweredPattern).FindIn(line, start);
}

size_t CaseFoldFinder::FindLastIn(std::string_view line, size_t end) const {
    const size_t m = m_pattern.size();
    if (m == 0) return end;
    if (end < m) return std::string_view::npos;
    const char* const begin = line.data();
    const char* const lastStart = begin + (end - m);
    if (m == 1) {
        const char* const p =
            FindEitherByteBackward(begin, lastStart + 1, m_first[0], m_firstCapital[0]);
        return p == nullptr ? std::string_view::npos : static_cast<size_t>(p - begin);
    }
    // The starts before stop are still to be looked at.
    const char* stop = lastStart + 1;
#if defined(__SSE2__)
    // As forward, 16 starts at a time from the right; the starts left at the line's start are
    // taken from its first block, those already looked at masked off.
    if (stop - begin >= 16) {
        const __m128i va = _mm_load_si128(reinterpret_cast<const __m128i*>(m_first));
        const __m128i vA = _mm_load_si128(reinterpret_cast<const __m128i*>(m_firstCapital));
        const __m128i vz = _mm_load_si128(reinterpret_cast<const __m128i*>(m_last));
        const __m128i vZ = _mm_load_si128(reinterpret_cast<const __m128i*>(m_lastCapital));
        for (;;) {
            const char* q = begin;
            unsigned kept = 0xFFFFu;
            if (stop - begin >= 16) {
                q = stop - 16;
            } else if (stop > begin) {
                kept = (1u << static_cast<unsigned>(stop - begin)) - 1u;
            } else {
                return std::string_view::npos;
            }
            stop = q;
            const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + m - 1));
            const __m128i firsts = _mm_or_si128(_mm_cmpeq_epi8(f, va), _mm_cmpeq_epi8(f, vA));
            const __m128i lasts = _mm_or_si128(_mm_cmpeq_epi8(l, vz), _mm_cmpeq_epi8(l, vZ));
            unsigned mask =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, lasts))) & kept;
            while (mask != 0) {
                const int bit = 31 - __builtin_clz(mask);
                const char* const at = q + bit;
                if (MatchesInside(at)) return static_cast<size_t>(at - begin);
                mask &= ~(1u << static_cast<unsigned>(bit));
            }
        }
    }
#endif
    for (size_t k = static_cast<size_t>(stop - begin); k > 0; --k) {
        const char* const p = begin + (k - 1);
        if ((*p == m_first[0] || *p == m_firstCapital[0]) &&
            (p[m - 1] == m_last[0] || p[m - 1] == m_lastCapital[0]) && MatchesInside(p))
            return k - 1;
    }
    return std::string_view::npos;
}

size_t FindLastIgnoringCase(std::string_view line, std::string_view loweredPattern, size_t end) {
    return CaseFoldFinder(loweredPattern).FindLastIn(line, end);
}

int FindBackwardInLine(std::string_view line, std::string_view pattern, int nCol) {
    // The rightmost occurrence that ends at or before nCol is the first one of the reversed
    // pattern in the reversed line from position length - nCol.
    const int length = static_cast<int>(line.size());
    const int size = static_cast<int>(pattern.size());
    if (nCol > length) nCol = length;
    if (size > nCol) return -1;
    const size_t at = line.rfind(pattern, static_cast<size_t>(nCol - size));
    return at == CString::npos ? -1 : static_cast<int>(at) + size;
}
