// HunspellChecker: the spelling check on Hunspell dictionaries, one for each language.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/spell_checker.h"
#include "spelling/dictionary_encoding.h"

class Hunspell;

// Where a dictionary's two files are.
struct DictionaryFiles {
    std::string aff;
    std::string dic;
};

// The dictionary NAME (ru_RU, en_US) in the folders of $DICPATH (colon-separated), then in
// /usr/share/hunspell; none when no folder holds both its files.
std::optional<DictionaryFiles> FindSystemDictionary(const std::string& name);

class HunspellChecker : public ISpellChecker {
  public:
    HunspellChecker();
    ~HunspellChecker() override;

    // Loads the language's dictionary from its two files; false (and the language stays off)
    // when either file cannot be read.
    bool LoadDictionary(SpellLanguage language, const DictionaryFiles& files);
    // Russian (ru_RU) and English (en_US) from the system's folders, where they are found.
    void LoadSystemDictionaries();

    bool HasLanguage(SpellLanguage language) const override;
    // Where the dictionary accepts a word with ё, it accepts it with е as well, and the other way.
    bool Check(SpellLanguage language, const CString& word) override;
    std::vector<CString> Suggest(SpellLanguage language, const CString& word) override;
    void Add(SpellLanguage language, const CString& word) override;

  private:
    struct Dictionary {
        std::unique_ptr<Hunspell> hunspell;
        DictionaryEncoding encoding = DictionaryEncoding::Utf8;
    };
    Dictionary* DictionaryOf(SpellLanguage language);
    const Dictionary* DictionaryOf(SpellLanguage language) const;
    bool Spell(Dictionary& dictionary, const CString& word);

    Dictionary m_russian;
    Dictionary m_english;
};
