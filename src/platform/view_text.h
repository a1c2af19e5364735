// IViewText: what the view's window may read of the text for screen readers and input methods.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "base/types.h"

class IViewText {
  public:
    IViewText() = default;
    IViewText(const IViewText&) = delete;
    IViewText& operator=(const IViewText&) = delete;
    virtual ~IViewText() = default;

    // The caret's line (1-based) and its text in Windows-1251; the caret's column in it.
    virtual int CaretLine() const = 0;
    virtual std::string_view CaretLineText() const = 0;
    virtual int CaretColumn() const = 0;
    // The columns [start, end) of the selection on the caret's line; none without a selection.
    virtual std::optional<std::pair<int, int>> SelectionOnCaretLine() const = 0;
};
