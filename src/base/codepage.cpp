// Windows-1251 table: bytes 0x00-0x7F are ASCII, 0xC0-0xFF are А-я, the rest is listed here.
#include "base/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::array<char16_t, 64> kHighHalf = {
    // 0x80
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    // 0x90
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0098,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    // 0xA0
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    // 0xB0
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
};

// (character, byte) for 0x80-0xBF, sorted by character, for the reverse lookup.
using ReversePair = std::pair<char16_t, unsigned char>;
std::array<ReversePair, 64> MakeReverse() {
    std::array<ReversePair, 64> pairs{};
    for (int i = 0; i < 64; ++i) {
        pairs[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

char16_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kHighHalf[byte - 0x80];
}

std::optional<unsigned char> UnicodeToCp1251(char32_t ch) {
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
    static const std::array<ReversePair, 64> reverse = MakeReverse();
    if (ch > 0xFFFF) return std::nullopt;
    const auto it =
        std::lower_bound(reverse.begin(), reverse.end(), ReversePair{static_cast<char16_t>(ch), 0});
    if (it != reverse.end() && it->first == ch) return it->second;
    return std::nullopt;
}

namespace {

// Letters of the code page that are a base letter with one combining mark.
struct Composition {
    char16_t base;
    char16_t mark;
    unsigned char byte;
};

constexpr char16_t kAcute = 0x0301;
constexpr char16_t kBreve = 0x0306;
constexpr char16_t kDiaeresis = 0x0308;

constexpr Composition kCompositions[] = {
    {0x0438, kBreve, 0xE9},      // и + ˘ = й
    {0x0418, kBreve, 0xC9},      // И + ˘ = Й
    {0x0435, kDiaeresis, 0xB8},  // е + ¨ = ё
    {0x0415, kDiaeresis, 0xA8},  // Е + ¨ = Ё
    {0x0443, kBreve, 0xA2},      // у + ˘ = ў
    {0x0423, kBreve, 0xA1},      // У + ˘ = Ў
    {0x0456, kDiaeresis, 0xBF},  // і + ¨ = ї
    {0x0406, kDiaeresis, 0xAF},  // І + ¨ = Ї
    {0x0433, kAcute, 0x83},      // г + ´ = ѓ
    {0x0413, kAcute, 0x81},      // Г + ´ = Ѓ
    {0x043A, kAcute, 0x9D},      // к + ´ = ќ
    {0x041A, kAcute, 0x8D},      // К + ´ = Ќ
};

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::optional<unsigned char> PrecomposedCp1251(char32_t base, char32_t mark) {
    for (const Composition& k : kCompositions) {
        if (k.base == base && k.mark == mark) return k.byte;
    }
    return std::nullopt;
}

std::u16string MultiByteToWide1251(const char* bytes, size_t n) {
    std::u16string units(n, u'\0');
    for (size_t i = 0; i < n; ++i)
        units[i] = Cp1251ToUnicode(static_cast<unsigned char>(bytes[i]));
    return units;
}

namespace {

// The byte of every UTF-16 unit, or kNoByte; surrogates have none.
constexpr uint16_t kNoByte = 0x100;
const std::array<uint16_t, 0x10000>& ByteOfUnit() {
    static const std::array<uint16_t, 0x10000> table = [] {
        std::array<uint16_t, 0x10000> t{};
        t.fill(kNoByte);
        for (int b = 0; b < 256; ++b)
            t[Cp1251ToUnicode(static_cast<unsigned char>(b))] = static_cast<uint16_t>(b);
        return t;
    }();
    return table;
}

// One step of the conversion at unit i of n: writes one byte to out and returns how many units
// it took (two for a letter with its mark and for a surrogate pair).
template <class UnitAt>
size_t ConvertOne(UnitAt unitAt, size_t i, size_t n, char* out, bool& defaultUsed) {
    const char16_t u = unitAt(i);
    if (i + 1 < n) {
        const char16_t next = unitAt(i + 1);
        // Only the three marks can compose; most text never looks at the table.
        if (next == kAcute || next == kBreve || next == kDiaeresis) {
            if (const auto composed = PrecomposedCp1251(u, next)) {
                *out = static_cast<char>(*composed);
                return 2;
            }
        }
        if (IsHighSurrogate(u) && IsLowSurrogate(next)) {
            // A character outside the Basic Multilingual Plane: one character, one "?".
            *out = '?';
            defaultUsed = true;
            return 2;
        }
    }
    const uint16_t byte = ByteOfUnit()[u];
    if (byte != kNoByte) {
        *out = static_cast<char>(byte);
    } else {
        *out = '?';
        defaultUsed = true;
    }
    return 1;
}

#if defined(__SSE2__)
// Eight units at once when every one is ASCII or a letter of А-я, and the unit after them is
// no combining mark: then each is one byte, by subtraction. Returns false to leave them to
// ConvertOne. Reads 18 bytes from units.
bool ConvertEightPlain(const unsigned char* units, char* out) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x80)), zero);
    const __m128i cyrillic = _mm_cmpeq_epi16(
        _mm_and_si128(_mm_sub_epi16(v, _mm_set1_epi16(0x0410)), _mm_set1_epi16(-0x40)), zero);
    if (_mm_movemask_epi8(_mm_or_si128(ascii, cyrillic)) != 0xFFFF) return false;
    const char16_t next = static_cast<char16_t>(units[16] | (units[17] << 8));
    if (next == kAcute || next == kBreve || next == kDiaeresis) return false;
    // А-я are 0x0410-0x044F and the bytes 0xC0-0xFF.
    const __m128i bytes = _mm_sub_epi16(v, _mm_and_si128(cyrillic, _mm_set1_epi16(0x0410 - 0xC0)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(bytes, bytes));
    return true;
}
#endif

}  // namespace

std::string WideToMultiByte1251(const char16_t* units, size_t n, bool* pDefaultUsed) {
    std::string out(n, '\0');
    const auto unitAt = [units](size_t i) { return units[i]; };
    bool defaultUsed = false;
    size_t o = 0;
    for (size_t i = 0; i < n; ++o)
        i += ConvertOne(unitAt, i, n, &out[o], defaultUsed);
    out.resize(o);
    if (pDefaultUsed) *pDefaultUsed = defaultUsed;
    return out;
}

Utf16Conversion Utf16LeToCp1251(const char* units, size_t n, bool bMore, char* out,
                                bool* pDefaultUsed) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(units);
    const auto unitAt = [bytes](size_t i) {
        return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    // With more to come, the last unit waits unless the one before takes it as its mark.
    const size_t limit = bMore && n > 0 ? n - 1 : n;
    bool defaultUsed = false;
    size_t i = 0;
    size_t o = 0;
    while (i < limit) {
#if defined(__SSE2__)
        if (i + 9 <= n && ConvertEightPlain(bytes + 2 * i, out + o)) {
            i += 8;
            o += 8;
            continue;
        }
#endif
        i += ConvertOne(unitAt, i, n, out + o, defaultUsed);
        ++o;
    }
    if (defaultUsed && pDefaultUsed) *pDefaultUsed = true;
    return {i, o};
}

std::string Utf8ToCp1251(const std::string& utf8) {
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t ch = c;
        size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra > 0) ch = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra && i + k < utf8.size(); ++k) {
            ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += extra + 1;
        if (ch >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(ch);
        }
    }
    return WideToMultiByte1251(units.data(), units.size(), nullptr);
}

std::string Cp1251ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const char16_t ch = Cp1251ToUnicode(static_cast<unsigned char>(c));
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}
