// Cost of keystrokes and editing commands in the editor view, refresh included, by text length.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/string_list.h"
#include "editor/conversions.h"
#include "editor/quorvel_view.h"
#include "platform/clipboard.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"
#include "resources/resource_ids.h"
#include "sample_text.h"
#include "spelling/hunspell_checker.h"

namespace {

// Column the caret starts from: inside every line (lines have at least 40 bytes), so that the
// Left/Right pair never crosses a line end and typed text never lands at a line edge.
constexpr int kStartColumn = 20;

// The headless device context records every draw in the host, and the record only grows. It is
// emptied with the clock stopped, once every so many iterations: often enough that the record
// stays near a megabyte at most, rarely enough that stopping and restarting the clock (about a
// microsecond each time) adds about one nanosecond per iteration. Emptying it inside the timing
// instead would add the freeing and regrowing of the record to every pair.
constexpr int kDrainEvery = 1024;

// The text sizes every operation runs at.
constexpr int kSmall = 1;
constexpr int kMedium = 10000;
constexpr int kLarge = 1000000;
// A text of a few pages: the fair baseline for what repaints or scrolls the whole window (page
// moves, which on one line move nothing, and line splits and joins).
constexpr int kFewPages = 100;

struct Editor {
    HeadlessWindowHost host{640, 400};
    CQuorvelView view;
};

// Most benchmarks share one text per size. Select All + Delete + Undo puts every line back as a
// new allocation, which would change the memory layout the other benchmarks walk, so it gets a
// copy of its own.
enum class Copy { Shared, Own };

// One view per line count, built on first use and kept for the whole run, because building and
// filling a million-line text costs far more than all the timed keystrokes together. The view is
// painted once, as the program's window is when it first shows, so that the row cache and the
// scroll bars are set up before any keystroke.
Editor& EditorWith(int nLines, Copy copy = Copy::Shared) {
    static std::map<std::pair<int, Copy>, std::unique_ptr<Editor>> cache;
    auto& slot = cache[{nLines, copy}];
    if (!slot) {
        slot = std::make_unique<Editor>();
        slot->view.AttachHost(&slot->host);
        CStringList lines = MakeSampleLines(nLines);
        slot->view.ResetText(&lines);
        slot->view.SendMessage(WM_PAINT, 0, 0);
        slot->host.TakeDrawing();
    }
    return *slot;
}

// A window message as the program's window passes it to the view.
struct Message {
    UINT message;
    WPARAM wParam;
};
using Messages = std::vector<Message>;

Message Key(UINT vk) {
    return {WM_KEYDOWN, vk};
}
Message Char(UINT ch) {
    return {WM_CHAR, ch};
}
Message Command(UINT nId) {
    return {WM_COMMAND, nId};
}

// Keys pressed while a modifier is held, as the program gets them: the modifier's key-down,
// the keys, the modifier's key-up.
Messages Chord(UINT modifier, std::initializer_list<UINT> keys) {
    Messages messages{{WM_KEYDOWN, modifier}};
    for (const UINT vk : keys)
        messages.push_back(Key(vk));
    messages.push_back({WM_KEYUP, modifier});
    return messages;
}

Messages Join(Messages a, const Messages& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void Send(CQuorvelView& view, const Messages& messages) {
    for (const Message& m : messages)
        view.SendMessage(m.message, m.wParam, 0);
}

// Keystrokes and commands in a message sequence; the modifiers of a chord do not count.
int64_t Keystrokes(const Messages& messages) {
    return std::count_if(messages.begin(), messages.end(), [](const Message& m) {
        const bool modifier = m.wParam == VK_CONTROL || m.wParam == VK_SHIFT;
        return m.message == WM_CHAR || m.message == WM_COMMAND ||
               (m.message == WM_KEYDOWN && !modifier);
    });
}

// Where the caret starts: line 1, the middle line or the last line.
enum class Line { First, Middle, Last };

int LineNumber(Line where, int nLines) {
    switch (where) {
        case Line::First:
            return 1;
        case Line::Middle:
            return (nLines + 1) / 2;
        case Line::Last:
            break;
    }
    return nLines;
}

// Puts the caret at a line and column the way a user gets there, and drops what the moves drew.
// The last line: Ctrl+PgDn. Another line: Ctrl+PgUp, then the scroll bar's thumb dragged to
// bring the line to the top row, then a click on that row. Then Home and Right.
bool PutCaret(Editor& editor, int nLine, int nCol) {
    CQuorvelView& view = editor.view;
    if (nLine == view.LineCount()) {
        Send(view, Chord(VK_CONTROL, {VK_NEXT}));
    } else {
        Send(view, Chord(VK_CONTROL, {VK_PRIOR}));
        if (nLine > 1) {
            editor.host.SetScrollTrackPos(SB_VERT, nLine - 1);
            view.SendMessage(WM_VSCROLL, SB_THUMBTRACK, 0);
            view.SendMessage(WM_VSCROLL, SB_THUMBPOSITION, 0);
            const int y = (nLine - view.TopLine() - 1) * view.LineHeight() + view.LineHeight() / 2;
            view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(10, y));
            view.SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(10, y));
        }
    }
    view.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < nCol; ++i)
        view.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    editor.host.TakeDrawing();
    return view.Caret() == TextPos{nCol, nLine} && !view.HasSelection();
}

