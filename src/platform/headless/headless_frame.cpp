// Headless top-level window: placement changes as the window manager would make them.
#include "platform/headless/headless_frame.h"

void HeadlessFrameHost::SetWindowPos(int x, int y, int cx, int cy) {
    m_placement.rcNormalPosition = RECT{x, y, x + cx, y + cy};
}

void HeadlessFrameHost::ShowWindow(UINT nCmdShow) {
    // Maximizing and minimizing keep the normal rectangle for when the window is restored.
    if (nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWNORMAL) {
        m_placement.showCmd = nCmdShow;
    }
}

void HeadlessFrameHost::SetTimer(UINT nIdEvent, UINT nElapse) {
    // A zero period still waits for the next turn of the clock, as a system timer does.
    const UINT nPeriod = nElapse == 0 ? 1 : nElapse;
    m_timers[nIdEvent] = Timer{nPeriod, m_platform.GetTickCount64() + nPeriod};
}

void HeadlessFrameHost::AdvanceClock(unsigned long long nMilliseconds,
                                     const std::function<void(UINT nIdEvent)>& onTimer) {
    const unsigned long long nEnd = m_platform.GetTickCount64() + nMilliseconds;
    for (;;) {
        // The timer due first; a report may set, kill or restart any of them.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (next == m_timers.end() || it->second.nDue < next->second.nDue) next = it;
        }
        if (next == m_timers.end() || next->second.nDue > nEnd || m_bDestroyed) break;
        m_platform.SetClock(next->second.nDue);
        next->second.nDue += next->second.nElapse;
        onTimer(next->first);
    }
    m_platform.SetClock(nEnd);
}
