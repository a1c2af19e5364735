// Word rules: the stops of the Ctrl+arrow jumps and the word characters of the double-click.
#pragma once

#include <string_view>

#include "base/types.h"

// Column k of a line is a stop of the keyboard word jumps when the byte before it is one of
// space, period or comma and the byte at k is not that same byte. So a run of one delimiter is
// passed at once, while a change to another delimiter (", " or ". ") is a stop of its own.
bool IsWordStop(std::string_view line, int k);

// A byte belongs to a word for the double-click unless it is one of the 33 delimiters: space,
// the ASCII punctuation ` ~ ! @ # $ % ^ & * ( ) - + = " ' \ | [ ] { } ; : , . < > / ? and zero.
// Letters, digits, the underscore, Tab and every byte from 0x80 (Cyrillic) are word characters.
bool IsWordChar(unsigned char c);
