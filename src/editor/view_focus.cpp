// Gaining and losing the keyboard focus: the caret exists only while the view has it.
#include <algorithm>

#include "editor/quorvel_view.h"

void CQuorvelView::OnSetFocus() {
    Default();
    CreateSolidCaret(m_nCaretWidth, m_nCaretHeight);
    SetCaretPos(static_cast<int>(std::clamp<Pixels>(m_nCaretX, -(1 << 30), 1 << 30)), m_nCaretY);
    if (m_bCaretShown) ShowCaret();
    SyncModes();
    UpdateCanPaste();
    // Key releases may have gone to another window while the focus was away.
    m_bShift = false;
    m_bCtrl = false;
}

void CQuorvelView::OnKillFocus() {
    Default();
    // The flag keeps its value, so that the caret comes back with the focus.
    DestroyCaret();
}
