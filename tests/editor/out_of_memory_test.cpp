// Memory running out at any allocation of the line list during a keystroke, a paste, an Open, an
// Undo or a Redo: "Not enough memory." is shown, and the text, the journal, the caret and the
// selection are exactly as they were; the program goes on working.
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "platform/constants.h"
#include "platform/headless/headless_frame.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"
#include "platform/keyboard.h"
#include "platform/string_list.h"
#include "resources/resource_ids.h"

namespace {

// The whole program on the headless backend, reached as the backends reach it: keys and
// commands through the frame.
class Program {
  public:
    Program() : viewHost(640, 400, platform) {
        EXPECT_TRUE(app.InitInstance(frameHost, viewHost, {}));
    }

    // A key with the modifier keys' own presses around it, as a keyboard gives it.
    void Press(UINT vk, char32_t text = 0, bool bShift = false, bool bCtrl = false) {
        CMainFrame& frame = *app.Frame();
        if (bCtrl) frame.OnKeyDown(KeyPress{VK_CONTROL, true, false, false, 0});
        if (bShift) frame.OnKeyDown(KeyPress{VK_SHIFT, bCtrl, false, true, 0});
        frame.OnKeyDown(KeyPress{vk, bCtrl, false, bShift, text});
        frame.OnKeyUp(vk, false);
        if (bShift) frame.OnKeyUp(VK_SHIFT, false);
        if (bCtrl) frame.OnKeyUp(VK_CONTROL, false);
        frame.OnIdle();
    }
    // Lower-case letters, digits, spaces and line breaks.
    void Type(const std::string& text) {
        for (const char c : text) {
            if (c == '\n') {
                Press(VK_RETURN, U'\r');
            } else if (c >= 'a' && c <= 'z') {
                Press(static_cast<UINT>(c - 'a' + 'A'), static_cast<char32_t>(c));
            } else {
                Press(static_cast<UINT>(c), static_cast<char32_t>(c));
            }
        }
    }
    void Command(UINT nId) {
        app.Frame()->OnCommand(nId);
        app.Frame()->OnIdle();
    }
    // Another program's text on the clipboard; the view looks at it when it gains the focus.
    void OfferClipboard(const std::u16string& text) {
        ClipboardContents contents;
        contents.unicode = text;
        platform.Clipboard().SetContents(contents);
        View().SendMessage(WM_KILLFOCUS);
        View().SendMessage(WM_SETFOCUS);
    }
    // Open, answering No to the save question a modified text brings.
    void Open(const std::string& path) {
        if (View().IsModified()) platform.QueueAnswer(IDNO);
        platform.QueueDialogResult(path);
        Command(ID_FILE_OPEN);
    }
    // The boxes that said memory ran out; the questions are left out.
    std::vector<ShownMessageBox> TakeReports() {
        std::vector<ShownMessageBox> reports;
        for (ShownMessageBox& box : platform.TakeMessageBoxes()) {
            if ((box.nType & 0x0F) == MB_OK) reports.push_back(std::move(box));
        }
        return reports;
    }
    CQuorvelView& View() { return *app.View(); }

    HeadlessPlatform platform;
    HeadlessFrameHost frameHost{platform};
    HeadlessWindowHost viewHost;
    CQuorvelApp app;
};

// What the user has: the text and what shows where it is, and the journal.
struct State {
    std::vector<std::string> lines;
    std::string workingCopy;
    TextPos caret;
    bool bHasSel = false;
    TextPos selStart;
    TextPos selEnd;
    bool bCaretAtStart = true;
    bool bModified = false;
    int nUndo = 0;
    int nRedo = 0;
    std::string title;
    int nTopLine = 0;

