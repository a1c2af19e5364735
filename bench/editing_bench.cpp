// Cost per keystroke of the editor view, refresh included: a 1-line against a 1,000,000-line text.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <vector>

#include "editor/quorvel_view.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"
#include "platform/string_list.h"
#include "sample_text.h"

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

struct Editor {
    HeadlessWindowHost host{640, 400};
    CQuorvelView view;
};

// One view per line count, built on first use and kept for the whole run, because building and
// filling a million-line text costs far more than all the timed keystrokes together. The view is
// painted once, as the program's window is when it first shows, so that the row cache and the
// scroll bars are set up before any keystroke.
Editor& EditorWith(int nLines) {
    static std::map<int, std::unique_ptr<Editor>> cache;
    auto& slot = cache[nLines];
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

// Puts the caret on the last line at kStartColumn, the way a user gets there: Ctrl+PgDn, Home,
// then Right. Returns the editor, or null (with the benchmark marked failed) if the caret is not
// where the measurement needs it. What the moves drew is dropped.
Editor* CaretOnLastLine(benchmark::State& state) {
    const int nLines = static_cast<int>(state.range(0));
    Editor& editor = EditorWith(nLines);
    CQuorvelView& view = editor.view;
    view.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    view.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    view.SendMessage(WM_KEYUP, VK_CONTROL, 0);
    view.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < kStartColumn; ++i)
        view.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    editor.host.TakeDrawing();
    if (view.LineCount() != nLines || view.Caret() != TextPos{kStartColumn, nLines}) {
        state.SkipWithError("the caret is not on the last line at the start column");
        return nullptr;
    }
    return &editor;
}

// Times one keystroke pair per iteration and empties the draw record with the clock stopped.
// Reports the draws per pair, so that a pair that starts repainting more shows in the output.
template <typename Pair>
void TimePairs(benchmark::State& state, HeadlessWindowHost& host, Pair pair) {
    int sinceDrain = 0;
    double draws = 0;
    for (auto _ : state) {
        pair();
        if (++sinceDrain == kDrainEvery) {
            state.PauseTiming();
            draws += static_cast<double>(host.TakeDrawing().size());
            state.ResumeTiming();
            sinceDrain = 0;
        }
    }
    draws += static_cast<double>(host.TakeDrawing().size());
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 2);
}

// After the loop the text and the caret must be as before: otherwise the pairs did not undo each
// other and the iterations measured different work.
void CheckUnchanged(benchmark::State& state, const CQuorvelView& view, const CString& line) {
    const int nLines = static_cast<int>(state.range(0));
    if (view.LineCount() != nLines || view.Caret() != TextPos{kStartColumn, nLines} ||
        view.WorkingCopy() != line) {
        state.SkipWithError("the keystroke pair did not restore the text and the caret");
    }
}

void TypeAndBackspace(CQuorvelView& view) {
    view.SendMessage(WM_CHAR, 'a', 0);
    view.SendMessage(WM_CHAR, 8, 0);
}

// One typed character and the Backspace that takes it away again, so the line keeps its length.
// Each keystroke ends in a refresh that repaints the edited row.
void BM_TypeAndBackspace(benchmark::State& state) {
    Editor* editor = CaretOnLastLine(state);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    const CString line = view.WorkingCopy();
    TimePairs(state, editor->host, [&view] {
        TypeAndBackspace(view);
        benchmark::DoNotOptimize(view.Caret());
    });
    CheckUnchanged(state, view, line);
}

// What the headless device context alone spends recording the draws of one type-and-Backspace
// pair: the same draws, taken from one real pair, replayed straight into a device context of
// the window and drained the same way. A real window does not keep this record, so subtracting
// this from BM_TypeAndBackspace leaves the editor's own cost.
void BM_RecordTypingDraws(benchmark::State& state) {
    Editor* editor = CaretOnLastLine(state);
    if (!editor) return;
    HeadlessWindowHost& host = editor->host;
    TypeAndBackspace(editor->view);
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

// Left then Right: the caret moves within the line and comes back; nothing is repainted.
void BM_LeftRight(benchmark::State& state) {
    Editor* editor = CaretOnLastLine(state);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    const CString line = view.WorkingCopy();
    TimePairs(state, editor->host, [&view] {
        view.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        view.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        benchmark::DoNotOptimize(view.Caret());
    });
    CheckUnchanged(state, view, line);
}

// Up then Down: the caret goes to the line above and back. On a 1-line text both keys find no
// line to go to, so the 2-line text is the baseline where the move really happens.
void BM_UpDown(benchmark::State& state) {
    Editor* editor = CaretOnLastLine(state);
    if (!editor) return;
    CQuorvelView& view = editor->view;
    const CString line = view.WorkingCopy();
    TimePairs(state, editor->host, [&view] {
        view.SendMessage(WM_KEYDOWN, VK_UP, 0);
        view.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        benchmark::DoNotOptimize(view.Caret());
    });
    CheckUnchanged(state, view, line);
}

}  // namespace

BENCHMARK(BM_TypeAndBackspace)->ArgName("lines")->Arg(1)->Arg(1000000);
BENCHMARK(BM_RecordTypingDraws)->ArgName("lines")->Arg(1)->Arg(1000000);
BENCHMARK(BM_LeftRight)->ArgName("lines")->Arg(1)->Arg(1000000);
BENCHMARK(BM_UpDown)->ArgName("lines")->Arg(1)->Arg(2)->Arg(1000000);

// The draw record is freed at every drain and grows again from nothing. With the C library's
// usual settings the freed megabyte goes back to the system, and growing the record again faults
// its pages back in: several hundred page faults per drain, a microsecond per iteration, and only
// in some runs, depending on what else is on the heap. Keeping freed memory in the process
// removes that artefact of the headless record; a real window keeps no such record.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
