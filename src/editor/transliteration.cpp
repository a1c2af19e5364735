// Transliteration tables: the 26-letter main table and the 9-entry Ctrl table, as parallel strings.
#include "editor/transliteration.h"

#include <cstring>

namespace {

// Parallel strings: the Latin key at index i gives the Windows-1251 byte at index i.
constexpr char kMainLatin[] = "qwertyuiopasdfghjklzxcvbnm";
constexpr unsigned char kMainCyrillic[] = {0xFC, 0xF8, 0xE5, 0xF0, 0xF2, 0xE9, 0xF3, 0xE8, 0xEE,
                                           0xEF, 0xE0, 0xF1, 0xE4, 0xF4, 0xE3, 0xF5, 0xE6, 0xEA,
                                           0xEB, 0xE7, 'x',  0xF6, 0xE2, 0xE1, 0xED, 0xEC};
// 'O' is ё's capital Ё: the only Cyrillic capital that is not 32 below its small letter.
constexpr char kCtrlLatin[] = "qweuioOac";
constexpr unsigned char kCtrlCyrillic[] = {0xFA, 0xF9, 0xFD, 0xFE, 0xFB, 0xB8, 0xA8, 0xFF, 0xF7};

static_assert(sizeof(kMainLatin) - 1 == sizeof(kMainCyrillic), "parallel main table");
static_assert(sizeof(kCtrlLatin) - 1 == sizeof(kCtrlCyrillic), "parallel Ctrl table");

// The byte that a table gives for key, or 0 when the key is not in it.
unsigned char Lookup(const char* latin, const unsigned char* cyrillic, unsigned char key) {
    const char* hit = std::strchr(latin, static_cast<char>(key));
    if (hit == nullptr || key == 0) return 0;
    return cyrillic[hit - latin];
}

}  // namespace

std::optional<UINT> DecodeCtrlChar(UINT ch) {
    const auto low = static_cast<signed char>(ch & 0xFF);
    if (low < 1 || low > 26) return std::nullopt;
    return (ch & ~0xFFu) | static_cast<UINT>(low + 0x60);
}

std::optional<UINT> DecodeCtrlChord(UINT ch, bool bShift) {
    const std::optional<UINT> letter = DecodeCtrlChar(ch);
    if (letter && bShift) return *letter - 32;
    return letter;
}

void Transliterate(UINT& ch, bool bCyrillic, bool bCtrl) {
    if (!bCyrillic) return;
    const auto c = static_cast<unsigned char>(ch & 0xFF);
    const bool isUpper = c >= 'A' && c <= 'Z';
    if (!isUpper && !(c >= 'a' && c <= 'z')) return;
    bool upper = isUpper;
    const auto lower = static_cast<unsigned char>(upper ? c + 32 : c);
    unsigned char r = Lookup(kMainLatin, kMainCyrillic, lower);
    if (bCtrl) {
        unsigned char key = lower;
        if (lower == 'o' && upper) {
            key = 'O';
            upper = false;
        }
        if (const unsigned char ctrl = Lookup(kCtrlLatin, kCtrlCyrillic, key)) r = ctrl;
    }
    if (upper) r = static_cast<unsigned char>(r - 32);
    ch = (ch & ~0xFFu) | r;
}
