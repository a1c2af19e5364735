// Widest-line candidates: offering them gives the cache that offering every line gives.
#include "display/widest_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The cache's rule: keep the count widest, a new line going after every one at least as wide.
void Offer(std::vector<MeasuredLine>& cache, const MeasuredLine& line, size_t count) {
    if (cache.size() == count && line.nWidth <= cache.back().nWidth) return;
    auto at = cache.begin();
    while (at != cache.end() && at->nWidth >= line.nWidth)
        ++at;
    cache.insert(at, line);
    if (cache.size() > count) cache.pop_back();
}

std::vector<std::pair<POSITION, int>> Entries(const std::vector<MeasuredLine>& cache) {
    std::vector<std::pair<POSITION, int>> entries;
    for (const MeasuredLine& line : cache)
        entries.emplace_back(line.pos, line.nWidth);
    return entries;
}

}  // namespace

TEST(WidestLineCandidates, GiveTheCacheEveryLineGives) {
    AdvanceTable advances{};
    for (size_t b = 0; b < advances.size(); ++b)
        advances[b] = 1 + static_cast<int>(b % 3);
    struct Case {
        const char* name;
        int nLines;
        int nMinLength;
        int nMaxLength;
    };
    // Few lengths make many ties, also across the cuts between parts; the big texts are cut
    // into parts measured in threads.
    const Case cases[] = {
        {"one line", 1, 0, 50},
        {"fewer lines than entries", 7, 0, 50},
        {"small text, many ties", 5000, 0, 4},
        {"24 MB, many ties", 400000, 0, 120},
        {"24 MB, ties only", 300000, 80, 80},
        // Lines too long to share a part, each measured on the cores.
        {"huge lines, ties only", 3, int{kHugeLineBytes}, int{kHugeLineBytes}},
        {"huge lines among short", 40, 0, int{kHugeLineBytes} + 5},
    };
    std::mt19937 rng(1251);
    for (const Case& c : cases) {
        CStringList lines;
        const std::string filler(static_cast<size_t>(c.nMaxLength), 'A');
        for (int i = 0; i < c.nLines; ++i) {
            const int length = std::uniform_int_distribution<int>(c.nMinLength, c.nMaxLength)(rng);
            lines.AddTail(std::string_view(filler).substr(0, static_cast<size_t>(length)));
        }
        for (const size_t count : {size_t{1}, size_t{10}}) {
            std::vector<MeasuredLine> everyLine;
            for (POSITION pos = lines.GetHeadPosition(); pos; pos = CStringList::Next(pos)) {
                const std::string_view text = CStringList::GetAt(pos);
                Offer(everyLine, {pos, SumOfAdvances(advances, text.data(), text.size())}, count);
            }
            std::vector<MeasuredLine> fromCandidates;
            for (const MeasuredLine& line : WidestLineCandidates(lines, advances, count))
                Offer(fromCandidates, line, count);
            EXPECT_EQ(Entries(fromCandidates), Entries(everyLine)) << c.name << ", " << count;
            // A huge line's width asked of the caller, once.
            size_t nAsked = 0;
            const HugeLineWidth asked = [&](POSITION, std::string_view text) {
                ++nAsked;
                return Pixels{SumOfAdvances(advances, text.data(), text.size())};
            };
            fromCandidates.clear();
            for (const MeasuredLine& line : WidestLineCandidates(lines, advances, count, asked))
                Offer(fromCandidates, line, count);
            EXPECT_EQ(Entries(fromCandidates), Entries(everyLine)) << c.name << ", " << count;
            size_t nHuge = 0;
            for (POSITION pos = lines.GetHeadPosition(); pos; pos = CStringList::Next(pos))
                nHuge += CStringList::GetAt(pos).size() >= kHugeLineBytes ? 1 : 0;
            EXPECT_EQ(nAsked, nHuge) << c.name;
        }
    }
}
