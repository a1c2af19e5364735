// The word rule of the spelling check: letters, inner hyphens and apostrophes, which language.
#include "editor/spell_words.h"

namespace {

bool IsLatin(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Cyrillic letters of Windows-1251: А…я, and the Slavic letters among 0x80…0xBF.
bool IsCyrillic(unsigned char c) {
    if (c >= 0xC0) return true;
    switch (c) {
        case 0x80:
        case 0x81:
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8D:
        case 0x8E:
        case 0x8F:
        case 0x90:
        case 0x9A:
        case 0x9C:
        case 0x9D:
        case 0x9E:
        case 0x9F:
        case 0xA1:
        case 0xA2:
        case 0xA3:
        case 0xA5:
        case 0xA8:
        case 0xAA:
        case 0xAF:
        case 0xB2:
        case 0xB3:
        case 0xB4:
        case 0xB8:
        case 0xBA:
        case 0xBC:
        case 0xBD:
        case 0xBE:
        case 0xBF:
            return true;
        default:
            return false;
    }
}

// What a run is made of; digits and the underscore keep a run from being checked.
bool IsRunChar(unsigned char c) {
    return IsSpellLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Hyphen, apostrophe and the typographic apostrophe join two runs into one word.
bool IsJoiner(unsigned char c) {
    return c == '-' || c == '\'' || c == 0x92;
}

unsigned char At(std::string_view line, int k) {
    return static_cast<unsigned char>(line[static_cast<size_t>(k)]);
}

int RunEnd(std::string_view line, int nStart) {
    const int n = static_cast<int>(line.size());
    int k = nStart;
    while (k < n) {
        if (IsRunChar(At(line, k))) {
            ++k;
        } else if (k > nStart && IsJoiner(At(line, k)) && k + 1 < n && IsRunChar(At(line, k + 1))) {
            ++k;
        } else {
            break;
        }
    }
    return k;
}

// The start of the run that holds column k or ends just before it; k itself when none does.
int RunStart(std::string_view line, int k) {
    const int n = static_cast<int>(line.size());
    while (k > 0) {
        const unsigned char before = At(line, k - 1);
        if (IsRunChar(before)) {
            --k;
        } else if (IsJoiner(before) && k >= 2 && IsRunChar(At(line, k - 2)) && k < n &&
                   IsRunChar(At(line, k))) {
            --k;
        } else {
            break;
        }
    }
    return k;
}

SpellWord Classify(std::string_view line, int nStart, int nEnd) {
    SpellWord word{nStart, nEnd, std::nullopt};
    int nLatin = 0;
    int nCyrillic = 0;
    for (int k = nStart; k < nEnd; ++k) {
        const unsigned char c = At(line, k);
        if (IsLatin(c)) {
            ++nLatin;
        } else if (IsCyrillic(c)) {
            ++nCyrillic;
        } else if (!IsJoiner(c)) {
            return word;  // a digit or an underscore
        }
    }
    if (nLatin >= 2 && nCyrillic == 0) word.language = SpellLanguage::English;
    if (nCyrillic >= 2 && nLatin == 0) word.language = SpellLanguage::Russian;
    return word;
}

}  // namespace

bool operator==(const SpellWord& a, const SpellWord& b) {
    return a.nStart == b.nStart && a.nEnd == b.nEnd && a.language == b.language;
}

bool IsSpellLetter(unsigned char c) {
    return IsLatin(c) || IsCyrillic(c);
}

std::vector<SpellWord> FindSpellWords(std::string_view line, int nFrom, int nTo) {
    std::vector<SpellWord> words;
    const int n = static_cast<int>(line.size());
    if (nFrom < 0) nFrom = 0;
    if (nTo > n) nTo = n;
    int k = RunStart(line, nFrom);
    while (k < nTo) {
        if (!IsRunChar(At(line, k))) {
            ++k;
            continue;
        }
        const int nEnd = RunEnd(line, k);
        // A run that ends where the range starts does not reach into it.
        if (nEnd > nFrom) words.push_back(Classify(line, k, nEnd));
        k = nEnd;
    }
    return words;
}

std::optional<SpellWord> SpellWordAt(std::string_view line, int nCol) {
    const int n = static_cast<int>(line.size());
    if (nCol < 0 || nCol > n) return std::nullopt;
    const int nStart = RunStart(line, nCol);
    const int nEnd = RunEnd(line, nStart);
    if (nEnd == nStart) return std::nullopt;
    return Classify(line, nStart, nEnd);
}
