// Widest-line candidates: a stable top few per part of the text, the parts measured in threads.
#include "display/widest_lines.h"

#include <algorithm>

#include "base/parallel.h"
#include "display/line_widths.h"

namespace {

// Below this a text is measured in the calling thread: starting threads would cost more.
constexpr size_t kBytesPerPart = size_t{8} << 20;

struct Part {
    POSITION first = nullptr;
    POSITION end = nullptr;  // the node after the part's last, or null
    std::vector<MeasuredLine> widest;
};

// The huge lines' widths, in text order.
using HugeWidths = std::vector<MeasuredLine>;

// The count widest lines of [first, end) in text order, ties to the earlier line; a huge line's
// width is taken from huge.
void MeasurePart(Part& part, const AdvanceTable& advances, size_t count, const HugeWidths& huge) {
    struct Ranked {
        MeasuredLine line;
        size_t index;
    };
    std::vector<Ranked> widest;  // widest first
    widest.reserve(count + 1);
    size_t index = 0;
    for (POSITION pos = part.first; pos != part.end; pos = CStringList::Next(pos), ++index) {
        const std::string_view text = CStringList::GetAt(pos);
        Pixels width = 0;
        if (text.size() >= kHugeLineBytes) {
            const auto known = std::find_if(huge.begin(), huge.end(),
                                            [pos](const MeasuredLine& m) { return m.pos == pos; });
            width = known->nWidth;
        } else {
            width = WidthOf(advances, text.data(), text.size());
        }
        if (widest.size() == count && width <= widest.back().line.nWidth) continue;
        auto at = widest.end();
        while (at != widest.begin() && (at - 1)->line.nWidth < width)
            --at;
        widest.insert(at, Ranked{MeasuredLine{pos, width}, index});
        if (widest.size() > count) widest.pop_back();
    }
    std::sort(widest.begin(), widest.end(),
              [](const Ranked& a, const Ranked& b) { return a.index < b.index; });
    for (const Ranked& r : widest)
        part.widest.push_back(r.line);
}

}  // namespace

std::vector<MeasuredLine> WidestLineCandidates(const CStringList& lines,
                                               const AdvanceTable& advances, size_t count,
                                               const HugeLineWidth& hugeWidth) {
    if (count == 0 || lines.IsEmpty()) return {};
    size_t bytes = 0;
    HugeWidths huge;
    for (POSITION pos = lines.GetHeadPosition(); pos; pos = CStringList::Next(pos)) {
        const std::string_view text = CStringList::GetAt(pos);
        bytes += text.size();
        if (text.size() < kHugeLineBytes) continue;
        huge.push_back(
            MeasuredLine{pos, hugeWidth ? hugeWidth(pos, text) : LineWidth(advances, text)});
    }
    const size_t nParts = PartsFor(bytes, kBytesPerPart);

    // Parts of about equal bytes, cut at line boundaries.
    std::vector<Part> parts(1);
    parts[0].first = lines.GetHeadPosition();
    size_t seen = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos && parts.size() < nParts;
         pos = CStringList::Next(pos)) {
        seen += CStringList::GetAt(pos).size();
        if (seen >= bytes / nParts * parts.size() && CStringList::Next(pos)) {
            parts.back().end = CStringList::Next(pos);
            parts.emplace_back();
            parts.back().first = CStringList::Next(pos);
        }
    }

    RunParts(parts.size(), [&](size_t k) { MeasurePart(parts[k], advances, count, huge); });

    std::vector<MeasuredLine> candidates;
    for (const Part& part : parts)
        candidates.insert(candidates.end(), part.widest.begin(), part.widest.end());
    return candidates;
}
