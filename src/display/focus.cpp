// Gaining and losing the keyboard focus.
#include "editor/quorvel_view.h"

void CQuorvelView::OnSetFocus() {
    Default();
    UpdateCanPaste();
    // Key releases may have gone to another window while the focus was away.
    m_bShift = false;
    m_bCtrl = false;
}

void CQuorvelView::OnKillFocus() {
    Default();
}
