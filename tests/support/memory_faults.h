// The whole headless program, user actions on it, and the check that an action which runs out of
// memory at any allocation leaves everything as it was: shared by the tests that make the line
// list's allocations fail and those that make every allocation fail.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "base/string_list.h"
#include "platform/constants.h"
#include "platform/headless/headless_frame.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"
#include "platform/keyboard.h"
#include "resources/resource_ids.h"

namespace memory_faults {

// The program on the headless backend, reached as the backends reach it: keys and commands
// through the frame.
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
    // What Open will be given: No to the save question a modified text brings, then the file.
    void PrepareOpen(const std::string& path) {
        if (View().IsModified()) platform.QueueAnswer(IDNO);
        platform.QueueDialogResult(path);
    }
    void Open(const std::string& path) {
        PrepareOpen(path);
        Command(ID_FILE_OPEN);
    }
    // The boxes with only OK (the reports); the questions are left out.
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

// The bytes of a file, and the names in its folder (a temporary file left behind shows there);
// empty when there is none.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ignored;
    const auto folder = std::filesystem::path(path).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the user has: the text and what shows where it is, the journal, and the watched file.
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
    std::string fileBytes;
    std::vector<std::string> folder;

    static State Of(Program& p, const std::string& watchedFile) {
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
        if (!watchedFile.empty()) {
            s.fileBytes = FileBytes(watchedFile);
            s.folder = FolderEntries(watchedFile);
        }
        return s;
    }
    bool operator==(const State& o) const {
        return lines == o.lines && workingCopy == o.workingCopy && caret == o.caret &&
               bHasSel == o.bHasSel && selStart == o.selStart && selEnd == o.selEnd &&
               bCaretAtStart == o.bCaretAtStart && bModified == o.bModified && nUndo == o.nUndo &&
               nRedo == o.nRedo && title == o.title && nTopLine == o.nTopLine &&
               fileBytes == o.fileBytes && folder == o.folder;
    }
};

inline std::ostream& operator<<(std::ostream& out, const State& s) {
    out << "{";
    for (const std::string& line : s.lines)
        out << '"' << line << "\" ";
    out << "} caret " << s.caret.nLine << ":" << s.caret.nCol << " working copy \"" << s.workingCopy
        << "\" selection " << s.bHasSel << " " << s.selStart.nLine << ":" << s.selStart.nCol << "-"
        << s.selEnd.nLine << ":" << s.selEnd.nCol << (s.bCaretAtStart ? " at start" : " at end")
        << " modified " << s.bModified << " undo " << s.nUndo << " redo " << s.nRedo << " title \""
        << s.title << "\" top " << s.nTopLine << " file of " << s.fileBytes.size()
        << " bytes, folder:";
    for (const std::string& name : s.folder)
        out << " " << name;
    return out;
}

using Steps = std::function<void(Program&)>;

struct Case {
    const char* name;
    Steps setup;
    Steps action;
    // Allocations tried one by one up to here, then every step-th one (a big text has many).
    int nEveryUpTo = INT_MAX;
    int nStep = 1;
    // A file whose bytes (and folder) a failure must leave as they were.
    std::string watchedFile{};
    // What the desktop holds ready for the action (a dialog's result, an answer), made before
    // the allocations start failing: only the program's own allocations may fail.
    Steps prepare = [](Program&) {};
};

// How a test makes memory run out: arm(n) lets n allocations pass and makes the next one (or
// all the next ones) fail; disarm() ends it; met() tells whether a failure came (none: when it
// was reported).
struct Injection {
    std::function<void(int)> arm;
    std::function<void()> disarm;
    std::function<bool()> met;
};

// How exactly a reported failure must leave things.
enum class Strictness {
    // As they were before the action, in every respect.
    Exact,
    // An action of several entries (a key's modifier keys, the key, its release, the update of
    // the toolbar after it) may meet its failure in an entry apart from the one that edits:
    // then the edit happened whole and the user is told all the same. So the text and the rest
    // are as before or as after the action, a watched file holds its old or its whole new bytes,
    // and its folder no other file.
    EntriesApart,
};

inline bool SameButTheFile(State a, const State& b) {
    a.fileBytes = b.fileBytes;
    a.folder = b.folder;
    return a == b;
}

