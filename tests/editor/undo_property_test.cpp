// Undo to the start and Redo to the end give every text back byte for byte after random edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "support/view_harness.h"

namespace {

using Text = std::vector<std::string>;

std::string Show(const Text& text) {
    std::string out;
    for (const auto& line : text) {
        if (!out.empty()) out += '|';
        for (const char c : line) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F) {
                out += c;
            } else {
                static const char kHex[] = "0123456789ABCDEF";
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        }
    }
    return out;
}

// A fresh view in a headless window that has the focus, with the few ways a user reaches it.
class Harness : public ViewHarness {
  public:
    Harness() { Focus(); }

    // Puts Unicode text on the clipboard as another program would; the view looks at it when
    // it gains the focus.
    void OfferClipboard(const std::u16string& text) {
        ClipboardContents contents;
        contents.unicode = text;
        host.Clipboard().SetContents(contents);
        view.SendMessage(WM_KILLFOCUS, 0, 0);
        view.SendMessage(WM_SETFOCUS, 0, 0);
    }

    void CheckInvariants() {
        ASSERT_NO_FATAL_FAILURE(CheckTextInvariants(view));
        ASSERT_GE(view.UndoCount(), 0);
        ASSERT_GE(view.RedoCount(), 0);
    }
};

// The texts the journal must give back: states[k] is the text with k records done. A record
// that only the second half of an action is (typing over a selection) has no state of its own.
class Journal {
  public:
    explicit Journal(const Text& start) : m_states{start} {}

    // After anything but Undo and Redo: a new or extended record (nothing left to redo) sets
    // the state at the done count; without one the text must not have changed.
    void AfterEdit(const CQuorvelView& view, const Text& text) {
        const auto done = static_cast<size_t>(view.UndoCount());
        if (view.RedoCount() == 0) {
            m_states.resize(done + 1);
            m_states[done] = text;
        } else {
            ASSERT_LT(done, m_states.size());
            ASSERT_EQ(Show(text), Show(m_states[done])) << "a change left no record";
        }
    }
    // After Undo and Redo the text is the one that had that many records done.
    void AfterReplay(const CQuorvelView& view, const Text& text) const {
        const auto done = static_cast<size_t>(view.UndoCount());
        ASSERT_LT(done, m_states.size());
        ASSERT_EQ(static_cast<size_t>(view.UndoCount() + view.RedoCount()) + 1, m_states.size());
        ASSERT_EQ(Show(text), Show(m_states[done])) << "with " << done << " records done";
    }
    const Text& Newest() const { return m_states.back(); }

  private:
    std::vector<Text> m_states;
};

struct RunOptions {
    unsigned seed = 1;
    int steps = 3000;
    bool controlBytes = false;  // type raw control bytes as characters too
};

class RandomEditor {
  public:
    RandomEditor(Harness& t, std::mt19937& rng, bool controlBytes)
        : m_t(t), m_rng(rng), m_bControlBytes(controlBytes) {}

    int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    Text StartingText() {
        static const char kBytes[] = "abcdefghijklmnopqrstuvwxyz ABCXYZ .,;:!?-_0123456789";
        Text lines(static_cast<size_t>(Roll(1, 8)));
        for (auto& line : lines) {
            const int n = Roll(0, 30);
            for (int i = 0; i < n; ++i) {
                // Bytes as a file gives them: 0x20 … 0xFF, Cyrillic among them.
                line += Roll(0, 3) == 0 ? static_cast<char>(Roll(0x80, 0xFF))
                                        : kBytes[Roll(0, static_cast<int>(sizeof kBytes) - 2)];
            }
        }
        return lines;
    }

    std::u16string ClipboardText() {
        static const std::u16string kPieces[] = {
            u"a",      u"b",      u"xyz",    u" ",          u"  ",           u"\t",     u"\r\n",
            u"\n",     u"\r",     u"\u0001", u"\u0007",     u"\u001b",       u"\u0430", u"\u0401",
            u"\u044f", u"\u00e9", u"\u4e2d", u"\U0001F600", u"\u0438\u0306", u"\u2116", u"."};
        std::u16string text;
        const int n = Roll(0, 12);
        for (int i = 0; i < n; ++i)
            text += kPieces[Roll(0, static_cast<int>(std::size(kPieces)) - 1)];
        return text;
    }

