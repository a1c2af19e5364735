// Reading stored numbers.
#include "platform/profile.h"

#include <cstdint>

int ParseProfileInt(const std::string& text, int nDefault) {
    // Exactly an optional sign and decimal digits: no spaces, no zero bytes, nothing after them.
    const bool hasSign = !text.empty() && (text[0] == '-' || text[0] == '+');
    const bool negative = hasSign && text[0] == '-';
    size_t at = hasSign ? 1 : 0;
    if (at == text.size()) return nDefault;
    unsigned long long value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return nDefault;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFFFFFFULL * 2) return nDefault;  // far beyond 32 bits: not a stored value
    }
    // Stored values are 32-bit: a larger number wraps as the registry's DWORD would.
    const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
    return static_cast<int>(static_cast<std::int32_t>(bits));
}
