// The text's forms, and UTF-8 files read into Windows-1251 and written from it, 16 bytes at a time.
#include "textfile/text_form.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "base/codepage.h"
#include "base/parallel.h"
#include "textfile/byte_scan.h"

bool operator==(const TextForm& a, const TextForm& b) {
    if (a.encoding != b.encoding) return false;
    return a.encoding != TextEncoding::Utf8 || (a.bMark == b.bMark && a.lineBreak == b.lineBreak);
}

bool operator!=(const TextForm& a, const TextForm& b) {
    return !(a == b);
}

TextForm FormOfMode(bool bUnicode) {
    TextForm form;
    form.encoding = bUnicode ? TextEncoding::Utf16Le : TextEncoding::Windows1251;
    return form;
}

TextForm Utf8Form(bool bMark, LineBreak lineBreak) {
    TextForm form;
    form.encoding = TextEncoding::Utf8;
    form.bMark = bMark;
    form.lineBreak = lineBreak;
    return form;
}

const char* FormName(const TextForm& form) {
    switch (form.encoding) {
        case TextEncoding::Windows1251:
            return "Windows-1251";
        case TextEncoding::Utf16Le:
            return "UTF-16LE";
        case TextEncoding::Utf8:
            break;
    }
    return form.bMark ? "UTF-8 BOM" : "UTF-8";
}

namespace {

using Byte = unsigned char;

// ---- Reading ----

// The length of the well-formed sequence that starts at p (2, 3 or 4), or 0 when its first byte
// starts none: a continuation byte, C0, C1, F5-FF, a lead without its continuations, an overlong
// form, a surrogate, or more than U+10FFFF.
size_t SequenceLength(const Byte* p, const Byte* end) {
    const Byte c = *p;
    const size_t room = static_cast<size_t>(end - p);
    const auto follows = [p, room](size_t k, Byte lo = 0x80, Byte hi = 0xBF) {
        return k < room && p[k] >= lo && p[k] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return follows(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // E0 would be overlong below A0; ED would be a surrogate from A0.
        const bool ok = follows(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) && follows(2);
        return ok ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 would be overlong below 90; F4 would pass U+10FFFF from 90.
        const bool ok = follows(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) &&
                        follows(2) && follows(3);
        return ok ? 4 : 0;
    }
    return 0;
}

char32_t CharacterOf(const Byte* p, size_t length) {
    char32_t ch = p[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        ch = (ch << 6) | (p[k] & 0x3F);
    return ch;
}

// The first byte from 0x80 in [p, end), or end.
const Byte* FindNonAscii(const Byte* p, const Byte* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (high != 0) return p + __builtin_ctz(static_cast<unsigned>(high));
    }
#endif
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

bool IsWellFormed(const Byte* p, const Byte* end) {
    for (;;) {
        p = FindNonAscii(p, end);
        if (p == end) return true;
        const size_t length = SequenceLength(p, end);
        if (length == 0) return false;
        p += length;
    }
}

// Whether a byte that starts no well-formed sequence of [p, end) comes before stop.
bool IllFormedBefore(const Byte* p, const Byte* stop, const Byte* end) {
    for (;;) {
        p = FindNonAscii(p, stop);
        if (p >= stop) return false;
        const size_t length = SequenceLength(p, end);
        if (length == 0) return true;
        p += length;
    }
}

// How far to look for a sign that a file is not UTF-8 before anything else is done: a text in
// another code page shows one within its first line or two.
constexpr size_t kFirstLook = 64 << 10;

#if defined(__SSE2__)
#define VESTRUM_SSSE3 __attribute__((target("ssse3")))

// Where the bytes a mask picks go: for each 8-bit mask the positions of its set bits, in order
// (then 0x80, which gives a zero byte), and how many there are; for each mask of letters among
// eight bytes, the positions in their interleaved lead and trail bytes that a UTF-8 form keeps.
struct ShuffleTables {
    uint8_t picked[256][8];
    uint8_t count[256];
    uint8_t expanded[256][16];
};
constexpr ShuffleTables MakeShuffleTables() {
    ShuffleTables t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned n = 0;
        unsigned e = 0;
        for (unsigned i = 0; i < 8; ++i) {
            t.picked[mask][i] = 0x80;
            if (mask >> i & 1) t.picked[mask][n++] = static_cast<uint8_t>(i);
            t.expanded[mask][e++] = static_cast<uint8_t>(2 * i);
            if (mask >> i & 1) t.expanded[mask][e++] = static_cast<uint8_t>(2 * i + 1);
        }
        for (; e < 16; ++e)
            t.expanded[mask][e] = 0x80;
        t.count[mask] = static_cast<uint8_t>(n);
    }
    return t;
}
constexpr ShuffleTables kShuffle = MakeShuffleTables();

// Sixteen bytes at p (17 are read) as far as each is ASCII or part of a two-byte А-я letter
// (D0 90-BF is А-п, D1 80-8F is р-я): each one's byte of the code page (at a letter's lead), which
// bytes count, and how many bytes were taken (0 when the first is neither). The byte after them
// starts a character.
struct PlainBlock {
    __m128i bytes;
    unsigned counted;
    size_t nTaken;
};
inline PlainBlock ReadPlainBlock(const Byte* p, __m128i v, unsigned high) {
    // Each byte beside the one after it: a lead is a letter when the next byte fits it.
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const auto within = [](__m128i x, int lo, int width) {
        const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(lo)));
        return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(width))), d);
    };
    const __m128i leadD0 = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD0))),
                                         within(next, 0x90, 0x2F));
    const __m128i leadD1 = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD1))),
                                         within(next, 0x80, 0x0F));
    const __m128i lead = _mm_or_si128(leadD0, leadD1);
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
    const unsigned ascii = ~high & 0xFFFF;
    const unsigned covered = (ascii | leads | (leads << 1)) & 0xFFFF;
    const unsigned n = covered == 0xFFFF ? 16 : static_cast<unsigned>(__builtin_ctz(~covered));
    // А-п is the next byte + 0x30 (C0-EF), р-я the next byte + 0x70 (F0-FF).
    const __m128i letter = _mm_add_epi8(
        next, _mm_or_si128(_mm_set1_epi8(0x30), _mm_and_si128(leadD1, _mm_set1_epi8(0x40))));
    PlainBlock block;
    block.bytes = _mm_or_si128(_mm_and_si128(lead, letter), _mm_andnot_si128(lead, v));
    block.counted = (ascii | leads) & (n == 16 ? 0xFFFFu : (1u << n) - 1);
    // A lead as the sixteenth byte takes the seventeenth.
    block.nTaken = n + (n == 16 ? (leads >> 15) & 1 : 0);
    return block;
}