    static State Of(Program& p) {
        CQuorvelView& view = p.View();
        State s;
        for (POSITION pos = view.Lines().GetHeadPosition(); pos;)
            s.lines.emplace_back(CStringList::GetNext(pos));
        s.workingCopy = view.WorkingCopy();
        s.caret = view.Caret();
        s.bHasSel = view.HasSelection();
        if (s.bHasSel) {
            s.selStart = view.SelectionStart();
            s.selEnd = view.SelectionEnd();
            s.bCaretAtStart = view.CaretAtStart();
        }
        s.bModified = view.IsModified();
        s.nUndo = view.UndoCount();
        s.nRedo = view.RedoCount();
        s.title = p.frameHost.GetWindowText();
        s.nTopLine = view.TopLine();
        return s;
    }
    bool operator==(const State& o) const {
        return lines == o.lines && workingCopy == o.workingCopy && caret == o.caret &&
               bHasSel == o.bHasSel && selStart == o.selStart && selEnd == o.selEnd &&
               bCaretAtStart == o.bCaretAtStart && bModified == o.bModified && nUndo == o.nUndo &&
               nRedo == o.nRedo && title == o.title && nTopLine == o.nTopLine;
    }
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    out << "{";
    for (const std::string& line : s.lines)
        out << '"' << line << "\" ";
    return out << "} caret " << s.caret.nLine << ":" << s.caret.nCol << " working copy \""
               << s.workingCopy << "\" selection " << s.bHasSel << " " << s.selStart.nLine << ":"
               << s.selStart.nCol << "-" << s.selEnd.nLine << ":" << s.selEnd.nCol
               << (s.bCaretAtStart ? " at start" : " at end") << " modified " << s.bModified
               << " undo " << s.nUndo << " redo " << s.nRedo << " title \"" << s.title << "\" top "
               << s.nTopLine;
}

using Steps = std::function<void(Program&)>;

struct Case {
    const char* name;
    Steps setup;
    Steps action;
    // Allocations tried one by one up to here, then every step-th one (a big text has many).
    int nEveryUpTo = INT_MAX;
    int nStep = 1;
};

// Runs the action with the line list's allocations failing from the nPass-th on, for every
// nPass until the action no longer meets a failure. Each failure must show the message and
// leave everything as it was; the same action then does what it does with enough memory.
void ExpectWholeOrNothing(const Case& c) {
    SCOPED_TRACE(c.name);
    State before;
    State after;
    {
        Program p;
        c.setup(p);
        p.TakeReports();
        before = State::Of(p);
        c.action(p);
        after = State::Of(p);
        ASSERT_TRUE(p.TakeReports().empty());
    }
    ASSERT_FALSE(before == after) << "the action changes nothing";
    int nFailures = 0;
    for (int nPass = 0;; nPass += nPass < c.nEveryUpTo ? 1 : c.nStep) {
        ASSERT_LT(nPass, 1000000) << "the action never ends without a failure";
        SCOPED_TRACE("allocations before the failure: " + std::to_string(nPass));
        Program p;
        c.setup(p);
        p.TakeReports();
        CStringList::InjectAllocationFailures(nPass, INT_MAX);
        c.action(p);
        CStringList::InjectAllocationFailures(0, 0);
        const std::vector<ShownMessageBox> boxes = p.TakeReports();
        if (boxes.empty()) {
            EXPECT_EQ(State::Of(p), after);
            break;
        }
        ++nFailures;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Not enough memory.");
        EXPECT_EQ(boxes[0].caption, "Quorvel");
        EXPECT_EQ(boxes[0].nType, MB_OK | MB_ICONHAND);
        ASSERT_EQ(State::Of(p), before);
        c.action(p);
        ASSERT_EQ(State::Of(p), after) << "after the failure the action works";
        ASSERT_TRUE(p.TakeReports().empty());
        // The journal still matches the text: Undo and Redo go between the two states.
        if (after.nUndo > before.nUndo) {
            p.Command(ID_EDIT_UNDO);
            EXPECT_EQ(State::Of(p).lines, before.lines);
            p.Command(ID_EDIT_REDO);
            EXPECT_EQ(State::Of(p).lines, after.lines);
        }
    }
    EXPECT_GT(nFailures, 0) << "no allocation of the line list was met";
}

void ThreeLines(Program& p) {
    p.Type("first line\nsecond\nthe third line");
    p.Press(VK_PRIOR, 0, false, true);  // Ctrl+PgUp: line 1
    p.Press(VK_HOME);
}

// From the caret, n characters to the right selected.
void SelectRight(Program& p, int n) {
    for (int i = 0; i < n; ++i)
        p.Press(VK_RIGHT, 0, true);
}

std::u16string ManyLines(int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i)
        text += u"pasted line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\r\n";
    return text;
}

