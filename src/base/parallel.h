// Working on a big text in parts side by side: how many parts, and running them on threads.
#pragma once

#include <cstddef>
#include <functional>

// How many parts of at least bytesPerPart to cut size bytes into: at most mostParts and the
// machine's cores, and 1 for less than two parts' worth (asked without reading the number of
// cores, which comes from a system file).
size_t PartsFor(size_t size, size_t bytesPerPart, size_t mostParts = 8);

// Runs work(0) .. work(n - 1), each but the first on a thread of its own, and returns when all
// have ended. A part for which no thread can be had runs in the calling thread. Every part runs
// and every thread is joined whatever a part throws; then the exception of the lowest part that
// threw is thrown again here.
void RunParts(size_t n, const std::function<void(size_t)>& work);
