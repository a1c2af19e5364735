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

    void SetCyrillic(bool on);
    void SetUnicode(bool on);
    void Resize(int nWidth, int nHeight) { m_host.Resize(nWidth, nHeight); }

    // The stored settings of "Main Section".
    std::map<std::string, std::string>& Settings() { return m_settings; }

    std::string DumpJson() const;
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
