// Running out of memory: the report, the guards' nesting, and the dialogs' guarded events.
#include "platform/out_of_memory.h"

#include <cstdio>

#include "platform/constants.h"

namespace {
// Guards run on the user-interface thread; each thread keeps its own count all the same.
thread_local int g_nGuards = 0;
}  // namespace

void ReportOutOfMemory(IPlatform& platform) {
    try {
        platform.MessageBox(kNotEnoughMemory, kApplicationTitle, MB_OK | MB_ICONHAND);
    } catch (const std::bad_alloc&) {
        // Too little even for the box: said where saying it needs no memory.
        std::fputs("vestrum: Not enough memory.\n", stderr);
    }
}

namespace out_of_memory_detail {

GuardDepth::GuardDepth() : m_bOutermost(g_nGuards == 0) {
    ++g_nGuards;
}

GuardDepth::~GuardDepth() {
    --g_nGuards;
}

}  // namespace out_of_memory_detail

bool OutOfMemoryGuardedEvents::OnInitDialog() {
    return RunGuardedAgainstOutOfMemory(
        m_platform, [&] { return m_events.OnInitDialog(); }, [] { return false; });
}

void OutOfMemoryGuardedEvents::OnCommand(int nId, UINT nCode) {
    RunGuardedAgainstOutOfMemory(m_platform, [&] { m_events.OnCommand(nId, nCode); });
}

void OutOfMemoryGuardedEvents::OnShowWindow(bool bShow) {
    RunGuardedAgainstOutOfMemory(m_platform, [&] { m_events.OnShowWindow(bShow); });
}

bool OutOfMemoryGuardedEvents::OnEditKey(int nId, const KeyPress& key) {
    // A key whose handling ran out of memory counts as taken: the edit box does not type it.
    return RunGuardedAgainstOutOfMemory(
        m_platform, [&] { return m_events.OnEditKey(nId, key); }, [] { return true; });
}

void OutOfMemoryGuardedEvents::OnPaint() {
    RunGuardedAgainstOutOfMemory(m_platform, [&] { m_events.OnPaint(); });
}
