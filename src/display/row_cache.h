// RowCache: what each visible row showed when it was last painted, so that unchanged rows are
// not drawn again.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "display/text_metrics.h"

// What one visible row showed when it was last painted.
struct ScreenRow {
    CString m_strText;
    int m_nSelFrom = 0;
    int m_nSelTo = 0;
    // Where the text starts in the window, for a row that shows only the visible part of a long
    // line; 0 for any other row.
    Pixels m_nLeft = 0;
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
    // Whether the row was painted with this text and these selected columns and not marked since.
    // Asked for every visible row on every repaint, so it is inline.
    bool Shows(size_t row, std::string_view text, int nSelFrom, int nSelTo,
               Pixels nLeft = 0) const {
        if (row >= m_rows.size()) return false;
        const ScreenRow& record = m_rows[row];
        return record.m_bValid && record.m_nSelFrom == nSelFrom && record.m_nSelTo == nSelTo &&
               record.m_nLeft == nLeft && record.m_strText == text;
    }
    // The text the row showed when it was last painted, marked since or not ("" if never).
    std::string_view TextOf(size_t row) const {
        return row < m_rows.size() ? std::string_view(m_rows[row].m_strText) : std::string_view();
    }
    // The row has just been painted so.
    void Record(size_t row, std::string_view text, int nSelFrom, int nSelTo, Pixels nLeft = 0);

  private:
    std::vector<ScreenRow> m_rows;
};
