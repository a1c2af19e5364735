// RunParts: every part runs, every thread is joined, and a part's exception reaches the caller.
#include "base/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// What each part did: whether it ran to its end, and on which thread.
struct Parts {
    explicit Parts(size_t n) : finished(n), threads(n) {}
    std::vector<std::atomic<bool>> finished;
    std::vector<std::thread::id> threads;
};

}  // namespace

TEST(RunParts, RunsEveryPartOnceTheFirstInTheCaller) {
    for (const size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) {
        SCOPED_TRACE(n);
        Parts parts(n);
        std::atomic<int> calls{0};
        RunParts(n, [&](size_t k) {
            ++calls;
            parts.threads[k] = std::this_thread::get_id();
            parts.finished[k] = true;
        });
        EXPECT_EQ(calls, static_cast<int>(n));
        for (size_t k = 0; k < n; ++k)
            EXPECT_TRUE(parts.finished[k]) << "part " << k;
        if (n > 0) {
            EXPECT_EQ(parts.threads[0], std::this_thread::get_id());
        }
    }
}

// A throwing part used to end the whole process; now the caller gets its exception, of its own
// type, once every other part has run to its end and every thread is joined.
TEST(RunParts, APartsExceptionReachesTheCallerAfterEveryPartEnded) {
    struct Case {
        const char* name;
        std::vector<size_t> throwing;  // the parts that throw, in any order
        size_t expected;               // the part whose exception arrives
    };
    const Case cases[] = {
        {"a helper thread's part", {3}, 3},
        {"the caller's own part", {0}, 0},
        {"several parts: the lowest one's", {5, 2, 4}, 2},
        {"the caller's part and a helper's", {6, 0}, 0},
    };
    constexpr size_t kParts = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts(kParts);
        bool bCaught = false;
        try {
            RunParts(kParts, [&](size_t k) {
                for (const size_t t : c.throwing) {
                    if (t == k) throw std::runtime_error("part " + std::to_string(k));
                }
                // The others take a while, so that a caller not waiting for them would see it.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                parts.finished[k] = true;
            });
        } catch (const std::runtime_error& e) {
            bCaught = true;
            EXPECT_EQ(std::string(e.what()), "part " + std::to_string(c.expected));
        }
        EXPECT_TRUE(bCaught);
        for (size_t k = 0; k < kParts; ++k) {
            bool bThrows = false;
            for (const size_t t : c.throwing)
                bThrows = bThrows || t == k;
            EXPECT_EQ(parts.finished[k].load(), !bThrows) << "part " << k;
        }
    }
}

TEST(RunParts, MemoryRunningOutInAPartArrivesAsItself) {
    EXPECT_THROW(RunParts(4,
                          [](size_t k) {
                              if (k == 2) throw std::bad_alloc();
                          }),
                 std::bad_alloc);
}
