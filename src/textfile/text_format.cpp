// Line splitting, code page conversion and the two file forms, over whole buffers.
#include "textfile/text_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/codepage.h"
#include "base/parallel.h"
#include "textfile/byte_scan.h"

namespace {

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

constexpr size_t kBlock = 1 << 20;

}  // namespace

namespace {

// The first byte in [p, end) that the splitting keeps or acts on (from 0x20, a Tab, CR or LF), or
// end: skips a run of dropped bytes, such as the zeros of a file that is mostly zeros.
const char* SkipDroppedBytes(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, highestControl), v);
        const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(control, _mm_set1_epi8(-1)), kept));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && static_cast<unsigned char>(*p) < 0x20 && *p != '\t' && !IsBreak(*p))
        ++p;
    return p;
}

// The Tabs in [p, end).
size_t CountTabs(const char* p, const char* end) {
    size_t n = 0;
#if defined(__SSE2__)
    // Each Tab takes one from its lane's count (a match is -1); the counts are added up before
    // any can pass 255.
    const __m128i tab = _mm_set1_epi8('\t');
    __m128i total = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && end - p >= 16; ++k, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, tab));
        }
        total = _mm_add_epi64(total, _mm_sad_epu8(counts, _mm_setzero_si128()));
    }
    n = static_cast<size_t>(_mm_cvtsi128_si64(total)) +
        static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
#endif
    for (; p < end; ++p)
        n += *p == '\t' ? 1 : 0;
    return n;
}

// Gives the system back the memory pages that lie wholly inside [from, to), bytes that are no
// longer needed: a text whose Tabs are widened into a new buffer then does not hold the file's
// bytes as well while the rest is widened.
void ReleasePages(const char* from, const char* to) {
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    const uintptr_t stop = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
    if (stop > start) ::madvise(reinterpret_cast<void*>(start), stop - start, MADV_DONTNEED);
}

// Which buffers a part's lines are slices of.
struct PartSlices {
    bool bText = false;  // some line lies in the text's own bytes
    bool bRoom = false;  // some line lies in the room for widened lines
};

// Splits [begin, end) into lines at the end of lines; unless bLast the part ends right after a
// line break, and the next part holds the line that follows it. A Tab becomes four spaces, every
// other byte below 0x20 is dropped. A line without a Tab stays a slice of the text: its bytes only
// move toward its start, over bytes already taken, and nothing moves where nothing is dropped. A
// line with a Tab is longer: it is written from room on (which has space for the part's bytes and
// three more a Tab), and the text's pages that no line needs are given back as the part is read,
// so that a text of Tabs is not held twice.
PartSlices SplitPart(char* begin, char* end, char* room, bool bLast, BreakPairing pairing,
                     CStringList& lines) {
    PartSlices slices;
    const char* lineStart = begin;
    // The text's bytes before this are needed by no line.
    const char* released = begin;
    char* p = begin;
    char* lineOut = begin;
    char* o = begin;
    bool bWidened = false;  // the line is being written in the room
    const auto put = [&o](const char* from, const char* to) {
        const auto n = static_cast<size_t>(to - from);
        if (o != from && n > 0) std::memmove(o, from, n);
        o += n;
    };
    constexpr size_t kReleaseStep = 1 << 20;
    for (;;) {
        char* const c = const_cast<char*>(FindControlByte(p, end));
        if (c == end && !bLast && lineStart == end) break;
        if (c == end || IsBreak(*c)) {
            put(p, c);
            const auto n = static_cast<size_t>(o - lineOut);
            lines.AddTailSlice(lineOut, n);
            if (bWidened) {
                slices.bRoom = true;
                room = o;
            } else if (n > 0) {
                slices.bText = true;
                released = o;
            }
            if (c == end) break;
            p = c + 1;
            if (p < end &&
                (pairing == BreakPairing::AnyPair ? IsBreak(*p) : *c == '\r' && *p == '\n')) {
                ++p;
            }
            lineStart = p;
            if (bWidened && static_cast<size_t>(p - released) >= kReleaseStep) {
                ReleasePages(released, p);
                released = p;
            }
            lineOut = o = p;
            bWidened = false;
            continue;
        }
        put(p, c);
        if (*c == '\t') {
            if (!bWidened) {
                // What the line kept so far goes to the room, and the rest after it.
                const auto n = static_cast<size_t>(o - lineOut);
                if (n > 0) std::memcpy(room, lineOut, n);
                lineOut = room;
                o = room + n;
                bWidened = true;
            }
            std::memcpy(o, "    ", 4);
            o += 4;
            p = c + 1;
        } else {
            p = const_cast<char*>(SkipDroppedBytes(c + 1, end));
        }
    }
    return slices;
}

// A big text is split in parts side by side, each part starting a line: right after a break
// byte, at a byte that is none. Pairing breaks (CR LF, LF LF ...) never reaches across such a
// place, whichever the pairing, so each part splits alone as it would within the whole.
constexpr size_t kBytesPerSplitPart = size_t{8} << 20;

