// IFrameHost: what the main frame asks of its top-level window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/bars.h"
#include "platform/keyboard.h"
#include "platform/menu.h"
#include "platform/platform.h"

constexpr UINT SW_HIDE = 0;
constexpr UINT SW_SHOWNORMAL = 1;
constexpr UINT SW_SHOWMINIMIZED = 2;
constexpr UINT SW_SHOWMAXIMIZED = 3;
constexpr UINT SW_SHOW = 5;

struct WINDOWPLACEMENT {
    UINT showCmd = SW_SHOWNORMAL;
    // The restored rectangle of the frame, title bar and border included, also while maximized
    // or minimized.
    RECT rcNormalPosition;
};

// What a menu item shows when the program decides it as the menu opens.
struct MenuItemLook {
    bool bShown = true;
    std::string text;
    std::string tip;  // shown when the pointer rests on the item; "" for none
};

// What the frame's window reports to the program: commands from its menus, its buttons, the keys
// of the window, and its close box.
class IFrameEvents {
  public:
    IFrameEvents() = default;
    IFrameEvents(const IFrameEvents&) = delete;
    IFrameEvents& operator=(const IFrameEvents&) = delete;
    virtual ~IFrameEvents() = default;

    virtual void OnCommand(UINT nId) = 0;
    // Whether a menu item's command may run now.
    virtual bool IsCommandEnabled(UINT nId) = 0;
    // A menu item's check mark: 1 checked, 0 not, -1 when the command shows none.
    virtual int CommandCheck(UINT /*nId*/) { return -1; }
    // A menu item's look as the menu opens; none keeps the text the menu was built with.
    virtual std::optional<MenuItemLook> CommandLook(UINT /*nId*/) { return std::nullopt; }
    // Files dropped on the window, by their local paths.
    virtual void OnFilesDropped(const std::vector<std::string>& paths) = 0;
    virtual void OnToolbarButton(int nIndex) = 0;
    // Keys of the view's window reach the frame first, which translates its accelerators.
    virtual void OnKeyDown(const KeyPress& key) = 0;
    virtual void OnKeyUp(UINT vk, bool alt) = 0;
    // The close box and Alt+F4.
    virtual void OnClose() = 0;
    // A timer set with IFrameHost::SetTimer is due (WM_TIMER).
    virtual void OnTimer(UINT nIdEvent) = 0;
};

class IFrameHost {
  public:
    IFrameHost() = default;
    IFrameHost(const IFrameHost&) = delete;
    IFrameHost& operator=(const IFrameHost&) = delete;
    virtual ~IFrameHost() = default;

    virtual IPlatform& Platform() = 0;
    virtual void SetWindowText(const std::string& title) = 0;
    virtual std::string GetWindowText() const = 0;
    virtual WINDOWPLACEMENT GetWindowPlacement() const = 0;
    // Moves and sizes the window's frame, title bar and border included, in its normal state and
    // shows it.
    virtual void SetWindowPos(int x, int y, int cx, int cy) = 0;
    virtual void ShowWindow(UINT nCmdShow) = 0;
    // The frame's menu, toolbar or status bar changed: show them as they are now.
    virtual void BarsChanged(const CToolBar& toolBar, const CStatusBar& statusBar) = 0;
    // The frame is gone; the program ends.
    virtual void DestroyWindow() = 0;
    // A timer that reports OnTimer(nIdEvent) every nElapse milliseconds until it is killed;
    // setting a timer that exists starts it again with the new period.
    virtual void SetTimer(UINT nIdEvent, UINT nElapse) = 0;
    virtual void KillTimer(UINT nIdEvent) = 0;
};
