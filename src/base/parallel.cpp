// Parts of a big text run side by side on the machine's cores.
#include "base/parallel.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

size_t PartsFor(size_t size, size_t bytesPerPart, size_t mostParts) {
    if (size < 2 * bytesPerPart) return 1;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max(size_t{1}, std::min({mostParts, cores, size / bytesPerPart}));
}

namespace {

// Threads that are joined however the scope that started them is left.
class JoinedThreads {
  public:
    explicit JoinedThreads(size_t n) { m_threads.reserve(n); }
    JoinedThreads(const JoinedThreads&) = delete;
    JoinedThreads& operator=(const JoinedThreads&) = delete;
    ~JoinedThreads() {
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Starts run(k) on a thread of its own; false when no thread could be had. The room was
    // reserved, so that the list never grows here.
    template <typename Run>
    bool Start(const Run& run, size_t k) {
        try {
            m_threads.emplace_back(run, k);
            return true;
        } catch (const std::system_error&) {
            return false;  // the system has no thread to give
        } catch (const std::bad_alloc&) {
            return false;  // nor memory for a new thread's state
        }
    }

  private:
    std::vector<std::thread> m_threads;
};

}  // namespace

void RunParts(size_t n, const std::function<void(size_t)>& work) {
    if (n == 0) return;
    // Each part's exception, kept for the caller: one that left its thread would end the process.
    std::vector<std::exception_ptr> failures(n);
    const auto runPart = [&work, &failures](size_t k) {
        try {
            work(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    {
        JoinedThreads helpers(n - 1);
        for (size_t k = 1; k < n; ++k) {
            if (!helpers.Start(runPart, k)) runPart(k);
        }
        runPart(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}
