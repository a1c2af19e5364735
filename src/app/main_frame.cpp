// The main frame: modes and their toolbar buttons, status bar, settings, routing, accelerators.
#include "app/main_frame.h"

#include <algorithm>

#include "app/quorvel_app.h"
#include "editor/recent_files.h"
#include "platform/out_of_memory.h"
#include "resources/accelerators.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "resources/toolbar.h"

namespace {
// Both branches of ActivateApp use this section, so what a deactivation writes is what the next
// activation reads.
constexpr const char* kSection = "Main Section";
// Toolbar indexes count the separators: 11 and 12 are the mode buttons, 15 and 16 placeholders.
constexpr int kCyrillicButton = 11;
constexpr int kUnicodeButton = 12;
constexpr int kFirstPlaceholder = 15;
constexpr int kSecondPlaceholder = 16;
// Images of the strip.
constexpr int kImageCyrillic = 8;
constexpr int kImageUnicode = 9;
constexpr int kImageLatin = 11;
constexpr int kImageAscii = 12;
// The image count itself, one past the last picture when images are numbered from 0, so a button
// given this index shows none.
constexpr int kNoImage = kToolbarImageCount;
}  // namespace

// The host and the application are kept as references and must outlive the frame. The view comes
// later through SetView, which is why the methods below test m_pView before using it.
CMainFrame::CMainFrame(IFrameHost& host, CQuorvelApp& app) : m_host(host), m_app(app) {}

// The toolbar has to be loaded before any SetButtonLook call, since that method reads a button's
// present id, style and image before writing them back.
int CMainFrame::OnCreate() {
    m_bUniFlagChanged = false;
    m_bCyrFlagChanged = false;
    m_wndToolBar.LoadToolBar(kToolbarEntries.data(), kToolbarEntries.size());
    // The mode buttons become check buttons with the Latin and ASCII pictures; the placeholders
    // only carry the strip's alternative pictures and show nothing themselves.
    SetButtonLook(kCyrillicButton, static_cast<int>(TBBS_CHECKBOX), kImageLatin);
    SetButtonLook(kUnicodeButton, static_cast<int>(TBBS_CHECKBOX), kImageAscii);
    SetButtonLook(kFirstPlaceholder, -1, kNoImage);
    SetButtonLook(kSecondPlaceholder, -1, kNoImage);
    // The order of the ids fixes the pane indexes that ShowStatus writes to: position 0, Cyrillic
    // 1, Unicode 2, form 3. A pane inserted here shifts those numbers.
    std::vector<CStatusBar::Pane> panes;
    for (const UINT id :
         {ID_INDICATOR_POSITION, ID_INDICATOR_CYRILLIC, ID_INDICATOR_UNICODE, ID_INDICATOR_FORM}) {
        panes.push_back({id, LoadResourceString(id), LoadResourceString(id)});
    }
    m_wndStatusBar.SetIndicators(panes);
    BarsChanged();
    return 0;
}

// For style and image, -1 means keep what the button has; the id is always kept. With (15, -1,
// kNoImage), for example, only the image of button 15 changes.
void CMainFrame::SetButtonLook(int nIndex, int nStyle, int nImage) {
    UINT nId = 0;
    UINT nOldStyle = 0;
    int iImage = 0;
    m_wndToolBar.GetButtonInfo(nIndex, nId, nOldStyle, iImage);
    m_wndToolBar.SetButtonInfo(nIndex, nId, nStyle != -1 ? static_cast<UINT>(nStyle) : nOldStyle,
                               nImage != -1 ? nImage : iImage);
    BarsChanged();
}

// The picture changes at once, while the check state waits: the raised flag makes the next run of
// OnUpdateToggleCyrillic write it.
void CMainFrame::ToggleCyrillic() {
    m_bCyrFlag = !m_bCyrFlag;
    m_bCyrFlagChanged = true;
    SetButtonLook(kCyrillicButton, -1, m_bCyrFlag ? kImageCyrillic : kImageLatin);
}

void CMainFrame::ToggleUnicode() {
    m_bUniFlag = !m_bUniFlag;
    m_bUniFlagChanged = true;
    SetButtonLook(kUnicodeButton, -1, m_bUniFlag ? kImageUnicode : kImageAscii);
}

