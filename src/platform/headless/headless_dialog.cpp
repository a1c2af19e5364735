// Headless dialogs: the controls' state, and the notifications a user's actions raise.
#include "platform/headless/headless_dialog.h"

#include "platform/constants.h"

HeadlessDialogWindow::HeadlessDialogWindow(const DialogTemplate& dialog, IDialogEvents& events,
                                           POINT topLeft, HeadlessPlatform& platform)
    : m_events(events),
      m_platform(platform),
      m_drawing(dialog.cx * 6 / 4, dialog.cy * 13 / 8, platform),
      m_caption(dialog.caption) {
    m_platform.RegisterDialog(this);
    // Dialog units of the 8-point dialog font: 6 x 13 pixels per 4 x 8 units.
    m_rect =
        RECT{topLeft.x, topLeft.y, topLeft.x + dialog.cx * 6 / 4, topLeft.y + dialog.cy * 13 / 8};
    for (const DialogControl& c : dialog.controls) {
        Control control;
        control.kind = c.kind;
        control.text = c.text;
        m_controls[c.nId] = control;
    }
}

HeadlessDialogWindow::~HeadlessDialogWindow() {
    m_platform.UnregisterDialog(this);
}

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

void HeadlessDialogWindow::ShowWindow(bool bShow) {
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

const HeadlessDialogWindow::Control* HeadlessDialogWindow::Item(int nId) const {
    const auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : &it->second;
}
