// Word rules for the keyboard jumps and the double-click selection.
#include "editor/word_rules.h"

#include <cstring>

namespace {
constexpr char kJumpDelimiters[] = " .,";
// 32 characters; the terminating zero of the string is the 33rd delimiter.
constexpr char kWordDelimiters[] = " `~!@#$%^&*()-+=\"'\\|[]{};:,.<>/?";
static_assert(sizeof(kWordDelimiters) == 33, "32 delimiters and the zero byte");
}  // namespace

bool IsWordStop(std::string_view line, int k) {
    if (k <= 0 || k > static_cast<int>(line.size())) return false;
    const char before = line[k - 1];
    if (std::strchr(kJumpDelimiters, before) == nullptr || before == '\0') return false;
    return k == static_cast<int>(line.size()) || line[k] != before;
}

bool IsWordChar(unsigned char c) {
    // memchr over the whole array, terminator included, so that byte 0 is a delimiter too.
    return std::memchr(kWordDelimiters, c, sizeof(kWordDelimiters)) == nullptr;
}
