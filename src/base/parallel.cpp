// Parts of a big text run side by side on the machine's cores.
#include "base/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

size_t PartsFor(size_t size, size_t bytesPerPart, size_t mostParts) {
    if (size < 2 * bytesPerPart) return 1;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max(size_t{1}, std::min({mostParts, cores, size / bytesPerPart}));
}

void RunParts(size_t n, const std::function<void(size_t)>& work) {
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < n; ++k) {
        try {
            helpers.emplace_back(work, k);
        } catch (const std::system_error&) {
            work(k);
        }
    }
    if (n > 0) work(0);
    for (std::thread& helper : helpers)
        helper.join();
}