// The benchmark's text with the caret placed, or null (with the benchmark marked failed) if the
// caret is not where the measurement needs it.
Editor* EditorAt(benchmark::State& state, Line where, int nCol, Copy copy = Copy::Shared) {
    const int nLines = static_cast<int>(state.range(0));
    Editor& editor = EditorWith(nLines, copy);
    if (editor.view.LineCount() != nLines || !PutCaret(editor, LineNumber(where, nLines), nCol)) {
        state.SkipWithError("the caret is not at the start line and column");
        return nullptr;
    }
    return &editor;
}

// Times one iteration of work and empties the draw record with the clock stopped. Reports the
// draws per iteration, so that an operation that starts repainting more shows in the output.
template <typename Work>
void TimePairs(benchmark::State& state, HeadlessWindowHost& host, Work work,
               int64_t keystrokes = 2) {
    int sinceDrain = 0;
    double draws = 0;
    for (auto _ : state) {
        work();
        if (++sinceDrain == kDrainEvery) {
            state.PauseTiming();
            draws += static_cast<double>(host.TakeDrawing().size());
            state.ResumeTiming();
            sinceDrain = 0;
        }
    }
    draws += static_cast<double>(host.TakeDrawing().size());
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * keystrokes);
}

// After the loop the text and the caret must be as before: otherwise the iterations did not undo
// each other and measured different work.
void CheckUnchanged(benchmark::State& state, const CQuorvelView& view, TextPos caret,
                    const CString& line) {
    if (view.LineCount() != state.range(0) || view.Caret() != caret || view.HasSelection() ||
        view.WorkingCopy() != line) {
        state.SkipWithError("the operations did not restore the text and the caret");
    }
}

bool Expect(benchmark::State& state, bool ok, const char* what) {
    if (!ok) state.SkipWithError(what);
    return ok;
}

// A keystroke pair (or a few keystrokes) that leaves the text and the caret as it found them.
struct PairCase {
    const char* name;
    Line line;
    int nCol;
    Messages keys;
    std::vector<int> sizes;
};

void BM_Pair(benchmark::State& state, const PairCase& pair) {
    Editor* editor = EditorAt(state, pair.line, pair.nCol);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    // A vertical move keeps the caret's pixel x, so the column it comes back to can be one off
    // the start column; after one pair the caret is where every later pair brings it back.
    Send(view, pair.keys);
    editor->host.TakeDrawing();
    const TextPos caret = view.Caret();
    const CString line = view.WorkingCopy();
    TimePairs(
        state, editor->host,
        [&view, &pair] {
            Send(view, pair.keys);
            benchmark::DoNotOptimize(view.Caret());
        },
        Keystrokes(pair.keys));
    CheckUnchanged(state, view, caret, line);
}

