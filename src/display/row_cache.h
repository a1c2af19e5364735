// RowCache: what each visible row showed when it was last painted, so that unchanged rows are
// not drawn again.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/types.h"

// What one visible row showed when it was last painted: a copy of its text, or for a long text
// where it lay and the version of the lines it was part of.
struct ScreenRow {
    CString m_strText;
    const char* m_pLong = nullptr;
    size_t m_nLong = 0;
    unsigned long long m_nVersion = 0;
    bool m_bLong = false;
    int m_nSelFrom = 0;
    int m_nSelTo = 0;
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
    // A text of this length or more that comes with a version is not copied: a line of 100 MB is
    // then held once, and a repaint does not compare it byte by byte.
    static constexpr size_t kLongText = size_t{1} << 20;

    // Whether the row was painted with this text and these selected columns and not marked since.
    // nVersion, when given, changes whenever the bytes at the text's address may have changed (a
    // line list's change count): a long text is then the same when its address, its length and
    // the version are, and otherwise taken as changed. Asked for every visible row on every
    // repaint, so it is inline.
    bool Shows(size_t row, std::string_view text, int nSelFrom, int nSelTo,
               std::optional<unsigned long long> nVersion = std::nullopt) const {
        if (row >= m_rows.size()) return false;
        const ScreenRow& record = m_rows[row];
        if (!record.m_bValid || record.m_nSelFrom != nSelFrom || record.m_nSelTo != nSelTo) {
            return false;
        }
        if (record.m_bLong) {
            return nVersion && *nVersion == record.m_nVersion && text.data() == record.m_pLong &&
                   text.size() == record.m_nLong;
        }
        return record.m_strText == text;
    }
    // The text the row showed when it was last painted, marked since or not ("" if never, and
    // for a long text recorded with a version).
    std::string_view TextOf(size_t row) const {
        return row < m_rows.size() ? std::string_view(m_rows[row].m_strText) : std::string_view();
    }
    // The row has just been painted so.
    void Record(size_t row, std::string_view text, int nSelFrom, int nSelTo,
                std::optional<unsigned long long> nVersion = std::nullopt);

  private:
    std::vector<ScreenRow> m_rows;
};