    UINT TypedChar() {
        static const UINT kChars[] = {'a', 'q', 'x', 'o',  'e',  'z',  ' ',  ' ',  ' ', '.',
                                      ',', '1', '_', 0xE6, 0xFF, 0xB8, 0xA8, 0x98, 0x80};
        static const UINT kControl[] = {1, 0x0A, 0x0D, 2, 0x1F, 0x7F};
        if (m_bControlBytes && Roll(0, 3) == 0) return kControl[Roll(0, 5)];
        return kChars[Roll(0, static_cast<int>(std::size(kChars)) - 1)];
    }

    // One random action; returns what it was, and whether it was Undo or Redo.
    std::string Step(bool& bReplay) {
        bReplay = false;
        CQuorvelView& view = m_t.view;
        const int r = Roll(0, 99);
        const int x = Roll(-4, 300);
        const int y = Roll(0, 16 * (view.LineCount() + 1));
        if (r < 30) {
            const UINT ch = TypedChar();
            m_t.Char(ch);
            return "char " + std::to_string(ch);
        }
        if (r < 34) {
            // A capital with Shift held.
            m_t.KeyDown(VK_SHIFT);
            m_t.Char(static_cast<UINT>('A' + Roll(0, 25)));
            m_t.KeyUp(VK_SHIFT);
            return "capital";
        }
        if (r < 36) {
            // A Ctrl chord: the key gives its control code.
            m_t.KeyDown(VK_CONTROL);
            m_t.Char(static_cast<UINT>(Roll(1, 26)));
            m_t.KeyUp(VK_CONTROL);
            return "Ctrl chord";
        }
        if (r < 39) {
            m_t.Char(9);
            return "Tab";
        }
        if (r < 43) {
            m_t.KeyDown(VK_RETURN);
            m_t.Char(13);
            return "Enter";
        }
        if (r < 48) {
            m_t.Char(8);
            return "Backspace";
        }
        if (r < 53) {
            m_t.KeyDown(VK_DELETE);
            return "Delete";
        }
        if (r < 60) {
            static const UINT kMoves[] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,
                                          VK_HOME, VK_END,   VK_PRIOR, VK_NEXT};
            const bool shift = Roll(0, 1) == 1;
            const bool ctrl = Roll(0, 4) == 0;
            if (shift) m_t.KeyDown(VK_SHIFT);
            if (ctrl) m_t.KeyDown(VK_CONTROL);
            const UINT vk = kMoves[Roll(0, 7)];
            for (int i = Roll(1, 4); i > 0; --i)
                m_t.KeyDown(vk);
            if (ctrl) m_t.KeyUp(VK_CONTROL);
            if (shift) m_t.KeyUp(VK_SHIFT);
            return std::string(shift ? "Shift+" : "") + (ctrl ? "Ctrl+" : "") + "key " +
                   std::to_string(vk);
        }
        if (r < 64) {
            m_t.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            m_t.Mouse(WM_LBUTTONUP, 0, x, y);
            return "click";
        }
        if (r < 66) {
            m_t.KeyDown(VK_SHIFT);
            m_t.Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, x, y);
            m_t.Mouse(WM_LBUTTONUP, MK_SHIFT, x, y);
            m_t.KeyUp(VK_SHIFT);
            return "Shift+click";
        }
        if (r < 70) {
            const int x2 = Roll(-4, 300);
            const int y2 = Roll(0, 16 * (view.LineCount() + 1));
            m_t.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            m_t.Mouse(WM_MOUSEMOVE, MK_LBUTTON, x2, y2);
            m_t.Mouse(WM_LBUTTONUP, 0, x2, y2);
            return "drag";
        }
        if (r < 72) {
            m_t.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            m_t.Mouse(WM_LBUTTONUP, 0, x, y);
            m_t.Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
            m_t.Mouse(WM_LBUTTONUP, 0, x, y);
            return "double-click";
        }
        if (r < 74) {
            m_t.Command(ID_EDIT_SELECT_ALL);
            return "Select All";
        }
        if (r < 80) {
            if (Roll(0, 2) != 0) m_t.OfferClipboard(ClipboardText());
            m_t.Command(ID_EDIT_PASTE);
            return "Paste";
        }
        if (r < 83) {
            m_t.Command(ID_EDIT_COPY);
            return "Copy";
        }
        if (r < 86) {
            m_t.Command(ID_EDIT_CUT);
            return "Cut";
        }
        if (r < 92) {
            bReplay = true;
            m_t.Command(ID_EDIT_UNDO);
            return "Undo";
        }
        if (r < 97) {
            bReplay = true;
            m_t.Command(ID_EDIT_REDO);
            return "Redo";
        }
        view.SetModeMirrors(Roll(0, 1) == 1, Roll(0, 1) == 1);
        return "modes";
    }

  private:
    Harness& m_t;
    std::mt19937& m_rng;
    bool m_bControlBytes;
};