// Typing, Enter and Backspace each repaint the edited rows; the caret moves repaint only when
// the window scrolls or the selection changes. What a 1-line text cannot show has a small text
// that can: 2 lines for Up and for a join, a few pages for the edits and moves that repaint or
// scroll a full window.
const std::vector<PairCase>& PairCases() {
    static const std::vector<PairCase> cases = {
        // One typed character, and the Backspace that takes it away again.
        {"BM_TypeAndBackspace",
         Line::Last,
         kStartColumn,
         {Char('a'), Char(8)},
         {kSmall, kFewPages, kMedium, kLarge}},
        // Backspace at column 0 joins the line to the one above; Enter splits them again.
        {"BM_BackspaceJoinAndEnter",
         Line::Last,
         0,
         {Char(8), Key(VK_RETURN)},
         {2, kFewPages, kMedium, kLarge}},
        // Enter splits the line at the caret; Backspace at column 0 joins it again.
        {"BM_EnterAndBackspace",
         Line::Last,
         kStartColumn,
         {Key(VK_RETURN), Char(8)},
         {kSmall, kFewPages, kMedium, kLarge}},
        {"BM_LeftRight",
         Line::Last,
         kStartColumn,
         {Key(VK_LEFT), Key(VK_RIGHT)},
         {kSmall, kMedium, kLarge}},
        {"BM_UpDown",
         Line::Last,
         kStartColumn,
         {Key(VK_UP), Key(VK_DOWN)},
         {kSmall, 2, kMedium, kLarge}},
        // From the middle, so that both keys move a whole page and the window scrolls.
        {"BM_PageDownUp",
         Line::Middle,
         kStartColumn,
         {Key(VK_NEXT), Key(VK_PRIOR)},
         {kSmall, kFewPages, kMedium, kLarge}},
        // From line 1 to the last line and back; on more than a page the window scrolls.
        {"BM_CtrlPageDownUp",
         Line::First,
         kStartColumn,
         Join(Chord(VK_CONTROL, {VK_NEXT}), Chord(VK_CONTROL, {VK_PRIOR})),
         {kSmall, kFewPages, kMedium, kLarge}},
        // Shift+PgDn selects a page from the middle; Shift+PgUp takes the selection away again.
        {"BM_ShiftPageDownUp",
         Line::Middle,
         kStartColumn,
         Chord(VK_SHIFT, {VK_NEXT, VK_PRIOR}),
         {kSmall, kFewPages, kMedium, kLarge}},
    };
    return cases;
}

// What the headless device context alone spends recording the draws of one type-and-Backspace
// pair: the same draws, taken from one real pair, replayed straight into a device context of
// the window and drained the same way. A real window does not keep this record, so subtracting
// this from BM_TypeAndBackspace leaves the editor's own cost.
void BM_RecordTypingDraws(benchmark::State& state) {
    Editor* editor = EditorAt(state, Line::Last, kStartColumn);
    if (!editor) return;
    HeadlessWindowHost& host = editor->host;
    Send(editor->view, {Char('a'), Char(8)});
    const std::vector<DrawOp> ops = host.TakeDrawing();
    const auto dc = host.GetClientDC();
    TimePairs(state, host, [&ops, &dc] {
        for (const DrawOp& op : ops) {
            if (op.kind == DrawOp::Kind::Text) {
                dc->TextOut(op.rect.left, op.rect.top, op.text.data(),
                            static_cast<int>(op.text.size()));
            } else {
                dc->FillSolidRect(op.rect, op.backColor);
            }
        }
    });
}

// Ten Windows-1251 letters, typed once as one run of the undo journal.
const CString kTypedRun = "\xEA\xEB\xE0\xE2\xE8\xE0\xF2\xF3\xF0\xE0";  // клавиатура

