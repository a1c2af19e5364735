// The context menu on the right mouse button, with its items enabled as the commands are.
#include "editor/quorvel_view.h"

void CQuorvelView::EnableMenuCommand(std::vector<MenuItem>& menu, UINT nId, bool bEnable) {
    CMenu::EnableMenuItem(menu, nId, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

void CQuorvelView::OnRButtonDown(UINT, POINT point) {
    m_nCursorId = IDC_ARROW;
    const POINT screen = GetHost() ? GetHost()->GetCursorPos() : POINT{};
    std::vector<MenuItem>* popup = m_menuContext.GetSubMenu(0);
    if (popup) {
        // Set afresh every time; the two mode items stay enabled.
        EnableMenuCommand(*popup, ID_EDIT_UNDO, UndoCount() > 0);
        EnableMenuCommand(*popup, ID_EDIT_REDO, m_nRedoDepth != 0);
        EnableMenuCommand(*popup, ID_EDIT_CUT, m_bHasSel);
        EnableMenuCommand(*popup, ID_EDIT_COPY, m_bHasSel);
        EnableMenuCommand(*popup, ID_EDIT_PASTE, m_bCanPaste);
        EnableMenuCommand(*popup, ID_EDIT_SELECT_ALL, m_bHasText);
        EnableMenuCommand(*popup, ID_EDIT_FIND, m_bHasText);
        // On an unknown word, its suggestions and the spelling items come first.
        std::vector<MenuItem> shown = SpellMenuItems(point);
        shown.insert(shown.end(), popup->begin(), popup->end());
        const UINT nChosen = GetHost() ? GetHost()->TrackPopupMenu(shown, screen) : 0;
        // A chosen item runs as the same command from the main menu would.
        if (nChosen != 0) SendMessage(WM_COMMAND, nChosen, 0);
        m_spellMenu.bOpen = false;
    }
    ShowCursorNow(IDC_IBEAM);
    Default();
}
