// CToolBar and CStatusBar: the frame's bars as data; a backend shows them as they are.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

constexpr UINT TBBS_BUTTON = 0x00;
constexpr UINT TBBS_SEPARATOR = 0x01;
constexpr UINT TBBS_CHECKBOX = 0x02;

class CToolBar {
  public:
    struct Button {
        UINT nId = 0;
        UINT nStyle = TBBS_BUTTON;
        int iImage = -1;  // -1 for a separator; an index past the strip draws no picture
        bool bChecked = false;
        bool bEnabled = true;
    };

    // Buttons from a toolbar resource: ids in order, 0 for a separator; images in button order.
    void LoadToolBar(const UINT* ids, size_t nCount);
    void GetButtonInfo(int nIndex, UINT& nId, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nId, UINT nStyle, int iImage);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    const Button& GetButton(int nIndex) const { return m_buttons[static_cast<size_t>(nIndex)]; }
    Button& GetButton(int nIndex) { return m_buttons[static_cast<size_t>(nIndex)]; }
    // The index of a command's button, or -1.
    int CommandToIndex(UINT nId) const;

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }

  private:
    std::vector<Button> m_buttons;
    bool m_bVisible = true;
};

class CStatusBar {
  public:
    struct Pane {
        UINT nId = 0;
        std::string indicator;  // fixes the pane's width
        std::string text;
    };

    // One pane per indicator id, each starting with its indicator string.
    void SetIndicators(const std::vector<Pane>& panes) { m_panes = panes; }
    void SetPaneText(int nIndex, const std::string& text) {
        if (nIndex >= 0 && nIndex < static_cast<int>(m_panes.size())) {
            m_panes[static_cast<size_t>(nIndex)].text = text;
        }
    }
    const std::vector<Pane>& Panes() const { return m_panes; }

  private:
    std::vector<Pane> m_panes;
};

inline void CToolBar::LoadToolBar(const UINT* ids, size_t nCount) {
    m_buttons.clear();
    int image = 0;
    for (size_t i = 0; i < nCount; ++i) {
        Button button;
        button.nId = ids[i];
        if (ids[i] == 0) {
            button.nStyle = TBBS_SEPARATOR;
        } else {
            button.iImage = image++;
        }
        m_buttons.push_back(button);
    }
}

inline void CToolBar::GetButtonInfo(int nIndex, UINT& nId, UINT& nStyle, int& iImage) const {
    const Button& b = GetButton(nIndex);
    nId = b.nId;
    nStyle = b.nStyle;
    iImage = b.iImage;
}

inline void CToolBar::SetButtonInfo(int nIndex, UINT nId, UINT nStyle, int iImage) {
    Button& b = GetButton(nIndex);
    b.nId = nId;
    b.nStyle = nStyle;
    b.iImage = iImage;
}

inline int CToolBar::CommandToIndex(UINT nId) const {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].nId == nId && nId != 0) return static_cast<int>(i);
    }
    return -1;
}
