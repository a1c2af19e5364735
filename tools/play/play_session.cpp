// PlaySession: message sequences of keys and mouse, and the JSON dump of the program's state.
#include "play_session.h"

#include <cstdlib>

#include "json_writer.h"

PlaySession::PlaySession(int nWidth, int nHeight)
    : m_host(nWidth, nHeight), m_view(std::make_unique<CQuorvelView>()) {
    m_view->AttachHost(&m_host);
    // The program starts with the keyboard focus in the view, then paints for the first time.
    FocusIn();
    Paint();
}

void PlaySession::Resize(int nWidth, int nHeight) {
    m_host.Resize(nWidth, nHeight);
    const RECT client = m_host.GetClientRect();
    Send(WM_SIZE, 0,
         static_cast<LPARAM>((client.right & 0xFFFF) | ((client.bottom & 0xFFFF) << 16)));
    Paint();
}

void PlaySession::Scroll(int nBar, UINT nCode, int nTrackPos) {
    m_host.SetScrollTrackPos(nBar, nTrackPos);
    Send(nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, nCode, 0);
}

void PlaySession::ModifierDown(UINT vk, bool alt) {
    KeyPress modifier;
    modifier.vk = vk;
    modifier.alt = alt;
    for (const auto& m : TranslateKeyDown(modifier))
        Send(m);
}

void PlaySession::PressKey(const KeyPress& key) {
    if (key.ctrl) ModifierDown(VK_CONTROL, false);
    if (key.alt) ModifierDown(VK_MENU, true);
    if (key.shift) ModifierDown(VK_SHIFT, key.alt);
    for (const auto& m : TranslateKeyDown(key))
        Send(m);
    Send(TranslateKeyUp(key.vk, key.alt));
    if (key.shift) Send(TranslateKeyUp(VK_SHIFT, key.alt));
    if (key.alt) Send(TranslateKeyUp(VK_MENU, true));
    if (key.ctrl) Send(TranslateKeyUp(VK_CONTROL, false));
}

void PlaySession::SendCharacter(unsigned char byte) {
    Send(WM_CHAR, byte, 0);
}

void PlaySession::MouseMove(int x, int y, WPARAM flags) {
    // The system asks for the cursor before every mouse move over the window.
    Send(WM_SETCURSOR, 0, 0);
    Send(WM_MOUSEMOVE, flags, MAKEPOINTLPARAM(x, y));
}

void PlaySession::Click(int x, int y, bool bShift) {
    const WPARAM shift = bShift ? MK_SHIFT : 0;
    if (bShift) ModifierDown(VK_SHIFT, false);
    MouseMove(x, y, shift);
    Send(WM_LBUTTONDOWN, MK_LBUTTON | shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONUP, shift, MAKEPOINTLPARAM(x, y));
    if (bShift) Send(TranslateKeyUp(VK_SHIFT, false));
}

void PlaySession::DoubleClick(int x, int y, bool bShift) {
    const WPARAM shift = bShift ? MK_SHIFT : 0;
    if (bShift) ModifierDown(VK_SHIFT, false);
    MouseMove(x, y, shift);
    Send(WM_LBUTTONDOWN, MK_LBUTTON | shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONUP, shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON | shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONUP, shift, MAKEPOINTLPARAM(x, y));
    if (bShift) Send(TranslateKeyUp(VK_SHIFT, false));
}

void PlaySession::Drag(int x1, int y1, int x2, int y2) {
    MouseMove(x1, y1, 0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(x1, y1));
    MouseMove(x2, y2, MK_LBUTTON);
    Send(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(x2, y2));
}

void PlaySession::Command(UINT nId) {
    Send(WM_COMMAND, nId, 0);
}

bool PlaySession::IsCommandEnabled(UINT nId) {
    CCmdUI state(nId);
    return m_view->OnUpdateCmdUI(nId, &state) && state.m_bEnabled;
}

void PlaySession::SetSystemClipboard(const std::u16string& text) {
    ClipboardContents contents;
    contents.unicode = text;
    m_host.Clipboard().SetContents(contents);
}

void PlaySession::SetCyrillic(bool on) {
    m_view->SetModeMirrors(on, m_view->IsUnicode());
}

void PlaySession::SetUnicode(bool on) {
    m_view->SetModeMirrors(m_view->IsCyrillic(), on);
}

namespace {
const char* Bool(bool b) {
    return b ? "true" : "false";
}
}  // namespace

std::string PlaySession::DumpJson() {
    CQuorvelView& v = *m_view;
    std::string out = "{\"lines\": [";
    bool first = true;
    for (POSITION pos = v.Lines().GetHeadPosition(); pos;) {
        if (!first) out += ", ";
        first = false;
        AppendJsonString(out, Cp1251ToUtf8(CStringList::GetNext(pos)));
    }
    const TextPos caret = v.Caret();
    out +=
        "], \"caret\": [" + std::to_string(caret.nLine) + ", " + std::to_string(caret.nCol) + "]";
    out += ", \"selection\": ";
    if (v.HasSelection()) {
        const TextPos s = v.SelectionStart();
        const TextPos e = v.SelectionEnd();
        out += "[" + std::to_string(s.nLine) + ", " + std::to_string(s.nCol) + ", " +
               std::to_string(e.nLine) + ", " + std::to_string(e.nCol) + "]";
    } else {
        out += "null";
    }
    out += std::string(", \"caretAtStart\": ") + Bool(v.CaretAtStart());
    out += std::string(", \"modified\": ") + Bool(v.IsModified());
    out += ", \"undo\": " + std::to_string(v.UndoCount());
    out += ", \"redo\": " + std::to_string(v.RedoCount());
    out += ", \"title\": \"\", \"status\": [\"\", \"\", \"\"], \"clipboard\": ";
    const ClipboardContents clipboard = m_host.Clipboard().GetContents();
    if (clipboard.unicode) {
        AppendJsonString(out, Utf16ToUtf8(*clipboard.unicode));
    } else {
        out += "null";
    }
    out += ", \"messages\": [";
    first = true;
    for (const auto& box : m_host.TakeMessageBoxes()) {
        if (!first) out += ", ";
        first = false;
        AppendJsonString(out, box.text);
    }
    int drawn = 0;
    for (const DrawOp& op : m_host.TakeDrawing())
        drawn += op.kind == DrawOp::Kind::Text ? 1 : 0;
    out += "], \"drawn\": " + std::to_string(drawn);
    out += ", \"topLine\": " + std::to_string(v.TopLine());
    out += ", \"scrollX\": " + std::to_string(v.ScrollX());
    for (const int bar : {SB_VERT, SB_HORZ}) {
        out += bar == SB_VERT ? ", \"vbar\": " : ", \"hbar\": ";
        if (!m_host.IsScrollBarShown(bar)) {
            out += "null";
            continue;
        }
        const SCROLLINFO& info = m_host.ScrollInfo(bar);
        out += "[" + std::to_string(info.nMin) + ", " + std::to_string(info.nMax) + ", " +
               std::to_string(info.nPage) + ", " + std::to_string(info.nPos) + "]";
    }
    out += "}";
    return out;
}

std::string PlaySession::SettingsJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : m_settings) {
        if (!first) out += ", ";
        first = false;
        AppendJsonString(out, key);
        out += ": ";
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        if (!value.empty() && end && *end == '\0') {
            out += std::to_string(number);
        } else {
            AppendJsonString(out, value);
        }
    }
    return out + "}";
}