// The column comes first in the arguments but last in the text: ShowStatus(5, 2, form) shows "Ln
// 2, Col 5". The mode panes are refreshed only here, so after a toggle they keep the old word
// until the next call.
void CMainFrame::ShowStatus(int nCol, int nLine, const std::string& form) {
    m_wndStatusBar.SetPaneText(0, "Ln " + std::to_string(nLine) + ", Col " + std::to_string(nCol));
    m_wndStatusBar.SetPaneText(1, m_bCyrFlag ? " Cyrillic" : " Latin");
    m_wndStatusBar.SetPaneText(2, m_bUniFlag ? " Unicode" : " ASCII");
    m_wndStatusBar.SetPaneText(3, form);
    BarsChanged();
}

void CMainFrame::OnActivateApp(bool bActive) {
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] {
        ActivateApp(bActive);
        // After the settings: a file another program changed meanwhile is offered again.
        if (bActive && m_pView) m_pView->OnAppActivated();
    });
}

void CMainFrame::ActivateApp(bool bActive) {
    IProfile& profile = m_host.Platform().Profile();
    if (bActive) {
        // Set to the opposite, then toggle: the button picture follows as after any toggle.
        m_bCyrFlag = profile.GetProfileInt(kSection, "CyrFlag", 0) == 0;
        // A stored 1 makes the flag false above and this call turns it true; a stored 0 or no
        // entry goes true, then false. Going through the toggle also raises the changed flag, so
        // the check state is written again even when the mode is the same as before.
        ToggleCyrillic();
        m_bUniFlag = profile.GetProfileInt(kSection, "UniFlag", 0) == 0;
        ToggleUnicode();
        if (m_pView) m_pView->SetSpelling(profile.GetProfileInt(kSection, "Spelling", 1) != 0);
        const WINDOWPLACEMENT placement = m_host.GetWindowPlacement();
        // A window that is not in its normal state keeps its placement. The modes and spelling are
        // applied above this return so that they are restored in that case too.
        if (placement.showCmd != SW_SHOWNORMAL) return;
        const int left = profile.GetProfileInt(kSection, "WinLeft", 150);
        const int right = profile.GetProfileInt(kSection, "WinRight", 350);
        const int top = profile.GetProfileInt(kSection, "WinTop", 150);
        const int bottom = profile.GetProfileInt(kSection, "WinBottom", 250);
        // The rectangle is the window's frame, title bar included: it is kept inside the work
        // area of the screen it is on, from that area's own corner.
        const RECT area = m_host.Platform().WorkAreaNear(RECT{left, top, right, bottom});
        const long long W = static_cast<long long>(area.right) - area.left;
        const long long H = static_cast<long long>(area.bottom) - area.top;
        // 64-bit arithmetic: stored values may be anything.
        long long w = static_cast<long long>(right) - left;
        // The minimum is applied first and the work area last, so on an area narrower than 350 the
        // area wins. The defaults 150 and 350 give a width of 200, which becomes 350 on an
        // ordinary screen.
        w = std::min<long long>(std::max<long long>(w, 350), W);
        long long h = static_cast<long long>(bottom) - top;
        h = std::min<long long>(std::max<long long>(h, 150), H);
        long long x = std::max(left, area.left);
        // As w is at most W, pulling the window back from the right edge cannot push it past the
        // left one. With an area from 0 to 1920, a left of 1800 and a width of 350, the right edge
        // would be 2150, so x becomes 1570.
        if (x + w > area.right) x = area.right - w;
        long long y = std::max(top, area.top);
        if (y + h > area.bottom) y = area.bottom - h;
        // After the clamping all four values lie within the work area's own range, so the casts to
        // int lose nothing.
        m_host.SetWindowPos(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                            static_cast<int>(h));
    } else {
        // The normal position is the rectangle the window has when restored, so a maximized window
        // does not store its maximized size.
        const RECT normal = m_host.GetWindowPlacement().rcNormalPosition;
        profile.WriteProfileInt(kSection, "WinLeft", normal.left);
        profile.WriteProfileInt(kSection, "WinRight", normal.right);
        profile.WriteProfileInt(kSection, "WinTop", normal.top);
        profile.WriteProfileInt(kSection, "WinBottom", normal.bottom);
        profile.WriteProfileInt(kSection, "CyrFlag", m_bCyrFlag ? 1 : 0);
        profile.WriteProfileInt(kSection, "UniFlag", m_bUniFlag ? 1 : 0);
        // Without a view the stored spelling setting is left as it was.
        if (m_pView) profile.WriteProfileInt(kSection, "Spelling", m_pView->IsSpellingOn() ? 1 : 0);
    }
}