// Undo takes the typed run away, Redo puts it back; the run is typed once before the loop and
// undone once after it.
void BM_UndoRedoTypedRun(benchmark::State& state) {
    Editor* editor = EditorAt(state, Line::Last, kStartColumn);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    const TextPos start = view.Caret();
    const CString line = view.WorkingCopy();
    for (const char c : kTypedRun)
        view.SendMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
    editor->host.TakeDrawing();
    const TextPos caret = view.Caret();
    const CString typed = view.WorkingCopy();
    const Messages undoRedo = {Command(ID_EDIT_UNDO), Command(ID_EDIT_REDO)};
    Send(view, {Command(ID_EDIT_UNDO)});
    if (Expect(state, view.WorkingCopy() == line, "Undo did not take the typed run away")) {
        Send(view, {Command(ID_EDIT_REDO)});
        TimePairs(state, editor->host, [&view, &undoRedo] {
            Send(view, undoRedo);
            benchmark::DoNotOptimize(view.Caret());
        });
        CheckUnchanged(state, view, caret, typed);
    }
    Send(view, {Command(ID_EDIT_UNDO)});
    editor->host.TakeDrawing();
    if (view.WorkingCopy() != line || view.Caret() != start) {
        state.SkipWithError("the typed run did not go again");
    }
}

// 1,000,000 bytes of the sample text's lines, each ended by CR LF, as the clipboard holds them.
constexpr size_t kPasteBytes = 1000000;

const CString& PasteText() {
    static const CString text = [] {
        SampleText sample;
        CString t;
        while (t.size() < kPasteBytes)
            t += sample.NextLine() + "\r\n";
        t.resize(kPasteBytes);
        // A CR without its LF would be a line break of its own kind; the cut must not make one.
        if (t.back() == '\r') t.back() = '\xE0';
        return t;
    }();
    return text;
}

// Paste of a 1 MB multi-line text at the caret, then Undo. The clipboard is set once; the view
// looks at it when it gains the focus, as the program's window does.
void BM_PasteAndUndo(benchmark::State& state) {
    Editor* editor = EditorAt(state, Line::Last, kStartColumn);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    const TextPos caret = view.Caret();
    const CString line = view.WorkingCopy();
    const CString& text = PasteText();
    CClipboard(editor->host.Clipboard()).SetText(text);
    view.SendMessage(WM_SETFOCUS, 0, 0);
    const int nBreaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Send(view, {Command(ID_EDIT_PASTE)});
    const bool pasted = view.LineCount() == state.range(0) + nBreaks;
    Send(view, {Command(ID_EDIT_UNDO)});
    editor->host.TakeDrawing();
    if (!Expect(state, pasted, "Paste did not insert the clipboard's lines")) return;
    const Messages pasteUndo = {Command(ID_EDIT_PASTE), Command(ID_EDIT_UNDO)};
    TimePairs(state, editor->host, [&view, &pasteUndo] {
        Send(view, pasteUndo);
        benchmark::DoNotOptimize(view.Caret());
    });
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPasteBytes));
    CheckUnchanged(state, view, caret, line);
}

// Select All, Delete, Undo: the whole text goes and comes back. Undo leaves the text selected
// with the caret on line 1; Left takes the selection away after the loop.
void BM_SelectAllDeleteUndo(benchmark::State& state) {
    Editor* editor = EditorAt(state, Line::First, 0, Copy::Own);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    const TextPos caret = view.Caret();
    const CString first = view.WorkingCopy();
    const CString last(CStringList::GetAt(view.Lines().GetTailPosition()));
    const TextPos end{static_cast<int>(last.size()), view.LineCount()};
    const Messages selectDeleteUndo = {Command(ID_EDIT_SELECT_ALL), Key(VK_DELETE),
                                       Command(ID_EDIT_UNDO)};
    Send(view, {Command(ID_EDIT_SELECT_ALL), Key(VK_DELETE)});
    const bool deleted = view.LineCount() == 1 && view.WorkingCopy().empty();
    Send(view, {Command(ID_EDIT_UNDO)});
    editor->host.TakeDrawing();
    if (!Expect(state, deleted, "Select All + Delete did not empty the text")) return;
    TimePairs(
        state, editor->host,
        [&view, &selectDeleteUndo] {
            Send(view, selectDeleteUndo);
            benchmark::DoNotOptimize(view.Caret());
        },
        3);
    const bool allBack = view.HasSelection() && view.SelectionStart() == TextPos{0, 1} &&
                         view.SelectionEnd() == end &&
                         CStringList::GetAt(view.Lines().GetTailPosition()) == last;
    Send(view, {Key(VK_LEFT)});
    editor->host.TakeDrawing();
    if (Expect(state, allBack, "Undo did not bring the whole text back selected")) {
        CheckUnchanged(state, view, caret, first);
    }
}