char* LineStartFrom(char* p, const char* begin, char* end) {
    for (; p < end; ++p) {
        if (p > begin && IsBreak(p[-1]) && !IsBreak(*p)) return p;
        // Past a run of breaks, the next place is right after the next break: found 16 bytes at a
        // time, so that a long line is not walked byte by byte.
        if (!IsBreak(*p)) p = const_cast<char*>(FindBreak(p, end)) - 1;
    }
    return end;
}

}  // namespace

void SplitTextToLines(ByteBuffer text, CStringList& lines, BreakPairing pairing) {
    char* const begin = text.data();
    char* const end = begin + text.size();
    std::vector<char*> cuts{begin};
    const size_t nWanted = PartsFor(text.size(), kBytesPerSplitPart);
    for (size_t k = 1; k < nWanted; ++k) {
        char* cut = LineStartFrom(begin + text.size() / nWanted * k, begin, end);
        if (cut > cuts.back() && cut < end) cuts.push_back(cut);
    }
    cuts.push_back(end);

    const size_t nParts = cuts.size() - 1;
    // The lines with Tabs grow: they are written into room of their own, each part's at its
    // place there, and stay slices of it, with no heap block for each.
    std::vector<size_t> places(nParts + 1, 0);
    RunParts(nParts, [&](size_t k) { places[k + 1] = CountTabs(cuts[k], cuts[k + 1]); });
    for (size_t k = 0; k < nParts; ++k)
        places[k + 1] = places[k] + 3 * places[k + 1] + static_cast<size_t>(cuts[k + 1] - cuts[k]);
    const bool bTabs = places[nParts] != text.size();
    ByteBuffer room;
    if (bTabs) {
        if (!room.Reserve(places[nParts])) throw std::bad_alloc();
        room.SetSize(places[nParts]);
    }

    std::vector<CStringList> parts(nParts);
    std::vector<PartSlices> slices(nParts);
    RunParts(nParts, [&](size_t k) {
        char* const at = bTabs ? room.data() + places[k] : nullptr;
        slices[k] = SplitPart(cuts[k], cuts[k + 1], at, k + 1 == nParts, pairing, parts[k]);
    });

    // Whole before it replaces the lines: memory running out leaves them as they were.
    CStringList whole = std::move(parts[0]);
    for (size_t k = 1; k < nParts; ++k)
        whole.AppendAll(std::move(parts[k]));
    // The slices point into the buffers, which move into the list without their bytes moving.
    if (std::any_of(slices.begin(), slices.end(), [](const PartSlices& s) { return s.bText; })) {
        whole.KeepBytes(std::move(text));
    }
    if (std::any_of(slices.begin(), slices.end(), [](const PartSlices& s) { return s.bRoom; })) {
        whole.KeepBytes(std::move(room));
    }
    lines = std::move(whole);
}

void SplitTextToLines(std::string_view text, CStringList& lines, BreakPairing pairing) {
    SplitTextToLines(ByteBuffer(text.data(), text.size()), lines, pairing);
}

std::u16string Cp1251ToUtf16(const char* bytes, size_t n) {
    return MultiByteToWide1251(bytes, n);
}

CString Utf16ToCp1251(const char16_t* units, size_t n, bool* pDefaultUsed) {
    return WideToMultiByte1251(units, n, pDefaultUsed);
}

namespace {

// Each byte's two bytes of UTF-16LE.
const std::array<std::array<char, 2>, 256>& UnitBytesOf() {
    static const std::array<std::array<char, 2>, 256> table = [] {
        std::array<std::array<char, 2>, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t unit = Cp1251ToUnicode(static_cast<unsigned char>(b));
            t[b] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        }
        return t;
    }();
    return table;
}

// Writes the UTF-16LE form of n bytes to out (2n bytes).
void PutUnits(const char* bytes, size_t n, char* out) {
    const auto& unitOf = UnitBytesOf();
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen at a time when none is in 0x80-0xBF: ASCII stays, 0xC0-0xFF are А-я (U+0410 on).
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i high = _mm_set1_epi8(static_cast<char>(0xC0));
        const __m128i top = _mm_and_si128(v, high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0x80)))) != 0) {
            for (size_t k = i; k < i + 16; ++k) {
                const auto& unit = unitOf[static_cast<unsigned char>(bytes[k])];
                out[2 * k] = unit[0];
                out[2 * k + 1] = unit[1];
            }
            continue;
        }
        const __m128i letter = _mm_cmpeq_epi8(top, high);
        const __m128i shift = _mm_set1_epi16(0x0410 - 0xC0);
        const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(v, zero),
                                         _mm_and_si128(_mm_unpacklo_epi8(letter, letter), shift));
        const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(v, zero),
                                         _mm_and_si128(_mm_unpackhi_epi8(letter, letter), shift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), hi);
    }
#endif
    for (; i < n; ++i) {
        const auto& unit = unitOf[static_cast<unsigned char>(bytes[i])];
        out[2 * i] = unit[0];
        out[2 * i + 1] = unit[1];
    }
}

}  // namespace

