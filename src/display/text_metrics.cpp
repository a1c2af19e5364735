// Column at a pixel x and prefix at a width: bisections over sums of advances.
#include "display/text_metrics.h"

#include <algorithm>

#include "display/width_search.h"

namespace {

// Bytes summed in one call: no advance a font gives makes their int sum overflow.
constexpr size_t kSumChunk = size_t{1} << 18;

// The width of a prefix, measured from the prefix asked last or from the start, whichever is
// nearer: the searches ask for prefixes near one another, so a search reads the text about once.
class WidthFromLast {
  public:
    WidthFromLast(const AdvanceTable& advances, const char* text)
        : m_advances(advances), m_text(text) {}
    Pixels operator()(long long k) const {
        const auto sum = [this](long long from, long long to) {
            return WidthOf(m_advances, m_text + from, static_cast<size_t>(to - from));
        };
        if (k >= m_nLast) {
            m_nWidth += sum(m_nLast, k);
        } else if (m_nLast - k < k) {
            m_nWidth -= sum(k, m_nLast);
        } else {
            m_nWidth = sum(0, k);
        }
        m_nLast = k;
        return m_nWidth;
    }

  private:
    const AdvanceTable& m_advances;
    const char* m_text;
    mutable long long m_nLast = 0;
    mutable Pixels m_nWidth = 0;
};

}  // namespace

Pixels WidthOf(const AdvanceTable& advances, const char* s, size_t n) {
    Pixels width = 0;
    for (size_t done = 0; done < n; done += kSumChunk)
        width += SumOfAdvances(advances, s + done, std::min(kSumChunk, n - done));
    return width;
}

int ColumnAtX(const AdvanceTable& advances, std::string_view line, Pixels x) {
    const WidthFromLast width(advances, line.data());
    return static_cast<int>(SearchColumnAtX(width, static_cast<long long>(line.size()), x));
}

PrefixFit PrefixAtWidth(const AdvanceTable& advances, const char* text, int nLength, Pixels nTarget,
                        PrefixReach reach) {
    const WidthFromLast width(advances, text);
    const PrefixSearch found =
        SearchPrefixAtWidth(width, nLength, nTarget, reach == PrefixReach::Covering);
    return PrefixFit{static_cast<int>(found.nCount), found.nWidth};
}
