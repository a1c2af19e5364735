// Whole-text commands on a 100 MB text, against memchr and memcpy of its bytes, with peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_buffer.h"
#include "base/string_list.h"
#include "editor/quorvel_view.h"
#include "platform/clipboard.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"
#include "resources/resource_ids.h"
#include "sample_text.h"
#include "textfile/text_format.h"

namespace {

constexpr size_t kTextBytes = 100'000'000;
constexpr size_t kPasteBytes = 10'000'000;
// ЯБЛОКОКОНЕЦ, which the sample text does not hold.
const CString kWord = "\xDF\xC1\xCB\xCE\xCA\xCE\xCA\xCE\xCD\xC5\xD6";

// The sample text's lines joined by CR LF, as a file holds them, to at least bytes bytes.
CString SampleBytes(size_t bytes) {
    CString text;
    text.reserve(bytes + 200);
    SampleText sample;
    while (text.size() < bytes) {
        text += sample.NextLine();
        text += "\r\n";
    }
    return text;
}

const CString& FileBytes() {
    static const CString text = SampleBytes(kTextBytes);
    return text;
}

// A field of /proc/self/status in bytes (VmRSS: now, VmHWM: the peak since the last reset).
size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0) return std::stoull(line.substr(n)) * 1024;
    }
    return 0;
}

// The memory a case takes beyond what the process held when it started: the peak is reset to
// the resident size (writing 5 to clear_refs), so that building the text does not count. The
// peak of the first iteration ("first_extra_texts") is that of one command on the opened text;
// later ones also hold what the iteration before left (the old clipboard, the last journal text).
class PeakMeter {
  public:
    PeakMeter() {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_nBase = StatusBytes("VmRSS:");
    }
    // Called after every iteration, with the clock stopped or not: only the first reads.
    void AfterIteration(benchmark::State& state) {
        if (m_nFirst != 0) return;
        state.PauseTiming();
        m_nFirst = StatusBytes("VmHWM:");
        state.ResumeTiming();
    }
    void Report(benchmark::State& state, size_t textBytes) const {
        const auto extra = [this](size_t peak) {
            return peak > m_nBase ? static_cast<double>(peak - m_nBase) : 0.0;
        };
        const double all = extra(StatusBytes("VmHWM:"));
        state.counters["extra_MB"] = all / 1e6;
        state.counters["extra_texts"] = all / static_cast<double>(textBytes);
        state.counters["first_extra_texts"] = extra(m_nFirst) / static_cast<double>(textBytes);
    }

  private:
    size_t m_nBase = 0;
    size_t m_nFirst = 0;
};

struct Editor {
    HeadlessWindowHost host{640, 400};
    CQuorvelView view;
};

// A view holding the 100 MB text as an opened file holds it: slices of one buffer.
std::unique_ptr<Editor> OpenedEditor() {
    auto editor = std::make_unique<Editor>();
    editor->view.AttachHost(&editor->host);
    const CString& bytes = FileBytes();
    CStringList lines;
    SplitTextToLines(ByteBuffer(bytes.data(), bytes.size()), lines);
    editor->view.ResetText(&lines);
    editor->view.SendMessage(WM_PAINT, 0, 0);
    editor->host.TakeDrawing();
    return editor;
}

