// Replaces the program's operator new and delete with ones that can fail on demand: every
// std::string, container, record and window object of the program then meets the failure.
#include "failing_new.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Allocations left before the failing one; -1 while none is armed.
std::atomic<long long> g_nBeforeFailure{-1};
std::atomic<bool> g_bFailed{false};
}  // namespace

void FailAllocationAfter(long long nPass) {
    g_bFailed = false;
    g_nBeforeFailure = nPass;
}

void StopFailingAllocations() {
    g_nBeforeFailure = -1;
}

bool AnAllocationFailed() {
    return g_bFailed;
}

void* operator new(std::size_t size) {
    if (g_nBeforeFailure.load(std::memory_order_relaxed) >= 0 &&
        g_nBeforeFailure.fetch_sub(1) == 0) {
        g_bFailed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size > 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
