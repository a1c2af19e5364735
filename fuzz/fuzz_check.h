// The fuzz targets' failed-check stop, and small helpers they share.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"

// A broken property must stop the run as a crash, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void FuzzFail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "\n*** fuzz check failed: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

inline void FuzzCheck(bool ok, const char* what, const char* detail = "") {
    if (!ok) FuzzFail(what, detail);
}

// The detail is worked out only when the check fails: the checks run millions of times.
template <typename Detail>
void FuzzCheck(bool ok, const char* what, Detail detail) {
    if (!ok) FuzzFail(what, detail());
}

inline std::vector<std::string> LinesOf(const CStringList& list) {
    std::vector<std::string> lines;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        lines.emplace_back(CStringList::GetNext(pos));
    return lines;
}

// Bytes as C escapes, short enough for a failure message.
inline std::string Printable(std::string_view bytes, size_t limit = 200) {
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > limit) out += "...";
    return out;
}