// Caret and selection as a user sees them.
struct CaretState {
    TextPos caret;
    bool hasSel = false;
    TextPos selStart;
    TextPos selEnd;
    bool caretAtStart = true;

    static CaretState Of(const CQuorvelView& view) {
        CaretState s;
        s.caret = view.Caret();
        s.hasSel = view.HasSelection();
        if (s.hasSel) {
            s.selStart = view.SelectionStart();
            s.selEnd = view.SelectionEnd();
            s.caretAtStart = view.CaretAtStart();
        }
        return s;
    }
    std::string Show() const {
        std::string out = "caret " + std::to_string(caret.nLine) + ":" + std::to_string(caret.nCol);
        if (hasSel) {
            out += " selection " + std::to_string(selStart.nLine) + ":" +
                   std::to_string(selStart.nCol) + "-" + std::to_string(selEnd.nLine) + ":" +
                   std::to_string(selEnd.nCol) + (caretAtStart ? " at start" : " at end");
        }
        return out;
    }
};

// Undoing an action puts caret and selection back where they were just before it: a deleted
// selection comes back selected with the caret at its end, every other edit leaves no selection
// and the caret where the edit began. before[k] is that state for the action that made record k+1.
void CheckUndoneState(const CQuorvelView& view,
                      const std::vector<std::optional<CaretState>>& before) {
    const auto done = static_cast<size_t>(view.UndoCount());
    if (done >= before.size() || !before[done]) return;
    ASSERT_EQ(CaretState::Of(view).Show(), before[done]->Show()) << "after undoing to " << done;
}

// Redoing an action puts the caret where the action left it, with no selection: after[k] is the
// state when record k was last made or extended.
void CheckRedoneState(const CQuorvelView& view,
                      const std::vector<std::optional<CaretState>>& after) {
    const auto done = static_cast<size_t>(view.UndoCount());
    if (done >= after.size() || !after[done]) return;
    ASSERT_FALSE(view.HasSelection()) << "after redoing to " << done;
    ASSERT_EQ(CaretState::Of(view).Show(), after[done]->Show()) << "after redoing to " << done;
}

