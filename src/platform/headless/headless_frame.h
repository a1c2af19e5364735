// The headless backend's top-level window: caption, placement on the desktop, and the bars.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/frame_host.h"
#include "platform/headless/headless_platform.h"

class HeadlessFrameHost : public IFrameHost {
  public:
    explicit HeadlessFrameHost(HeadlessPlatform& platform) : m_platform(platform) {}

    IPlatform& Platform() override { return m_platform; }
    void SetWindowText(const std::string& title) override { m_title = title; }
    std::string GetWindowText() const override { return m_title; }
    WINDOWPLACEMENT GetWindowPlacement() const override { return m_placement; }
    void SetWindowPos(int x, int y, int cx, int cy) override;
    void ShowWindow(UINT nCmdShow) override;
    void BarsChanged(const CToolBar&, const CStatusBar&) override {}
    void DestroyWindow() override { m_bDestroyed = true; }
    void SetTimer(UINT nIdEvent, UINT nElapse) override;
    void KillTimer(UINT nIdEvent) override { m_timers.erase(nIdEvent); }

    bool IsDestroyed() const { return m_bDestroyed; }
    // Moves the platform's clock on by nMilliseconds, reporting each timer at the moment it is
    // due, in the order they fall due.
    void AdvanceClock(unsigned long long nMilliseconds,
                      const std::function<void(UINT nIdEvent)>& onTimer);

  private:
    HeadlessPlatform& m_platform;
    std::string m_title;
    // Until the program places it, the window is where a new window appears.
    WINDOWPLACEMENT m_placement{SW_SHOWNORMAL, RECT{0, 0, 640, 480}};
    bool m_bDestroyed = false;
    struct Timer {
        UINT nElapse = 0;
        unsigned long long nDue = 0;
    };
    std::map<UINT, Timer> m_timers;
};