// A word of capitals that the sample text, all small letters and spaces, cannot hold in this
// case; Find ignores case, so the check on where it lands matters.
const CString kWord = "\xDF\xC1\xCB\xCE\xCA\xCE\xCA\xCE\xCD\xC5\xD6";  // ЯБЛОКОКОНЕЦ

// The word is typed once on the line 10 lines above the end (line 1 of a short text). Each
// iteration goes to the start of the text (Ctrl+PgUp, then Home; Ctrl+Home is Home here) and
// finds forward, as the Find dialog's button does, which selects the word.
void BM_FindNearEnd(benchmark::State& state) {
    const int nLines = static_cast<int>(state.range(0));
    const int nWordLine = std::max(1, nLines - 10);
    Editor& editor = EditorWith(nLines);
    CQuorvelView& view = editor.view;
    if (!Expect(state, PutCaret(editor, nWordLine, kStartColumn), "the caret is not placed")) {
        return;
    }
    const CString line = view.WorkingCopy();
    // The bytes that the search passes over before it reaches the word.
    int64_t bytesBefore = kStartColumn;
    POSITION pos = view.Lines().GetHeadPosition();
    for (int n = 1; n < nWordLine; ++n)
        bytesBefore += static_cast<int64_t>(CStringList::GetNext(pos).size());
    for (const char c : kWord)
        view.SendMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
    view.SetFindBackward(false);
    const TextPos wordStart{kStartColumn, nWordLine};
    const TextPos wordEnd{kStartColumn + static_cast<int>(kWord.size()), nWordLine};
    const Messages toStart = Join(Chord(VK_CONTROL, {VK_PRIOR}), {Key(VK_HOME)});
    TimePairs(
        state, editor.host,
        [&view, &toStart] {
            Send(view, toStart);
            view.FindText(kWord);
            benchmark::DoNotOptimize(view.Caret());
        },
        Keystrokes(toStart) + 1);
    state.SetBytesProcessed(state.iterations() * bytesBefore);
    const bool found = view.LineCount() == nLines && view.Caret() == wordEnd &&
                       view.HasSelection() && view.SelectionStart() == wordStart &&
                       view.SelectionEnd() == wordEnd;
    // Backspace takes the selected word away again.
    view.SendMessage(WM_CHAR, 8, 0);
    editor.host.TakeDrawing();
    if (Expect(state, found, "Find did not select the word")) {
        CheckUnchanged(state, view, wordStart, line);
    }
}

// 100 MB of the sample text's lines (about 1.25 million), selected whole and converted.
constexpr size_t kConvertBytes = 100'000'000;

Editor& HundredMegabyteEditor() {
    static const std::unique_ptr<Editor> editor = [] {
        auto e = std::make_unique<Editor>();
        e->view.AttachHost(&e->host);
        SampleText sample;
        CStringList lines;
        size_t bytes = 0;
        while (bytes < kConvertBytes) {
            CString line = sample.NextLine();
            bytes += line.size();
            lines.AddTail(line);
        }
        e->view.ResetText(&lines);
        e->view.SendMessage(WM_PAINT, 0, 0);
        e->host.TakeDrawing();
        return e;
    }();
    return *editor;
}