// A file of its own in the temporary folder, removed with the object.
class TempFile {
  public:
    explicit TempFile(const std::string& bytes) {
        char pattern[] = "/tmp/vestrum-oom-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        m_path = pattern;
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace

TEST(OutOfMemory, AKeystrokeHappensWholeOrNotAtAll) {
    const auto typeOn = [](Program& p) { p.Type("x"); };
    const Case cases[] = {
        {"a letter on an empty text", [](Program&) {}, typeOn},
        {"a letter inside a line", ThreeLines, typeOn},
        {"a letter over a selection of three lines",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_RIGHT);
             p.Press(VK_DOWN, 0, true);
             p.Press(VK_DOWN, 0, true);
         },
         typeOn},
        {"Enter inside a line",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_RIGHT);
         },
         [](Program& p) { p.Press(VK_RETURN, U'\r'); }},
        {"Enter over a selection",
         [](Program& p) {
             ThreeLines(p);
             SelectRight(p, 14);
         },
         [](Program& p) { p.Press(VK_RETURN, U'\r'); }},
        {"Tab", ThreeLines, [](Program& p) { p.Press(VK_TAB, U'\t'); }},
        {"Backspace joining two lines",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_DOWN);
         },
         [](Program& p) { p.Press(VK_BACK, U'\b'); }},
        {"Delete at a line's end joining the next",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_END);
         },
         [](Program& p) { p.Press(VK_DELETE); }},
        {"Delete of a selection",
         [](Program& p) {
             ThreeLines(p);
             SelectRight(p, 20);
         },
         [](Program& p) { p.Press(VK_DELETE); }},
    };
    for (const Case& c : cases)
        ExpectWholeOrNothing(c);
}

TEST(OutOfMemory, APasteHappensWholeOrNotAtAll) {
    const Case cases[] = {
        {"three lines at the caret",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_RIGHT);
             p.OfferClipboard(u"one\r\ntwo\r\nthree");
         },
         [](Program& p) { p.Command(ID_EDIT_PASTE); }},
        {"over a selection of two lines",
         [](Program& p) {
             ThreeLines(p);
             SelectRight(p, 15);
             p.OfferClipboard(u"one\r\ntwo\r\nthree");
         },
         [](Program& p) { p.Command(ID_EDIT_PASTE); }},
        {"a big text of many lines",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_DOWN);
             p.OfferClipboard(ManyLines(3000));
         },
         [](Program& p) { p.Command(ID_EDIT_PASTE); }, 40, 97},
        {"Cut of a selection",
         [](Program& p) {
             ThreeLines(p);
             SelectRight(p, 15);
         },
         [](Program& p) { p.Command(ID_EDIT_CUT); }},
    };
    for (const Case& c : cases)
        ExpectWholeOrNothing(c);
}

TEST(OutOfMemory, AnOpenReplacesTheTextWholeOrNotAtAll) {
    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += "line " + std::to_string(i) + (i % 7 == 0 ? "\twith a tab\r\n" : "\r\n");
    const TempFile small("one\r\ntwo\r\nthree");
    const TempFile many(big);
    const Case cases[] = {
        {"a small file over a typed text", ThreeLines, [&](Program& p) { p.Open(small.Path()); }},
        {"a file of many lines", ThreeLines, [&](Program& p) { p.Open(many.Path()); }, 40, 13},
        {"New", ThreeLines,
         [](Program& p) {
             p.platform.QueueAnswer(IDNO);
             p.Command(ID_FILE_NEW);
         }},
    };
    for (const Case& c : cases)
        ExpectWholeOrNothing(c);
}

TEST(OutOfMemory, UndoAndRedoHappenWholeOrNotAtAll) {
    const auto typedOverASelection = [](Program& p) {
        ThreeLines(p);
        SelectRight(p, 15);
        p.Type("ab");
    };
    const auto pastedOverASelection = [](Program& p) {
        ThreeLines(p);
        SelectRight(p, 15);
        p.OfferClipboard(u"one\r\ntwo\r\nthree");
        p.Command(ID_EDIT_PASTE);
    };
    const auto undo = [](Program& p) { p.Command(ID_EDIT_UNDO); };
    const auto redo = [](Program& p) { p.Command(ID_EDIT_REDO); };
    const auto thenUndo = [undo](Steps setup) {
        return [setup, undo](Program& p) {
            setup(p);
            undo(p);
        };
    };
    const Case cases[] = {
        {"Undo of typing", ThreeLines, undo},
        {"Redo of typing", thenUndo(ThreeLines), redo},
        {"Undo of typing over a selection: both records or neither", typedOverASelection, undo},
        {"Redo of typing over a selection", thenUndo(typedOverASelection), redo},
        {"Undo of a paste over a selection", pastedOverASelection, undo},
        {"Redo of a paste over a selection", thenUndo(pastedOverASelection), redo},
        {"Undo of a line join",
         [](Program& p) {
             ThreeLines(p);
             p.Press(VK_DOWN);
             p.Press(VK_BACK, U'\b');
         },
         undo},
        {"Redo of a deleted selection", thenUndo([](Program& p) {
             ThreeLines(p);
             SelectRight(p, 20);
             p.Press(VK_DELETE);
         }),
         redo},
    };
    for (const Case& c : cases)
        ExpectWholeOrNothing(c);
}
