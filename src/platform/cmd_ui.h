// CCmdUI: what a command's update handler decides: enabled or not, and a check mark.
#pragma once

#include "base/types.h"

struct CCmdUI {
    explicit CCmdUI(UINT nId) : m_nID(nId) {}
    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
};
