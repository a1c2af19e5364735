// The lines of a block cut at its CR LF pairs alone, and whether the line splitting cuts it so.
#pragma once

#include <string_view>

// Whether SplitTextToLines cuts text exactly at its CR LF pairs and keeps every other byte: no
// byte below 0x20 but the CR and LF of those pairs. Then the lines are slices of the text.
bool SplitsAtCrLfOnly(std::string_view text);

// The pieces of a text between its CR LF pairs, in order; a text without one is one piece, and
// a text ending with one ends with an empty piece. Other bytes, CR and LF alone included, stay.
class CrLfPieces {
  public:
    explicit CrLfPieces(std::string_view text) : m_rest(text) {}
    // The next piece; false after the last.
    bool Next(std::string_view& piece);

  private:
    std::string_view m_rest;
    bool m_bDone = false;
};
