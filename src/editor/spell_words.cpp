// The word rule of the spelling check: letters, inner hyphens and apostrophes, which language.
#include "editor/spell_words.h"

#include <algorithm>
#include <array>

namespace {

// What each byte is to the word rule, looked up once per byte: the rule runs on every row painted.
enum CharClass : unsigned char {
    kOther = 0,
    kLatin = 1,
    kCyrillic = 2,
    kDigit = 4,   // digits and the underscore: in a run, but they keep it from being checked
    kJoiner = 8,  // hyphen, apostrophe, typographic apostrophe: join two runs into one word
};

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[static_cast<size_t>(c)] = kLatin;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[static_cast<size_t>(c)] = kLatin;
    for (int c = '0'; c <= '9'; ++c)
        classes[static_cast<size_t>(c)] = kDigit;
    classes['_'] = kDigit;
    classes['-'] = kJoiner;
    classes['\''] = kJoiner;
    classes[0x92] = kJoiner;
    // А…я, and the other Slavic letters of the code page among 0x80…0xBF.
    for (int c = 0xC0; c <= 0xFF; ++c)
        classes[static_cast<size_t>(c)] = kCyrillic;
    constexpr unsigned char kSlavic[] = {
        0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1,
        0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (const unsigned char c : kSlavic)
        classes[c] = kCyrillic;
    return classes;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool IsRunChar(unsigned char c) {
    return (kClasses[c] & (kLatin | kCyrillic | kDigit)) != 0;
}

bool IsJoiner(unsigned char c) {
    return kClasses[c] == kJoiner;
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

// A run's verdict on checking from the classes it holds and its count of letters.
SpellWord WordOf(int nStart, int nEnd, unsigned char seen, int nLetters) {
    SpellWord word{nStart, nEnd, std::nullopt};
    if (nLetters < 2) return word;
    if (seen == kLatin || seen == (kLatin | kJoiner)) word.language = SpellLanguage::English;
    if (seen == kCyrillic || seen == (kCyrillic | kJoiner)) word.language = SpellLanguage::Russian;
    return word;
}

SpellWord Classify(std::string_view line, int nStart, int nEnd) {
    int nLetters = 0;
    unsigned char seen = 0;
    for (int k = nStart; k < nEnd; ++k) {
        const unsigned char c = kClasses[At(line, k)];
        seen |= c;
        nLetters += (c & (kLatin | kCyrillic)) != 0 ? 1 : 0;
    }
    return WordOf(nStart, nEnd, seen, nLetters);
}

}  // namespace

bool operator==(const SpellWord& a, const SpellWord& b) {
    return a.nStart == b.nStart && a.nEnd == b.nEnd && a.language == b.language;
}

bool IsSpellLetter(unsigned char c) {
    return (kClasses[c] & (kLatin | kCyrillic)) != 0;
}

bool IsSpellSeparator(unsigned char c) {
    return kClasses[c] == kOther;
}

std::vector<SpellWord> FindSpellWords(std::string_view line, int nFrom, int nTo) {
    std::vector<SpellWord> words;
    FindSpellWords(line, nFrom, nTo, words);
    return words;
}

void FindSpellWords(std::string_view line, int nFrom, int nTo, std::vector<SpellWord>& words) {
    words.clear();
    const int n = static_cast<int>(line.size());
    if (nFrom < 0) nFrom = 0;
    if (nTo > n) nTo = n;
    for (auto word = NextSpellWord(line, SpellRunStart(line, nFrom)); word && word->nStart < nTo;
         word = NextSpellWord(line, word->nEnd)) {
        // A run that ends where the range starts does not reach into it.
        if (word->nEnd > nFrom) words.push_back(*word);
    }
}

int SpellRunStart(std::string_view line, int nCol) {
    const int n = static_cast<int>(line.size());
    return RunStart(line, std::clamp(nCol, 0, n));
}

std::optional<SpellWord> NextSpellWord(std::string_view line, int nCol) {
    const int n = static_cast<int>(line.size());
    int k = std::max(nCol, 0);
    while (k < n && !IsRunChar(At(line, k)))
        ++k;
    if (k >= n) return std::nullopt;
    // The run's end and its classes in one pass: this runs for every word of every painted row.
    // Without a digit its letters are its characters but the joiners; with one it is not checked.
    const int nStart = k;
    unsigned char seen = 0;
    int nJoiners = 0;
    while (k < n) {
        const unsigned char c = kClasses[At(line, k)];
        if ((c & (kLatin | kCyrillic | kDigit)) == 0) {
            if (c != kJoiner || k + 1 >= n || !IsRunChar(At(line, k + 1))) break;
            ++nJoiners;
        }
        seen |= c;
        ++k;
    }
    const int nLetters = (seen & kDigit) != 0 ? 0 : k - nStart - nJoiners;
    return WordOf(nStart, k, seen, nLetters);
}

std::optional<SpellWord> SpellWordAt(std::string_view line, int nCol) {
    const int n = static_cast<int>(line.size());
    if (nCol < 0 || nCol > n) return std::nullopt;
    const int nStart = RunStart(line, nCol);
    const int nEnd = RunEnd(line, nStart);
    if (nEnd == nStart) return std::nullopt;
    return Classify(line, nStart, nEnd);
}
