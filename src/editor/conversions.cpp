// Conversion tables over Windows-1251 bytes: typing modes, keyboard layouts, passport spelling.
#include "editor/conversions.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "base/codepage.h"
#include "editor/transliteration.h"

namespace {

// One byte for each byte value.
using ByteMap = std::array<unsigned char, 256>;

ByteMap IdentityMap() {
    ByteMap map{};
    for (size_t b = 0; b < map.size(); ++b)
        map[b] = static_cast<unsigned char>(b);
    return map;
}

CString MapBytes(const ByteMap& map, std::string_view text) {
    CString out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(map[static_cast<unsigned char>(text[i])]);
    return out;
}

unsigned char TypedInCyrillicMode(char key, bool bCtrl) {
    UINT ch = static_cast<unsigned char>(key);
    Transliterate(ch, true, bCtrl);
    return static_cast<unsigned char>(ch);
}

// Built from the typing tables themselves, so that the conversions can never disagree with
// what the keys type.
const ByteMap& CyrillicOfLatin() {
    static const ByteMap map = [] {
        ByteMap m = IdentityMap();
        for (char key = 'a'; key <= 'z'; ++key) {
            const auto capital = static_cast<char>(key - 32);
            m[static_cast<unsigned char>(key)] = TypedInCyrillicMode(key, false);
            m[static_cast<unsigned char>(capital)] = TypedInCyrillicMode(capital, false);
        }
        return m;
    }();
    return map;
}

const ByteMap& LatinOfCyrillic() {
    static const ByteMap map = [] {
        ByteMap m = IdentityMap();
        // The plain keys first; a chord of a key outside the Ctrl table types the same letter.
        for (const bool bCtrl : {false, true}) {
            for (char key = 'a'; key <= 'z'; ++key) {
                for (const char typed : {key, static_cast<char>(key - 32)}) {
                    const unsigned char letter = TypedInCyrillicMode(typed, bCtrl);
                    if (letter >= 0x80) m[letter] = static_cast<unsigned char>(typed);
                }
            }
        }
        return m;
    }();
    return map;
}

// The keys of the US layout and of the Russian ЙЦУКЕН layout, row by row, unshifted and
// shifted, one character per key: the same index is the same key.
struct LayoutRow {
    const char* us;
    const char* russian;  // UTF-8
};
constexpr LayoutRow kLayoutRows[] = {
    {"`1234567890-=", "ё1234567890-="},   {"~!@#$%^&*()_+", "Ё!\"№;%:?*()_+"},
    {"qwertyuiop[]\\", "йцукенгшщзхъ\\"}, {"QWERTYUIOP{}|", "ЙЦУКЕНГШЩЗХЪ/"},
    {"asdfghjkl;'", "фывапролджэ"},       {"ASDFGHJKL:\"", "ФЫВАПРОЛДЖЭ"},
    {"zxcvbnm,./", "ячсмитьбю."},         {"ZXCVBNM<>?", "ЯЧСМИТЬБЮ,"},
};

// Each character of the source layout's keys to the character of the same key in the target.
ByteMap LayoutMap(KeyboardLayout target) {
    ByteMap m = IdentityMap();
    for (const LayoutRow& row : kLayoutRows) {
        const std::string us = row.us;
        const std::string russian = Utf8ToCp1251(row.russian);
        for (size_t k = 0; k < us.size() && k < russian.size(); ++k) {
            const auto u = static_cast<unsigned char>(us[k]);
            const auto r = static_cast<unsigned char>(russian[k]);
            if (target == KeyboardLayout::Russian) {
                m[u] = r;
            } else {
                m[r] = u;
            }
        }
    }
    return m;
}

const ByteMap& LayoutMapTo(KeyboardLayout target) {
    static const ByteMap toRussian = LayoutMap(KeyboardLayout::Russian);
    static const ByteMap toUs = LayoutMap(KeyboardLayout::Us);
    return target == KeyboardLayout::Russian ? toRussian : toUs;
}

// The case of a Windows-1251 letter, Latin or Cyrillic; None for a byte that is no letter.
enum class LetterCase : unsigned char { None, Small, Capital };

LetterCase CaseOfCharacter(char16_t ch) {
    if ((ch >= u'a' && ch <= u'z') || (ch >= 0x430 && ch <= 0x45F) || ch == 0x491) {
        return LetterCase::Small;
    }
    if ((ch >= u'A' && ch <= u'Z') || (ch >= 0x400 && ch <= 0x42F) || ch == 0x490) {
        return LetterCase::Capital;
    }
    return LetterCase::None;
}

// Looked up once per byte value: the conversions run over texts of millions of bytes.
const std::array<LetterCase, 256>& LetterCases() {
    static const std::array<LetterCase, 256> cases = [] {
        std::array<LetterCase, 256> t{};
        for (size_t b = 0; b < t.size(); ++b)
            t[b] = CaseOfCharacter(Cp1251ToUnicode(static_cast<unsigned char>(b)));
        return t;
    }();
    return cases;
}

bool IsLatinLetter(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The small letter of each capital; every other byte is its own.
unsigned char SmallOf(unsigned char byte) {
    static const ByteMap smalls = [] {
        ByteMap m = IdentityMap();
        for (size_t b = 0; b < m.size(); ++b) {
            const char16_t ch = Cp1251ToUnicode(static_cast<unsigned char>(b));
            if (CaseOfCharacter(ch) != LetterCase::Capital) continue;
            // Latin and А … Я are 0x20 below their small letters, Ѐ … Џ 0x50, Ґ one.
            const char32_t small = ch < 0x80 || ch >= 0x410 ? ch + 0x20 : ch + 0x50;
            m[b] = UnicodeToCp1251(ch == 0x490 ? 0x491 : small).value_or(m[b]);
        }
        return m;
    }();
    return smalls[byte];
}

// How a byte is spelled in passport Latin: at most four letters.
struct Spelling {
    char text[4] = {};
    unsigned char size = 0;
};

// Each byte's spelling in a word that is not all capitals (a capital gives a capitalised
// spelling) and in a word that is; a byte without a row is spelled as itself.
struct PassportSpellings {
    std::array<Spelling, 256> inWord;
    std::array<Spelling, 256> inCapitalWord;
};

const PassportSpellings& Passport() {
    static const PassportSpellings spellings = [] {
        const std::pair<const char*, const char*> rows[] = {
            {"а", "a"},  {"б", "b"},  {"в", "v"},    {"г", "g"},  {"д", "d"},  {"е", "e"},
            {"ё", "e"},  {"ж", "zh"}, {"з", "z"},    {"и", "i"},  {"й", "i"},  {"к", "k"},
            {"л", "l"},  {"м", "m"},  {"н", "n"},    {"о", "o"},  {"п", "p"},  {"р", "r"},
            {"с", "s"},  {"т", "t"},  {"у", "u"},    {"ф", "f"},  {"х", "kh"}, {"ц", "ts"},
            {"ч", "ch"}, {"ш", "sh"}, {"щ", "shch"}, {"ъ", "ie"}, {"ы", "y"},  {"ь", ""},
            {"э", "e"},  {"ю", "iu"}, {"я", "ia"},
        };
        std::array<const char*, 256> latinOfSmall{};
        for (const auto& [letter, latin] : rows)
            latinOfSmall[static_cast<unsigned char>(Utf8ToCp1251(letter)[0])] = latin;
        PassportSpellings t;
        for (size_t b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char* latin = latinOfSmall[SmallOf(byte)];
            Spelling& word = t.inWord[b];
            Spelling& capitalWord = t.inCapitalWord[b];
            if (latin == nullptr) {
                word.text[0] = capitalWord.text[0] = static_cast<char>(byte);
                word.size = capitalWord.size = 1;
                continue;
            }
            const bool bCapital = LetterCases()[b] == LetterCase::Capital;
            for (const char* p = latin; *p; ++p) {
                const auto upper = static_cast<char>(*p - 32);
                word.text[word.size++] = bCapital && p == latin ? upper : *p;
                capitalWord.text[capitalWord.size++] = bCapital ? upper : *p;
            }
        }
        return t;
    }();
    return spellings;
}

}  // namespace

CString ToCyrillic(std::string_view text) {
    return MapBytes(CyrillicOfLatin(), text);
}

CString ToLatin(std::string_view text) {
    return MapBytes(LatinOfCyrillic(), text);
}

KeyboardLayout LayoutFixTarget(std::string_view text) {
    const auto& cases = LetterCases();
    size_t nLatin = 0;
    size_t nLetters = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        nLatin += IsLatinLetter(byte) ? 1 : 0;
        nLetters += cases[byte] != LetterCase::None ? 1 : 0;
    }
    const size_t nCyrillic = nLetters - nLatin;
    return nLatin >= nCyrillic ? KeyboardLayout::Russian : KeyboardLayout::Us;
}