// Runs the action with its allocations failing from the nPass-th on, for every nPass until the
// action meets no failure. A failure that reaches the user shows the message and leaves
// everything as it was; the same action then does what it does with enough memory, and Undo and
// Redo go between the two texts. A failure taken care of inside leaves the action's result.
inline void ExpectWholeOrNothing(const Case& c, const Injection& injection,
                                 Strictness strictness = Strictness::Exact) {
    SCOPED_TRACE(c.name);
    State before;
    State after;
    {
        Program p;
        c.setup(p);
        p.TakeReports();
        before = State::Of(p, c.watchedFile);
        c.prepare(p);
        c.action(p);
        after = State::Of(p, c.watchedFile);
        ASSERT_TRUE(p.TakeReports().empty());
    }
    ASSERT_FALSE(before == after) << "the action changes nothing";
    int nTakenBack = 0;
    for (int nPass = 0;; nPass += nPass < c.nEveryUpTo ? 1 : c.nStep) {
        ASSERT_LT(nPass, 1000000) << "the action never ends without a failure";
        SCOPED_TRACE("allocations before the failure: " + std::to_string(nPass));
        Program p;
        c.setup(p);
        p.TakeReports();
        c.prepare(p);
        injection.arm(nPass);
        c.action(p);
        injection.disarm();
        const std::vector<ShownMessageBox> reports = p.TakeReports();
        const State state = State::Of(p, c.watchedFile);
        if (!(injection.met ? injection.met() : !reports.empty())) {
            ASSERT_TRUE(reports.empty());
            EXPECT_EQ(state, after);
            break;
        }
        if (reports.empty()) {
            ASSERT_EQ(state, after) << "a failure went unreported";
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, "Not enough memory.");
        EXPECT_EQ(reports[0].caption, "Quorvel");
        EXPECT_EQ(reports[0].nType, MB_OK | MB_ICONHAND);
        if (strictness == Strictness::Exact) {
            ASSERT_EQ(state, before);
        } else {
            ASSERT_TRUE(SameButTheFile(state, before) || SameButTheFile(state, after)) << state;
            ASSERT_TRUE(state.fileBytes == before.fileBytes || state.fileBytes == after.fileBytes);
            ASSERT_TRUE(state.folder == before.folder || state.folder == after.folder) << state;
            if (!SameButTheFile(state, before)) continue;
        }
        ++nTakenBack;
        c.prepare(p);
        c.action(p);
        ASSERT_TRUE(SameButTheFile(State::Of(p, c.watchedFile), after))
            << "after the failure the action works";
        ASSERT_TRUE(p.TakeReports().empty());
        if (after.nUndo > before.nUndo) {
            p.Command(ID_EDIT_UNDO);
            EXPECT_EQ(State::Of(p, "").lines, before.lines);
            p.Command(ID_EDIT_REDO);
            EXPECT_EQ(State::Of(p, "").lines, after.lines);
        }
    }
    EXPECT_GT(nTakenBack, 0) << "no failure was met and taken back";
}

// Three typed lines, the caret at the start.
inline void ThreeLines(Program& p) {
    p.Type("first line\nsecond\nthe third line");
    p.Press(VK_PRIOR, 0, false, true);  // Ctrl+PgUp: line 1
    p.Press(VK_HOME);
}

// From the caret, n characters to the right selected.
inline void SelectRight(Program& p, int n) {
    for (int i = 0; i < n; ++i)
        p.Press(VK_RIGHT, 0, true);
}

inline std::u16string ManyLines(int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i)
        text += u"pasted line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\r\n";
    return text;
}

// A folder of its own in the temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/vestrum-memory-XXXXXX";
        if (::mkdtemp(pattern)) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // A file in it with these bytes.
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string path = m_path + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

  private:
    std::string m_path;
};

inline std::vector<Case> KeystrokeCases() {
    const auto typeOn = [](Program& p) { p.Type("x"); };
    return {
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
}

inline std::vector<Case> PasteCases() {
    return {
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
}

// Files in the folder, which must outlive the cases.
inline std::vector<Case> OpenCases(const TempFolder& folder) {
    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += "line " + std::to_string(i) + (i % 7 == 0 ? "\twith a tab\r\n" : "\r\n");
    const std::string small = folder.File("small.txt", "one\r\ntwo\r\nthree");
    const std::string many = folder.File("many.txt", big);
    const auto open = [](Program& p) { p.Command(ID_FILE_OPEN); };
    return {
        {"a small file over a typed text", ThreeLines, open, INT_MAX, 1, "",
         [small](Program& p) { p.PrepareOpen(small); }},
        {"a file of many lines", ThreeLines, open, 40, 13, "",
         [many](Program& p) { p.PrepareOpen(many); }},
        {"New", ThreeLines, [](Program& p) { p.Command(ID_FILE_NEW); }, INT_MAX, 1, "",
         [](Program& p) { p.platform.QueueAnswer(IDNO); }},
    };
}

// Lines long enough to be shown from the file's bytes until they are edited, in files in the
// folder, which must outlive the cases.
inline std::vector<Case> LongLineCases(const TempFolder& folder) {
    std::string line;
    for (int i = 0; line.size() < 70000; ++i)
        line += "word" + std::to_string(i) + " ";
    const std::string first = folder.File("long.txt", line + "\r\nshort\r\n" + line + "x");
    const std::string second = folder.File("long2.txt", "y" + line);
    const auto opened = [first](Program& p) {
        p.Open(first);
        ASSERT_EQ(p.View().LineCount(), 3);
    };
    const auto openedAndTyped = [opened](Program& p) {
        opened(p);
        p.Type("ab");
    };
    return {
        {"a letter at the start of a long line just opened", opened,
         [](Program& p) { p.Type("x"); }},
        {"Enter inside it",
         [opened](Program& p) {
             opened(p);
             for (int i = 0; i < 3; ++i)
                 p.Press(VK_RIGHT);
         },
         [](Program& p) { p.Press(VK_RETURN, U'\r'); }},
        {"Backspace joining a long line to a short one",
         [opened](Program& p) {
             opened(p);
             p.Press(VK_DOWN);
             p.Press(VK_DOWN);
         },
         [](Program& p) { p.Press(VK_BACK, U'\b'); }},
        {"Undo of typing on it", openedAndTyped, [](Program& p) { p.Command(ID_EDIT_UNDO); }},
        {"an open over it", opened, [](Program& p) { p.Command(ID_FILE_OPEN); }, 40, 13, "",
         [second](Program& p) { p.PrepareOpen(second); }},
    };
}

inline std::vector<Case> UndoRedoCases() {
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
    return {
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
}

}  // namespace memory_faults
