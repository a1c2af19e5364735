// Reading stored numbers.
#include "platform/profile.h"

#include <cstdint>

int ParseProfileInt(const std::string& text, int nDefault) {
    // Exactly an optional sign and decimal digits: no spaces, no zero bytes, nothing after them.
    const bool hasSign = !text.empty() && (text[0] == '-' || text[0] == '+');
    const bool negative = hasSign && text[0] == '-';
    size_t at = hasSign ? 1 : 0;
    if (at == text.size()) return nDefault;
    // Up to what 64 bits hold; a longer number is no stored value at all.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long magnitude = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return nDefault;
        const auto digit = static_cast<unsigned>(c - '0');
        if (magnitude > (limit - digit) / 10) return nDefault;
        magnitude = magnitude * 10 + digit;
    }
    // Stored values are 32-bit: a larger number keeps its low 32 bits, as a DWORD would.
    const unsigned long long bits = negative ? 0ULL - magnitude : magnitude;
    return static_cast<int>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFULL));
}
