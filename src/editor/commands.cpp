// The view's command map: the handler of each command and the update handler that enables it.
#include "editor/quorvel_view.h"

namespace {

struct CommandEntry {
    UINT nId;
    void (CQuorvelView::*handler)();
    void (CQuorvelView::*update)(CCmdUI*);  // null: always enabled
};

const CommandEntry* FindCommand(UINT nId) {
    static const CommandEntry kCommands[] = {
        {ID_EDIT_SELECT_ALL, &CQuorvelView::OnEditSelectAll, nullptr},
        {ID_EDIT_COPY, &CQuorvelView::OnEditCopy, &CQuorvelView::OnUpdateEditCopy},
        {ID_EDIT_CUT, &CQuorvelView::OnEditCut, &CQuorvelView::OnUpdateEditCopy},
        {ID_EDIT_PASTE, &CQuorvelView::OnEditPaste, &CQuorvelView::OnUpdateEditPaste},
        {ID_EDIT_UNDO, &CQuorvelView::OnEditUndo, &CQuorvelView::OnUpdateEditUndo},
        {ID_EDIT_REDO, &CQuorvelView::OnEditRedo, &CQuorvelView::OnUpdateEditRedo},
    };
    for (const auto& entry : kCommands) {
        if (entry.nId == nId) return &entry;
    }
    return nullptr;
}

}  // namespace

bool CQuorvelView::OnCmdMsg(UINT nId) {
    const CommandEntry* entry = FindCommand(nId);
    if (!entry) return false;
    (this->*entry->handler)();
    return true;
}

bool CQuorvelView::OnUpdateCmdUI(UINT nId, CCmdUI* pCmdUI) {
    const CommandEntry* entry = FindCommand(nId);
    if (!entry) return false;
    pCmdUI->Enable(true);
    if (entry->update) (this->*entry->update)(pCmdUI);
    return true;
}
