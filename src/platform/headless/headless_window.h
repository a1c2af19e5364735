// The headless backend's window: a client area of a set size that measures text by a width table.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/window_host.h"

// Advances in pixels of each of the 256 bytes.
using CharWidths = std::array<int, 256>;

// A plausible proportional font, close to the editor's face at its 16-pixel row height.
const CharWidths& DefaultProportionalWidths();

// A desktop clipboard in memory.
class HeadlessClipboard : public ISystemClipboard {
  public:
    void SetContents(const ClipboardContents& contents) override { m_contents = contents; }
    ClipboardContents GetContents() const override { return m_contents; }

  private:
    ClipboardContents m_contents;
};

// One thing a device context of the window drew.
struct DrawOp {
    enum class Kind { Text, Fill };
    Kind kind = Kind::Text;
    RECT rect;     // Fill: the rectangle; Text: left and top are the position
    CString text;  // Text: the bytes drawn
    COLORREF textColor = 0;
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

// A message box as it was shown.
struct ShownMessageBox {
    CString text;
    CString caption;
    UINT nType = 0;
};

class HeadlessWindowHost : public IWindowHost {
  public:
    HeadlessWindowHost(int nWidth, int nHeight);

    RECT GetClientRect() const override;
    void SetCursor(int nCursorId) override;
    std::unique_ptr<CDC> GetClientDC() override;
    // A box with only OK answers itself; a question takes the next queued answer.
    int MessageBox(const CString& text, const CString& caption, UINT nType) override;
    ISystemClipboard& Clipboard() override { return m_clipboard; }
    void CreateCaret(int nWidth, int nHeight) override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    void DestroyCaret() override;
    void ShowScrollBar(int nBar, bool bShow) override;
    void GetScrollInfo(int nBar, SCROLLINFO* pInfo) const override;
    void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) override;

    const CaretState& Caret() const { return m_caret; }
    bool IsScrollBarShown(int nBar) const { return m_barShown[nBar == SB_VERT ? 1 : 0]; }
    const SCROLLINFO& ScrollInfo(int nBar) const { return m_barInfo[nBar == SB_VERT ? 1 : 0]; }
    // The track position a dragged thumb reports.
    void SetScrollTrackPos(int nBar, int nPos) {
        m_barInfo[nBar == SB_VERT ? 1 : 0].nTrackPos = nPos;
    }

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

    // Answers for the questions to come (IDYES, IDNO, IDCANCEL), in order.
    void QueueAnswer(int nAnswer) { m_answers.push_back(nAnswer); }
    size_t QueuedAnswers() const { return m_answers.size(); }
    // The boxes shown since the last call.
    std::vector<ShownMessageBox> TakeMessageBoxes() { return std::exchange(m_messageBoxes, {}); }
    // Whether a question came that had no queued answer (it was answered Cancel, or No).
    bool TakeUnansweredQuestion() { return std::exchange(m_bUnanswered, false); }

  private:
    int m_nWidth;
    int m_nHeight;
    CharWidths m_widths;
    std::vector<int> m_cursors;
    HeadlessClipboard m_clipboard;
    std::deque<int> m_answers;
    std::vector<ShownMessageBox> m_messageBoxes;
    bool m_bUnanswered = false;
    CaretState m_caret;
    bool m_barShown[2] = {false, false};
    SCROLLINFO m_barInfo[2];
    std::vector<DrawOp> m_drawing;
};
