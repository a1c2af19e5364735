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
};
