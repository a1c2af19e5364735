// Headless window: client size, cursor record, and the width-table device context.
#include "platform/headless/headless_window.h"

#include <string_view>
#include <utility>

#include "platform/constants.h"

namespace {

// Order matters here: the fill comes first, and in the upper half each range is set before its
// exceptions, which overwrite it. Byte 0xC6, for example, gets 9 from its range and then 13.
CharWidths MakeDefaultWidths() {
    CharWidths w{};
    // Bytes that no later line names, such as control codes and Q, keep this width.
    w.fill(8);
    auto set = [&w](std::string_view chars, int width) {
        for (const char c : chars)
            w[static_cast<unsigned char>(c)] = width;
    };
    set(" !,.:;'`|", 4);
    set("\"()-/[]\\ijlrtf", 5);
    set("I", 6);
    set("ckvxyzsJL?", 7);
    set("0123456789abdeghnopqu$*_{}", 8);
    set("ABEFKPRSTXYZ", 9);
    set("CDGHNOUV", 10);
    set("w#+<=>^~&M", 11);
    set("m@W", 13);
    set("%", 14);
    // Windows-1251 upper half: punctuation and letters of the other Cyrillic alphabets.
    for (int b = 0x80; b < 0xC0; ++b)
        w[b] = 8;
    w[0x85] = 13;  // …
    w[0x97] = 13;  // —
    w[0xA0] = 4;   // no-break space
    w[0xB9] = 14;  // №
    for (int b = 0xC0; b < 0xE0; ++b)
        w[b] = 9;  // А … Я
    for (int b : {0xC6, 0xD8, 0xD9, 0xDE})
        w[b] = 13;  // Ж Ш Щ Ю
    for (int b : {0xCC, 0xD4, 0xDB})
        w[b] = 11;  // М Ф Ы
    for (int b = 0xE0; b < 0x100; ++b)
        w[b] = 8;  // а … я
    for (int b : {0xE6, 0xF8, 0xF9, 0xFE})
        w[b] = 11;  // ж ш щ ю
    for (int b : {0xEC, 0xF4, 0xFB})
        w[b] = 10;  // м ф ы
    for (int b : {0xE3, 0xF2})
        w[b] = 6;  // г т
    return w;
}

// Measures from the host's width table and turns each drawing call into a DrawOp in the host's
// record; no pixels are produced. It holds only a reference, so the host must outlive it. Colours,
// mode and font belong to the one context and start from their defaults in the next.
class HeadlessDC : public CDC {
  public:
    explicit HeadlessDC(HeadlessWindowHost& host) : m_host(host) {}

    // Keeps the pointer without copying the font and hands back the previous one for restoring.
    // The font has no effect on measuring, which depends on the host's table alone.
    const CFont* SelectObject(const CFont* pFont) override {
        const CFont* old = m_pFont;
        m_pFont = pFont;
        return old;
    }

    int GetTextExtent(const char* s, int n) const override {
        // The test also keeps a negative n from turning into a huge size_t.
        return n > 0 ? SumOfAdvances(m_host.GetCharWidths(), s, static_cast<size_t>(n)) : 0;
    }

    const AdvanceTable& Advances() const override { return m_host.GetCharWidths(); }

    void TextOut(int x, int y, const char* s, int n) override {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        // The right edge follows from the widths: with the default table, "Hi" at x 10 is 10 + 5
        // wide and ends at 25.
        op.rect = RECT{x, y, x + GetTextExtent(s, n), y + 16};
        op.text.assign(s, static_cast<size_t>(n));
        op.textColor = m_textColor;
        op.backColor = m_backColor;
        op.opaque = m_nBkMode == OPAQUE;
        m_host.RecordDraw(std::move(op));
    }

    void FillSolidRect(const RECT& rect, COLORREF color) override {
        // The fill colour stays behind as the background colour, so opaque text drawn next is
        // recorded with it.
        m_backColor = color;
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.rect = rect;
        op.backColor = color;
        m_host.RecordDraw(std::move(op));
    }

    COLORREF SetTextColor(COLORREF color) override { return std::exchange(m_textColor, color); }
    COLORREF SetBkColor(COLORREF color) override { return std::exchange(m_backColor, color); }
    int SetBkMode(int nMode) override { return std::exchange(m_nBkMode, nMode); }

    void WavyLine(int x1, int x2, int y, COLORREF color) override {
        DrawOp op;
        op.kind = DrawOp::Kind::Wave;
        op.rect = RECT{x1, y, x2, y + kWavyLineHeight};
        op.textColor = color;
        m_host.RecordDraw(std::move(op));
    }

  private:
    HeadlessWindowHost& m_host;
    const CFont* m_pFont = nullptr;
    COLORREF m_textColor = 0x000000;
    COLORREF m_backColor = 0xFFFFFF;
    int m_nBkMode = OPAQUE;
};

}  // namespace

const CharWidths& DefaultProportionalWidths() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CharWidths widths = MakeDefaultWidths();
    return widths;
}

// m_pPlatform takes its value from m_ownPlatform, so m_ownPlatform must stay declared before it in
// the class.
HeadlessWindowHost::HeadlessWindowHost(int nWidth, int nHeight)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_widths(DefaultProportionalWidths()),
      m_ownPlatform(std::make_unique<HeadlessPlatform>()),
      m_pPlatform(m_ownPlatform.get()) {}