// When nothing changed, the state keeps the check its caller put in: the button's own one from
// OnIdle, -1 from CommandCheck.
void CMainFrame::OnUpdateToggleCyrillic(CCmdUI* pCmdUI) {
    // The check state is set once after each change; a check button toggles itself when clicked.
    if (m_bCyrFlagChanged) {
        pCmdUI->SetCheck(m_bCyrFlag ? 1 : 0);
        m_bCyrFlagChanged = false;
    }
}

void CMainFrame::OnUpdateToggleUnicode(CCmdUI* pCmdUI) {
    if (m_bUniFlagChanged) {
        pCmdUI->SetCheck(m_bUniFlag ? 1 : 0);
        m_bUniFlagChanged = false;
    }
}

void CMainFrame::OnClose() {
    if (m_bClosed) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] {
        // The view closes its dialogs, asks whether to save and empties its text; a Yes whose
        // save did not happen (memory running out included) keeps the window open.
        if (m_pView && m_pView->SendMessage(WM_CLOSE) != 0) return;
        // Set before the window is destroyed, so that events arriving during the destruction
        // return at once and a second close does nothing.
        m_bClosed = true;
        m_host.DestroyWindow();
        m_app.OnFrameClosed();
    });
}

bool CMainFrame::OnFrameCommand(UINT nId) {
    if (nId == ID_VIEW_TOOLBAR) {
        m_wndToolBar.SetVisible(!m_wndToolBar.IsVisible());
        BarsChanged();
        return true;
    }
    return false;
}

// True means the command's state was decided here; false sends RouteUpdate on to its test for
// command handlers.
bool CMainFrame::OnFrameUpdate(UINT nId, CCmdUI* pCmdUI) {
    switch (nId) {
        case ID_CYRLAT_BUTTON:
            OnUpdateToggleCyrillic(pCmdUI);
            return true;
        case ID_ASCUNI_BUTTON:
            OnUpdateToggleUnicode(pCmdUI);
            return true;
        case ID_VIEW_TOOLBAR:
            pCmdUI->SetCheck(m_wndToolBar.IsVisible() ? 1 : 0);
            return true;
        default:
            return false;
    }
}

bool CMainFrame::RouteUpdate(CCmdUI* pState) {
    const UINT nId = pState->m_nID;
    if (m_pView && m_pView->OnUpdateCmdUI(nId, pState)) return pState->m_bEnabled;
    // The fallback below asks only the view and the application. A new command in OnFrameCommand
    // therefore also needs a case in OnFrameUpdate, or it counts as disabled.
    if (OnFrameUpdate(nId, pState)) return pState->m_bEnabled;
    // No update handler: enabled exactly when some handler takes the command.
    return (m_pView && m_pView->HasCommandHandler(nId)) || m_app.HasCommandHandler(nId);
}

// The last function gives the answer when memory runs out: the command then counts as disabled.
bool CMainFrame::IsCommandEnabled(UINT nId) {
    return RunGuardedAgainstOutOfMemory(
        m_host.Platform(),
        [&] {
            CCmdUI state(nId);
            return RouteUpdate(&state);
        },
        [] { return false; });
}

int CMainFrame::CommandCheck(UINT nId) {
    return RunGuardedAgainstOutOfMemory(
        m_host.Platform(),
        [&] {
            CCmdUI state(nId);
            // Left at -1 unless an update handler sets a check.
            state.m_nCheck = -1;
            // Only the check is wanted, so the enabled result is dropped.
            RouteUpdate(&state);
            return state.m_nCheck;
        },
        [] { return -1; });
}