bool EncodeTextFile(const CStringList& lines, bool bUnicode,
                    const std::function<bool(const char*, size_t)>& put) {
    // A block of about a megabyte, filled and handed on, or as much as a small text needs; room
    // for a line break past its end.
    size_t need = 2;
    for (POSITION pos = lines.GetHeadPosition(); pos && need < kBlock; pos = CStringList::Next(pos))
        need += (CStringList::GetAt(pos).size() + 2) * (bUnicode ? 2 : 1);
    const size_t blockSize = std::min(need, kBlock);
    std::unique_ptr<char[]> block(new char[blockSize + 4]);
    size_t used = 0;
    const auto flush = [&] {
        const bool ok = used == 0 || put(block.get(), used);
        used = 0;
        return ok;
    };
    if (!bUnicode) {
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            const std::string_view line = CStringList::GetNext(pos);
            if (line.size() >= blockSize / 4 + 1) {
                // A long line goes out as it is, without a copy.
                if (!flush() || !put(line.data(), line.size())) return false;
            } else {
                if (used + line.size() > blockSize && !flush()) return false;
                // An empty line may have no bytes at all to copy from.
                if (!line.empty()) std::memcpy(block.get() + used, line.data(), line.size());
                used += line.size();
            }
            if (pos) {
                block[used++] = '\r';
                block[used++] = '\n';
            }
        }
        return flush();
    }
    block[used++] = '\xFF';
    block[used++] = '\xFE';
    const auto putBytes = [&](std::string_view bytes) {
        while (!bytes.empty()) {
            if (used + 2 > blockSize && !flush()) return false;
            const size_t n = std::min(bytes.size(), (blockSize - used) / 2);
            PutUnits(bytes.data(), n, block.get() + used);
            used += 2 * n;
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
    // The string takes every block (or throws when it cannot), so the encoding always ends.
    const bool bComplete = EncodeTextFile(lines, bUnicode, [&out](const char* bytes, size_t n) {
        out.append(bytes, n);
        return true;
    });
    return bComplete ? out : std::string();
}

// Pieces of up to a megabyte, fewer bytes for a small file; a few more for what one piece leaves
// to the next (a unit waiting for its mark, an odd byte).
UnicodeFileDecoder::UnicodeFileDecoder(size_t expectedBytes)
    : m_staging(std::min(kBlock, std::max(expectedBytes, size_t{64})) + 4) {
    // A file whose text has no room as a whole cannot be decoded: better known at once.
    m_bNoMemory = !m_text.Reserve(expectedBytes / 2 + 1);
}

bool UnicodeFileDecoder::Commit(size_t n) {
    if (m_bNoMemory) return false;
    m_nStaged += n;
    if (!m_bStarted) {
        if (m_nStaged < 2) return true;
        m_bStarted = true;
        const auto* b = reinterpret_cast<const unsigned char*>(m_staging.data());
        if (b[0] == 0xFF && b[1] == 0xFE) {
            std::memmove(m_staging.data(), m_staging.data() + 2, m_nStaged - 2);
            m_nStaged -= 2;
        }
    }
    return Convert(true);
}

bool UnicodeFileDecoder::Convert(bool bMore) {
    const size_t units = m_nStaged / 2;
    // Grown by half at a time: the file grew while it was read.
    if (m_text.capacity() < m_text.size() + units &&
        !m_text.Reserve(std::max(m_text.size() + units, m_text.capacity() / 2 * 3))) {
        m_bNoMemory = true;
        return false;
    }
    const Utf16Conversion done = Utf16LeToCp1251(m_staging.data(), units, bMore,
                                                 m_text.data() + m_text.size(), &m_bDefaultUsed);
    m_text.SetSize(m_text.size() + done.nBytesWritten);
    // What was not converted (a unit waiting for the next one, an odd byte) moves to the front.
    const size_t used = 2 * done.nUnitsRead;
    std::memmove(m_staging.data(), m_staging.data() + used, m_nStaged - used);
    m_nStaged -= used;
    return true;
}

bool UnicodeFileDecoder::Finish(ByteBuffer& text, bool* pDefaultUsed) {
    if (m_bNoMemory) return false;
    if (!m_bStarted) {
        // Shorter than a unit: taken as it is.
        if (!m_text.Reserve(m_nStaged)) return false;
        if (m_nStaged > 0) std::memcpy(m_text.data(), m_staging.data(), m_nStaged);
        m_text.SetSize(m_nStaged);
    } else if (!Convert(false)) {
        return false;
    }
    if (pDefaultUsed) *pDefaultUsed = m_bDefaultUsed;
    m_text.ShrinkToFit();
    text = std::move(m_text);
    return true;
}

std::optional<CString> DecodeTextFile(std::string_view bytes, bool bUnicode, bool* pDefaultUsed) {
    if (!bUnicode) {
        if (pDefaultUsed) *pDefaultUsed = false;
        return CString(bytes);
    }
    UnicodeFileDecoder decoder(bytes.size());
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), decoder.Room());
        std::memcpy(decoder.Space(), bytes.data(), n);
        if (!decoder.Commit(n)) return std::nullopt;
        bytes.remove_prefix(n);
    }
    ByteBuffer text;
    if (!decoder.Finish(text, pDefaultUsed)) return std::nullopt;
    return CString(text.data(), text.size());
}
