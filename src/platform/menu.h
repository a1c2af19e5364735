// Menus: items with their texts and states, and CMenu, a loaded menu whose states can change.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;

// One item: a command with its text, a separator (id 0, no text), or a popup with items.
struct MenuItem {
    UINT nId = 0;
    std::string text;
    std::vector<MenuItem> popup;
    bool bEnabled = true;

    bool IsSeparator() const { return nId == 0 && text.empty() && popup.empty(); }
    bool IsPopup() const { return !popup.empty(); }
};

class CMenu {
  public:
    // Takes a copy of a menu resource.
    bool LoadMenu(UINT nId, const std::vector<MenuItem>& items) {
        m_nId = nId;
        m_items = items;
        return true;
    }
    UINT GetResourceId() const { return m_nId; }
    bool IsLoaded() const { return m_nId != 0; }

    // The popup at a position of the menu bar, or null.
    std::vector<MenuItem>* GetSubMenu(size_t nPos) {
        return nPos < m_items.size() && m_items[nPos].IsPopup() ? &m_items[nPos].popup : nullptr;
    }
    const std::vector<MenuItem>& Items() const { return m_items; }

    // Enables or grays every item of a command, at any depth.
    static void EnableMenuItem(std::vector<MenuItem>& items, UINT nId, UINT nEnable);

  private:
    UINT m_nId = 0;
    std::vector<MenuItem> m_items;
};

inline void CMenu::EnableMenuItem(std::vector<MenuItem>& items, UINT nId, UINT nEnable) {
    for (MenuItem& item : items) {
        if (item.IsPopup()) {
            EnableMenuItem(item.popup, nId, nEnable);
        } else if (item.nId == nId && nId != 0) {
            item.bEnabled = (nEnable & MF_GRAYED) == 0;
        }
    }
}