// Ids outside the recent files' range give no look at all, while a slot beyond the list gives one
// with bShown false. With two files, slots 0 and 1 are shown and slot 2 is not.
std::optional<MenuItemLook> CMainFrame::CommandLook(UINT nId) {
    const std::optional<int> slot = RecentFileSlot(nId);
    if (!slot) return std::nullopt;
    return RunGuardedAgainstOutOfMemory(
        m_host.Platform(),
        [&] {
            const std::vector<std::string> files = ReadRecentFiles(m_host.Platform().Profile());
            MenuItemLook look;
            look.bShown = *slot < static_cast<int>(files.size());
            if (look.bShown) {
                const std::string& path = files[static_cast<size_t>(*slot)];
                look.text = RecentFileMenuText(*slot, path);
                look.tip = path;
            }
            return std::optional<MenuItemLook>(look);
        },
        [] { return std::optional<MenuItemLook>(); });
}

void CMainFrame::OnFilesDropped(const std::vector<std::string>& paths) {
    if (m_bClosed || !m_pView || paths.empty()) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(),
                                 [&] { m_pView->OpenDroppedFile(paths.front()); });
}

void CMainFrame::OnCommand(UINT nId) {
    if (m_bClosed) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] {
        // Asked again for each command, since an accelerator can arrive while its menu item or
        // button is disabled.
        if (!IsCommandEnabled(nId)) return;
        // The view's commands arrive as its messages, so that it puts itself right when one
        // runs out of memory.
        if (m_pView && m_pView->HasCommandHandler(nId)) {
            m_pView->SendMessage(WM_COMMAND, nId);
            return;
        }
        // Exactly one taker runs: the view's branch returns, and the application gets only what
        // the frame refuses.
        if (OnFrameCommand(nId)) return;
        m_app.OnCmdMsg(nId);
    });
}

void CMainFrame::OnToolbarButton(int nIndex) {
    if (nIndex < 0 || nIndex >= m_wndToolBar.GetCount()) return;
    CToolBar::Button& button = m_wndToolBar.GetButton(nIndex);
    if (button.nStyle == TBBS_SEPARATOR || !button.bEnabled) return;
    // The flip comes before the command runs. If that command toggles a mode, the changed flag
    // lets the next OnIdle replace this check with the mode's real state.
    if (button.nStyle == TBBS_CHECKBOX) button.bChecked = !button.bChecked;
    OnCommand(button.nId);
}

void CMainFrame::OnIdle() {
    if (m_bClosed) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] {
        for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
            CToolBar::Button& button = m_wndToolBar.GetButton(i);
            if (button.nStyle == TBBS_SEPARATOR) continue;
            CCmdUI state(button.nId);
            // Starting from the button's present check means that an update handler which sets
            // none leaves it alone.
            state.m_nCheck = button.bChecked ? 1 : 0;
            button.bEnabled = RouteUpdate(&state);
            button.bChecked = state.m_nCheck != 0;
        }
        // Reported once after the loop, so the host sees all the buttons in their new state
        // together.
        BarsChanged();
        m_app.OnIdle();
    });
}

void CMainFrame::OnTimer(UINT nIdEvent) {
    if (m_bClosed) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] { m_app.OnTimer(nIdEvent); });
}

void CMainFrame::OnKeyDown(const KeyPress& key) {
    if (m_bClosed) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] {
        // A key that matches an accelerator ends here, even if its command is disabled, and never
        // reaches the view as a key message.
        if (const auto command = TranslateAccelerator(key)) {
            OnCommand(*command);
            return;
        }
        if (!m_pView) return;
        // One key press may become several messages; they are sent in the order given.
        for (const WindowMessage& m : TranslateKeyDown(key)) {
            m_pView->SendMessage(m.message, m.wParam, m.lParam);
        }
    });
}

// Releases are not matched against the accelerators, so the view also gets the release of a key
// whose press ran a command.
void CMainFrame::OnKeyUp(UINT vk, bool alt) {
    if (m_bClosed || !m_pView) return;
    RunGuardedAgainstOutOfMemory(m_host.Platform(), [&] {
        const WindowMessage m = TranslateKeyUp(vk, alt);
        m_pView->SendMessage(m.message, m.wParam, m.lParam);
    });
}