CString ConvertKeyboardLayout(std::string_view text, KeyboardLayout target) {
    return MapBytes(LayoutMapTo(target), text);
}

CString FixKeyboardLayout(std::string_view text) {
    return ConvertKeyboardLayout(text, LayoutFixTarget(text));
}

CString PassportLatin(std::string_view text) {
    const auto& cases = LetterCases();
    const PassportSpellings& passport = Passport();
    // One pass: every byte is spelled as in a word that is not all capitals, and a word found to
    // be all capitals at its end is spelled again in place (its spellings are as long). Every
    // spelling is copied as four bytes, so the text keeps room for four more.
    CString out(text.size() + text.size() / 4 + sizeof(Spelling::text), '\0');
    size_t o = 0;
    size_t wordIn = 0;   // where the word being read starts in the text
    size_t wordOut = 0;  // and in out
    size_t nLetters = 0;
    bool bSmall = false;
    const auto respellIfAllCapitals = [&](size_t end) {
        if (bSmall || nLetters < 2) return;
        for (size_t k = wordIn, w = wordOut; k < end; ++k) {
            const Spelling& s = passport.inCapitalWord[static_cast<unsigned char>(text[k])];
            std::memcpy(&out[w], s.text, s.size);
            w += s.size;
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const LetterCase letterCase = cases[byte];
        if (letterCase == LetterCase::None) {
            respellIfAllCapitals(i);
            nLetters = 0;
            bSmall = false;
        } else {
            if (nLetters == 0) {
                wordIn = i;
                wordOut = o;
            }
            ++nLetters;
            bSmall = bSmall || letterCase == LetterCase::Small;
        }
        if (o + sizeof(Spelling::text) > out.size()) out.resize(out.size() + out.size() / 2);
        const Spelling& s = passport.inWord[byte];
        std::memcpy(&out[o], s.text, sizeof(s.text));
        o += s.size;
    }
    respellIfAllCapitals(text.size());
    out.resize(o);
    return out;
}

CString ConvertText(Conversion conversion, std::string_view text) {
    switch (conversion) {
        case Conversion::ToCyrillic:
            return ToCyrillic(text);
        case Conversion::ToLatin:
            return ToLatin(text);
        case Conversion::KeyboardLayout:
            return FixKeyboardLayout(text);
        case Conversion::PassportLatin:
            break;
    }
    return PassportLatin(text);
}
