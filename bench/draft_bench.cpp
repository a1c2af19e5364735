// What a draft costs the user-interface thread on a 100 MB text: starting its write, and the
// keystrokes typed while it is being written.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "platform/headless/headless_frame.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The whole program on the headless backend with a 100 MB text opened, its drafts in a folder of
// their own.
struct Program {
    Program() {
        folder = "/tmp/vestrum-draft-bench-" + std::to_string(::getpid());
        std::system(("mkdir -p " + folder).c_str());
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        file = folder + "/text.txt";
        std::ofstream out(file, std::ios::binary);
        const std::string line =
            "The quick brown fox jumps over the lazy dog, again and again.\r\n";
        for (size_t written = 0; written < 100u * 1000 * 1000; written += line.size())
            out << line;
        out.close();
        app.InitInstance(frameHost, viewHost, {file});
    }
    ~Program() { std::system(("rm -rf " + folder).c_str()); }

    void Key(char c) {
        app.View()->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
        app.Frame()->OnIdle();
    }

    std::string folder;
    std::string file;
    HeadlessPlatform platform;
    HeadlessFrameHost frameHost{platform};
    HeadlessWindowHost viewHost{640, 400, platform};
    CQuorvelApp app;
};

Program& TheProgram() {
    static Program program;
    return program;
}

// The timer that starts a draft's write: what a keystroke arriving then would wait for.
void BM_DraftStart(benchmark::State& state) {
    Program& program = TheProgram();
    double worstKeyMs = 0;
    for (auto _ : state) {
        program.Key('x');
        double startMs = 0;
        program.frameHost.AdvanceClock(kDraftIdleMs, [&](UINT nId) {
            const auto start = Clock::now();
            program.app.Frame()->OnTimer(nId);
            startMs = MillisecondsSince(start);
        });
        state.SetIterationTime(startMs / 1000);
        // Keystrokes while the copy writes the draft, each timed with its refresh.
        while (program.app.Drafts()->IsWriting()) {
            const auto start = Clock::now();
            program.Key('y');
            worstKeyMs = std::max(worstKeyMs, MillisecondsSince(start));
            program.app.Drafts()->OnTimer(*program.app.View(), program.frameHost);
            ::usleep(1000);
        }
    }
    state.counters["worst_key_ms_during_write"] = worstKeyMs;
}
BENCHMARK(BM_DraftStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same keystrokes with no draft being written, for comparison.
void BM_KeyWithoutDraft(benchmark::State& state) {
    Program& program = TheProgram();
    program.app.Drafts()->Discard(&program.frameHost);
    double worstKeyMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        program.Key('w');
        worstKeyMs = std::max(worstKeyMs, MillisecondsSince(start));
        ::usleep(1000);
    }
    state.counters["worst_key_ms"] = worstKeyMs;
}
BENCHMARK(BM_KeyWithoutDraft)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same draft written on this thread, as the signal path writes it: what a write without the
// copy would cost a keystroke.
void BM_DraftWrittenHere(benchmark::State& state) {
    Program& program = TheProgram();
    for (auto _ : state) {
        program.Key('z');
        program.app.Drafts()->WriteNow(*program.app.View());
    }
}
BENCHMARK(BM_DraftWrittenHere)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
