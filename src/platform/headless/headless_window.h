// The headless backend's window: a client area of a set size that measures text by a width table.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/window_host.h"

// Advances in pixels of each of the 256 bytes.
using CharWidths = std::array<int, 256>;

// A plausible proportional font, close to the editor's face at its 16-pixel row height.
const CharWidths& DefaultProportionalWidths();

// One thing a device context of the window drew.
struct DrawOp {
    enum class Kind { Text, Fill, Wave };
    Kind kind = Kind::Text;
    RECT rect;     // Fill, Wave: the rectangle; Text: left and top are the position
    CString text;  // Text: the bytes drawn
    COLORREF textColor = 0;  // Text; Wave: the line's colour
    COLORREF backColor = 0;  // Text: the cell background when opaque; Fill: the colour
    bool opaque = true;
};

// The system caret as the window shows it.
struct CaretState {
    bool exists = false;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int hideCount = 0;  // shown while 0
    bool IsVisible() const { return exists && hideCount == 0; }
};

// Scroll bars are this thick, in pixels.
constexpr int kHeadlessScrollBarThickness = 16;

class HeadlessWindowHost : public IWindowHost {
  public:
    // A window on a desktop of its own, or on a desktop that other windows share.
    HeadlessWindowHost(int nWidth, int nHeight);
    HeadlessWindowHost(int nWidth, int nHeight, HeadlessPlatform& platform);

    RECT GetClientRect() const override;
    void SetCursor(int nCursorId) override;
    std::unique_ptr<CDC> GetClientDC() override;
    IPlatform& Platform() override { return *m_pPlatform; }
    HeadlessPlatform& Desktop() { return *m_pPlatform; }
    ISystemClipboard& Clipboard() { return m_pPlatform->Clipboard(); }
    void CreateCaret(int nWidth, int nHeight) override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    void DestroyCaret() override;
    void ShowScrollBar(int nBar, bool bShow) override;
    void GetScrollInfo(int nBar, SCROLLINFO* pInfo) const override;
    void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) override;

    POINT GetCursorPos() const override { return m_cursorPos; }
    POINT ClientToScreen(POINT client) const override {
        return POINT{m_origin.x + client.x, m_origin.y + client.y};
    }
    UINT TrackPopupMenu(const std::vector<MenuItem>& items, POINT screen) override;

    // Where the window's client area lies on the screen, and where the pointer is.
    void SetScreenOrigin(POINT origin) { m_origin = origin; }
    POINT ScreenOrigin() const { return m_origin; }
    void MovePointer(POINT client) {
        m_cursorPos = POINT{m_origin.x + client.x, m_origin.y + client.y};
    }
    // The item the user will pick in the next popup menu (0: dismiss it).
    void QueueMenuChoice(UINT nId) { m_nMenuChoice = nId; }
    // The last popup menu shown, with its item states and its screen position, if any.
    const std::vector<MenuItem>* LastPopupMenu() const {
        return m_bPopupShown ? &m_lastPopup : nullptr;
    }
    POINT LastPopupPosition() const { return m_popupAt; }
    void ForgetPopupMenu() { m_bPopupShown = false; }

    const CaretState& Caret() const { return m_caret; }
    bool IsScrollBarShown(int nBar) const { return m_barShown[nBar == SB_VERT ? 1 : 0]; }
    const SCROLLINFO& ScrollInfo(int nBar) const { return m_barInfo[nBar == SB_VERT ? 1 : 0]; }
    // The track position a dragged thumb reports.
    void SetScrollTrackPos(int nBar, int nPos);

    // What was drawn since the last call, in order.
    std::vector<DrawOp> TakeDrawing() { return std::exchange(m_drawing, {}); }
    const std::vector<DrawOp>& Drawing() const { return m_drawing; }
    void RecordDraw(DrawOp op) { m_drawing.push_back(std::move(op)); }

    void Resize(int nWidth, int nHeight);
    // Tests may measure with widths of their own; every font of the window uses them.
    void SetCharWidths(const CharWidths& widths) { m_widths = widths; }
    const CharWidths& GetCharWidths() const { return m_widths; }

    // The cursor shown now (0 before any) and each change of cursor so far, in order.
    int GetCursor() const { return m_cursors.empty() ? 0 : m_cursors.back(); }
    const std::vector<int>& GetCursorHistory() const { return m_cursors; }

    // The desktop's scripted answers and the message boxes it showed.
    void QueueAnswer(int nAnswer) { m_pPlatform->QueueAnswer(nAnswer); }
    size_t QueuedAnswers() const { return m_pPlatform->QueuedAnswers(); }
    std::vector<ShownMessageBox> TakeMessageBoxes() { return m_pPlatform->TakeMessageBoxes(); }
    bool TakeUnansweredQuestion() { return m_pPlatform->TakeUnansweredQuestion(); }

  private:
    int m_nWidth;
    int m_nHeight;
    CharWidths m_widths;
    std::vector<int> m_cursors;
    std::unique_ptr<HeadlessPlatform> m_ownPlatform;
    HeadlessPlatform* m_pPlatform;
    CaretState m_caret;
    bool m_barShown[2] = {false, false};
    SCROLLINFO m_barInfo[2];
    std::vector<DrawOp> m_drawing;
    POINT m_origin;
    POINT m_cursorPos;
    UINT m_nMenuChoice = 0;
    std::vector<MenuItem> m_lastPopup;
    POINT m_popupAt;
    bool m_bPopupShown = false;
};
