// Cost per keystroke of the editor view on a 1-line text against a 1,000,000-line text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "editor/quorvel_view.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"
#include "platform/string_list.h"

namespace {

// Column the caret starts from: inside every line (lines have at least 40 bytes), so that the
// Left/Right pair never crosses a line end and typed text never lands at a line edge.
constexpr int kStartColumn = 20;

// Russian-looking Windows-1251 lines of 40..120 bytes: Cyrillic letters 0xE0..0xFF with a space
// about every seventh byte. A fixed generator keeps every run measuring the same text.
CStringList MakeText(int nLines) {
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    CStringList lines;
    for (int i = 0; i < nLines; ++i) {
        const int length = 40 + static_cast<int>(next() % 81);
        CString line;
        line.reserve(static_cast<size_t>(length));
        for (int k = 0; k < length; ++k) {
            const std::uint32_t r = next();
            line.push_back(r % 7 == 0 ? ' ' : static_cast<char>(0xE0 + (r / 7) % 32));
        }
        lines.AddTail(std::move(line));
    }
    return lines;
}

struct Editor {
    HeadlessWindowHost host{640, 400};
    CQuorvelView view;
};

// One view per line count, built on first use and kept for the whole run, because building and
// filling a million-line text costs far more than all the timed keystrokes together.
Editor& EditorWith(int nLines) {
    static std::map<int, std::unique_ptr<Editor>> cache;
    auto& slot = cache[nLines];
    if (!slot) {
        slot = std::make_unique<Editor>();
        slot->view.AttachHost(&slot->host);
        CStringList lines = MakeText(nLines);
        slot->view.ResetText(&lines);
    }
    return *slot;
}

// Puts the caret on the last line at kStartColumn, the way a user gets there: Ctrl+PgDn, Home,
// then Right. Returns the view, or null (with the benchmark marked failed) if the caret is not
// where the measurement needs it.
CQuorvelView* CaretOnLastLine(benchmark::State& state) {
    const int nLines = static_cast<int>(state.range(0));
    CQuorvelView& view = EditorWith(nLines).view;
    view.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    view.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    view.SendMessage(WM_KEYUP, VK_CONTROL, 0);
    view.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < kStartColumn; ++i)
        view.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    if (view.LineCount() != nLines || view.Caret() != TextPos{kStartColumn, nLines}) {
        state.SkipWithError("the caret is not on the last line at the start column");
        return nullptr;
    }
    return &view;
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

// One typed character and the Backspace that takes it away again, so the line keeps its length.
void BM_TypeAndBackspace(benchmark::State& state) {
    CQuorvelView* view = CaretOnLastLine(state);
    if (!view) return;
    const CString line = view->WorkingCopy();
    for (auto _ : state) {
        view->SendMessage(WM_CHAR, 'a', 0);
        view->SendMessage(WM_CHAR, 8, 0);
        benchmark::DoNotOptimize(view->Caret());
    }
    CheckUnchanged(state, *view, line);
    state.SetItemsProcessed(state.iterations() * 2);
}

// Left then Right: the caret moves within the line and comes back.
void BM_LeftRight(benchmark::State& state) {
    CQuorvelView* view = CaretOnLastLine(state);
    if (!view) return;
    const CString line = view->WorkingCopy();
    for (auto _ : state) {
        view->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        benchmark::DoNotOptimize(view->Caret());
    }
    CheckUnchanged(state, *view, line);
    state.SetItemsProcessed(state.iterations() * 2);
}

// Up then Down: the caret goes to the line above and back. On a 1-line text both keys find no
// line to go to, so the 2-line text is the baseline where the move really happens.
void BM_UpDown(benchmark::State& state) {
    CQuorvelView* view = CaretOnLastLine(state);
    if (!view) return;
    const CString line = view->WorkingCopy();
    for (auto _ : state) {
        view->SendMessage(WM_KEYDOWN, VK_UP, 0);
        view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        benchmark::DoNotOptimize(view->Caret());
    }
    CheckUnchanged(state, *view, line);
    state.SetItemsProcessed(state.iterations() * 2);
}

}  // namespace

BENCHMARK(BM_TypeAndBackspace)->ArgName("lines")->Arg(1)->Arg(1000000);
BENCHMARK(BM_LeftRight)->ArgName("lines")->Arg(1)->Arg(1000000);
BENCHMARK(BM_UpDown)->ArgName("lines")->Arg(1)->Arg(2)->Arg(1000000);

BENCHMARK_MAIN();
