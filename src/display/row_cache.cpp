// The row cache: marking rows, and recording what a row was painted with.
#include "display/row_cache.h"

#include <algorithm>

void RowCache::MarkFrom(int nFirstRow) {
    for (size_t r = static_cast<size_t>(std::max(0, nFirstRow)); r < m_rows.size(); ++r)
        m_rows[r].m_bValid = false;
}

void RowCache::Shift(int nRows, size_t nKept) {
    ShiftRows(m_rows, nRows, nKept);
    const size_t n = std::min(nKept, m_rows.size());
    const size_t k = static_cast<size_t>(nRows < 0 ? -static_cast<long long>(nRows) : nRows);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const bool cameIn = nRows > 0 ? r + k >= n : r < k;
        if (cameIn || r >= n) m_rows[r].m_bValid = false;
    }
}

void RowCache::Record(size_t row, std::string_view text, int nSelFrom, int nSelTo,
                      std::optional<Pixels> partAt) {
    if (row >= m_rows.size()) return;
    ScreenRow& record = m_rows[row];
    // Assigning keeps the row's buffer: a row redrawn with text no longer than before allocates
    // nothing.
    record.m_strText.assign(text.data(), text.size());
    record.m_nSelFrom = nSelFrom;
    record.m_nSelTo = nSelTo;
    record.m_partAt = partAt;
    record.m_bValid = true;
}
