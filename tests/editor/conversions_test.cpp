// The conversions of typed text over whole Windows-1251 texts, case by case.
#include "editor/conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "base/codepage.h"

namespace {

// Test texts are written in UTF-8 and converted to the program's Windows-1251 bytes.
CString W(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}

// Windows-1251 bytes as UTF-8, for readable failure messages.
std::string Utf8(const CString& bytes) {
    std::string out;
    for (const char c : bytes) {
        const char16_t u = Cp1251ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

struct Case {
    const char* from;  // UTF-8
    const char* to;    // UTF-8
};

void ExpectConverted(CString (*convert)(std::string_view), const Case& c) {
    EXPECT_EQ(Utf8(convert(W(c.from))), c.to) << "from " << c.from;
}

bool IsAsciiLetter(int b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

}  // namespace

TEST(ToCyrillic, EveryLetterBothCasesMixedTextAndTheRestUnchanged) {
    const Case cases[] = {
        {"qwertyuiopasdfghjklzxcvbnm", "ьшертйуиопасдфгхжклзxцвбнм"},
        {"QWERTYUIOPASDFGHJKLZXCVBNM", "ЬШЕРТЙУИОПАСДФГХЖКЛЗXЦВБНМ"},
        {"Privet, Mir 2024!", "Привет, Мир 2024!"},
        {"gruzovik и tox", "грузовик и тоx"},
        {"", ""},
    };
    for (const Case& c : cases)
        ExpectConverted(ToCyrillic, c);
    for (int b = 0; b < 256; ++b) {
        if (IsAsciiLetter(b)) continue;
        const CString byte(1, static_cast<char>(b));
        EXPECT_EQ(ToCyrillic(byte), byte) << "byte " << b;
    }
}

TEST(ToLatin, EveryLetterBothCasesChordLettersAndTheRestUnchanged) {
    const Case cases[] = {
        {"ьшертйуиопасдфгхжклзцвбнм", "qwertyuiopasdfghjklzcvbnm"},
        {"ЬШЕРТЙУИОПАСДФГХЖКЛЗЦВБНМ", "QWERTYUIOPASDFGHJKLZCVBNM"},
        // The eight letters typed as Ctrl chords give their chord's letter.
        {"ъщэюыёяч", "qweuioac"},
        {"ЪЩЭЮЫЁЯЧ", "QWEUIOAC"},
        {"хелло, World: 1!", "hello, World: 1!"},
        // Letters of other languages in the code page have no key in Cyrillic mode.
        {"Київ є", "Kiїv є"},
    };
    for (const Case& c : cases)
        ExpectConverted(ToLatin, c);
}

TEST(ToLatin, GivesBackWhatToCyrillicWasGiven) {
    CString every;
    for (int b = 1; b < 128; ++b)
        every += static_cast<char>(b);
    EXPECT_EQ(ToLatin(ToCyrillic(every)), every);
    EXPECT_EQ(ToLatin(ToCyrillic("Quick brown fox, jumps over the lazy dog\r\nX x")),
              "Quick brown fox, jumps over the lazy dog\r\nX x");
}

namespace {

// The two layouts key by key: the same index is the same key.
const Case kLayoutRows[] = {
    {"`1234567890-=", "ё1234567890-="},   {"~!@#$%^&*()_+", "Ё!\"№;%:?*()_+"},
    {"qwertyuiop[]\\", "йцукенгшщзхъ\\"}, {"QWERTYUIOP{}|", "ЙЦУКЕНГШЩЗХЪ/"},
    {"asdfghjkl;'", "фывапролджэ"},       {"ASDFGHJKL:\"", "ФЫВАПРОЛДЖЭ"},
    {"zxcvbnm,./", "ячсмитьбю."},         {"ZXCVBNM<>?", "ЯЧСМИТЬБЮ,"},
};

}  // namespace

TEST(KeyboardLayout, EveryKeyShiftedAndUnshiftedBothWays) {
    for (const Case& row : kLayoutRows) {
        EXPECT_EQ(Utf8(ConvertKeyboardLayout(W(row.from), KeyboardLayout::Russian)), row.to);
        EXPECT_EQ(Utf8(ConvertKeyboardLayout(W(row.to), KeyboardLayout::Us)), row.from);
    }
    // What no key of the source layout types stays: space, control bytes, the other layout.
    EXPECT_EQ(Utf8(ConvertKeyboardLayout(W("ghbdtn мир\r\n"), KeyboardLayout::Russian)),
              "привет мир\r\n");
    EXPECT_EQ(Utf8(ConvertKeyboardLayout(W("руддщ world\t"), KeyboardLayout::Us)), "hello world\t");
}

TEST(KeyboardLayout, FixConvertsFromTheLayoutMostLettersCameFrom) {
    const Case cases[] = {
        {"ghbdtn? rfr ltkf", "привет, как дела"},
        {"привет, как дела", "ghbdtn? rfr ltkf"},
        {"руддщ", "hello"},
        {"Ghbdtn", "Привет"},
        {"\"ns ult?\" - \"Ljvf/\"", "Эты где,Э - ЭДома.Э"},
        {"Э№;%:?", "\"#$%^&"},
        // More Latin than Cyrillic letters: to the Russian layout, Cyrillic letters kept.
        {"ghbdtn мир", "привет мир"},
        // Fewer: to the US layout, Latin letters kept.
        {"руддщ ok", "hello ok"},
        // As many of each, or none: to the Russian layout.
        {"ab аб", "фи аб"},
        {"?./,", ",ю.б"},
        {"", ""},
    };
    for (const Case& c : cases)
        ExpectConverted(FixKeyboardLayout, c);
}

TEST(KeyboardLayout, TargetCountsLatinAgainstCyrillicLetters) {
    const struct {
        const char* text;
        KeyboardLayout target;
    } cases[] = {
        {"", KeyboardLayout::Russian},      {"123 ?!", KeyboardLayout::Russian},
        {"ab", KeyboardLayout::Russian},    {"aб", KeyboardLayout::Russian},
        {"abв", KeyboardLayout::Russian},   {"aбв", KeyboardLayout::Us},
        {"ё", KeyboardLayout::Us},          {"Ї", KeyboardLayout::Us},
        {"x,.;'", KeyboardLayout::Russian}, {"ЖЖЖ hi", KeyboardLayout::Us},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutFixTarget(W(c.text)), c.target) << c.text;
}

TEST(PassportLatin, EveryLetterAndTheCapitalisationOfWords) {
    const Case cases[] = {
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "abvgdeezhziiklmnoprstufkhtschshshchieyeiuia"},
        {"Жуков", "Zhukov"},
        {"ЖУКОВ", "ZHUKOV"},
        {"Щукин ЩУКИН щукин", "Shchukin SHCHUKIN shchukin"},
        // One capital alone is a capitalised spelling; all capitals need a word of two letters.
        {"Ж. Ю. Щ.", "Zh. Iu. Shch."},
        {"ЮЛ", "IUL"},
        {"Юлия Щёкина", "Iuliia Shchekina"},
        {"ОБЪЕКТ Объект", "OBIEEKT Obieekt"},
        {"Ольга ЬЯ Ь", "Olga IA "},
        {"ЖУКОВ-ЩЕРБАКОВ", "ZHUKOV-SHCHERBAKOV"},
        {"МакДональд", "MakDonald"},
        {"Ёлкин ЁЛКИН", "Elkin ELKIN"},
        // A word's Latin letters count as its letters; they and all else stay as they are.
        {"ЖZ Жz", "ZHZ Zhz"},
        {"Ivan 1985, №5\r\nх", "Ivan 1985, №5\r\nkh"},
        {"Київ", "Kiїv"},
    };
    for (const Case& c : cases)
        ExpectConverted(PassportLatin, c);
}

TEST(ConvertText, EachConversionKeepsLineBreaks) {
    const CString text = W("ab\r\nгд\r\n\r\n");
    const struct {
        Conversion conversion;
        const char* to;
    } cases[] = {
        {Conversion::ToCyrillic, "аб\r\nгд\r\n\r\n"},
        {Conversion::ToLatin, "ab\r\ngd\r\n\r\n"},
        {Conversion::KeyboardLayout, "фи\r\nгд\r\n\r\n"},
        {Conversion::PassportLatin, "ab\r\ngd\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ConvertText(c.conversion, text)), c.to);
}
