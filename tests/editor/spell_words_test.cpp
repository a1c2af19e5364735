// The word rule of the spelling check: which runs are words, where they end, which are checked.
#include "editor/spell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage.h"

namespace {

constexpr auto kRu = SpellLanguage::Russian;
constexpr auto kEn = SpellLanguage::English;

struct WordsCase {
    const char* line;  // UTF-8, every character one Windows-1251 byte
    std::vector<SpellWord> words;
};

}  // namespace

TEST(FindSpellWords, RunsAndTheirLanguage) {
    const std::vector<WordsCase> cases = {
        {"привет мир", {{0, 6, kRu}, {7, 10, kRu}}},
        {"hello, world!", {{0, 5, kEn}, {7, 12, kEn}}},
        // An inner hyphen or apostrophe joins; one at an edge, or two in a row, does not.
        {"кто-то well-known don't", {{0, 6, kRu}, {7, 17, kEn}, {18, 23, kEn}}},
        {"-abc- 'quoted'", {{1, 4, kEn}, {7, 13, kEn}}},
        {"ab--cd ab’cd", {{0, 2, kEn}, {4, 6, kEn}, {7, 12, kEn}}},
        // Mixed scripts, digits, the underscore and single letters are not checked.
        {"Hellо Ту-134 abc123 snake_case", {{0, 5, {}}, {6, 12, {}}, {13, 19, {}}, {20, 30, {}}}},
        {"я и a ok", {{0, 1, {}}, {2, 3, {}}, {4, 5, {}}, {6, 8, kEn}}},
        // ё and the other Cyrillic letters of the code page are Cyrillic.
        {"ёж Ёлка ніч", {{0, 2, kRu}, {3, 7, kRu}, {8, 11, kRu}}},
        {"", {}},
        {" .,!? 42 ", {{6, 8, {}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindSpellWords(Utf8ToCp1251(c.line)), c.words) << c.line;
    }
}

TEST(FindSpellWords, ARangeTakesTheRunsReachingIntoItWhole) {
    const std::string line = "one two-three four";
    // Column 6 is inside "two-three", 8 inside its second half: the run is taken from its start.
    EXPECT_EQ(FindSpellWords(line, 6, 7), (std::vector<SpellWord>{{4, 13, kEn}}));
    EXPECT_EQ(FindSpellWords(line, 8, 15), (std::vector<SpellWord>{{4, 13, kEn}, {14, 18, kEn}}));
    EXPECT_EQ(FindSpellWords(line, 3, 4), std::vector<SpellWord>{});
    EXPECT_EQ(FindSpellWords(line, -5, 100).size(), 3u);
}

TEST(SpellWordAt, TheRunHoldingOrEndingAtTheColumn) {
    const std::string line = Utf8ToCp1251("привет, кто-то");
    struct Case {
        int nCol;
        std::optional<SpellWord> word;
    };
    const std::vector<Case> cases = {
        {0, SpellWord{0, 6, kRu}}, {3, SpellWord{0, 6, kRu}},  {6, SpellWord{0, 6, kRu}},
        {7, std::nullopt},         {8, SpellWord{8, 14, kRu}}, {11, SpellWord{8, 14, kRu}},
        {14, SpellWord{8, 14, kRu}}, {15, std::nullopt},       {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpellWordAt(line, c.nCol), c.word) << "column " << c.nCol;
    }
}
