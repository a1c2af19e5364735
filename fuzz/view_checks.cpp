// The view's invariants: the text model, the selection model and the widest-line cache.
#include "view_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_check.h"

namespace {

bool Before(const TextPos& a, const TextPos& b) {
    return a.nLine < b.nLine || (a.nLine == b.nLine && a.nCol < b.nCol);
}

std::string Where(const TextPos& p) {
    return "(line " + std::to_string(p.nLine) + ", col " + std::to_string(p.nCol) + ")";
}

int WidthOf(const CharWidths& widths, std::string_view line) {
    int width = 0;
    for (const char c : line)
        width += widths[static_cast<unsigned char>(c)];
    return width;
}

}  // namespace

void CheckViewInvariants(CQuorvelView& view, const CharWidths& widths, const char* after) {
    const auto context = [after] { return std::string("after ") + after; };
    const CStringList& list = view.Lines();
    const int count = list.GetCount();
    FuzzCheck(count >= 1, "the text has at least one line", context);

    // Lines by number, and the node of each, for the cache's handles.
    std::vector<POSITION> nodes;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; pos = CStringList::Next(pos))
        nodes.push_back(pos);
    FuzzCheck(static_cast<int>(nodes.size()) == count, "the line count matches the list", context);
    const auto lineAt = [&](int n) -> std::string_view {
        return CStringList::GetAt(nodes[static_cast<size_t>(n - 1)]);
    };
    const auto inside = [&](const TextPos& p) {
        return p.nLine >= 1 && p.nLine <= count && p.nCol >= 0 &&
               p.nCol <= static_cast<int>(lineAt(p.nLine).size());
    };

    const TextPos caret = view.Caret();
    FuzzCheck(caret.nLine >= 1 && caret.nLine <= count, "1 <= caret line <= line count", [&] {
        return context() + " caret " + Where(caret) + " of " + std::to_string(count) + " lines";
    });
    FuzzCheck(caret.nCol >= 0 && caret.nCol <= static_cast<int>(view.WorkingCopy().size()),
              "0 <= caret column <= length of the caret line", [&] {
                  return context() + " caret " + Where(caret) + " working copy of " +
                         std::to_string(view.WorkingCopy().size()) + " bytes";
              });
    FuzzCheck(view.WorkingCopy() == lineAt(caret.nLine),
              "the working copy equals the stored caret line", [&] {
                  return context() + " working copy \"" + Printable(view.WorkingCopy()) +
                         "\" stored \"" + Printable(lineAt(caret.nLine)) + "\"";
              });

    const TextPos start = view.SelectionStart();
    const TextPos end = view.SelectionEnd();
    const auto selection = [&] {
        return context() + " selection " + Where(start) + " - " + Where(end) + " caret " +
               Where(caret) + (view.HasSelection() ? " present" : " absent") +
               (view.CaretAtStart() ? ", caret at start" : ", caret at end");
    };
    FuzzCheck(inside(start) && inside(end), "both selection ends lie inside the text", selection);
    FuzzCheck(!Before(end, start), "selection start <= end in text order", selection);
    if (view.HasSelection()) {
        // The flag names the end the caret stands at; Shift moves that end.
        FuzzCheck(caret == (view.CaretAtStart() ? start : end),
                  "the caret stands at the selection end that carries it", selection);
    } else {
        // The flag is left as it was (Open and New do not reset it): both ends are the anchor
        // and a Shift move works out the same either way.
        FuzzCheck(start == end, "with no selection both ends are equal", selection);
    }

    // The widest-line cache: ordered widest first, at most 10 entries, one per line, each the
    // width of its line now, and no line without an entry wider than the narrowest entry.
    const auto entries = view.WidthCacheEntries();
    FuzzCheck(entries.size() <= 10, "the widest-line cache holds at most 10 entries", context);
    std::vector<int> widthOf(nodes.size());
    int widest = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        widthOf[i] = WidthOf(widths, CStringList::GetAt(nodes[i]));
        widest = std::max(widest, widthOf[i]);
    }
    std::vector<bool> hasEntry(nodes.size(), false);
    for (size_t k = 0; k < entries.size(); ++k) {
        const auto it = std::find(nodes.begin(), nodes.end(), entries[k].first);
        FuzzCheck(it != nodes.end(), "every cache entry names a line of the text",
                  [&] { return context() + " entry " + std::to_string(k); });
        const size_t index = static_cast<size_t>(it - nodes.begin());
        FuzzCheck(!hasEntry[index], "at most one cache entry per line",
                  [&] { return context() + " line " + std::to_string(index + 1); });
        hasEntry[index] = true;
        FuzzCheck(entries[k].second == widthOf[index], "a cache entry holds its line's width", [&] {
            return context() + " line " + std::to_string(index + 1) + " entry " +
                   std::to_string(entries[k].second) + " measured " +
                   std::to_string(widthOf[index]);
        });
        if (k > 0) {
            FuzzCheck(entries[k - 1].second >= entries[k].second,
                      "cache entries are ordered widest first", context);
        }
    }
    if (!entries.empty()) {
        const int tail = entries.back().second;
        for (size_t i = 0; i < nodes.size(); ++i) {
            FuzzCheck(hasEntry[i] || widthOf[i] <= tail,
                      "no line without a cache entry is wider than the narrowest entry", [&] {
                          return context() + " line " + std::to_string(i + 1) + " width " +
                                 std::to_string(widthOf[i]) + " tail " + std::to_string(tail);
                      });
        }
    }
    // The maximum as the scroll bars take it (an empty cache is rebuilt here, as the next paint
    // would do).
    const int reported = view.MaxLineWidth();
    FuzzCheck(reported == widest, "the widest-line cache's first entry is the widest line", [&] {
        return context() + " reported " + std::to_string(reported) + " widest " +
               std::to_string(widest);
    });
}
