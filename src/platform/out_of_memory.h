// Memory running out in a message or command: where it ends, and how the user is told of it.
#pragma once

#include <new>
#include <type_traits>

#include "platform/dialog_window.h"
#include "platform/platform.h"

constexpr const char* kNotEnoughMemory = "Not enough memory.";

// Tells the user at once: "Not enough memory." with the stop icon and OK, captioned with the
// application's title, as AfxMessageBox does.
void ReportOutOfMemory(IPlatform& platform);

// For a part that lets its message go on when memory runs out in it (a repaint after an edit
// that is already whole): the guard of the message tells the user at its end.
void NoteOutOfMemory();

namespace out_of_memory_detail {

// The guards running on this thread, innermost last; only the outermost tells the user.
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

// Whether memory ran out since the last call (and forgets it).
bool TakeNotedOutOfMemory();

}  // namespace out_of_memory_detail

// The one place where running out of memory ends: runs handler, the entry of one message or
// command. When std::bad_alloc leaves it, the handler's work stops there (every edit either
// happened whole or not at all) and onFailure gives the result instead. Guards nest (a message
// sent while another is handled); the outermost tells the user once, at its end, whatever ran
// out within it.
template <typename Handler, typename OnFailure>
auto RunGuardedAgainstOutOfMemory(IPlatform& platform, Handler&& handler, OnFailure&& onFailure)
    -> decltype(handler()) {
    using Result = decltype(handler());
    const out_of_memory_detail::GuardDepth depth;
    const auto report = [&] {
        if (depth.IsOutermost() && out_of_memory_detail::TakeNotedOutOfMemory()) {
            ReportOutOfMemory(platform);
        }
    };
    if constexpr (std::is_void_v<Result>) {
        try {
            handler();
        } catch (const std::bad_alloc&) {
            NoteOutOfMemory();
            onFailure();
        }
        report();
    } else {
        Result result = [&]() -> Result {
            try {
                return handler();
            } catch (const std::bad_alloc&) {
                NoteOutOfMemory();
                return onFailure();
            }
        }();
        report();
        return result;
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
