// CMenu: a menu loaded from the program's menu resources by id.
#pragma once

#include "platform/types.h"

class CMenu {
  public:
    bool LoadMenu(UINT nId) {
        m_nId = nId;
        return true;
    }
    UINT GetResourceId() const { return m_nId; }
    bool IsLoaded() const { return m_nId != 0; }

  private:
    UINT m_nId = 0;
};
