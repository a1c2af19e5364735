// The editor view in a headless window, as the unit tests drive it, and the text's invariants.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "base/types.h"
#include "editor/quorvel_view.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"
#include "support/scratch_folder.h"

// The lines of a string list, in order.
std::vector<std::string> LinesOf(const CStringList& list);
// The lines a text read from a file splits into, as Open splits it.
std::vector<std::string> SplitLines(const CString& text);

// The same advance for every byte.
CharWidths FixedWidths(int w);

// A headless window that runs a test's action at each change of cursor: the view shows the wait
// cursor around its long operations, which makes it the place to look at the world between them.
class CursorHookHost : public HeadlessWindowHost {
  public:
    using HeadlessWindowHost::HeadlessWindowHost;
    void SetCursor(int nCursorId) override {
        HeadlessWindowHost::SetCursor(nCursorId);
        if (onCursor) onCursor(nCursorId);
    }
    std::function<void(int)> onCursor;
};

// One view in its own headless window, with the messages a user's keys and mouse send it.
class ViewHarness {
  public:
    explicit ViewHarness(int nWidth = 640, int nHeight = 480);
    ViewHarness(const ViewHarness&) = delete;
    ViewHarness& operator=(const ViewHarness&) = delete;

    std::vector<std::string> ViewLines() const { return LinesOf(view.Lines()); }
    // The view's text replaced, as New and Open replace it.
    void SetText(const std::vector<std::string>& lines);
    // The same, then Home: the refresh that follows a reset, which also places the caret's x.
    void SetTextAndRefresh(const std::vector<std::string>& lines);

    void KeyDown(UINT vk) { view.SendMessage(WM_KEYDOWN, vk, 0); }
    void KeyUp(UINT vk) { view.SendMessage(WM_KEYUP, vk, 0); }
    // A key pressed `times` times (its key-downs, as auto-repeat sends them).
    void Key(UINT vk, int times = 1);
    // A key pressed with a modifier held around it.
    void Held(UINT modifier, UINT vk, int times = 1);
    void Char(UINT ch, int times = 1);
    // The character message of each byte.
    void Type(const std::string& bytes);
    void Mouse(UINT message, WPARAM flags, int x, int y) {
        view.SendMessage(message, flags, MAKEPOINTLPARAM(x, y));
    }
    void Click(int x, int y);
    void Drag(int x1, int y1, int x2, int y2);
    void Command(UINT nId) { view.SendMessage(WM_COMMAND, nId, 0); }
    // Whether the command's update handler enables it.
    bool IsEnabled(UINT nId);
    void Focus() { view.SendMessage(WM_SETFOCUS, 0, 0); }
    void Paint() { view.SendMessage(WM_PAINT); }

    CursorHookHost host;
    CQuorvelView view;
};

// A test of a view in Latin and ASCII mode and of the files it writes and reads in a scratch
// folder of its own.
class FileViewTest : public ::testing::Test, public ViewHarness {
  protected:
    explicit FileViewTest(const std::string& prefix) : m_folder(prefix) {}
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        view.SetModeMirrors(false, false);
    }
    std::string PathOf(const std::string& name) const { return m_folder.PathOf(name); }

    ScratchFolder m_folder;
};

// The text model's invariants, as fatal failures: one line at least, the caret and both ends of
// the selection inside the text, the selection's start not after its end and, without a
// selection, both at one place; the caret line's working copy is that line.
void CheckTextInvariants(const CQuorvelView& view);