void Command(CQuorvelView& view, UINT nId) {
    view.SendMessage(WM_COMMAND, nId, 0);
}
void Key(CQuorvelView& view, UINT vk) {
    view.SendMessage(WM_KEYDOWN, vk, 0);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Memchr(benchmark::State& state) {
    const CString& text = FileBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(text.data(), 0, text.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// A copy into memory already touched, and one into fresh memory (its page faults included), as
// a command that makes a new text pays them.
void BM_Memcpy(benchmark::State& state, size_t bytes, bool bFresh) {
    const CString text = SampleBytes(bytes);
    std::vector<char> warm(bFresh ? 0 : text.size(), 'x');
    for (auto _ : state) {
        if (bFresh) {
            const std::unique_ptr<char[]> copy(new char[text.size()]);
            std::memcpy(copy.get(), text.data(), text.size());
            benchmark::DoNotOptimize(copy.get());
        } else {
            std::memcpy(warm.data(), text.data(), text.size());
            benchmark::DoNotOptimize(warm.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Find of a word the text does not hold, forward from its start or backward from its end: every
// byte is looked at.
void BM_FindAbsent(benchmark::State& state, bool bBackward) {
    const auto editor = OpenedEditor();
    CQuorvelView& view = editor->view;
    if (bBackward) {
        // Ctrl+PgDn goes to the last line.
        view.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
        Key(view, VK_NEXT);
        view.SendMessage(WM_KEYUP, VK_CONTROL, 0);
        Key(view, VK_END);
        editor->host.TakeDrawing();
    }
    const TextPos from = view.Caret();
    if (from.nLine != (bBackward ? view.LineCount() : 1)) {
        state.SkipWithError("the caret is not placed");
        return;
    }
    view.SetFindBackward(bBackward);
    PeakMeter meter;
    for (auto _ : state) {
        view.FindText(kWord);
        benchmark::DoNotOptimize(view.Caret());
        meter.AfterIteration(state);
    }
    meter.Report(state, FileBytes().size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kTextBytes));
    if (view.Caret() != from || view.HasSelection())
        state.SkipWithError("Find found the absent word");
}

// The clipboard's Windows-1251 text, or empty.
CString ClipboardText(Editor& editor) {
    return CClipboard(editor.host.Clipboard()).GetText().value_or(CString());
}

// Select All + Copy: the clipboard gets the whole text.
void BM_SelectAllCopy(benchmark::State& state) {
    const auto editor = OpenedEditor();
    CQuorvelView& view = editor->view;
    PeakMeter meter;
    for (auto _ : state) {
        Command(view, ID_EDIT_SELECT_ALL);
        Command(view, ID_EDIT_COPY);
        editor->host.TakeDrawing();
        meter.AfterIteration(state);
    }
    meter.Report(state, FileBytes().size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileBytes().size()));
    const CString& bytes = FileBytes();
    if (ClipboardText(*editor) != bytes)
        state.SkipWithError("the clipboard does not hold the text");
}

// Select All + Cut; the Undo that brings the text back runs with the clock stopped ("undo_s").
void BM_SelectAllCut(benchmark::State& state) {
    const auto editor = OpenedEditor();
    CQuorvelView& view = editor->view;
    const int nLines = view.LineCount();
    bool cut = true;
    double undoSeconds = 0;
    PeakMeter meter;
    for (auto _ : state) {
        Command(view, ID_EDIT_SELECT_ALL);
        Command(view, ID_EDIT_CUT);
        state.PauseTiming();
        cut = cut && view.LineCount() == 1;
        const auto start = std::chrono::steady_clock::now();
        Command(view, ID_EDIT_UNDO);
        undoSeconds += SecondsSince(start);
        editor->host.TakeDrawing();
        state.ResumeTiming();
        meter.AfterIteration(state);
    }
    meter.Report(state, FileBytes().size());
    state.counters["undo_s"] = benchmark::Counter(undoSeconds, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileBytes().size()));
    if (!cut || view.LineCount() != nLines) state.SkipWithError("Cut or its Undo went wrong");
}

// Select All + Delete, then Undo: the time of the three, and of the Delete and the Undo alone
// ("delete_s", "undo_s").
void BM_SelectAllDeleteUndo(benchmark::State& state) {
    const auto editor = OpenedEditor();
    CQuorvelView& view = editor->view;
    const int nLines = view.LineCount();
    const CString last(CStringList::GetAt(view.Lines().GetTailPosition()));
    bool deleted = true;
    double deleteSeconds = 0;
    double undoSeconds = 0;
    PeakMeter meter;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Command(view, ID_EDIT_SELECT_ALL);
        Key(view, VK_DELETE);
        deleteSeconds += SecondsSince(start);
        deleted = deleted && view.LineCount() == 1 && view.WorkingCopy().empty();
        start = std::chrono::steady_clock::now();
        Command(view, ID_EDIT_UNDO);
        undoSeconds += SecondsSince(start);
        state.PauseTiming();
        editor->host.TakeDrawing();
        state.ResumeTiming();
        meter.AfterIteration(state);
    }
    meter.Report(state, FileBytes().size());
    state.counters["delete_s"] =
        benchmark::Counter(deleteSeconds, benchmark::Counter::kAvgIterations);
    state.counters["undo_s"] = benchmark::Counter(undoSeconds, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileBytes().size()));
    const bool back = view.LineCount() == nLines &&
                      CStringList::GetAt(view.Lines().GetTailPosition()) == last &&
                      view.HasSelection();
    if (!deleted || !back) state.SkipWithError("Delete or its Undo went wrong");
}

// Paste of 10 MB of lines on the last line of the 100 MB text; the Undo runs with the clock
// stopped.
void BM_Paste10MB(benchmark::State& state) {
    const auto editor = OpenedEditor();
    CQuorvelView& view = editor->view;
    const int nLines = view.LineCount();
    const CString text = SampleBytes(kPasteBytes);
    const int nBreaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    CClipboard(editor->host.Clipboard()).SetText(text);
    view.SendMessage(WM_SETFOCUS, 0, 0);
    view.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    Key(view, VK_NEXT);
    view.SendMessage(WM_KEYUP, VK_CONTROL, 0);
    editor->host.TakeDrawing();
    if (view.Caret().nLine != nLines) {
        state.SkipWithError("the caret is not on the last line");
        return;
    }
    bool pasted = true;
    double undoSeconds = 0;
    PeakMeter meter;
    for (auto _ : state) {
        Command(view, ID_EDIT_PASTE);
        state.PauseTiming();
        pasted = pasted && view.LineCount() == nLines + nBreaks;
        const auto start = std::chrono::steady_clock::now();
        Command(view, ID_EDIT_UNDO);
        undoSeconds += SecondsSince(start);
        editor->host.TakeDrawing();
        state.ResumeTiming();
        meter.AfterIteration(state);
    }
    meter.Report(state, text.size());
    state.counters["undo_s"] = benchmark::Counter(undoSeconds, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    if (!pasted || view.LineCount() != nLines) state.SkipWithError("Paste or its Undo went wrong");
}

}  // namespace

BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, 100MB_warm, kTextBytes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, 100MB_fresh, kTextBytes, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, 10MB_warm, kPasteBytes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, 10MB_fresh, kPasteBytes, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAbsent, forward, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAbsent, backward, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectAllCut)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectAllDeleteUndo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Paste10MB)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
