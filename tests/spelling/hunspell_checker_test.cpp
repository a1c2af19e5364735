// The Hunspell checker on the test dictionaries: verdicts, ё and е, suggestions, added words,
// missing files, and words converted to a dictionary's own character set.
#include "spelling/hunspell_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "base/codepage.h"
#include "support/scratch_folder.h"

namespace {

// Checks words against small dictionaries from a folder given at build time, and against a KOI8-R
// pair written on the spot. Words start as UTF-8 literals, go through W into Windows-1251, the
// form the checker takes and returns, and are converted to the dictionary's own set inside it. The
// fixture loads a Russian and an English dictionary for the tests that need both; the others build
// their own checker or call the conversion functions directly.
const std::string kFolder = VESTRUM_TEST_DICTIONARIES;

CString W(const char* utf8) {
    return Utf8ToCp1251(utf8);
}

class HunspellCheckerTest : public testing::Test {
  protected:
    // A failed load is a fatal failure here, so the test's body does not run on a checker without
    // its languages.
    void SetUp() override {
        ASSERT_TRUE(m_checker.LoadDictionary(
            SpellLanguage::Russian, {kFolder + "/test_ru.aff", kFolder + "/test_ru.dic"}));
        ASSERT_TRUE(m_checker.LoadDictionary(
            SpellLanguage::English, {kFolder + "/test_en.aff", kFolder + "/test_en.dic"}));
    }
    // GoogleTest makes a new fixture for each test, so a word added in one is unknown again in the
    // next.
    HunspellChecker m_checker;
};

}  // namespace

TEST_F(HunspellCheckerTest, KnownAndUnknownWordsOfEachLanguage) {
    // A capital first letter is accepted on a word known in lower case (Привет), but lower-case
    // москва is refused. The last one, мёр, shows that a ё does not by itself make an unknown word
    // pass.
    const struct {
        SpellLanguage language;
        const char* word;
        bool bKnown;
    } cases[] = {
        {SpellLanguage::Russian, "привет", true},  {SpellLanguage::Russian, "превет", false},
        {SpellLanguage::Russian, "Привет", true},  {SpellLanguage::Russian, "кто-то", true},
        {SpellLanguage::Russian, "москва", false}, {SpellLanguage::English, "hello", true},
        {SpellLanguage::English, "helo", false},   {SpellLanguage::English, "don't", true},
        // ё written as е, and е where the dictionary has it: both accepted.
        {SpellLanguage::Russian, "елка", true},    {SpellLanguage::Russian, "ёлка", true},
        {SpellLanguage::Russian, "привёт", true},  {SpellLanguage::Russian, "мёр", false},
    };
    for (const auto& c : cases) {
        // The UTF-8 literal is printed on a mismatch, not the converted word.
        EXPECT_EQ(m_checker.Check(c.language, W(c.word)), c.bKnown) << c.word;
    }
}

TEST_F(HunspellCheckerTest, SuggestionsComeBackInWindows1251AndAddedWordsAreKnown) {
    const auto suggestions = m_checker.Suggest(SpellLanguage::Russian, W("превет"));
    // Stops here when the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), W("привет"));
    EXPECT_EQ(m_checker.Suggest(SpellLanguage::English, "helo").front(), "hello");

    // The added word counts for Russian; the English dictionary still refuses its Latin spelling.
    m_checker.Add(SpellLanguage::Russian, W("превед"));
    EXPECT_TRUE(m_checker.Check(SpellLanguage::Russian, W("превед")));
    EXPECT_FALSE(m_checker.Check(SpellLanguage::English, "preved"));
}

TEST(HunspellChecker, AMissingDictionaryLeavesItsLanguageOff) {
    HunspellChecker checker;
    // Only the .aff path is wrong; the .dic exists. One missing file of the pair is enough for the
    // load to fail.
    EXPECT_FALSE(checker.LoadDictionary(SpellLanguage::Russian,
                                        {"/nonexistent/ru.aff", kFolder + "/test_ru.dic"}));
    EXPECT_FALSE(checker.HasLanguage(SpellLanguage::Russian));
    // A language that is off knows every word and suggests none.
    EXPECT_TRUE(checker.Check(SpellLanguage::Russian, W("превет")));
    EXPECT_TRUE(checker.Suggest(SpellLanguage::Russian, W("превет")).empty());
}

TEST(HunspellChecker, WordsAreConvertedToTheDictionarysOwnSet) {
    // The same words in KOI8-R: ёлка is A3 CC CB C1, кот CB CF D4.
    ScratchFolder folder("vestrum_koi8");
    // The SET line names the character set of both files.
    PutFile(folder.PathOf("koi.aff"), "SET KOI8-R\n");
    // The first line of a .dic is its word count, then comes one word a line.
    PutFile(folder.PathOf("koi.dic"), "2\n\xA3\xCC\xCB\xC1\n\xCB\xCF\xD4\n");
    HunspellChecker checker;
    ASSERT_TRUE(checker.LoadDictionary(SpellLanguage::Russian,
                                       {folder.PathOf("koi.aff"), folder.PathOf("koi.dic")}));
    // In Windows-1251 ёлка is B8 EB EA E0, so it is found only if it is converted before the
    // lookup.
    EXPECT_TRUE(checker.Check(SpellLanguage::Russian, W("ёлка")));
    EXPECT_TRUE(checker.Check(SpellLanguage::Russian, W("кот")));
    EXPECT_FALSE(checker.Check(SpellLanguage::Russian, W("кит")));
    // The suggestion has to make the way back, from KOI8-R to Windows-1251.
    EXPECT_EQ(checker.Suggest(SpellLanguage::Russian, W("кош")).front(), W("кот"));
}

TEST(DictionaryEncoding, RoundTripsThroughEachSet) {
    // Ё lies outside the unbroken run А to я in Windows-1251 (A8 against C0 to FF), so a
    // conversion by a plain offset would lose it.
    const CString word = W("Ёжик");
    for (const auto encoding : {DictionaryEncoding::Utf8, DictionaryEncoding::Koi8R,
                                DictionaryEncoding::Iso8859_5, DictionaryEncoding::Windows1251}) {
        const auto converted = ToDictionaryEncoding(word, encoding);
        ASSERT_TRUE(converted);
        EXPECT_EQ(FromDictionaryEncoding(*converted, encoding), word);
    }
    // Latin-1 has no Cyrillic; a malformed UTF-8 word has no Windows-1251 form.
    EXPECT_FALSE(ToDictionaryEncoding(word, DictionaryEncoding::Latin1));
    // D0 opens a two-byte sequence and the second byte is absent.
    EXPECT_FALSE(FromDictionaryEncoding("\xD0", DictionaryEncoding::Utf8));
    EXPECT_EQ(DictionaryEncodingNamed("microsoft-cp1251"), DictionaryEncoding::Windows1251);
    EXPECT_EQ(DictionaryEncodingNamed("utf-8"), DictionaryEncoding::Utf8);
}
