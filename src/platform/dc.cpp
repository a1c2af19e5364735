// Text width by a per-byte advance table, the one measure of text that every backend uses.
#include "platform/dc.h"

int SumOfAdvances(const AdvanceTable& advances, const char* s, size_t n) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(s);
    // Four sums side by side: the loads of the table need not wait for one another's additions.
    int w0 = 0;
    int w1 = 0;
    int w2 = 0;
    int w3 = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        w0 += advances[bytes[i]];
        w1 += advances[bytes[i + 1]];
        w2 += advances[bytes[i + 2]];
        w3 += advances[bytes[i + 3]];
    }
    for (; i < n; ++i)
        w0 += advances[bytes[i]];
    return w0 + w1 + w2 + w3;
}