// Select All and one conversion of the whole 100 MB text, its journal edit included; the Undo
// that brings the text back runs with the clock stopped, and its time is the "undo_s" counter.
// The sample text is Cyrillic: To Latin changes every letter, the layout fix goes to the US
// layout, and the passport spellings make the text about a quarter longer.
void BM_ConvertSelected100MB(benchmark::State& state, UINT nCommand) {
    Editor& editor = HundredMegabyteEditor();
    CQuorvelView& view = editor.view;
    const int nLines = view.LineCount();
    const CString first(CStringList::GetAt(view.Lines().GetHeadPosition()));
    const Messages selectConvert = {Command(ID_EDIT_SELECT_ALL), Command(nCommand)};
    double undoSeconds = 0;
    bool converted = true;
    for (auto _ : state) {
        Send(view, selectConvert);
        state.PauseTiming();
        converted = converted && view.HasSelection() && view.LineCount() == nLines &&
                    CStringList::GetAt(view.Lines().GetHeadPosition()) != first;
        const auto start = std::chrono::steady_clock::now();
        Send(view, {Command(ID_EDIT_UNDO)});
        undoSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        editor.host.TakeDrawing();
        state.ResumeTiming();
    }
    state.counters["undo_s"] = benchmark::Counter(undoSeconds, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kConvertBytes));
    Send(view, {Key(VK_LEFT)});
    editor.host.TakeDrawing();
    const bool back =
        view.LineCount() == nLines && CStringList::GetAt(view.Lines().GetHeadPosition()) == first;
    if (Expect(state, converted, "the conversion did not change the selected text")) {
        Expect(state, back, "Undo did not bring the text back");
    }
}