// The block's bytes to o, which moves on; how many bytes were taken.
inline size_t DecodePlainBlockSse2(const Byte* p, char*& o) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (high == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        o += 16;
        return 16;
    }
    const PlainBlock block = ReadPlainBlock(p, v, high);
    // Each byte is written, and o moves past the ones that count; the rest are written over.
    alignas(16) Byte b[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(b), block.bytes);
    for (unsigned i = 0; i < 16; ++i) {
        *o = static_cast<char>(b[i]);
        o += (block.counted >> i) & 1;
    }
    return block.nTaken;
}

// The same, the bytes that count picked eight at a time by a shuffle.
VESTRUM_SSSE3 inline size_t DecodePlainBlockSsse3(const Byte* p, char*& o) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (high == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        o += 16;
        return 16;
    }
    const PlainBlock block = ReadPlainBlock(p, v, high);
    const unsigned low = block.counted & 0xFF;
    const unsigned upper = block.counted >> 8;
    const __m128i lowPicks =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShuffle.picked[low]));
    const __m128i upperPicks =
        _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShuffle.picked[upper])),
                     _mm_set1_epi8(8));
    // Eight bytes stored each time: o stays within the bytes taken so far plus sixteen.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(block.bytes, lowPicks));
    o += kShuffle.count[low];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(block.bytes, upperPicks));
    o += kShuffle.count[upper];
    return block.nTaken;
}
#endif

struct PartDecoding {
    size_t nWritten = 0;
    bool bInvalid = false;  // without bLenient: a byte that starts no well-formed sequence
    bool bDefaultUsed = false;
};

