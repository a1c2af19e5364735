// Reading stored numbers.
#include "platform/profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int ParseProfileInt(const std::string& text, int nDefault) {
    if (text.empty()) return nDefault;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return nDefault;
    // Stored values are 32-bit: a larger number wraps as it would in the registry's DWORD.
    return static_cast<int>(static_cast<unsigned long long>(value) & 0xFFFFFFFFu);
}
