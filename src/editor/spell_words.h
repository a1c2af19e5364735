// The words the spelling check looks at: runs of letters in a line of Windows-1251 text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/spell_checker.h"

// A run of letters and digits in a line, joined by an inner hyphen or apostrophe, from column
// nStart up to nEnd (after its last character). language is set when the run is checked: it is
// all Cyrillic (Russian) or all Latin (English) letters, at least two of them; a run that mixes
// the two, holds a digit or an underscore, or is one letter long is not checked.
struct SpellWord {
    int nStart = 0;
    int nEnd = 0;
    std::optional<SpellLanguage> language;
};

bool operator==(const SpellWord& a, const SpellWord& b);

// Latin A-Z a-z, and every Cyrillic letter of Windows-1251 (А-я, Ё ё and the other Slavic ones).
bool IsSpellLetter(unsigned char c);

// Neither in a run nor a joiner: no run reaches across it.
bool IsSpellSeparator(unsigned char c);

// The runs of the line that reach into columns [nFrom, nTo), in order; a run cut by either end is
// taken whole.
std::vector<SpellWord> FindSpellWords(std::string_view line, int nFrom, int nTo);
// The same into words (emptied first), whose room is kept from one row to the next.
void FindSpellWords(std::string_view line, int nFrom, int nTo, std::vector<SpellWord>& words);
inline std::vector<SpellWord> FindSpellWords(std::string_view line) {
    return FindSpellWords(line, 0, static_cast<int>(line.size()));
}

// Where a scan for the runs reaching into column nCol starts: the start of the run holding it or
// ending just before it, else nCol itself.
int SpellRunStart(std::string_view line, int nCol);
// The first run that starts at column nCol or after it; nCol must not be inside a run (a run's
// start, or any column from a run's end on).
std::optional<SpellWord> NextSpellWord(std::string_view line, int nCol);

// The run that holds column nCol or ends there (nStart <= nCol <= nEnd), if any.
std::optional<SpellWord> SpellWordAt(std::string_view line, int nCol);