// The conversion alone, without the view: the same 100 MB as one text, lines joined by CR LF as
// a gathered selection joins them.
void BM_ConvertText100MB(benchmark::State& state, Conversion conversion) {
    static const CString text = [] {
        CString t;
        t.reserve(kConvertBytes + kConvertBytes / 30);
        SampleText sample;
        while (t.size() < kConvertBytes)
            t += sample.NextLine() + "\r\n";
        return t;
    }();
    for (auto _ : state) {
        const CString converted = ConvertText(conversion, text);
        benchmark::DoNotOptimize(converted.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Find of a word the 100 MB text does not hold, forward from its start or backward from its end:
// every byte is looked at and nothing changes, so every iteration does the same work.
void BM_FindAbsent100MB(benchmark::State& state, bool bBackward) {
    Editor& editor = HundredMegabyteEditor();
    CQuorvelView& view = editor.view;
    const int nLines = view.LineCount();
    const CString last(CStringList::GetAt(view.Lines().GetTailPosition()));
    const TextPos from = bBackward ? TextPos{static_cast<int>(last.size()), nLines} : TextPos{0, 1};
    Send(view, bBackward ? Join(Chord(VK_CONTROL, {VK_NEXT}), {Key(VK_END)})
                         : Join(Chord(VK_CONTROL, {VK_PRIOR}), {Key(VK_HOME)}));
    editor.host.TakeDrawing();
    if (!Expect(state, view.Caret() == from && !view.HasSelection(), "the caret is not placed")) {
        return;
    }
    view.SetFindBackward(bBackward);
    for (auto _ : state) {
        view.FindText(kWord);
        benchmark::DoNotOptimize(view.Caret());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kConvertBytes));
    view.SetFindBackward(false);
    editor.host.TakeDrawing();
    Expect(state, view.Caret() == from && !view.HasSelection(), "Find found the absent word");
}

// The system's Russian and English dictionaries, or the tests' small ones where they are missing.
HunspellChecker& BenchSpellChecker() {
    static HunspellChecker checker;
    static const bool loaded = [] {
        checker.LoadSystemDictionaries();
        const std::string folder = VESTRUM_TEST_DICTIONARIES;
        if (!checker.HasLanguage(SpellLanguage::Russian)) {
            checker.LoadDictionary(SpellLanguage::Russian,
                                   {folder + "/test_ru.aff", folder + "/test_ru.dic"});
        }
        return true;
    }();
    static_cast<void>(loaded);
    return checker;
}

// As EditorWith, with spelling on: every visible word is checked, and in the sample text nearly
// every one is unknown and underlined.
Editor& SpellingEditorWith(int nLines) {
    static std::map<int, std::unique_ptr<Editor>> cache;
    auto& slot = cache[nLines];
    if (!slot) {
        slot = std::make_unique<Editor>();
        slot->view.AttachHost(&slot->host);
        slot->view.SetSpellChecker(&BenchSpellChecker(), "");
        CStringList lines = MakeSampleLines(nLines);
        slot->view.ResetText(&lines);
        slot->view.SendMessage(WM_PAINT, 0, 0);
        slot->host.TakeDrawing();
    }
    return *slot;
}

// BM_TypeAndBackspace with spelling on: the typed word and the row's other words are checked
// (from the verdicts kept per word after the first pair) and the row's marks drawn again.
void BM_TypeAndBackspaceWithSpelling(benchmark::State& state) {
    const int nLines = static_cast<int>(state.range(0));
    Editor& editor = SpellingEditorWith(nLines);
    if (!PutCaret(editor, LineNumber(Line::Last, nLines), kStartColumn)) {
        state.SkipWithError("the caret is not at the start line and column");
        return;
    }
    CQuorvelView& view = editor.view;
    const Messages keys = {Char('a'), Char(8)};
    Send(view, keys);
    editor.host.TakeDrawing();
    const TextPos caret = view.Caret();
    const CString line = view.WorkingCopy();
    TimePairs(state, editor.host, [&view, &keys] {
        Send(view, keys);
        benchmark::DoNotOptimize(view.Caret());
    });
    CheckUnchanged(state, view, caret, line);
}

void RegisterPairs() {
    for (const PairCase& pair : PairCases()) {
        auto* bm = benchmark::RegisterBenchmark(
            pair.name, [&pair](benchmark::State& state) { BM_Pair(state, pair); });
        bm->ArgName("lines");
        for (const int n : pair.sizes)
            bm->Arg(n);
    }
}

}  // namespace

BENCHMARK(BM_TypeAndBackspaceWithSpelling)
    ->ArgName("lines")
    ->Arg(kSmall)
    ->Arg(kMedium)
    ->Arg(kLarge);
BENCHMARK(BM_RecordTypingDraws)->ArgName("lines")->Arg(kSmall)->Arg(kMedium)->Arg(kLarge);
BENCHMARK(BM_UndoRedoTypedRun)->ArgName("lines")->Arg(kSmall)->Arg(kMedium)->Arg(kLarge);
BENCHMARK(BM_PasteAndUndo)->ArgName("lines")->Arg(kSmall)->Arg(kMedium)->Arg(kLarge);
BENCHMARK(BM_SelectAllDeleteUndo)->ArgName("lines")->Arg(kSmall)->Arg(kMedium);
// About half a second per iteration: a fixed count keeps the run short.
BENCHMARK(BM_SelectAllDeleteUndo)->ArgName("lines")->Arg(kLarge)->Iterations(3);
BENCHMARK(BM_FindNearEnd)->ArgName("lines")->Arg(kSmall)->Arg(kMedium)->Arg(kLarge);
// About a second per iteration, and as much again for the Undo.
BENCHMARK_CAPTURE(BM_ConvertSelected100MB, to_latin, ID_CONVERT_LATIN)->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertSelected100MB, keyboard_layout, ID_CONVERT_LAYOUT)->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertSelected100MB, passport_latin, ID_CONVERT_PASSPORT)->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertText100MB, to_latin, Conversion::ToLatin)->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertText100MB, keyboard_layout, Conversion::KeyboardLayout)->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertText100MB, passport_latin, Conversion::PassportLatin)->Iterations(3);
// Forward and backward look at the same bytes, so their times should be near each other.
BENCHMARK_CAPTURE(BM_FindAbsent100MB, forward, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAbsent100MB, backward, true)->Unit(benchmark::kMillisecond);

// The draw record is freed at every drain and grows again from nothing. With the C library's
// usual settings the freed megabyte goes back to the system, and growing the record again faults
// its pages back in: several hundred page faults per drain, a microsecond per iteration, and only
// in some runs, depending on what else is on the heap. Keeping freed memory in the process
// removes that artefact of the headless record; a real window keeps no such record.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    RegisterPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
