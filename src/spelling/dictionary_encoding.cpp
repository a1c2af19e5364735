// Conversion of words to and from a dictionary's character set, through Unicode.
#include "spelling/dictionary_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/codepage.h"

namespace {

// KOI8-R 0xC0…0xFF: the Cyrillic letters in their Latin-like order; 0xA3 ё and 0xB3 Ё.
constexpr char16_t kKoi8Letters[64] = {
    u'ю', u'а', u'б', u'ц', u'д', u'е', u'ф', u'г', u'х', u'и', u'й', u'к', u'л', u'м', u'н', u'о',
    u'п', u'я', u'р', u'с', u'т', u'у', u'ж', u'в', u'ь', u'ы', u'з', u'ш', u'э', u'щ', u'ч', u'ъ',
    u'Ю', u'А', u'Б', u'Ц', u'Д', u'Е', u'Ф', u'Г', u'Х', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О',
    u'П', u'Я', u'Р', u'С', u'Т', u'У', u'Ж', u'В', u'Ь', u'Ы', u'З', u'Ш', u'Э', u'Щ', u'Ч', u'Ъ'};

// The character of a byte in an 8-bit set; 0 for a byte given no character here.
char16_t CharOfByte(unsigned char b, DictionaryEncoding encoding) {
    // The lower half is ASCII in all these sets, so only bytes from 0x80 need a choice.
    if (b < 0x80) return b;
    switch (encoding) {
        case DictionaryEncoding::Koi8R:
            // The table starts at 0xC0, so 0xC1 reads entry 1, which is а.
            if (b >= 0xC0) return kKoi8Letters[b - 0xC0];
            if (b == 0xA3) return u'ё';
            if (b == 0xB3) return u'Ё';
            return 0;
        case DictionaryEncoding::Latin1:
            // ISO8859-1 is the first 256 characters of Unicode, so the byte is the character.
            return b;
        case DictionaryEncoding::Iso8859_5:
            // From 0xA1 on the set runs parallel to Unicode from U+0401: 0xB0 is 15 further and
            // gives U+0410, А. The three bytes named here break that run, as they hold signs that
            // are not Cyrillic letters, and would otherwise come out as wrong characters.
            if (b == 0xAD || b == 0xF0 || b == 0xFD || b < 0xA1) return 0;
            return static_cast<char16_t>(0x0401 + (b - 0xA1));
        case DictionaryEncoding::Windows1251:
            return Cp1251ToUnicode(b);
        case DictionaryEncoding::Utf8:
            // UTF-8 has no single-byte characters up here; both conversions below handle it before
            // they would call this function.
            return 0;
    }
    return 0;
}

// The characters of a UTF-8 text; none when it is not well formed.
std::optional<std::u32string> DecodeUtf8(const std::string& text) {
    std::u32string chars;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int nMore = 0;
        char32_t ch = 0;
        if (b < 0x80) {
            ch = b;
        } else if ((b & 0xE0) == 0xC0) {
            ch = b & 0x1F;
            nMore = 1;
        } else if ((b & 0xF0) == 0xE0) {
            ch = b & 0x0F;
            nMore = 2;
        } else if ((b & 0xF8) == 0xF0) {
            ch = b & 0x07;
            nMore = 3;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up.
            return std::nullopt;
        }
        // The last continuation byte would be at i + nMore, which must lie inside the text. A word
        // ending in a lone 0xD1 stops here, before the loop could read past the end.
        if (i + static_cast<size_t>(nMore) >= text.size() && nMore > 0) return std::nullopt;
        for (int k = 1; k <= nMore; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: for D1 91 the lead leaves 0x11, and 0x11
            // shifted by six with 0x11 added is 0x451, ё.
            ch = (ch << 6) | (c & 0x3F);
        }
        chars += ch;
        i += static_cast<size_t>(nMore) + 1;
    }
    return chars;
}

}  // namespace

DictionaryEncoding DictionaryEncodingNamed(const std::string& name) {
    // Names are compared in upper case, so "microsoft-cp1251" and "KOI8-r" are both recognised.
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "UTF-8" || upper == "UTF8") return DictionaryEncoding::Utf8;
    if (upper == "KOI8-R") return DictionaryEncoding::Koi8R;
    if (upper == "ISO8859-5" || upper == "ISO-8859-5") return DictionaryEncoding::Iso8859_5;
    if (upper == "MICROSOFT-CP1251" || upper == "CP1251" || upper == "WINDOWS-1251") {
        return DictionaryEncoding::Windows1251;
    }
    return DictionaryEncoding::Latin1;
}

std::optional<std::string> ToDictionaryEncoding(const CString& word, DictionaryEncoding encoding) {
    if (encoding == DictionaryEncoding::Utf8) return Cp1251ToUtf8(word);
    std::string out;
    out.reserve(word.size());
    for (const char c : word) {
        // The cast matters where char is signed: a Cyrillic letter would otherwise be passed as a
        // negative number.
        const char16_t ch = Cp1251ToUnicode(static_cast<unsigned char>(c));
        if (ch < 0x80) {
            out += static_cast<char>(ch);
            continue;
        }
        bool bFound = false;
        // The set is searched backwards through CharOfByte, so both directions rest on the same
        // mapping. For ё in KOI8-R the search ends at 0xA3. A byte without a character gives 0 and
        // cannot match, since ch is at least 0x80 here.
        for (int b = 0x80; b <= 0xFF && !bFound; ++b) {
            if (CharOfByte(static_cast<unsigned char>(b), encoding) == ch) {
                out += static_cast<char>(b);
                bFound = true;
            }
        }
        // One letter the set lacks fails the whole word; leaving it out would look up a different
        // word.
        if (!bFound) return std::nullopt;
    }
    return out;
}

std::optional<CString> FromDictionaryEncoding(const std::string& word,
                                              DictionaryEncoding encoding) {
    // Both branches first bring the word to Unicode, so the step to Windows-1251 below is written
    // once.
    std::u32string chars;
    if (encoding == DictionaryEncoding::Utf8) {
        auto decoded = DecodeUtf8(word);
        if (!decoded) return std::nullopt;
        chars = std::move(*decoded);
    } else {
        for (const char c : word) {
            const auto b = static_cast<unsigned char>(c);
            const char16_t ch = CharOfByte(b, encoding);
            // CharOfByte gives 0 for an unassigned byte, but also for a real zero byte, so only a
            // nonzero byte with that result is a failure.
            if (ch == 0 && b != 0) return std::nullopt;
            chars += ch;
        }
    }
    CString out;
    for (const char32_t ch : chars) {
        const auto byte = UnicodeToCp1251(ch);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}
