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