// Decodes [p, end), which starts a character and ends before an ASCII byte or at the text's end,
// into out; the sixteen bytes at a time write no further than outEnd, one byte each character
// else. With bLenient each byte that starts no well-formed sequence becomes "?"; without, the
// first one stops the decoding.
template <size_t (*DecodePlainBlock)(const Byte*, char*&)>
inline __attribute__((always_inline)) PartDecoding DecodePartWith(const Byte* p, const Byte* end,
                                                                  char* out, const char* outEnd,
                                                                  bool bLenient) {
    PartDecoding result;
    char* o = out;
    while (p < end) {
        if (DecodePlainBlock != nullptr && end - p >= 17 && outEnd - o >= 16) {
            const size_t n = DecodePlainBlock(p, o);
            p += n;
            if (n > 0) continue;
        }
        if (*p < 0x80) {
            *o++ = static_cast<char>(*p++);
            continue;
        }
        const size_t length = SequenceLength(p, end);
        if (length == 0) {
            if (!bLenient) {
                result.bInvalid = true;
                return result;
            }
            *o++ = '?';
            result.bDefaultUsed = true;
            ++p;
            continue;
        }
        const char32_t ch = CharacterOf(p, length);
        p += length;
        if (const auto byte = UnicodeToCp1251(ch)) {
            *o++ = static_cast<char>(*byte);
            continue;
        }
        // A combining mark joins the letter before it where the code page has their letter.
        // Every character before gave one byte, and no precomposed letter is a base letter too,
        // so the byte before is the character before. A part never starts with a mark.
        if (o > out) {
            if (const auto composed =
                    PrecomposedCp1251(Cp1251ToUnicode(static_cast<Byte>(o[-1])), ch)) {
                o[-1] = static_cast<char>(*composed);
                continue;
            }
        }
        // Also a character outside the BMP: one "?".
        *o++ = '?';
        result.bDefaultUsed = true;
    }
    result.nWritten = static_cast<size_t>(o - out);
    return result;
}

#if defined(__SSE2__)
PartDecoding DecodePartSse2(const Byte* p, const Byte* end, char* out, const char* outEnd,
                            bool bLenient) {
    return DecodePartWith<DecodePlainBlockSse2>(p, end, out, outEnd, bLenient);
}
VESTRUM_SSSE3 PartDecoding DecodePartSsse3(const Byte* p, const Byte* end, char* out,
                                           const char* outEnd, bool bLenient) {
    return DecodePartWith<DecodePlainBlockSsse3>(p, end, out, outEnd, bLenient);
}
std::atomic<bool> g_bShufflesAllowed{true};

// Whether to shuffle bytes: the processor can (SSSE3, asked once), and no test said otherwise.
bool HasShuffle() {
    static const bool bShuffle = __builtin_cpu_supports("ssse3");
    return bShuffle && g_bShufflesAllowed.load(std::memory_order_relaxed);
}
#endif

PartDecoding DecodePart(const Byte* p, const Byte* end, char* out, const char* outEnd,
                        bool bLenient) {
#if defined(__SSE2__)
    return HasShuffle() ? DecodePartSsse3(p, end, out, outEnd, bLenient)
                        : DecodePartSse2(p, end, out, outEnd, bLenient);
#else
    return DecodePartWith<nullptr>(p, end, out, outEnd, bLenient);
#endif
}

// The bytes of [p, end) that are no continuation byte (80-BF): as many as a well-formed part
// has characters, the most bytes it decodes to.
size_t CountCharacters(const Byte* p, const Byte* end) {
    size_t n = static_cast<size_t>(end - p);
#if defined(__SSE2__)
    // Each continuation byte (-128..-65 as a signed byte) adds one to its lane's sum; the sums
    // are added up before any can pass 255.
    const __m128i below = _mm_set1_epi8(-64);
    const __m128i one = _mm_set1_epi8(1);
    __m128i total = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i sums = _mm_setzero_si128();
        for (int k = 0; k < 255 && end - p >= 16; ++k, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            sums = _mm_add_epi8(sums, _mm_and_si128(_mm_cmplt_epi8(v, below), one));
        }
        total = _mm_add_epi64(total, _mm_sad_epu8(sums, _mm_setzero_si128()));
    }
    n -= static_cast<size_t>(_mm_cvtsi128_si64(total)) +
         static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
#endif
    for (; p < end; ++p)
        n -= (*p & 0xC0) == 0x80 ? 1 : 0;
    return n;
}

// Parts of a big file are decoded side by side, each starting at an ASCII byte: no sequence
// reaches across it, and no combining mark starts a part.
constexpr size_t kBytesPerDecodePart = size_t{8} << 20;

