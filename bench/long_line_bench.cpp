// Cost of keys, caret moves, clicks, repaints and horizontal scrolls on one very long line.
// Usage: vestrum_bench_long_line [MEGABYTES [REPEATS [spelling]]] (100 and 5 by default; spelling:
// the check on, with the system's dictionaries or the tests' own). Prints the median time of each
// step; each step is repeated the same way from the same place.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "editor/quorvel_view.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"
#include "sample_text.h"
#include "spelling/hunspell_checker.h"

namespace {

using Clock = std::chrono::steady_clock;

// One line of the sample text's letters and spaces, nBytes long.
CString MakeLongLine(size_t nBytes) {
    SampleText text;
    CString line;
    // Reserving first keeps a line of 100 MB from being copied over and over as it grows by 41 to
    // 121 bytes a turn.
    line.reserve(nBytes);
    while (line.size() < nBytes)
        line += text.NextLine() + ' ';
    // The last piece can pass nBytes by up to 120 bytes; the cut makes the length exact, so runs
    // of the same size compare.
    line.resize(nBytes);
    return line;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The median of the repeats of one step: set puts the view where the step starts (not timed).
void Time(const char* name, int nRepeats, HeadlessWindowHost& host,
          const std::function<void()>& set, const std::function<void()>& step) {
    std::vector<double> times;
    size_t nDrawn = 0;
    for (int i = 0; i < nRepeats; ++i) {
        set();
        // Drops what set drew, so that the count below holds the step's own output.
        host.TakeDrawing();
        const auto start = Clock::now();
        step();
        // The clock is read before the drawing is fetched and counted, which therefore costs the
        // step nothing.
        times.push_back(Seconds(Clock::now() - start));
        // What the step drew, so that a step that draws nothing shows.
        for (const DrawOp& op : host.TakeDrawing())
            nDrawn += op.kind == DrawOp::Kind::Text ? op.text.size() : 0;
    }
    // Sorting gives all three figures: the ends are min and max, and index size / 2 is the median.
    // With 5 repeats that is the third value; with an even count, the upper of the middle two.
    std::sort(times.begin(), times.end());
    std::printf("%-34s %12.3f ms  (min %.3f, max %.3f; %zu bytes drawn a step)\n", name,
                times[times.size() / 2] * 1e3, times.front() * 1e3, times.back() * 1e3,
                nDrawn / static_cast<size_t>(nRepeats));
    // A run can take long, so each result is pushed out at once even when stdout is a pipe or a
    // file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Lets glibc keep up to 1 GiB free at the top of the heap, so that repeats do not pay again
    // for memory handed back to the system. Blocks it maps separately are still unmapped when
    // freed.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const size_t nMegabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
    const int nRepeats = argc > 2 ? std::atoi(argv[2]) : 5;
    // Megabytes of 2^20 bytes: the default 100 gives 104857600.
    const size_t nBytes = nMegabytes << 20;
    // The word counts only as the third argument, so both numbers must be given before it.
    const bool bSpelling = argc > 3 && std::string(argv[3]) == "spelling";

    HeadlessWindowHost host(1280, 1024);
    CQuorvelView view;
    view.AttachHost(&host);
    HunspellChecker checker;
    if (bSpelling) {
        checker.LoadSystemDictionaries();
        const std::string folder = VESTRUM_TEST_DICTIONARIES;
        // The system's Russian dictionary wins; the tests' small one is loaded just when there is
        // none.
        if (!checker.HasLanguage(SpellLanguage::Russian)) {
            checker.LoadDictionary(SpellLanguage::Russian,
                                   {folder + "/test_ru.aff", folder + "/test_ru.dic"});
        }
        // Set before the text arrives, so that the first paint already runs with the checker in
        // place.
        view.SetSpellChecker(&checker, "");
    }
    auto start = Clock::now();
    {
        // The list dies at the closing brace, before the clock is read, so freeing it is part of
        // "taking the text".
        CStringList lines;
        lines.AddTail(MakeLongLine(nBytes));
        std::printf("a line of %zu bytes made in %.3f s\n", nBytes, Seconds(Clock::now() - start));
        start = Clock::now();
        view.ResetText(&lines);
    }
    std::printf("%-34s %12.3f ms\n", "taking the text", Seconds(Clock::now() - start) * 1e3);
    start = Clock::now();
    view.SendMessage(WM_PAINT, 0, 0);
    std::printf("%-34s %12.3f ms\n", "first paint", Seconds(Clock::now() - start) * 1e3);
    host.TakeDrawing();

    // A key message alone brings no WM_CHAR, as no message loop translates it here; letters and
    // Backspace (8) go through chr instead.
    const auto key = [&view](UINT vk) { view.SendMessage(WM_KEYDOWN, vk, 0); };
    const auto chr = [&view](UINT ch) { view.SendMessage(WM_CHAR, ch, 0); };
    const auto click = [&view](int x, int y) {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(x, y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(x, y));
    };
    // For steps that go on from where the step before them left the view.
    const auto none = [] {};
    const auto home = [&] { key(VK_HOME); };
    const auto end = [&] { key(VK_END); };

    Time("repaint (WM_PAINT) at the start", nRepeats, host, home,
         [&] { view.SendMessage(WM_PAINT, 0, 0); });
    Time("End (from the start)", nRepeats, host, home, end);
    Time("repaint (WM_PAINT) at the end", nRepeats, host, end,
         [&] { view.SendMessage(WM_PAINT, 0, 0); });
    Time("Home (from the end)", nRepeats, host, end, home);
    // Nothing takes these letters out again, so the line grows by one each repeat; the Backspace
    // cases remove the letter their own set typed.
    Time("typed key at the end", nRepeats, host, end, [&] { chr('a'); });
    Time(
        "Backspace at the end", nRepeats, host,
        [&] {
            end();
            chr('a');
        },
        [&] { chr(8); });
    Time("typed key at the start", nRepeats, host, home, [&] { chr('a'); });
    Time(
        "Backspace at the start", nRepeats, host,
        [&] {
            home();
            chr('a');
        },
        [&] { chr(8); });
    Time("Left at the end", nRepeats, host, end, [&] { key(VK_LEFT); });
    Time("Right at the end - 1", nRepeats, host, none, [&] { key(VK_RIGHT); });
    Time("Down, Up at the end (1 line)", nRepeats, host, end, [&] {
        key(VK_DOWN);
        key(VK_UP);
    });
    Time("horizontal page right at the start", nRepeats, host, home,
         [&] { view.SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0); });
    Time("horizontal page left at the end", nRepeats, host, end,
         [&] { view.SendMessage(WM_HSCROLL, SB_PAGELEFT, 0); });
    Time("click mid-window at the end", nRepeats, host, end, [&] { click(640, 8); });
    Time("thumb dragged to the middle", nRepeats, host, home, [&] {
        SCROLLINFO info;
        host.GetScrollInfo(SB_HORZ, &info);
        // The thumb's place is given to the host, since the messages below carry the scroll code
        // with no position in it.
        host.SetScrollTrackPos(SB_HORZ, info.nMax / 2);
        view.SendMessage(WM_HSCROLL, SB_THUMBTRACK, 0);
        view.SendMessage(WM_HSCROLL, SB_THUMBPOSITION, 0);
    });
    // Has to follow the drag directly: it needs the view still scrolled to the middle.
    Time("click mid-window after the drag", nRepeats, host, none, [&] { click(640, 8); });
    std::printf("caret at column %d of %zu, scrolled %lld px\n", view.Caret().nCol,
                view.WorkingCopy().size(), static_cast<long long>(view.ScrollX()));

    // The long line between two short ones: Down onto it and Up off it keep the caret's x.
    {
        CStringList lines;
        lines.AddTail("a short line above");
        lines.AddTail(MakeLongLine(nBytes));
        lines.AddTail("a short line below");
        view.ResetText(&lines);
    }
    view.SendMessage(WM_PAINT, 0, 0);
    host.TakeDrawing();
    // Ctrl+PgUp, then End: the caret stands after the 18 characters of the first line. Ctrl must
    // be released before End, or the view would get Ctrl+End.
    const auto top = [&] {
        view.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
        key(VK_PRIOR);
        view.SendMessage(WM_KEYUP, VK_CONTROL, 0);
        key(VK_END);
    };
    Time("Down onto the long line", nRepeats, host, top, [&] { key(VK_DOWN); });
    // The first Down, onto the long line, belongs to the untimed set; just the second is measured.
    Time(
        "Down off the long line", nRepeats, host,
        [&] {
            top();
            key(VK_DOWN);
        },
        [&] { key(VK_DOWN); });
    Time(
        "Up onto the long line", nRepeats, host,
        [&] {
            top();
            key(VK_DOWN);
            key(VK_DOWN);
        },
        [&] { key(VK_UP); });
    return 0;
}
