// Time to rebuild the widest-line cache of a 100 MB text, as the first paint after opening it does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/string_list.h"
#include "editor/quorvel_view.h"
#include "platform/headless/headless_window.h"
#include "sample_text.h"

namespace {

// Bytes of text, line breaks not counted: the size of a big file a user may open.
constexpr size_t kTextBytes = 100'000'000;

// The sample text's first lines up to kTextBytes, and the width of the widest of them, worked
// out here from the window's width table so that the view's answer can be checked.
struct BigText {
    std::vector<CString> lines;
    size_t bytes = 0;
    int widest = 0;
};

// Built once for the whole run: generating 100 MB takes longer than one rebuild.
const BigText& HundredMegabytes() {
    static const BigText text = [] {
        BigText big;
        SampleText sample;
        const CharWidths& widths = DefaultProportionalWidths();
        while (big.bytes < kTextBytes) {
            CString line = sample.NextLine();
            int width = 0;
            for (const char c : line)
                width += widths[static_cast<unsigned char>(c)];
            big.widest = std::max(big.widest, width);
            big.bytes += line.size();
            big.lines.push_back(std::move(line));
        }
        return big;
    }();
    return text;
}

struct Editor {
    HeadlessWindowHost host{640, 400};
    CQuorvelView view;
};

// A new view holding the text, with its widest-line cache empty: only a new view is sure to
// have an empty cache, because giving a view another text does not empty it.
std::unique_ptr<Editor> NewEditorWith(const BigText& text) {
    auto editor = std::make_unique<Editor>();
    editor->view.AttachHost(&editor->host);
    CStringList lines;
    for (const CString& line : text.lines)
        lines.AddTail(line);
    editor->view.ResetText(&lines);
    return editor;
}

// Only MaxLineWidth() is timed: with the cache empty it measures every line and keeps the ten
// widest. Building the view and its 1.25 million lines, and freeing them, is done with the clock
// stopped.
void BM_RebuildWidestLineCache(benchmark::State& state) {
    const BigText& text = HundredMegabytes();
    std::unique_ptr<Editor> editor;
    int width = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.reset();
        editor = NewEditorWith(text);
        state.ResumeTiming();
        width = editor->view.MaxLineWidth();
        benchmark::DoNotOptimize(width);
    }
    if (width != text.widest)
        state.SkipWithError("the rebuilt cache does not hold the widest line");
    state.counters["lines"] = static_cast<double>(text.lines.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.bytes));
}

}  // namespace

BENCHMARK(BM_RebuildWidestLineCache)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
