// Widest-line candidates: a stable top few per part of the text, the parts measured in threads.
#include "display/widest_lines.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>

namespace {

// Below this a text is measured in the calling thread: starting threads would cost more.
constexpr size_t kBytesPerPart = size_t{8} << 20;
constexpr size_t kMostParts = 8;

struct Part {
    POSITION first = nullptr;
    POSITION end = nullptr;  // the node after the part's last, or null
    std::vector<MeasuredLine> widest;
};

// The count widest lines of [first, end) in text order, ties to the earlier line.
void MeasurePart(Part& part, const AdvanceTable& advances, size_t count) {
    struct Ranked {
        MeasuredLine line;
        size_t index;
    };
    std::vector<Ranked> widest;  // widest first
    widest.reserve(count + 1);
    size_t index = 0;
    for (POSITION pos = part.first; pos != part.end; pos = CStringList::Next(pos), ++index) {
        const std::string_view text = CStringList::GetAt(pos);
        const int width = SumOfAdvances(advances, text.data(), text.size());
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
                                               const AdvanceTable& advances, size_t count) {
    if (count == 0 || lines.IsEmpty()) return {};
    size_t bytes = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos; pos = CStringList::Next(pos))
        bytes += CStringList::GetAt(pos).size();
    // Asking for the cores reads a system file: only a big text needs to know.
    const size_t nParts =
        bytes < kBytesPerPart
            ? 1
            : std::min({kMostParts, size_t{std::max(1u, std::thread::hardware_concurrency())},
                        bytes / kBytesPerPart + 1});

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

    std::vector<std::thread> helpers;
    for (size_t i = 1; i < parts.size(); ++i) {
        try {
            helpers.emplace_back(MeasurePart, std::ref(parts[i]), std::cref(advances), count);
        } catch (const std::system_error&) {
            // No thread to be had: this part is measured here, like the first.
            MeasurePart(parts[i], advances, count);
        }
    }
    MeasurePart(parts[0], advances, count);
    for (std::thread& helper : helpers)
        helper.join();

    std::vector<MeasuredLine> candidates;
    for (const Part& part : parts)
        candidates.insert(candidates.end(), part.widest.begin(), part.widest.end());
    return candidates;
}
