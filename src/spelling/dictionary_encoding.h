// Words between Windows-1251 and the character set a spelling dictionary is written in.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"

// The sets a dictionary names in its SET line that are understood here: UTF-8, KOI8-R,
// ISO8859-1, ISO8859-5 and Windows-1251 (as "microsoft-cp1251" or "CP1251"). Any other name is
// taken as ISO8859-1, as for a dictionary with no SET line.
enum class DictionaryEncoding { Utf8, Koi8R, Latin1, Iso8859_5, Windows1251 };
DictionaryEncoding DictionaryEncodingNamed(const std::string& name);

// A Windows-1251 word in the dictionary's set; none when the set lacks one of its characters.
std::optional<std::string> ToDictionaryEncoding(const CString& word, DictionaryEncoding encoding);
// A word of the dictionary in Windows-1251; none when the code page lacks one of its characters.
std::optional<CString> FromDictionaryEncoding(const std::string& word, DictionaryEncoding encoding);
