// The view's command map: the handler of each command and the update handler that enables it.
#include "editor/quorvel_view.h"
#include "editor/recent_files.h"
#include "resources/resource_ids.h"

namespace {

// Routes a command id to the view: one path runs the command, one tells whether it has a handler,
// and one sets the enabled state of its menu item or button. Each path tries the spelling commands
// first, then the recent-file slots, and last a fixed table that pairs an id with member functions
// of the view. The three must agree on that order and on the ids they accept.
struct CommandEntry {
    UINT nId;
    void (CQuorvelView::*handler)();        // null: the view has no handler
    void (CQuorvelView::*update)(CCmdUI*);  // null: the view has no update handler
};

const CommandEntry* FindCommand(UINT nId) {
    // Static, so the entry pointer handed out stays valid after the return. Two ids may share a
    // handler, and commands with the same condition share an update handler: Cut uses Copy's.
    static const CommandEntry kCommands[] = {
        {ID_FILE_NEW, &CQuorvelView::OnFileNew, nullptr},
        {ID_FILE_OPEN, &CQuorvelView::OnFileOpen, nullptr},
        {ID_FILE_SAVE, &CQuorvelView::OnFileSave, nullptr},
        {ID_FILE_SAVE_AS, &CQuorvelView::OnFileSaveAs, nullptr},
        {ID_APP_EXIT, &CQuorvelView::OnAppExit, nullptr},
        {ID_EDIT_UNDO, &CQuorvelView::OnEditUndo, &CQuorvelView::OnUpdateEditUndo},
        {ID_EDIT_REDO, &CQuorvelView::OnEditRedo, &CQuorvelView::OnUpdateEditRedo},
        {ID_EDIT_CUT, &CQuorvelView::OnEditCut, &CQuorvelView::OnUpdateEditCopy},
        {ID_EDIT_COPY, &CQuorvelView::OnEditCopy, &CQuorvelView::OnUpdateEditCopy},
        {ID_EDIT_PASTE, &CQuorvelView::OnEditPaste, &CQuorvelView::OnUpdateEditPaste},
        {ID_EDIT_SELECT_ALL, &CQuorvelView::OnEditSelectAll, &CQuorvelView::OnUpdateEditSelectAll},
        {ID_EDIT_FIND, &CQuorvelView::OnEditFind, &CQuorvelView::OnUpdateEditSelectAll},
        {ID_SHOW_HELP, &CQuorvelView::OnShowHelp, &CQuorvelView::OnUpdateShowHelp},
        {ID_CONVERT_CYRILLIC, &CQuorvelView::OnConvertCyrillic, &CQuorvelView::OnUpdateConvert},
        {ID_CONVERT_LATIN, &CQuorvelView::OnConvertLatin, &CQuorvelView::OnUpdateConvert},
        {ID_CONVERT_LAYOUT, &CQuorvelView::OnConvertLayout, &CQuorvelView::OnUpdateConvert},
        {ID_CONVERT_PASSPORT, &CQuorvelView::OnConvertPassport, &CQuorvelView::OnUpdateConvert},
        {ID_CYRLAT_TOGGLE, &CQuorvelView::OnToggleCyrillic, nullptr},
        {ID_ASCUNI_TOGGLE, &CQuorvelView::OnToggleUnicode, nullptr},
        {ID_CYRLAT_BUTTON, &CQuorvelView::OnToggleCyrillic, nullptr},
        {ID_ASCUNI_BUTTON, &CQuorvelView::OnToggleUnicode, nullptr},
        {ID_VIEW_SPELLING, &CQuorvelView::OnViewSpelling, &CQuorvelView::OnUpdateViewSpelling},
    };
    for (const auto& entry : kCommands) {
        if (entry.nId == nId) return &entry;
    }
    return nullptr;
}

}  // namespace

bool CQuorvelView::OnCmdMsg(UINT nId) {
    if (OnSpellCommand(nId)) return true;
    // Tests whether the id has a slot, not the slot's number, so a slot 0 counts too.
    if (const auto slot = RecentFileSlot(nId)) {
        OnOpenRecentFile(*slot);
        return true;
    }
    const CommandEntry* entry = FindCommand(nId);
    if (!entry || !entry->handler) return false;
    (this->*entry->handler)();
    return true;
}

// Mirrors the dispatch without running anything, hence the query IsSpellCommand in place of
// OnSpellCommand.
bool CQuorvelView::HasCommandHandler(UINT nId) const {
    if (IsSpellCommand(nId) || RecentFileSlot(nId)) return true;
    const CommandEntry* entry = FindCommand(nId);
    return entry && entry->handler;
}

bool CQuorvelView::OnUpdateCmdUI(UINT nId, CCmdUI* pCmdUI) {
    // The spelling items act on the word of the context menu just shown, and only then.
    if (IsSpellCommand(nId)) {
        // Suggestion ids are consecutive, and an item is enabled only if its offset has a
        // suggestion: with three, offsets 0 to 2 are enabled and 3 and 4 are not. The range tests
        // come first, so the unsigned subtraction can't wrap.
        pCmdUI->Enable(m_spellMenu.bOpen &&
                       (nId < ID_SPELL_SUGGEST1 || nId > ID_SPELL_SUGGEST5 ||
                        nId - ID_SPELL_SUGGEST1 < m_spellMenu.suggestions.size()));
        return true;
    }
    if (const auto slot = RecentFileSlot(nId)) {
        OnUpdateRecentFile(*slot, pCmdUI);
        return true;
    }
    const CommandEntry* entry = FindCommand(nId);
    // False leaves pCmdUI untouched, as for ID_FILE_NEW, which has a handler but no update
    // handler.
    if (!entry || !entry->update) return false;
    (this->*entry->update)(pCmdUI);
    return true;
}

// Serves Find as well as Select All.
void CQuorvelView::OnUpdateEditSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bHasText);
}
