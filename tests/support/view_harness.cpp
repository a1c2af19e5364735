// The unit tests' view harness: text in and out, keys, mouse, commands and the invariants.
#include "view_harness.h"

#include <gtest/gtest.h>

#include "platform/cmd_ui.h"
#include "textfile/text_format.h"

// Drives one editor view with the messages a user's input would cause and reads its text back as
// plain strings. Text enters through ResetText or as key and character messages, and the longer
// gestures are built from single messages in the order a window delivers them. CheckTextInvariants
// then holds the view's list of lines, line count, caret, working copy and selection against one
// another.
std::vector<std::string> LinesOf(const CStringList& list) {
    std::vector<std::string> lines;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        lines.emplace_back(CStringList::GetNext(pos));
    return lines;
}

std::vector<std::string> SplitLines(const CString& text) {
    CStringList list;
    SplitTextToLines(text, list);
    return LinesOf(list);
}

CharWidths FixedWidths(int w) {
    CharWidths widths{};
    widths.fill(w);
    return widths;
}

ViewHarness::ViewHarness(int nWidth, int nHeight) : host(nWidth, nHeight) {
    // The class declares host before view, so host is built first and destroyed last, and this
    // pointer stays good for the view's whole life.
    view.AttachHost(&host);
}

void ViewHarness::SetText(const std::vector<std::string>& lines) {
    CStringList list;
    for (const std::string& line : lines)
        list.AddTail(line);
    view.ResetText(&list);
}

void ViewHarness::SetTextAndRefresh(const std::vector<std::string>& lines) {
    SetText(lines);
    KeyDown(VK_HOME);
}

void ViewHarness::Key(UINT vk, int times) {
    for (int i = 0; i < times; ++i)
        KeyDown(vk);
}

void ViewHarness::Held(UINT modifier, UINT vk, int times) {
    // The modifier goes down once and comes up after the last repeat, so all the presses fall
    // under one hold.
    KeyDown(modifier);
    Key(vk, times);
    KeyUp(modifier);
}

void ViewHarness::Char(UINT ch, int times) {
    for (int i = 0; i < times; ++i)
        view.SendMessage(WM_CHAR, ch, 0);
}

void ViewHarness::Type(const std::string& bytes) {
    // Through unsigned char, so that byte 0xE0 is sent as 224 and not as a sign-extended value.
    for (const char c : bytes)
        Char(static_cast<unsigned char>(c));
}

void ViewHarness::Click(int x, int y) {
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Mouse(WM_LBUTTONUP, 0, x, y);
}

void ViewHarness::Drag(int x1, int y1, int x2, int y2) {
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x1, y1);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, x2, y2);
    Mouse(WM_LBUTTONUP, 0, x2, y2);
}

bool ViewHarness::IsEnabled(UINT nId) {
    CCmdUI ui(nId);
    // A command whose handler returns false counts as disabled, whatever m_bEnabled says.
    return view.OnUpdateCmdUI(nId, &ui) && ui.m_bEnabled;
}

void CheckTextInvariants(const CQuorvelView& view) {
    const std::vector<std::string> lines = LinesOf(view.Lines());
    ASSERT_GE(lines.size(), 1u);
    ASSERT_EQ(static_cast<int>(lines.size()), view.LineCount());
    const TextPos caret = view.Caret();
    // Lines count from 1 and columns from 0. The line bounds must hold before lines is indexed
    // with nLine - 1. A column equal to the line's size is valid: the caret then stands after the
    // last byte.
    ASSERT_GE(caret.nLine, 1);
    ASSERT_LE(caret.nLine, view.LineCount());
    const std::string& caretLine = lines[static_cast<size_t>(caret.nLine - 1)];
    ASSERT_GE(caret.nCol, 0);
    ASSERT_LE(caret.nCol, static_cast<int>(caretLine.size()));
    ASSERT_EQ(view.WorkingCopy(), caretLine);
    const TextPos start = view.SelectionStart();
    const TextPos end = view.SelectionEnd();
    // Without a selection both ends stand at the anchor a Shift move starts from.
    if (!view.HasSelection()) {
        ASSERT_EQ(start, end) << "no selection, yet its ends are (" << start.nLine << ", "
                              << start.nCol << ") and (" << end.nLine << ", " << end.nCol << ")";
    }
    ASSERT_FALSE(end < start);
    for (const TextPos& p : {start, end}) {
        ASSERT_GE(p.nLine, 1);
        ASSERT_LE(p.nLine, view.LineCount());
        ASSERT_GE(p.nCol, 0);
        ASSERT_LE(p.nCol, static_cast<int>(lines[static_cast<size_t>(p.nLine - 1)].size()));
    }
}
