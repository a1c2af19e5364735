// CMainFrame: the top-level window with the toolbar and status bar; it owns the two modes.
#pragma once

#include "editor/quorvel_view.h"
#include "editor/view_frame.h"
#include "platform/bars.h"
#include "platform/cmd_ui.h"
#include "platform/frame_host.h"
#include "platform/keyboard.h"

class CQuorvelApp;

class CMainFrame : public IViewFrame, public IFrameEvents {
  public:
    CMainFrame(IFrameHost& host, CQuorvelApp& app);

    // Builds the toolbar and the status bar: 0, or -1 when the frame cannot be created.
    int OnCreate();
    void SetView(CQuorvelView* pView) { m_pView = pView; }

    // IViewFrame.
    void ToggleCyrillic() override;
    void ToggleUnicode() override;
    bool IsCyrillicOn() const override { return m_bCyrFlag; }
    bool IsUnicodeOn() const override { return m_bUniFlag; }
    void ShowStatus(int nCol, int nLine, const std::string& form) override;
    void SetTitle(const std::string& title) override { m_host.SetWindowText(title); }
    void Close() override { OnClose(); }

    void SetButtonLook(int nIndex, int nStyle, int nImage);
    // WM_ACTIVATEAPP: the settings are read at every activation and written at every deactivation.
    void OnActivateApp(bool bActive);
    void OnUpdateToggleCyrillic(CCmdUI* pCmdUI);
    void OnUpdateToggleUnicode(CCmdUI* pCmdUI);
    // The close box, Alt+F4 and Exit.
    void OnClose() override;
    // WM_TIMER: the application's timers.
    void OnTimer(UINT nIdEvent) override;
    virtual ~CMainFrame() = default;

    // Commands from the menu, the toolbar and the accelerators: routed to the view, then the
    // frame, then the application, and never run while their update handler disables them.
    // Each entry of the frame (these, the keys, idle, activation, closing) ends where memory
    // runs out, and the user is told (see RunGuardedAgainstOutOfMemory).
    void OnCommand(UINT nId) override;
    bool IsCommandEnabled(UINT nId) override;
    int CommandCheck(UINT nId) override;
    // The recent files' items: "&1 name" with the full path as the tip; absent without a file.
    std::optional<MenuItemLook> CommandLook(UINT nId) override;
    // The first dropped file opens as Open opens it.
    void OnFilesDropped(const std::vector<std::string>& paths) override;
    // A toolbar button pressed: a check button changes its own check state first.
    void OnToolbarButton(int nIndex) override;
    // After every message: the toolbar buttons follow their update handlers.
    void OnIdle();

    // Keys reach the accelerators first; the others become the view's key messages.
    void OnKeyDown(const KeyPress& key) override;
    void OnKeyUp(UINT vk, bool alt) override;

    const CToolBar& ToolBar() const { return m_wndToolBar; }
    const CStatusBar& StatusBar() const { return m_wndStatusBar; }
    bool IsClosed() const { return m_bClosed; }

  private:
    void ActivateApp(bool bActive);
    // The update handler's decision along the route, or whether some handler takes the command.
    bool RouteUpdate(CCmdUI* pState);
    bool OnFrameCommand(UINT nId);
    bool OnFrameUpdate(UINT nId, CCmdUI* pCmdUI);
    void BarsChanged() { m_host.BarsChanged(m_wndToolBar, m_wndStatusBar); }

    // The frame's state: the two modes and whether their buttons must follow, and its bars.
    bool m_bUniFlagChanged = false;
    bool m_bCyrFlagChanged = false;
    bool m_bCyrFlag = false;
    bool m_bUniFlag = false;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;

    IFrameHost& m_host;
    CQuorvelApp& m_app;
    CQuorvelView* m_pView = nullptr;
    bool m_bClosed = false;
};