void RunRandomEdits(const RunOptions& options) {
    SCOPED_TRACE("seed " + std::to_string(options.seed));
    Harness t;
    std::mt19937 rng(options.seed);
    RandomEditor editor(t, rng, options.controlBytes);
    t.view.SetModeMirrors(editor.Roll(0, 1) == 1, editor.Roll(0, 1) == 1);
    const Text start = editor.StartingText();
    t.SetTextAndRefresh(start);
    t.view.SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);  // a reset text has nothing to undo
    ASSERT_EQ(Show(t.ViewLines()), Show(start));
    ASSERT_FALSE(t.IsEnabled(ID_EDIT_UNDO));
    ASSERT_FALSE(t.IsEnabled(ID_EDIT_REDO));

    Journal journal(start);
    std::vector<std::optional<CaretState>> before;
    std::vector<std::optional<CaretState>> after;
    for (int step = 0; step < options.steps; ++step) {
        const CaretState stateBefore = CaretState::Of(t.view);
        const Text textBefore = t.ViewLines();
        const int doneBefore = t.view.UndoCount();
        const int undoableBefore = t.view.UndoCount();
        bool bReplay = false;
        const std::string what = editor.Step(bReplay);
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_NO_FATAL_FAILURE(t.CheckInvariants());
        const Text text = t.ViewLines();
        if (bReplay) {
            ASSERT_NO_FATAL_FAILURE(journal.AfterReplay(t.view, text));
            if (t.view.UndoCount() < undoableBefore) {
                ASSERT_NO_FATAL_FAILURE(CheckUndoneState(t.view, before));
            }
        } else {
            ASSERT_NO_FATAL_FAILURE(journal.AfterEdit(t.view, text));
            // An edit that made or extended a record: where Redo must leave the caret.
            if (t.view.RedoCount() == 0 &&
                (t.view.UndoCount() != doneBefore || text != textBefore)) {
                after.resize(std::max(after.size(), static_cast<size_t>(t.view.UndoCount()) + 1));
                after[static_cast<size_t>(t.view.UndoCount())] = CaretState::Of(t.view);
            }
            if (t.view.RedoCount() == 0 && t.view.UndoCount() > doneBefore) {
                before.resize(static_cast<size_t>(t.view.UndoCount()));
                before[static_cast<size_t>(doneBefore)] = stateBefore;
                for (size_t k = static_cast<size_t>(doneBefore) + 1; k < before.size(); ++k) {
                    before[k].reset();  // the second record of the same action
                }
            }
        }
    }
    const Text finalText = t.ViewLines();
    const int nDone = t.view.UndoCount();

    // Undo to the start, passing every earlier state.
    for (int guard = 0; t.IsEnabled(ID_EDIT_UNDO); ++guard) {
        ASSERT_LT(guard, options.steps * 2) << "Undo stays enabled";
        SCOPED_TRACE("final Undo " + std::to_string(guard));
        t.Command(ID_EDIT_UNDO);
        ASSERT_NO_FATAL_FAILURE(t.CheckInvariants());
        ASSERT_NO_FATAL_FAILURE(journal.AfterReplay(t.view, t.ViewLines()));
        ASSERT_NO_FATAL_FAILURE(CheckUndoneState(t.view, before));
    }
    EXPECT_EQ(t.view.UndoCount(), 0);
    ASSERT_EQ(Show(t.ViewLines()), Show(start));

    // Redo to the newest record, passing the final text.
    bool bPassedFinal = nDone == 0;
    for (int guard = 0; t.IsEnabled(ID_EDIT_REDO); ++guard) {
        ASSERT_LT(guard, options.steps * 2) << "Redo stays enabled";
        SCOPED_TRACE("final Redo " + std::to_string(guard));
        t.Command(ID_EDIT_REDO);
        ASSERT_NO_FATAL_FAILURE(t.CheckInvariants());
        ASSERT_NO_FATAL_FAILURE(journal.AfterReplay(t.view, t.ViewLines()));
        ASSERT_NO_FATAL_FAILURE(CheckRedoneState(t.view, after));
        if (t.view.UndoCount() == nDone) {
            ASSERT_EQ(Show(t.ViewLines()), Show(finalText)) << "Redo back to the final text";
            bPassedFinal = true;
        }
    }
    EXPECT_TRUE(bPassedFinal);
    EXPECT_EQ(t.view.RedoCount(), 0);
    ASSERT_EQ(Show(t.ViewLines()), Show(journal.Newest()));
}

}  // namespace

TEST(UndoProperty, UndoAndRedoGiveBackEveryTextAfterRandomEdits) {
    for (const unsigned seed : {1u, 42u, 1251u, 20240611u, 987654321u}) {
        ASSERT_NO_FATAL_FAILURE(RunRandomEdits(RunOptions{seed, 3000, false}));
    }
}

// Typed control bytes (1 and 10 go in as bytes, 13 is ignored) come back exactly, also when a
// selection holding them is deleted and undone: the journal replays typed bytes as they were.
TEST(UndoProperty, TypedControlBytesComeBackExactly) {
    Harness t;
    t.view.SetModeMirrors(false, false);
    t.SetTextAndRefresh({"ab", "cd"});
    t.KeyDown(VK_END);
    for (const UINT ch : std::initializer_list<UINT>{1, 0x0A, 0x0D, 'x'})
        t.Char(ch);
    ASSERT_EQ(Show(t.ViewLines()), Show({"ab\x01\nx", "cd"}));
    t.Command(ID_EDIT_SELECT_ALL);
    t.Char('z');  // the selection with the bytes goes, then z is typed
    ASSERT_EQ(Show(t.ViewLines()), Show({"z"}));
    t.Command(ID_EDIT_UNDO);
    EXPECT_EQ(Show(t.ViewLines()), Show({"ab\x01\nx", "cd"}));
    EXPECT_TRUE(t.view.HasSelection());
    t.Command(ID_EDIT_UNDO);
    EXPECT_EQ(Show(t.ViewLines()), Show({"ab", "cd"}));
    t.Command(ID_EDIT_REDO);
    EXPECT_EQ(Show(t.ViewLines()), Show({"ab\x01\nx", "cd"}));
    t.Command(ID_EDIT_REDO);
    EXPECT_EQ(Show(t.ViewLines()), Show({"z"}));

    for (const unsigned seed : {7u, 1001u, 31337u}) {
        ASSERT_NO_FATAL_FAILURE(RunRandomEdits(RunOptions{seed, 3000, true}));
    }
}
