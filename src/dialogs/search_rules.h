// Search rules: lowering by the Windows-1251 single-byte rule, and the search within one line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/string_list.h"
#include "base/types.h"

// The small letter of a Windows-1251 byte: A-Z and every capital of the code page (А-Я, Ё, and
// the capitals of the other Cyrillic alphabets) become their small letters; other bytes stay.
unsigned char LowerCp1251(unsigned char byte);
CString LowerCp1251(std::string_view text);

// Where the first occurrence of a lowered pattern starts in line at or after start, the line's
// letters compared by their small letters: the position in the lowered line, npos when there is
// none. An empty pattern is found at start (start must not pass the line's end).
size_t FindIgnoringCase(std::string_view line, std::string_view loweredPattern, size_t start);

// FindIgnoringCase for one lowered pattern in many lines: what the search needs of the pattern is
// worked out once, not for every line.
class CaseFoldFinder {
  public:
    explicit CaseFoldFinder(std::string_view loweredPattern);
    size_t FindIn(std::string_view line, size_t start) const;
    // As FindLastIgnoringCase.
    size_t FindLastIn(std::string_view line, size_t end) const;

    // The first occurrence in the lines from pos on, at most nLines of them, the first line
    // searched from start (a start past its end passes it over), the others whole: how many
    // lines come before the one it is in, and where in that line it starts.
    struct LineHit {
        int nLinesBefore;
        size_t at;
    };
    std::optional<LineHit> FindInLines(POSITION pos, int nLines, size_t start) const;

  private:
    // Whether the pattern's bytes between its first and last match the line's at p, lowered.
    bool MatchesInside(const char* p) const;
    // FindIn 32 starts at a time where the processor has AVX2, for a line of 32 starts or more
    // from p on; lastStart is the line's last start.
    size_t FindInWide(const char* begin, const char* p, const char* lastStart) const;
    // FindInWide's work, made part of each function that does it.
    size_t ScanWide(const char* begin, const char* p, const char* lastStart) const;
    // FindInLines with FindInWide for every line long enough, in one function, so that nothing
    // is called or set up again for each line.
    std::optional<LineHit> FindInLinesWide(POSITION pos, int nLines, size_t start) const;

    // Whether FindInWide may run here.
    bool m_bWide = false;

    CString m_pattern;
    // The first and the last byte of the pattern and their capitals, each 16 times over, for
    // comparing 16 bytes at once.
    alignas(16) char m_first[16] = {};
    alignas(16) char m_firstCapital[16] = {};
    alignas(16) char m_last[16] = {};
    alignas(16) char m_lastCapital[16] = {};
};

// Where the rightmost occurrence of a lowered pattern that ends at or before end starts in line,
// the line's letters compared by their small letters: npos when there is none. An empty pattern
// is found at end (end must not pass the line's end).
size_t FindLastIgnoringCase(std::string_view line, std::string_view loweredPattern, size_t end);

// The end column of the rightmost occurrence of pattern in line that ends at or before nCol,
// or -1 when there is none.
int FindBackwardInLine(std::string_view line, std::string_view pattern, int nCol);
