// Cutting a block at its CR LF pairs, and finding whether its lines need any other change.
#include "textfile/crlf_lines.h"

#include "textfile/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first CR at or after p, or end: lines are short, where a call of memchr costs more than
// the search.
const char* FindCr(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, cr));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r')
        ++p;
    return p;
}

}  // namespace

bool SplitsAtCrLfOnly(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        p = FindControlByte(p, end);
        if (p == end) return true;
        if (*p != '\r' || end - p < 2 || p[1] != '\n') return false;
        p += 2;
    }
}

bool CrLfPieces::Next(std::string_view& piece) {
    if (m_bDone) return false;
    const char* const end = m_rest.data() + m_rest.size();
    for (size_t from = 0; from < m_rest.size();) {
        const char* const cr = FindCr(m_rest.data() + from, end);
        if (cr == end) break;
        const size_t at = static_cast<size_t>(cr - m_rest.data());
        if (at + 1 < m_rest.size() && m_rest[at + 1] == '\n') {
            piece = m_rest.substr(0, at);
            m_rest.remove_prefix(at + 2);
            return true;
        }
        from = at + 1;
    }
    piece = m_rest;
    m_bDone = true;
    return true;
}