// Decodes the parts of [begin, begin + cuts.back()) into text, each part at its place there, and
// moves them together; the text's size is set. False when a part is not well-formed (without
// bLenient).
bool DecodeParts(const Byte* begin, const std::vector<size_t>& cuts,
                 const std::vector<size_t>& places, bool bLenient, ByteBuffer& text,
                 bool& bDefaultUsed) {
    const size_t nParts = cuts.size() - 1;
    std::vector<PartDecoding> parts(nParts);
    RunParts(nParts, [&](size_t k) {
        char* const out = text.data() + places[k];
        parts[k] = DecodePart(begin + cuts[k], begin + cuts[k + 1], out,
                              text.data() + places[k + 1], bLenient);
    });
    size_t used = 0;
    bDefaultUsed = false;
    for (size_t k = 0; k < nParts; ++k) {
        if (parts[k].bInvalid) return false;
        if (places[k] != used && parts[k].nWritten > 0) {
            std::memmove(text.data() + used, text.data() + places[k], parts[k].nWritten);
        }
        used += parts[k].nWritten;
        bDefaultUsed = bDefaultUsed || parts[k].bDefaultUsed;
    }
    text.SetSize(used);
    return true;
}

}  // namespace

Utf8Reading ReadUtf8File(std::string_view bytes, Utf8FileText& out) {
    const auto* const first = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = first + bytes.size();
    const bool bMark =
        bytes.size() >= 3 && first[0] == 0xEF && first[1] == 0xBB && first[2] == 0xBF;
    const Byte* const begin = bMark ? first + 3 : first;
    if (!bMark) {
        if (bytes.size() >= 2 && first[0] == 0xFF && first[1] == 0xFE) return Utf8Reading::NotUtf8;
        // No multi-byte sequence in pure ASCII, or a byte no UTF-8 has near the start: seen
        // before any memory is asked for or the whole file is looked at.
        const Byte* const nonAscii = FindNonAscii(begin, end);
        if (nonAscii == end) return Utf8Reading::NotUtf8;
        const Byte* const look =
            static_cast<size_t>(end - nonAscii) > kFirstLook ? nonAscii + kFirstLook : end;
        if (IllFormedBefore(nonAscii, look, end)) return Utf8Reading::NotUtf8;
    }
    const size_t size = static_cast<size_t>(end - begin);
    // Without memory, a file that is no UTF-8 is still told apart.
    const auto noMemory = [&] {
        return bMark || IsWellFormed(begin, end) ? Utf8Reading::NoMemory : Utf8Reading::NotUtf8;
    };

    ByteBuffer text;
    // At least a byte, so that the text has an address even when empty.
    if (!text.Reserve(std::max(size, size_t{1}))) return noMemory();
    try {
        std::vector<size_t> cuts{0};
        const size_t nWanted = PartsFor(size, kBytesPerDecodePart);
        for (size_t k = 1; k < nWanted; ++k) {
            const size_t cut = static_cast<size_t>(
                std::find_if(begin + size / nWanted * k, end, [](Byte b) { return b < 0x80; }) -
                begin);
            if (cut > cuts.back() && cut < size) cuts.push_back(cut);
        }
        cuts.push_back(size);
        bool bDefaultUsed = false;
        bool bRead = false;
        if (cuts.size() > 2) {
            // Each part of a well-formed file decodes right where its text goes, one byte for
            // each of its characters (less where a mark joins its letter): nothing to move, and no
            // page of memory touched that the text does not keep.
            std::vector<size_t> places(cuts.size());
            RunParts(cuts.size() - 1, [&](size_t k) {
                places[k + 1] = CountCharacters(begin + cuts[k], begin + cuts[k + 1]);
            });
            for (size_t k = 1; k < places.size(); ++k)
                places[k] += places[k - 1];
            bRead = DecodeParts(begin, cuts, places, false, text, bDefaultUsed);
            if (!bRead && !bMark) return Utf8Reading::NotUtf8;
        }
        // Else each part where its bytes begin: its text is never longer than they are.
        if (!bRead && !DecodeParts(begin, cuts, cuts, bMark, text, bDefaultUsed)) {
            return Utf8Reading::NotUtf8;
        }
        const char* const textEnd = text.data() + text.size();
        const char* const firstBreak = FindBreak(text.data(), textEnd);
        out.lineBreak =
            firstBreak == textEnd || *firstBreak == '\n' ? LineBreak::Lf : LineBreak::CrLf;
        text.ShrinkToFit();
        out.text = std::move(text);
        out.bMark = bMark;
        out.bDefaultUsed = bDefaultUsed;
        return Utf8Reading::Read;
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
}

namespace {

// ---- Writing ----

// Each byte's character in UTF-8: up to three bytes, and their number in the top byte.
using Utf8Table = std::array<uint32_t, 256>;
Utf8Table MakeUtf8Table() {
    Utf8Table t{};
    for (int b = 0; b < 256; ++b) {
        const uint32_t ch = Cp1251ToUnicode(static_cast<Byte>(b));
        if (ch < 0x80) {
            t[b] = ch | 1u << 24;
        } else if (ch < 0x800) {
            t[b] = (0xC0 | ch >> 6) | (0x80 | (ch & 0x3F)) << 8 | 2u << 24;
        } else {
            t[b] = (0xE0 | ch >> 12) | (0x80 | (ch >> 6 & 0x3F)) << 8 | (0x80 | (ch & 0x3F)) << 16 |
                   3u << 24;
        }
    }
    return t;
}
const Utf8Table kUtf8OfByte = MakeUtf8Table();

// A byte's UTF-8 by the table: four bytes written, o moves past those that count.
inline void PutByTable(Byte b, char*& o) {
    const uint32_t code = kUtf8OfByte[b];
    std::memcpy(o, &code, 4);
    o += code >> 24;
}

#if defined(__SSE2__)
// The UTF-8 of sixteen bytes to o, which moves on; writes up to 49 bytes. ASCII stays as it is,
// sixteen letters А-я become 32 bytes at once, anything else goes byte by byte.
inline void PutBlockSse2(const Byte* in, char*& o) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if (_mm_movemask_epi8(v) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        o += 16;
        return;
    }
    const __m128i top = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0xC0)))) != 0xFFFF) {
        for (int k = 0; k < 16; ++k)
            PutByTable(in[k], o);
        return;
    }
    // А-я: C0-EF are D0 90-BF, F0-FF are D1 80-8F.
    const __m128i upper =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(-0x10)), _mm_set1_epi8(-0x10));
    const __m128i lead = _mm_or_si128(_mm_set1_epi8(static_cast<char>(0xD0)),
                                      _mm_and_si128(upper, _mm_set1_epi8(1)));
    const __m128i trail = _mm_sub_epi8(
        v, _mm_or_si128(_mm_set1_epi8(0x30), _mm_and_si128(upper, _mm_set1_epi8(0x40))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(lead, trail));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(lead, trail));
    o += 32;
}

