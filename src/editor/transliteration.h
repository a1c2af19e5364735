// Transliteration rules: control codes back to letters, and Latin letters to Cyrillic bytes.
#pragma once

#include <optional>

#include "base/types.h"

// With Ctrl held a letter key sends the control code 1 … 26. When the low byte of ch, read as a
// signed byte, is such a code, the result is ch with that byte replaced by the small Latin letter
// 0x60 above it; otherwise there is none. Upper bytes are never changed, so the internal codes
// 1001 and 1002 are never decoded.
std::optional<UINT> DecodeCtrlChar(UINT ch);

// The character routine's reading of a Ctrl chord: DecodeCtrlChar, then the capital Latin letter
// when Shift is held too.
std::optional<UINT> DecodeCtrlChord(UINT ch, bool bShift);

// In Cyrillic mode a Latin letter in the low byte of ch becomes its Windows-1251 letter: the main
// table for plain keys, the Ctrl table (ъ щ э ю ы ё Ё я ч) for Ctrl chords, capitals with Shift.
// Everything else, and everything in Latin mode, passes unchanged.
void Transliterate(UINT& ch, bool bCyrillic, bool bCtrl);
