// Headless dialogs: the controls' state, and the notifications a user's actions raise.
#include "platform/headless/headless_dialog.h"

#include "base/codepage.h"
#include "platform/constants.h"

// Keeps a dialog's controls in a map by id and turns scripted user actions into notifications to
// the dialog object. Typed and pasted text goes through the same SetItemText and ReplaceSelection
// that the program calls, so both routes raise EN_CHANGE alike. Handlers run inside these calls
// and may change controls or destroy the window. Destroying only sets a flag: the controls stay
// readable until the destructor runs, but Click, Type and PressKey then do nothing.
HeadlessDialogWindow::HeadlessDialogWindow(const DialogTemplate& dialog, IDialogEvents& events,
                                           POINT topLeft, HeadlessPlatform& platform)
    : m_events(events),
      m_platform(platform),
      m_drawing(dialog.cx * 6 / 4, dialog.cy * 13 / 8, platform),
      m_caption(dialog.caption) {
    // The platform holds this raw pointer until the destructor withdraws it, so the platform must
    // outlive the window.
    m_platform.RegisterDialog(this);
    // Dialog units of the 8-point dialog font: 6 x 13 pixels per 4 x 8 units.
    m_rect =
        RECT{topLeft.x, topLeft.y, topLeft.x + dialog.cx * 6 / 4, topLeft.y + dialog.cy * 13 / 8};
    for (const DialogControl& c : dialog.controls) {
        Control control;
        control.kind = c.kind;
        control.text = c.text;
        control.readOnly = (c.nStyle & ES_READONLY) != 0;
        // Writing the map directly raises no EN_CHANGE for the initial texts. Controls that share
        // an id leave just the last one reachable.
        m_controls[c.nId] = control;
        if (c.kind == DialogControl::Kind::DefPushButton) m_nDefaultButton = c.nId;
    }
}

HeadlessDialogWindow::~HeadlessDialogWindow() {
    m_platform.UnregisterDialog(this);
}

// EN_CHANGE goes out even when the text stays the same, so a handler that sets its own edit's text
// needs a guard against recursion.
void HeadlessDialogWindow::SetItemText(int nId, const CString& text) {
    auto it = m_controls.find(nId);
    if (it == m_controls.end()) return;
    it->second.text = text;
    it->second.allSelected = false;
    if (it->second.kind == DialogControl::Kind::Edit) m_events.OnCommand(nId, EN_CHANGE);
}

CString HeadlessDialogWindow::GetItemText(int nId) const {
    const Control* c = Item(nId);
    return c ? c->text : CString();
}

void HeadlessDialogWindow::SetCheck(int nId, int nCheck) {
    auto it = m_controls.find(nId);
    if (it != m_controls.end()) it->second.check = nCheck;
}

int HeadlessDialogWindow::GetCheck(int nId) const {
    const Control* c = Item(nId);
    return c ? c->check : 0;
}

void HeadlessDialogWindow::EnableItem(int nId, bool bEnable) {
    auto it = m_controls.find(nId);
    if (it != m_controls.end()) it->second.enabled = bEnable;
}

void HeadlessDialogWindow::SetItemFont(int nId, const LOGFONT& font) {
    auto it = m_controls.find(nId);
    if (it != m_controls.end()) it->second.font = font;
}

void HeadlessDialogWindow::SelectAllText(int nId) {
    auto it = m_controls.find(nId);
    if (it != m_controls.end()) it->second.allSelected = true;
}

// Without a selection the text is appended: "ab" and "c" give "abc"; with everything selected just
// "c" remains. The read-only state is not looked at here; PressKey tests it before it types or
// pastes.
void HeadlessDialogWindow::ReplaceSelection(int nId, const CString& text) {
    auto it = m_controls.find(nId);
    if (it == m_controls.end() || it->second.kind != DialogControl::Kind::Edit) return;
    Control& edit = it->second;
    if (edit.allSelected) edit.text.clear();
    edit.text += text;
    edit.allSelected = false;
    m_events.OnCommand(nId, EN_CHANGE);
}

void HeadlessDialogWindow::ShowWindow(bool bShow) {
    // A repeated show or hide is silent, so OnShowWindow reports real changes only.
    if (m_bVisible == bShow) return;
    m_bVisible = bShow;
    m_events.OnShowWindow(bShow);
    if (bShow) m_events.OnPaint();
}

void HeadlessDialogWindow::Click(int nId) {
    auto it = m_controls.find(nId);
    if (it == m_controls.end() || !it->second.enabled || m_bDestroyed) return;
    // An automatic check box changes its own state before it tells the dialog.
    if (it->second.kind == DialogControl::Kind::CheckBox) it->second.check = !it->second.check;
    m_events.OnCommand(nId, BN_CLICKED);
}

void HeadlessDialogWindow::Type(int nId, const CString& text) {
    if (m_bDestroyed) return;
    m_nFocus = nId;
    SetItemText(nId, text);
}

void HeadlessDialogWindow::PressKey(int nId, const KeyPress& key) {
    auto it = m_controls.find(nId);
    if (it == m_controls.end() || it->second.kind != DialogControl::Kind::Edit || m_bDestroyed) {
        return;
    }
    m_nFocus = nId;
    // The dialog object may use up the key or destroy the window while handling it, so the flag is
    // tested again after the call.
    if (m_events.OnEditKey(nId, key) || m_bDestroyed || key.alt) return;
    if (key.vk == VK_RETURN) {
        // Going through Click means a disabled default button ignores Enter.
        if (m_nDefaultButton) Click(m_nDefaultButton);
        return;
    }
    if (key.vk == VK_ESCAPE) {
        Cancel();
        return;
    }
    Control& edit = it->second;
    // Tested after Enter and Escape, which therefore still work in a read-only edit.
    if (edit.readOnly) return;
    if (key.vk == VK_BACK && !key.ctrl) {
        if (edit.text.empty()) return;
        if (edit.allSelected) {
            edit.text.clear();
        } else {
            // One byte is one character in code page 1251.
            edit.text.pop_back();
        }
        edit.allSelected = false;
        m_events.OnCommand(nId, EN_CHANGE);
        return;
    }
    const bool shiftInsert = key.vk == VK_INSERT && key.shift && !key.ctrl;
    const bool ctrlV = key.vk == 'V' && key.ctrl && !key.shift;
    if (shiftInsert || ctrlV) {
        Paste(nId);
        return;
    }
    if (key.ctrl || key.text < 0x20 || key.text == 0x7F) return;
    // A character that code page 1251 lacks is dropped without EN_CHANGE.
    if (const auto byte = UnicodeToCp1251(key.text)) {
        ReplaceSelection(nId, CString(1, static_cast<char>(*byte)));
    }
}

// Code page 1251 bytes are preferred, and Unicode is converted only in their absence. With
// neither, the edit and its selection stay as they were.
void HeadlessDialogWindow::Paste(int nId) {
    const ClipboardContents contents = m_platform.Clipboard().GetContents();
    CString text;
    if (contents.cp1251) {
        text = *contents.cp1251;
    } else if (contents.unicode) {
        text = WideToMultiByte1251(contents.unicode->data(), contents.unicode->size(), nullptr);
    } else {
        return;
    }
    // A one-line edit takes the text up to its first line break.
    text = text.substr(0, text.find_first_of("\r\n"));
    // "one\r\ntwo" inserts "one"; text without a break is inserted whole.
    ReplaceSelection(nId, text);
}

// The pointer stays valid for the window's lifetime, as controls are not erased after
// construction.
const HeadlessDialogWindow::Control* HeadlessDialogWindow::Item(int nId) const {
    const auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : &it->second;
}