// The same, also for ASCII and letters mixed: each byte's lead (or itself) beside its trail,
// the trails of ASCII bytes dropped by a shuffle, eight bytes at a time.
VESTRUM_SSSE3 inline void PutBlockSsse3(const Byte* in, char*& o) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if (_mm_movemask_epi8(v) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        o += 16;
        return;
    }
    const __m128i top = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0x80)))) != 0) {
        for (int k = 0; k < 16; ++k)
            PutByTable(in[k], o);
        return;
    }
    const __m128i letter = _mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0xC0)));
    const unsigned letters = static_cast<unsigned>(_mm_movemask_epi8(letter));
    const __m128i upper =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(-0x10)), _mm_set1_epi8(-0x10));
    const __m128i letterLead = _mm_or_si128(_mm_set1_epi8(static_cast<char>(0xD0)),
                                            _mm_and_si128(upper, _mm_set1_epi8(1)));
    const __m128i lead =
        _mm_or_si128(_mm_and_si128(letter, letterLead), _mm_andnot_si128(letter, v));
    const __m128i trail = _mm_sub_epi8(
        v, _mm_or_si128(_mm_set1_epi8(0x30), _mm_and_si128(upper, _mm_set1_epi8(0x40))));
    const unsigned low = letters & 0xFF;
    const unsigned high = letters >> 8;
    const __m128i lowPicks =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffle.expanded[low]));
    const __m128i highPicks =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffle.expanded[high]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                     _mm_shuffle_epi8(_mm_unpacklo_epi8(lead, trail), lowPicks));
    o += 8 + kShuffle.count[low];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                     _mm_shuffle_epi8(_mm_unpackhi_epi8(lead, trail), highPicks));
    o += 8 + kShuffle.count[high];
}
#endif

