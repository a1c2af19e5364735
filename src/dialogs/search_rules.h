// Search rules: lowering by the Windows-1251 single-byte rule, and the search within one line.
#pragma once

#include "platform/types.h"

// The small letter of a Windows-1251 byte: A-Z and every capital of the code page (А-Я, Ё, and
// the capitals of the other Cyrillic alphabets) become their small letters; other bytes stay.
unsigned char LowerCp1251(unsigned char byte);
CString LowerCp1251(const CString& text);

// The end column of the rightmost occurrence of pattern in line that ends at or before nCol,
// or -1 when there is none.
int FindBackwardInLine(const CString& line, const CString& pattern, int nCol);
