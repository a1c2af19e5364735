// Windows-1251 table: bytes 0x00-0x7F are ASCII, 0xC0-0xFF are А-я, the rest is listed here.
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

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

// The conversion of n units read by unitAt(i) into out. out may overlap the units as long as
// out + k never lies after the bytes of unit k: each byte is written after its units are read.
template <class UnitAt>
size_t ConvertToCp1251(UnitAt unitAt, size_t n, char* out, bool* pDefaultUsed) {
    const std::array<uint16_t, 0x10000>& byteOf = ByteOfUnit();
    size_t o = 0;
    bool defaultUsed = false;
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = unitAt(i);
        if (i + 1 < n) {
            const char16_t next = unitAt(i + 1);
            // Only the three marks can compose; most text never looks at the table.
            if (next == kAcute || next == kBreve || next == kDiaeresis) {
                const auto* c = std::find_if(
                    std::begin(kCompositions), std::end(kCompositions),
                    [u, next](const Composition& k) { return k.base == u && k.mark == next; });
                if (c != std::end(kCompositions)) {
                    out[o++] = static_cast<char>(c->byte);
                    ++i;
                    continue;
                }
            }
            if (IsHighSurrogate(u) && IsLowSurrogate(next)) {
                // A character outside the Basic Multilingual Plane: one character, one "?".
                out[o++] = '?';
                defaultUsed = true;
                ++i;
                continue;
            }
        }
        const uint16_t byte = byteOf[u];
        if (byte != kNoByte) {
            out[o++] = static_cast<char>(byte);
        } else {
            out[o++] = '?';
            defaultUsed = true;
        }
    }
    if (pDefaultUsed) *pDefaultUsed = defaultUsed;
    return o;
}

}  // namespace

std::string WideToMultiByte1251(const char16_t* units, size_t n, bool* pDefaultUsed) {
    std::string out(n, '\0');
    out.resize(
        ConvertToCp1251([units](size_t i) { return units[i]; }, n, out.data(), pDefaultUsed));
    return out;
}

size_t Utf16LeToCp1251(const char* units, size_t n, char* out, bool* pDefaultUsed) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(units);
    return ConvertToCp1251(
        [bytes](size_t i) { return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); },
        n, out, pDefaultUsed);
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
