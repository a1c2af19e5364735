// Conversions of typed text: whole Windows-1251 texts mended after they were typed.
#pragma once

#include <string_view>

#include "base/types.h"

// The four ways a typed text can be mended.
enum class Conversion {
    ToCyrillic,      // typed in Latin mode, meant in Cyrillic mode
    ToLatin,         // typed in Cyrillic mode, meant in Latin mode
    KeyboardLayout,  // typed with the wrong system keyboard layout
    PassportLatin,   // a Russian name in the Latin letters of a passport
};

// Each Latin letter becomes what its key types in Cyrillic mode (x stays x), capitals kept;
// every other byte stays.
CString ToCyrillic(std::string_view text);

// Each Cyrillic letter becomes the Latin key that types it in Cyrillic mode: the plain keys'
// letters and, for ъ щ э ю ы ё я ч, the letter of their Ctrl chord; capitals kept. So ToLatin
// gives back every text without Cyrillic letters that ToCyrillic was given. Every other byte
// stays.
CString ToLatin(std::string_view text);

// Which layout a layout fix converts to.
enum class KeyboardLayout { Us, Russian };

// To the Russian layout when the text holds at least as many Latin letters as Cyrillic ones,
// else to the US layout.
KeyboardLayout LayoutFixTarget(std::string_view text);

// Every character of the other layout's keys becomes the character of the same key (shifted or
// not) in the target layout, punctuation included ("ghbdtn?" gives "привет,"); the rest stays.
CString ConvertKeyboardLayout(std::string_view text, KeyboardLayout target);

// ConvertKeyboardLayout towards LayoutFixTarget of the text.
CString FixKeyboardLayout(std::string_view text);

// Russian letters in the Latin spelling of Russian passports (ж zh, х kh, щ shch, ь nothing, ...).
// A capital gives a capitalised spelling ("Жуков" gives "Zhukov"), and all capitals in a word of
// two or more letters that are all capitals ("ЖУКОВ" gives "ZHUKOV"). A word is a run of
// letters, Latin or Cyrillic. Every other byte stays.
CString PassportLatin(std::string_view text);

// The conversion of a whole text; line breaks (CR LF) stay as they are.
CString ConvertText(Conversion conversion, std::string_view text);
