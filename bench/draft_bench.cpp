// What a draft costs the user-interface thread on a 100 MB text: starting its write, and the
// keystrokes typed while it is being written.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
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

// This thread's CPU time and its page faults: on a loaded machine the wall time of a keystroke
// also holds the time others had the core, these only its own work.
struct ThreadCost {
    double cpuMs = 0;
    long faults = 0;
    static ThreadCost Now() {
        timespec cpu{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return ThreadCost{cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6, usage.ru_minflt + usage.ru_majflt};
    }
    ThreadCost Since(const ThreadCost& start) const {
        return ThreadCost{cpuMs - start.cpuMs, faults - start.faults};
    }
};

// The slowest keystrokes of a run: by the wall clock, by CPU time, and the most page faults.
struct WorstKeys {
    double wallMs = 0;
    double cpuMs = 0;
    long faults = 0;
    template <typename Type>
    void Time(Type&& type) {
        const auto start = Clock::now();
        const ThreadCost cost = ThreadCost::Now();
        type();
        const ThreadCost spent = ThreadCost::Now().Since(cost);
        wallMs = std::max(wallMs, MillisecondsSince(start));
        cpuMs = std::max(cpuMs, spent.cpuMs);
        faults = std::max(faults, spent.faults);
    }
    void Report(benchmark::State& state, const std::string& suffix) const {
        state.counters["worst_key_ms" + suffix] = wallMs;
        state.counters["worst_key_cpu_ms" + suffix] = cpuMs;
        state.counters["worst_key_faults" + suffix] = static_cast<double>(faults);
    }
};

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
    // The headless window records every draw and the record only grows; a real window keeps
    // none, so it is emptied before each timed keystroke.
    void DropDrawing() { viewHost.TakeDrawing(); }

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
    WorstKeys starts;
    WorstKeys keys;
    for (auto _ : state) {
        program.Key('x');
        program.DropDrawing();
        double startMs = 0;
        program.frameHost.AdvanceClock(kDraftIdleMs, [&](UINT nId) {
            const auto start = Clock::now();
            starts.Time([&] { program.app.Frame()->OnTimer(nId); });
            startMs = MillisecondsSince(start);
        });
        state.SetIterationTime(startMs / 1000);
        // Keystrokes while the copy writes the draft, each timed with its refresh.
        while (program.app.Drafts()->IsWriting()) {
            program.DropDrawing();
            keys.Time([&] { program.Key('y'); });
            program.app.Drafts()->OnTimer(*program.app.View(), program.frameHost);
            ::usleep(1000);
        }
    }
    starts.Report(state, "_start");
    keys.Report(state, "_during_write");
}
BENCHMARK(BM_DraftStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same keystrokes with no draft being written, for comparison.
void BM_KeyWithoutDraft(benchmark::State& state) {
    Program& program = TheProgram();
    program.app.Drafts()->Discard(&program.frameHost);
    WorstKeys keys;
    for (auto _ : state) {
        program.DropDrawing();
        keys.Time([&] { program.Key('w'); });
        ::usleep(1000);
    }
    keys.Report(state, "");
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