// Writes the UTF-8 form of n bytes to out, which has room for 3n + 64 bytes; returns how many
// bytes it holds.
template <void (*PutBlock)(const Byte*, char*&)>
inline __attribute__((always_inline)) size_t PutUtf8With(const Byte* in, size_t n, char* out) {
    char* o = out;
    size_t i = 0;
    if (PutBlock != nullptr) {
        for (; i + 16 <= n; i += 16)
            PutBlock(in + i, o);
        if (i < n) {
            // The last bytes with zeros after them, one byte each, written and taken back.
            alignas(16) Byte last[16] = {};
            std::memcpy(last, in + i, n - i);
            PutBlock(last, o);
            o -= 16 - (n - i);
            i = n;
        }
    }
    for (; i < n; ++i)
        PutByTable(in[i], o);
    return static_cast<size_t>(o - out);
}

using PutUtf8Function = size_t (*)(const Byte*, size_t, char*);

#if defined(__SSE2__)
size_t PutUtf8Sse2(const Byte* in, size_t n, char* out) {
    return PutUtf8With<PutBlockSse2>(in, n, out);
}
VESTRUM_SSSE3 size_t PutUtf8Ssse3(const Byte* in, size_t n, char* out) {
    return PutUtf8With<PutBlockSsse3>(in, n, out);
}
#else
size_t PutUtf8Plain(const Byte* in, size_t n, char* out) {
    return PutUtf8With<nullptr>(in, n, out);
}
#endif

constexpr size_t kBlock = 1 << 20;
// Room past a block's end for what writing sixteen bytes at once puts there.
constexpr size_t kBlockSlack = 64;

bool EncodeUtf8File(const CStringList& lines, const TextForm& form,
                    const std::function<bool(const char*, size_t)>& put) {
#if defined(__SSE2__)
    const PutUtf8Function putUtf8 = HasShuffle() ? PutUtf8Ssse3 : PutUtf8Sse2;
#else
    const PutUtf8Function putUtf8 = PutUtf8Plain;
#endif
    // A block of about a megabyte, filled and handed on, or as much as a small text needs.
    size_t need = 8;
    for (POSITION pos = lines.GetHeadPosition(); pos && need < kBlock; pos = CStringList::Next(pos))
        need += (CStringList::GetAt(pos).size() + 2) * 3;
    const size_t blockSize = std::min(need, kBlock);
    std::unique_ptr<char[]> block(new char[blockSize + kBlockSlack]);
    size_t used = 0;
    const auto flush = [&] {
        const bool ok = used == 0 || put(block.get(), used);
        used = 0;
        return ok;
    };
    if (form.bMark) {
        std::memcpy(block.get(), "\xEF\xBB\xBF", 3);
        used = 3;
    }
    const std::string_view lineBreak = form.lineBreak == LineBreak::CrLf ? "\r\n" : "\n";
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        std::string_view line = CStringList::GetNext(pos);
        while (!line.empty()) {
            if (blockSize - used < 3 && !flush()) return false;
            const size_t n = std::min(line.size(), (blockSize - used) / 3);
            used += putUtf8(reinterpret_cast<const Byte*>(line.data()), n, block.get() + used);
            line.remove_prefix(n);
        }
        if (pos) {
            if (blockSize - used < lineBreak.size() && !flush()) return false;
            std::memcpy(block.get() + used, lineBreak.data(), lineBreak.size());
            used += lineBreak.size();
        }
    }
    return flush();
}

}  // namespace

void UseByteShuffles(bool bUse) {
#if defined(__SSE2__)
    g_bShufflesAllowed = bUse;
#else
    (void)bUse;
#endif
}

bool EncodeTextFile(const CStringList& lines, const TextForm& form,
                    const std::function<bool(const char*, size_t)>& put) {
    if (form.encoding == TextEncoding::Utf8) return EncodeUtf8File(lines, form, put);
    return EncodeTextFile(lines, form.encoding == TextEncoding::Utf16Le, put);
}

std::string EncodeTextFile(const CStringList& lines, const TextForm& form) {
    std::string out;
    // The string takes every block (or throws when it cannot), so the encoding always ends.
    const bool bComplete = EncodeTextFile(lines, form, [&out](const char* bytes, size_t n) {
        out.append(bytes, n);
        return true;
    });
    return bComplete ? out : std::string();
}
