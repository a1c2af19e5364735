// ISpellChecker: what the editor asks of a spelling dictionary, in Windows-1251 words.
#pragma once

#include <vector>

#include "base/types.h"

// The language a word is checked in: Cyrillic words against Russian, Latin ones against English.
enum class SpellLanguage { Russian, English };

class ISpellChecker {
  public:
    ISpellChecker() = default;
    ISpellChecker(const ISpellChecker&) = delete;
    ISpellChecker& operator=(const ISpellChecker&) = delete;
    virtual ~ISpellChecker() = default;

    // Whether a dictionary of the language is loaded; without one its words are not checked.
    virtual bool HasLanguage(SpellLanguage language) const = 0;
    // Whether the dictionary knows the word (Windows-1251 bytes).
    virtual bool Check(SpellLanguage language, const CString& word) = 0;
    // The dictionary's suggestions for the word, best first.
    virtual std::vector<CString> Suggest(SpellLanguage language, const CString& word) = 0;
    // The dictionary knows the word from now on, until the program ends.
    virtual void Add(SpellLanguage language, const CString& word) = 0;
};
