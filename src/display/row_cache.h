// RowCache: what each visible row showed when it was last painted, so that unchanged rows are
// not drawn again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/types.h"
#include "display/text_metrics.h"

// What one visible row showed when it was last painted.
struct ScreenRow {
    CString m_strText;
    int m_nSelFrom = 0;
    int m_nSelTo = 0;
    // Where the text starts in the window, for a row that shows only the visible part of a long
    // line; none for any other row.
    std::optional<Pixels> m_partAt;
    bool m_bValid = false;
};

// Rows are counted from the top of the window, from 0. A row is keyed by its text and its
// selected columns: a row that comes to show another line with the same text and selection is
// rightly left alone. Whatever else changes a row's pixels marks it.
class RowCache {
  public:
    // nRows rows, all marked.
    explicit RowCache(size_t nRows) : m_rows(nRows) {}

    // Grows to at least nRows rows; new rows are marked.
    void Cover(size_t nRows) {
        if (m_rows.size() < nRows) m_rows.resize(nRows);
    }
    size_t Size() const { return m_rows.size(); }

    // Marks every row from nFirstRow on as not showing what it must; nothing beyond the last row.
    void MarkFrom(int nFirstRow);
    bool IsValid(size_t row) const { return row < m_rows.size() && m_rows[row].m_bValid; }
    // Marks one row.
    void Mark(size_t row) {
        if (row < m_rows.size()) m_rows[row].m_bValid = false;
    }
    // Whether the row was painted with this text and these selected columns and not marked since.
    // Asked for every visible row on every repaint, so it is inline.
    bool Shows(size_t row, std::string_view text, int nSelFrom, int nSelTo,
               std::optional<Pixels> partAt = std::nullopt) const {
        if (row >= m_rows.size()) return false;
        const ScreenRow& record = m_rows[row];
        return record.m_bValid && record.m_nSelFrom == nSelFrom && record.m_nSelTo == nSelTo &&
               record.m_partAt == partAt && record.m_strText == text;
    }
    // The text the row showed when it was last painted, marked since or not ("" if never).
    std::string_view TextOf(size_t row) const {
        return row < m_rows.size() ? std::string_view(m_rows[row].m_strText) : std::string_view();
    }
    // The row has just been painted so.
    void Record(size_t row, std::string_view text, int nSelFrom, int nSelTo,
                std::optional<Pixels> partAt = std::nullopt);
    // Whether the row was painted as the visible part of a long line.
    bool IsPartOfLine(size_t row) const { return row < m_rows.size() && m_rows[row].m_partAt; }
    // The window moved the pixels of its first nKept rows up by nRows rows (down when negative):
    // each of them takes the record of the row it now shows, as ShiftRows moves it; the rows that
    // came in, and every row from nKept on, are marked.
    void Shift(int nRows, size_t nKept);

  private:
    std::vector<ScreenRow> m_rows;
};

// Moves the entries of the first nKept rows up by nRows (down when negative), by swaps, so that
// vectors kept beside one another stay paired row for row; what comes in is some other entry.
template <class T>
void ShiftRows(std::vector<T>& rows, int nRows, size_t nKept) {
    const size_t n = std::min(nKept, rows.size());
    if (nRows > 0) {
        const auto k = static_cast<size_t>(nRows);
        for (size_t r = 0; r + k < n; ++r)
            std::swap(rows[r], rows[r + k]);
    } else if (nRows < 0) {
        const auto k = static_cast<size_t>(-nRows);
        for (size_t r = n; r-- > k;)
            std::swap(rows[r], rows[r - k]);
    }
}
