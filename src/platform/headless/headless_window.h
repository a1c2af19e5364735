// The headless backend's window: a client area of a set size that measures text by a width table.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/window_host.h"

// Advances in pixels of each of the 256 bytes.
using CharWidths = std::array<int, 256>;

// A plausible proportional font, close to the editor's face at its 16-pixel row height.
const CharWidths& DefaultProportionalWidths();

class HeadlessWindowHost : public IWindowHost {
public:
    HeadlessWindowHost(int nWidth, int nHeight);

    RECT GetClientRect() const override;
    void SetCursor(int nCursorId) override;
    std::unique_ptr<CDC> GetClientDC() override;

    void Resize(int nWidth, int nHeight);
    // Tests may measure with widths of their own; every font of the window uses them.
    void SetCharWidths(const CharWidths& widths) { m_widths = widths; }
    const CharWidths& GetCharWidths() const { return m_widths; }

    // The cursor shown now (0 before any) and each change of cursor so far, in order.
    int GetCursor() const { return m_cursors.empty() ? 0 : m_cursors.back(); }
    const std::vector<int>& GetCursorHistory() const { return m_cursors; }

private:
    int m_nWidth;
    int m_nHeight;
    CharWidths m_widths;
    std::vector<int> m_cursors;
};
