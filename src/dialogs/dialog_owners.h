// What the Find and Help dialogs ask of the window that opened them.
#pragma once

#include <optional>

#include "base/types.h"
#include "platform/keyboard.h"

// The Find dialog's owner keeps the search text and direction and does the search.
class IFindDialogOwner {
  public:
    IFindDialogOwner() = default;
    IFindDialogOwner(const IFindDialogOwner&) = delete;
    IFindDialogOwner& operator=(const IFindDialogOwner&) = delete;
    virtual ~IFindDialogOwner() = default;

    virtual bool FindBackward() const = 0;
    // Stored at once, whether or not a search follows.
    virtual void SetFindBackward(bool bBackward) = 0;
    virtual const CString& LastFindText() const = 0;
    virtual void FindText(const CString& text) = 0;
    virtual void OnFindDlgClosed() = 0;
    // Alt+C in the dialog switches the mode as in the owner.
    virtual void OnToggleCyrillic() = 0;
    // The letter a key types in the owner while the mode is Cyrillic; none in Latin mode and for
    // keys that type no letter there, so that the dialog's own edit box handles them.
    virtual std::optional<unsigned char> CyrillicLetterOf(const KeyPress& key) const = 0;
};

// The Help dialog's owner only hears that it closed.
class IHelpDialogOwner {
  public:
    IHelpDialogOwner() = default;
    IHelpDialogOwner(const IHelpDialogOwner&) = delete;
    IHelpDialogOwner& operator=(const IHelpDialogOwner&) = delete;
    virtual ~IHelpDialogOwner() = default;

    virtual void OnHelpDlgClosed() = 0;
};
