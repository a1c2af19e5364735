// HunspellChecker: dictionaries found on the system or named, words converted to their set.
#include "spelling/hunspell_checker.h"

#include <unistd.h>
#include <hunspell.hxx>

#include <cstdlib>
#include <sstream>

namespace {

// Checks, suggests and adds words with one Hunspell dictionary for each language. Loading pairs a
// Hunspell object with the character set its dictionary names, and every word passes through that
// set on its way in, as suggestions do on their way back. A language without a dictionary is off:
// its words count as correct, it suggests nothing, and added words are ignored. The four constants
// are Windows-1251 bytes, so they may be compared only with words not yet converted.
constexpr unsigned char kSmallYo = 0xB8;    // ё
constexpr unsigned char kCapitalYo = 0xA8;  // Ё
constexpr unsigned char kSmallYe = 0xE5;    // е
constexpr unsigned char kCapitalYe = 0xC5;  // Е

bool IsReadable(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::optional<DictionaryFiles> FindSystemDictionary(const std::string& name) {
    std::vector<std::string> folders;
    if (const char* dicPath = std::getenv("DICPATH")) {
        std::istringstream in(dicPath);
        for (std::string folder; std::getline(in, folder, ':');) {
            // An empty piece, as in "a::b", would otherwise turn into a path at the root of the
            // file system.
            if (!folder.empty()) folders.push_back(folder);
        }
    }
    // Added last, so a dictionary in a DICPATH folder wins over the system's.
    folders.push_back("/usr/share/hunspell");
    for (const std::string& folder : folders) {
        DictionaryFiles files{folder + "/" + name + ".aff", folder + "/" + name + ".dic"};
        // Both files must come from one folder; an .aff file is never paired with a .dic file from
        // elsewhere.
        if (IsReadable(files.aff) && IsReadable(files.dic)) return files;
    }
    return std::nullopt;
}

// The constructor and destructor are defined here because the header only declares Hunspell, and
// the unique_ptr members need the complete class to delete it.
HunspellChecker::HunspellChecker() = default;
HunspellChecker::~HunspellChecker() = default;

bool HunspellChecker::LoadDictionary(SpellLanguage language, const DictionaryFiles& files) {
    Dictionary* dictionary = DictionaryOf(language);
    // Hunspell takes a missing file for an empty one; a missing dictionary is simply off.
    if (!IsReadable(files.aff) || !IsReadable(files.dic)) return false;
    // The readability test comes first, so a failed load leaves an earlier dictionary in place. A
    // successful one destroys the earlier object, along with the words added to it.
    dictionary->hunspell = std::make_unique<Hunspell>(files.aff.c_str(), files.dic.c_str());
    // The encoding must change together with the object, or words would be converted to the
    // previous dictionary's set.
    dictionary->encoding = DictionaryEncodingNamed(dictionary->hunspell->get_dict_encoding());
    return true;
}

// Each language is looked for on its own, so a missing one does not keep the other from loading.
void HunspellChecker::LoadSystemDictionaries() {
    if (const auto files = FindSystemDictionary("ru_RU")) {
        LoadDictionary(SpellLanguage::Russian, *files);
    }
    if (const auto files = FindSystemDictionary("en_US")) {
        LoadDictionary(SpellLanguage::English, *files);
    }
}

HunspellChecker::Dictionary* HunspellChecker::DictionaryOf(SpellLanguage language) {
    return language == SpellLanguage::Russian ? &m_russian : &m_english;
}
const HunspellChecker::Dictionary* HunspellChecker::DictionaryOf(SpellLanguage language) const {
    return language == SpellLanguage::Russian ? &m_russian : &m_english;
}

bool HunspellChecker::HasLanguage(SpellLanguage language) const {
    return DictionaryOf(language)->hunspell != nullptr;
}

// The dictionary must be loaded, as its pointer is used without a test; Check makes sure of that
// first.
bool HunspellChecker::Spell(Dictionary& dictionary, const CString& word) {
    const auto converted = ToDictionaryEncoding(word, dictionary.encoding);
    // A word the dictionary cannot even write is one it does not know.
    return converted && dictionary.hunspell->spell(*converted);
}

bool HunspellChecker::Check(SpellLanguage language, const CString& word) {
    Dictionary* dictionary = DictionaryOf(language);
    // Without a dictionary every word passes, so nothing is reported as misspelt.
    if (!dictionary->hunspell) return true;
    if (Spell(*dictionary, word)) return true;
    if (language != SpellLanguage::Russian) return false;
    // ё is often written е: the word with every ё as е, or with one е as ё.
    CString plain = word;
    bool bHadYo = false;
    for (char& c : plain) {
        const auto b = static_cast<unsigned char>(c);
        if (b == kSmallYo || b == kCapitalYo) {
            c = static_cast<char>(b == kSmallYo ? kSmallYe : kCapitalYe);
            bHadYo = true;
        }
    }
    // A word that had ё gets this one further try, with all of them replaced, and the result is
    // final.
    if (bHadYo) return Spell(*dictionary, plain);
    for (size_t k = 0; k < word.size(); ++k) {
        const auto b = static_cast<unsigned char>(word[k]);
        if (b != kSmallYe && b != kCapitalYe) continue;
        // A fresh copy each round keeps the change to one letter: for "еще" the tries are "ёще"
        // and then "ещё".
        CString withYo = word;
        withYo[k] = static_cast<char>(b == kSmallYe ? kSmallYo : kCapitalYo);
        if (Spell(*dictionary, withYo)) return true;
    }
    return false;
}

std::vector<CString> HunspellChecker::Suggest(SpellLanguage language, const CString& word) {
    std::vector<CString> suggestions;
    Dictionary* dictionary = DictionaryOf(language);
    if (!dictionary->hunspell) return suggestions;
    const auto converted = ToDictionaryEncoding(word, dictionary->encoding);
    // A word that cannot be written in the dictionary's set gives an empty list, just as a missing
    // dictionary does.
    if (!converted) return suggestions;
    for (const std::string& suggestion : dictionary->hunspell->suggest(*converted)) {
        // What Windows-1251 cannot write could not be put into the text.
        if (auto back = FromDictionaryEncoding(suggestion, dictionary->encoding)) {
            suggestions.push_back(std::move(*back));
        }
    }
    return suggestions;
}

// The word goes into the loaded Hunspell object only, not into the .dic file, so it lasts as long
// as that object. A word that cannot be converted is dropped silently.
void HunspellChecker::Add(SpellLanguage language, const CString& word) {
    Dictionary* dictionary = DictionaryOf(language);
    if (!dictionary->hunspell) return;
    if (const auto converted = ToDictionaryEncoding(word, dictionary->encoding)) {
        dictionary->hunspell->add(*converted);
    }
}