// The desktop is borrowed: m_ownPlatform stays null, and the platform must outlive the window.
HeadlessWindowHost::HeadlessWindowHost(int nWidth, int nHeight, HeadlessPlatform& platform)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_widths(DefaultProportionalWidths()),
      m_pPlatform(&platform) {}

RECT HeadlessWindowHost::GetClientRect() const {
    // Shown scroll bars take their thickness from the client area, as on the platform.
    const int right = m_nWidth - (m_barShown[1] ? kHeadlessScrollBarThickness : 0);
    const int bottom = m_nHeight - (m_barShown[0] ? kHeadlessScrollBarThickness : 0);
    // A window narrower than its bar gets an empty area, not a negative one: width 10 less 16
    // gives 0.
    return RECT{0, 0, right < 0 ? 0 : right, bottom < 0 ? 0 : bottom};
}

void HeadlessWindowHost::SetCursor(int nCursorId) {
    // Only changes are kept, so that a long session of mouse moves does not grow the record.
    if (m_cursors.empty() || m_cursors.back() != nCursorId) m_cursors.push_back(nCursorId);
}

std::unique_ptr<CDC> HeadlessWindowHost::GetClientDC() {
    return std::make_unique<HeadlessDC>(*this);
}

void HeadlessWindowHost::Resize(int nWidth, int nHeight) {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

// Replaces any earlier caret but keeps its position. Whatever the old hide count was, a single
// ShowCaret makes the new one visible.
void HeadlessWindowHost::CreateCaret(int nWidth, int nHeight) {
    // A new caret starts hidden, once.
    m_caret = CaretState{true, nWidth, nHeight, m_caret.x, m_caret.y, 1};
}

void HeadlessWindowHost::SetCaretPos(int x, int y) {
    m_caret.x = x;
    m_caret.y = y;
}

// Hides add up and shows do not: two HideCaret calls need two ShowCaret calls, but extra shows
// stop at 0 and cannot offset a later hide.
void HeadlessWindowHost::ShowCaret() {
    if (m_caret.exists && m_caret.hideCount > 0) --m_caret.hideCount;
}

void HeadlessWindowHost::HideCaret() {
    if (m_caret.exists) ++m_caret.hideCount;
}

void HeadlessWindowHost::DestroyCaret() {
    m_caret.exists = false;
}

// Index 0 is the horizontal bar and 1 the vertical. The next GetClientRect already reflects the
// change.
void HeadlessWindowHost::ShowScrollBar(int nBar, bool bShow) {
    if (nBar == SB_HORZ || nBar == SB_BOTH) m_barShown[0] = bShow;
    if (nBar == SB_VERT || nBar == SB_BOTH) m_barShown[1] = bShow;
}

void HeadlessWindowHost::GetScrollInfo(int nBar, SCROLLINFO* pInfo) const {
    *pInfo = m_barInfo[nBar == SB_VERT ? 1 : 0];
}

// Fields outside the mask keep their values, yet the position is clamped on every call, so a new
// range or page alone can move it.
void HeadlessWindowHost::SetScrollInfo(int nBar, const SCROLLINFO& info, bool) {
    SCROLLINFO& bar = m_barInfo[nBar == SB_VERT ? 1 : 0];
    if (info.fMask & SIF_RANGE) {
        bar.nMin = info.nMin;
        bar.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE) bar.nPage = info.nPage;
    if (info.fMask & SIF_POS) bar.nPos = info.nPos;
    // As on the platform, the position stays inside the range the page leaves.
    const int maxPos = bar.nMax - static_cast<int>(bar.nPage > 0 ? bar.nPage - 1 : 0);
    // With range 0 to 99 and page 20, maxPos is 80, so position 95 becomes 80.
    if (bar.nPos > maxPos) bar.nPos = maxPos;
    // The lower bound comes last so that it wins when the page exceeds the range: range 0 to 9
    // with page 20 gives maxPos -10, and the position ends at 0.
    if (bar.nPos < bar.nMin) bar.nPos = bar.nMin;
}

UINT HeadlessWindowHost::TrackPopupMenu(const std::vector<MenuItem>& items, POINT screen) {
    m_lastPopup = items;
    m_popupAt = screen;
    m_bPopupShown = true;
    // The queued choice serves one menu only; the next one counts as dismissed unless another is
    // queued.
    const UINT choice = std::exchange(m_nMenuChoice, 0);
    for (const MenuItem& item : items) {
        // Picking a disabled item gives 0, the same as dismissing the menu.
        if (choice != 0 && item.nId == choice) return item.bEnabled ? choice : 0;
    }
    return 0;
}

// Changes the track position alone, within the same limits as SetScrollInfo; nPos stays where it
// was.
void HeadlessWindowHost::SetScrollTrackPos(int nBar, int nPos) {
    SCROLLINFO& bar = m_barInfo[nBar == SB_VERT ? 1 : 0];
    const int maxPos = bar.nMax - static_cast<int>(bar.nPage > 0 ? bar.nPage - 1 : 0);
    bar.nTrackPos = nPos > maxPos ? maxPos : nPos;
    if (bar.nTrackPos < bar.nMin) bar.nTrackPos = bar.nMin;
}
