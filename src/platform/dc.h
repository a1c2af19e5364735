// CDC: the device context through which the program measures and draws text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/types.h"
#include "platform/font.h"

// A font's advance of every byte, and the width of n bytes by it: what every backend measures with.
using AdvanceTable = std::array<int, 256>;
int SumOfAdvances(const AdvanceTable& advances, const char* s, size_t n);

class CDC {
  public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Selects a font for measuring and drawing; returns the one selected before (null at first).
    virtual const CFont* SelectObject(const CFont* pFont) = 0;

    // The width in pixels of the first n bytes of s in the selected font. Widths are sums of
    // per-byte advances, so the width of a prefix plus that of the rest is the width of the whole.
    virtual int GetTextExtent(const char* s, int n) const = 0;
    // The selected font's advance of every byte, what GetTextExtent sums; valid while the font
    // stays selected.
    virtual const AdvanceTable& Advances() const = 0;
    int GetTextExtent(std::string_view s) const {
        return GetTextExtent(s.data(), static_cast<int>(s.size()));
    }

    // Draws n bytes with the top left corner of the first cell at (x, y), in the text colour on
    // the background colour when the background mode is OPAQUE.
    virtual void TextOut(int x, int y, const char* s, int n) = 0;
    // Fills a rectangle with a colour; the colour becomes the background colour, as it does on
    // the platform.
    virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual int SetBkMode(int nMode) = 0;
    // Limits what is drawn to a rectangle; null: the whole window. Only the device contexts of a
    // host that moves pixels (IWindowHost::ScrollClient) are ever given one.
    virtual void SetClip(const RECT* pRect) { static_cast<void>(pRect); }
    // A wavy line from x1 up to x2, kWavyLineHeight pixels high with its top at y, in a colour:
    // the mark under a word the spelling check does not know.
    virtual void WavyLine(int x1, int x2, int y, COLORREF color) = 0;
};

constexpr int kWavyLineHeight = 3;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
