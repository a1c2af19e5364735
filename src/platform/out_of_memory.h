// Memory running out in a message or command: where it ends, and how the user is told of it.
#pragma once

#include <new>

#include "platform/dialog_window.h"
#include "platform/platform.h"

constexpr const char* kNotEnoughMemory = "Not enough memory.";

// Tells the user at once: "Not enough memory." with the stop icon and OK, captioned with the
// application's title, as AfxMessageBox does.
void ReportOutOfMemory(IPlatform& platform);

namespace out_of_memory_detail {

// The guards running on this thread; only the outermost catches.
class GuardDepth {
  public:
    GuardDepth();
    ~GuardDepth();
    GuardDepth(const GuardDepth&) = delete;
    GuardDepth& operator=(const GuardDepth&) = delete;
    bool IsOutermost() const { return m_bOutermost; }

  private:
    bool m_bOutermost;
};

}  // namespace out_of_memory_detail

// The one place where running out of memory ends: runs handler, the entry of one message or
// command. When std::bad_alloc leaves it, the handler's work stops there (the view takes back
// the action it was in, so the text is as it was), the user is told, and onFailure gives the
// result instead. Guards nest (a message sent while another is handled): an inner one lets the
// failure go on to the outermost, so that the whole of what the user did ends together.
template <typename Handler, typename OnFailure>
auto RunGuardedAgainstOutOfMemory(IPlatform& platform, Handler&& handler, OnFailure&& onFailure)
    -> decltype(handler()) {
    const out_of_memory_detail::GuardDepth depth;
    if (!depth.IsOutermost()) return handler();
    try {
        return handler();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(platform);
        return onFailure();
    }
}

template <typename Handler>
void RunGuardedAgainstOutOfMemory(IPlatform& platform, Handler&& handler) {
    RunGuardedAgainstOutOfMemory(platform, handler, [] {});
}

// A dialog's events, each run in the guard: the dialogs' windows call the program through it.
class OutOfMemoryGuardedEvents : public IDialogEvents {
  public:
    OutOfMemoryGuardedEvents(IDialogEvents& events, IPlatform& platform)
        : m_events(events), m_platform(platform) {}

    bool OnInitDialog() override;
    void OnCommand(int nId, UINT nCode) override;
    void OnShowWindow(bool bShow) override;
    bool OnEditKey(int nId, const KeyPress& key) override;
    void OnPaint() override;

  private:
    IDialogEvents& m_events;
    IPlatform& m_platform;
};
