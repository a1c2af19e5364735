// Plain value types of the platform layer: strings, rectangles, colours, text positions.
#pragma once

#include <cstdint>
#include <string>

// A line or any other text of the editor: Windows-1251 bytes, never a terminating zero inside.
using CString = std::string;

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;

// Colours are 0x00BBGGRR, as the drawing interface takes them.
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct POINT {
    int x = 0;
    int y = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A position in the text: a 0-based byte column and a 1-based line, column first.
struct TextPos {
    int nCol = 0;
    int nLine = 1;
};

inline bool operator==(const TextPos& a, const TextPos& b) {
    return a.nCol == b.nCol && a.nLine == b.nLine;
}
inline bool operator!=(const TextPos& a, const TextPos& b) {
    return !(a == b);
}

// Text order: line first, then column.
inline bool operator<(const TextPos& a, const TextPos& b) {
    return a.nLine < b.nLine || (a.nLine == b.nLine && a.nCol < b.nCol);
}

// Packs a client point the way mouse messages carry it: signed 16-bit x low, y high.
constexpr LPARAM MAKEPOINTLPARAM(int x, int y) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}
constexpr POINT PointFromLParam(LPARAM l) {
    return POINT{static_cast<std::int16_t>(static_cast<std::uint16_t>(l & 0xFFFF)),
                 static_cast<std::int16_t>(static_cast<std::uint16_t>((l >> 16) & 0xFFFF))};
}
