// WorkingLine: the view's working copy of the caret line, a view of the list's bytes until edited.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/types.h"

// Reads see the line's bytes; the first change copies them into a string of its own. A view is
// only given bytes that stay as they are as long as the owner keeps them (a slice of a file the
// list keeps), so that a long line just opened is not held twice.
class WorkingLine {
  public:
    static constexpr size_t npos = CString::npos;

    // Shows bytes without copying them; the owner keeps them until the next View or change.
    void View(std::string_view bytes) noexcept {
        m_view = bytes;
        m_bViewed = true;
    }
    // Leaves no view of bytes that are about to go, and no copy either.
    void Drop() noexcept {
        m_view = {};
        m_bViewed = true;
    }
    bool IsViewed() const { return m_bViewed; }

    std::string_view Text() const { return m_bViewed ? m_view : std::string_view(m_text); }
    operator std::string_view() const { return Text(); }
    size_t size() const { return Text().size(); }
    bool empty() const { return Text().empty(); }
    char operator[](size_t i) const { return Text()[i]; }
    CString substr(size_t pos, size_t n = npos) const { return CString(Text().substr(pos, n)); }
    // The line as a string, copied out of the viewed bytes first if need be.
    const CString& Str() const {
        Own();
        return m_text;
    }

    // Changes: on running out of memory in the copy the line stays as it was.
    void assign(std::string_view s) {
        CString copy(s);
        m_text.swap(copy);
        m_bViewed = false;
    }
    WorkingLine& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    WorkingLine& operator+=(std::string_view s) {
        Edit().append(s);
        return *this;
    }
    void insert(size_t pos, size_t n, char c) { Edit().insert(pos, n, c); }
    void insert(size_t pos, std::string_view s) { Edit().insert(pos, s); }
    void erase(size_t pos, size_t n) { Edit().erase(pos, n); }
    void resize(size_t n) { Edit().resize(n); }

  private:
    CString& Edit() {
        Own();
        return m_text;
    }
    void Own() const {
        if (!m_bViewed) return;
        m_text.assign(m_view.data(), m_view.size());
        m_bViewed = false;
    }

    mutable CString m_text;
    std::string_view m_view;
    mutable bool m_bViewed = false;
};
