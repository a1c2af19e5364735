// PlaySession: the program on the headless backend, driven as a user would drive it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "editor/quorvel_view.h"
#include "platform/headless/headless_window.h"
#include "platform/keyboard.h"

class PlaySession {
  public:
    PlaySession(int nWidth, int nHeight);

    // One key press and release with the modifier keys' own presses around it.
    void PressKey(const KeyPress& key);
    // A character no Latin keyboard has arrives as its character message alone.
    void SendCharacter(unsigned char byte);

    void Click(int x, int y, bool bShift);
    void DoubleClick(int x, int y, bool bShift);
    void Drag(int x1, int y1, int x2, int y2);
    void Command(UINT nId);
    // What the command's update handler decides; a command without a handler is disabled.
    bool IsCommandEnabled(UINT nId);
    void FocusIn() { Send(WM_SETFOCUS, 0, 0); }
    void FocusOut() { Send(WM_KILLFOCUS, 0, 0); }
    // Puts Unicode text on the desktop clipboard, as another program copies it.
    void SetSystemClipboard(const std::u16string& text);

    void SetCyrillic(bool on);
    void SetUnicode(bool on);
    // The window gets a new size and the system's paint request that follows it.
    void Resize(int nWidth, int nHeight);
    // A paint request from the system (the window was uncovered, say).
    void Paint() { Send(WM_PAINT, 0, 0); }
    // A scroll bar request: SB_LINEUP … SB_ENDSCROLL; thumb requests carry the track position.
    void Scroll(int nBar, UINT nCode, int nTrackPos);

    // The stored settings of "Main Section".
    std::map<std::string, std::string>& Settings() { return m_settings; }

    // The state as one line of JSON; the message boxes it lists are those since the last dump.
    std::string DumpJson();
    std::string SettingsJson() const;

    CQuorvelView& View() { return *m_view; }
    HeadlessWindowHost& Host() { return m_host; }

  private:
    void Send(const WindowMessage& m) { m_view->SendMessage(m.message, m.wParam, m.lParam); }
    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        m_view->SendMessage(message, wParam, lParam);
    }
    void ModifierDown(UINT vk, bool alt);
    void MouseMove(int x, int y, WPARAM flags);

    HeadlessWindowHost m_host;
    std::unique_ptr<CQuorvelView> m_view;
    std::map<std::string, std::string> m_settings;
};
