// CStringList: stable node handles, and the index walk from the nearest known node against a model.
#include "base/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The list, walked both ways, holds the model's strings in the nodes remembered for them.
::testing::AssertionResult SameAsModel(const CStringList& list,
                                       const std::vector<std::string>& model,
                                       const std::vector<POSITION>& handles) {
    if (list.GetCount() != static_cast<int>(model.size()) || list.IsEmpty() != model.empty()) {
        return ::testing::AssertionFailure()
               << "count " << list.GetCount() << ", model " << model.size();
    }
    POSITION pos = list.GetHeadPosition();
    POSITION prev = nullptr;
    for (size_t i = 0; i < model.size(); ++i) {
        if (pos == nullptr) return ::testing::AssertionFailure() << "list ends at " << i;
        if (pos != handles[i]) {
            return ::testing::AssertionFailure() << "node " << i << " is not the one made for it";
        }
        if (CStringList::GetAt(pos) != model[i]) {
            return ::testing::AssertionFailure()
                   << "node " << i << " holds " << CStringList::GetAt(pos) << ", model "
                   << model[i];
        }
        if (CStringList::Prev(pos) != prev) {
            return ::testing::AssertionFailure() << "node " << i << " has a wrong back link";
        }
        prev = pos;
        pos = CStringList::Next(pos);
    }
    if (pos != nullptr) return ::testing::AssertionFailure() << "list longer than the model";
    if (list.GetTailPosition() != prev) return ::testing::AssertionFailure() << "wrong tail";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CStringList, RandomEditsMatchAVectorModel) {
    std::mt19937 rng(1251);
    CStringList list;
    std::vector<std::string> model;
    std::vector<POSITION> handles;  // the node made for each model entry
    int nextName = 0;
    // Where FindIndex last stopped, moved along with its node, to aim edits at and around it.
    int hint = 0;

    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto count = [&model] { return static_cast<int>(model.size()); };
    // An index of the list: mostly the hint or a neighbour of it, sometimes an end or anywhere.
    auto pick = [&] {
        const int n = count();
        const int r = roll(0, 9);
        if (r < 6) return std::clamp(hint + roll(-2, 2), 0, n - 1);
        if (r < 7) return 0;
        if (r < 8) return n - 1;
        return roll(0, n - 1);
    };
    auto findIndex = [&](int i) {
        hint = i;
        return list.FindIndex(i);
    };
    // Model side of an insertion at index i (after the node at i − 1) and of a removal at i.
    auto inserted = [&](int i, POSITION pos, std::string text) {
        model.insert(model.begin() + i, std::move(text));
        handles.insert(handles.begin() + i, pos);
        if (i <= hint) ++hint;
    };
    auto removed = [&](int i) {
        model.erase(model.begin() + i);
        handles.erase(handles.begin() + i);
        if (i < hint || (i == hint && hint > 0)) --hint;
    };

    for (int i = 0; i < 100; ++i) {
        std::string text = "s" + std::to_string(nextName++);
        inserted(count(), list.AddTail(text), text);
    }

    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        int op = roll(0, 99);
        if (count() > 300) op = roll(35, 69);  // keep the list small: remove
        std::string text = "s" + std::to_string(nextName++);
        if (op < 10 || count() == 0) {
            inserted(count(), list.AddTail(text), text);
        } else if (op < 22) {
            const int i = pick();
            inserted(i + 1, list.InsertAfter(findIndex(i), text), text);
        } else if (op < 35) {
            // By a handle, so that the hint stays: right before the hint node, at it, after it.
            const int i = std::clamp(hint + roll(-1, 1), 0, count() - 1);
            inserted(i + 1, list.InsertAfter(handles[i], text), text);
        } else if (op < 50) {
            const int i = pick();
            list.RemoveAt(findIndex(i));
            removed(i);
        } else if (op < 70) {
            // By a handle: the node before the hint, the hint node itself, the node after it.
            const int i = std::clamp(hint + roll(-1, 1), 0, count() - 1);
            list.RemoveAt(handles[i]);
            removed(i);
        } else {
            const int i = pick();
            ASSERT_EQ(findIndex(i), handles[i]) << "index " << i;
        }
        ASSERT_TRUE(SameAsModel(list, model, handles));
        EXPECT_EQ(list.FindIndex(-1), nullptr);
        EXPECT_EQ(list.FindIndex(count()), nullptr);
        if (count() > 0) {
            const int i = pick();
            ASSERT_EQ(findIndex(i), handles[i]) << "index " << i;
        }
    }

    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FindIndex(0), nullptr);
    const POSITION a = list.AddTail("a");
    const POSITION b = list.AddTail("b");
    EXPECT_EQ(list.FindIndex(1), b);
    EXPECT_EQ(list.FindIndex(0), a);
}

TEST(CStringList, HandlesStayValidWhileTheirNodeLives) {
    CStringList list;
    const POSITION a = list.AddTail("a");
    const POSITION b = list.AddTail("b");
    const POSITION c = list.AddTail("c");
    ASSERT_EQ(list.FindIndex(1), b);
    list.InsertAfter(a, "a2");  // a a2 b c
    list.InsertAfter(b, "b2");  // a a2 b b2 c
    list.RemoveAt(a);           // a2 b b2 c
    list.RemoveAt(c);           // a2 b b2
    list.AddTail("d");          // a2 b b2 d

    EXPECT_EQ(CStringList::GetAt(b), "b");
    EXPECT_EQ(CStringList::GetAt(CStringList::Prev(b)), "a2");
    EXPECT_EQ(CStringList::GetAt(CStringList::Next(b)), "b2");
    list.SetAt(b, "B");
    EXPECT_EQ(list.FindIndex(1), b);
    EXPECT_EQ(CStringList::GetAt(list.FindIndex(1)), "B");
    EXPECT_EQ(CStringList::GetAt(list.FindIndex(3)), "d");
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(CStringList, MovingKeepsTheNodesAndEmptiesTheSource) {
    CStringList source;
    std::vector<POSITION> nodes;
    for (const char* s : {"a", "b", "c", "d", "e"})
        nodes.push_back(source.AddTail(s));
    ASSERT_EQ(source.FindIndex(3), nodes[3]);  // leaves a hint behind

    CStringList target;
    target.AddTail("old");
    ASSERT_EQ(target.FindIndex(0), target.GetHeadPosition());
    target = std::move(source);

    EXPECT_EQ(target.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(target.FindIndex(i), nodes[i]);
    EXPECT_EQ(target.FindIndex(2), nodes[2]);

    EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved list is empty
    EXPECT_EQ(source.FindIndex(0), nullptr);
    const POSITION fresh = source.AddTail("x");
    EXPECT_EQ(source.FindIndex(0), fresh);

    CStringList constructed(std::move(target));
    EXPECT_EQ(constructed.FindIndex(4), nodes[4]);
    EXPECT_EQ(constructed.FindIndex(1), nodes[1]);
}

TEST(CStringList, SlicesOfKeptBytesReadBackAndAreNeverWrittenThrough) {
    CStringList list;
    const std::string text = "first line|second|third";
    const char* kept = list.KeepBytes(ByteBuffer(text.data(), text.size()));
    ASSERT_EQ(std::string_view(kept, text.size()), text);
    const POSITION first = list.AddTailSlice(kept, 10);
    const POSITION empty = list.AddTailSlice(kept + 10, 0);
    const POSITION second = list.AddTailSlice(kept + 11, 6);
    const POSITION owned = list.AddTail("owned");
    const char* more = list.KeepBytes(ByteBuffer("more", 4));
    const POSITION fromMore = list.AddTailSlice(more, 4);
    const POSITION whole = list.AddTailSlice(kept, text.size());  // over the other slices
    std::vector<std::string> model = {"first line", "", "second", "owned", "more", text};
    std::vector<POSITION> handles = {first, empty, second, owned, fromMore, whole};
    ASSERT_TRUE(SameAsModel(list, model, handles));
    EXPECT_EQ(CStringList::GetAt(first).data(), kept);  // no copy

    // Setting a slice gives it bytes of its own: the slices over the same bytes stay.
    list.SetAt(whole, "changed");
    model[5] = "changed";
    EXPECT_TRUE(SameAsModel(list, model, handles));
    list.SetAt(first, CStringList::GetAt(first).substr(1));
    model[0] = "irst line";
    EXPECT_TRUE(SameAsModel(list, model, handles));
    list.SetAt(second, CStringList::GetAt(whole));
    model[2] = "changed";
    list.SetAt(whole, "x");
    model[5] = "x";
    EXPECT_TRUE(SameAsModel(list, model, handles));
    EXPECT_EQ(std::string_view(kept, text.size()), text);

    // Moving the list moves the kept bytes with it.
    CStringList moved(std::move(list));
    list.AddTail("reused");  // NOLINT(bugprone-use-after-move): a moved list is empty
    list.RemoveAll();
    EXPECT_TRUE(SameAsModel(moved, model, handles));
    EXPECT_EQ(CStringList::GetAt(moved.FindIndex(4)).data(), more);
}

TEST(CStringList, SetAtGrowsShrinksEmptiesAndTakesViewsOfItsOwnBytes) {
    CStringList list;
    const POSITION before = list.AddTail("before");
    const POSITION line = list.AddTail("abc");
    const POSITION after = list.AddTail("after");
    std::vector<std::string> model = {"before", "abc", "after"};
    const std::vector<POSITION> handles = {before, line, after};
    // Bytes that differ from step to step, so that stale ones show.
    const size_t lengths[] = {4, 1, 2, 10, 11, 16, 3, 0, 0, 7, 200, 199, 1, 5000, 0, 6, 9};
    for (size_t step = 0; step < std::size(lengths); ++step) {
        std::string text;
        for (size_t i = 0; i < lengths[step]; ++i)
            text += static_cast<char>('a' + (step + i) % 26);
        list.SetAt(line, text);
        model[1] = text;
        ASSERT_TRUE(SameAsModel(list, model, handles)) << "step " << step;
    }

    // Views of the line's own bytes: each cut is what substr says.
    struct Cut {
        size_t pos;
        size_t n;
    };
    const Cut cuts[] = {{1, std::string::npos}, {0, 20}, {3, 5},
                        {0, std::string::npos}, {2, 1},  {1, 0}};
    const std::string start = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (const bool bSlice : {false, true}) {
        const char* kept = list.KeepBytes(ByteBuffer(start.data(), start.size()));
        const POSITION target =
            bSlice ? list.AddTailSlice(kept, start.size()) : list.AddTail(start);
        std::string expected = start;
        for (const Cut& cut : cuts) {
            list.SetAt(target, CStringList::GetAt(target).substr(cut.pos, cut.n));
            expected = expected.substr(cut.pos, cut.n);
            EXPECT_EQ(CStringList::GetAt(target), expected)
                << (bSlice ? "slice " : "owned ") << cut.pos << " " << cut.n;
        }
        list.SetAt(target, start);
        EXPECT_EQ(CStringList::GetAt(target), start);
        list.RemoveAt(target);
    }
    EXPECT_TRUE(SameAsModel(list, model, handles));
}

TEST(CStringList, RandomSetsInsertionsAndRemovalsOverSlicesMatchAModel) {
    std::mt19937 rng(2024);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomText = [&](int maxLength) {
        std::string s;
        for (int n = roll(0, maxLength); n > 0; --n)
            s += static_cast<char>(roll(0, 255));
        return s;
    };
    CStringList list;
    std::vector<std::string> model;
    std::vector<POSITION> handles;
    std::vector<POSITION> removedNodes;  // removed and not yet given out again

    std::string bytes;
    for (int n = 0; n < 4096; ++n)
        bytes += static_cast<char>(roll(0, 255));
    const char* kept = list.KeepBytes(ByteBuffer(bytes.data(), bytes.size()));
    // A new node is one that waits after a removal while there is one.
    auto given = [&removedNodes](POSITION pos) {
        const auto it = std::find(removedNodes.begin(), removedNodes.end(), pos);
        const bool bReused = it != removedNodes.end();
        EXPECT_EQ(bReused, !removedNodes.empty()) << "a removed node was not reused";
        if (bReused) removedNodes.erase(it);
        return pos;
    };
    auto addSlice = [&] {
        const size_t at = static_cast<size_t>(roll(0, static_cast<int>(bytes.size())));
        const size_t n = std::min(static_cast<size_t>(roll(0, 40)), bytes.size() - at);
        handles.push_back(given(list.AddTailSlice(kept + at, n)));
        model.push_back(bytes.substr(at, n));
    };
    for (int i = 0; i < 40; ++i)
        addSlice();

    for (int step = 0; step < 5000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int op = roll(0, 99);
        const int count = static_cast<int>(model.size());
        const int i = count > 0 ? roll(0, count - 1) : 0;
        if (count == 0 || op < 5) {
            addSlice();
        } else if (op < 25) {
            const std::string text = roll(0, 3) == 0 ? std::string() : randomText(60);
            const POSITION pos = given(list.InsertAfter(handles[static_cast<size_t>(i)], text));
            model.insert(model.begin() + i + 1, text);
            handles.insert(handles.begin() + i + 1, pos);
        } else if (op < 45) {
            list.RemoveAt(handles[static_cast<size_t>(i)]);
            removedNodes.push_back(handles[static_cast<size_t>(i)]);
            model.erase(model.begin() + i);
            handles.erase(handles.begin() + i);
        } else {
            // A new text, another line's bytes (or its own), or a view of a part of its own.
            const POSITION pos = handles[static_cast<size_t>(i)];
            const int kind = roll(0, 2);
            std::string fresh;
            std::string_view text;
            if (kind == 0) {
                fresh = randomText(80);
                text = fresh;
            } else if (kind == 1) {
                text = CStringList::GetAt(handles[static_cast<size_t>(roll(0, count - 1))]);
            } else {
                const std::string_view own = CStringList::GetAt(pos);
                const size_t at = static_cast<size_t>(roll(0, static_cast<int>(own.size())));
                text = own.substr(at, static_cast<size_t>(roll(0, 50)));
            }
            const std::string expected(text);
            list.SetAt(pos, text);
            model[static_cast<size_t>(i)] = expected;
        }
        ASSERT_TRUE(SameAsModel(list, model, handles));
    }
}

// Random changes kept since BeginChanges: a rollback gives back the lines as they were, in their
// own nodes; a commit keeps the changes. The list then goes on as any list (its free nodes and
// blocks are sound: a sanitizer build sees every byte).
TEST(CStringList, KeptChangesRollBackToTheOldLinesOrCommit) {
    std::mt19937 rng(866);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // A new small list each round, then one list that lives through all rounds: a long run of
    // lines added in order, whose nodes link by their places, and the links and free nodes that
    // earlier rounds left.
    for (const bool bOneList : {false, true}) {
        SCOPED_TRACE(bOneList ? "one list" : "a list a round");
        CStringList list;
        std::vector<std::string> model;
        std::vector<POSITION> handles;
        const std::string bytes = "a slice, a slice and another";
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (!bOneList || round == 0) {
                list.RemoveAll();
                model.clear();
                handles.clear();
            }
            const char* kept = list.KeepBytes(ByteBuffer(bytes.data(), bytes.size()));
            for (int i = bOneList && round == 0 ? 2000 : roll(0, 6); i > 0; --i) {
                std::string text = "line " + std::to_string(i);
                if (roll(0, 2) == 0) {
                    text = bytes.substr(0, static_cast<size_t>(roll(0, 7)));
                    handles.push_back(list.AddTailSlice(kept, text.size()));
                } else {
                    handles.push_back(list.AddTail(text));
                }
                model.push_back(text);
            }
            const std::vector<std::string> oldModel = model;
            const std::vector<POSITION> oldHandles = handles;

            list.BeginChanges();
            int nextName = 0;
            for (int step = roll(1, 12); step > 0; --step) {
                int op = roll(0, 99);
                // The long-lived list's run of lines is emptied only now and then.
                if (bOneList && op >= 85 && roll(0, 49) != 0) op = roll(0, 84);
                const int n = static_cast<int>(model.size());
                std::string text =
                    "new " + std::to_string(nextName++) + std::string(roll(0, 40), 'x');
                if (op < 25 && n > 0) {
                    const int i = roll(0, n - 1);
                    if (roll(0, 3) == 0) text.clear();
                    list.SetAt(handles[static_cast<size_t>(i)], text);
                    model[static_cast<size_t>(i)] = text;
                } else if (op < 45 && n > 0) {
                    const int i = roll(0, n - 1);
                    handles.insert(handles.begin() + i + 1,
                                   list.InsertAfter(handles[static_cast<size_t>(i)], text));
                    model.insert(model.begin() + i + 1, text);
                } else if (op < 55) {
                    handles.push_back(list.AddTail(text));
                    model.push_back(text);
                } else if (op < 85 && n > 0) {
                    // Often a run of lines after one, as a deleted selection removes them.
                    const int i = roll(0, n - 1);
                    for (int k = std::min(roll(1, 3), n - i); k > 0; --k) {
                        list.RemoveAt(handles[static_cast<size_t>(i)]);
                        handles.erase(handles.begin() + i);
                        model.erase(model.begin() + i);
                    }
                } else if (op < 92) {
                    list.RemoveAll();
                    handles.clear();
                    model.clear();
                } else {
                    CStringList other;
                    other.AddTail(text);
                    list = std::move(other);
                    handles = {list.GetHeadPosition()};
                    model = {text};
                }
                ASSERT_TRUE(SameAsModel(list, model, handles));
                if (!model.empty()) {
                    const int i = roll(0, static_cast<int>(model.size()) - 1);
                    ASSERT_EQ(list.FindIndex(i), handles[static_cast<size_t>(i)]);
                }
            }
            if (roll(0, 1) == 0) {
                list.RollBackChanges();
                model = oldModel;
                handles = oldHandles;
            } else {
                list.CommitChanges();
            }
            EXPECT_FALSE(list.IsKeepingChanges());
            ASSERT_TRUE(SameAsModel(list, model, handles));
            for (int i = 0; i < static_cast<int>(model.size()); ++i)
                ASSERT_EQ(list.FindIndex(i), handles[static_cast<size_t>(i)]);
            // And on, unkept: the freed nodes come back into use.
            for (int i = 0; i < 40; ++i) {
                const std::string text = "after " + std::to_string(i);
                if (!handles.empty() && roll(0, 1) == 0) {
                    list.RemoveAt(handles.back());
                    handles.pop_back();
                    model.pop_back();
                } else {
                    handles.push_back(list.AddTail(text));
                    model.push_back(text);
                }
            }
            ASSERT_TRUE(SameAsModel(list, model, handles));
        }
    }
}

// Each change that meets a failed allocation throws std::bad_alloc and changes nothing, kept or
// not; the failures come as many times as asked, then allocations succeed again.
TEST(CStringList, AChangeThatRunsOutOfMemoryChangesNothing) {
    struct Change {
        const char* name;
        std::function<void(CStringList&, POSITION)> apply;
    };
    const std::string longer(100, 'z');
    const Change changes[] = {
        {"SetAt", [&](CStringList& l, POSITION pos) { l.SetAt(pos, longer); }},
        {"AddTail", [&](CStringList& l, POSITION) { l.AddTail(longer); }},
        {"InsertAfter", [&](CStringList& l, POSITION pos) { l.InsertAfter(pos, longer); }},
        {"RemoveAt", [](CStringList& l, POSITION pos) { l.RemoveAt(pos); }},
        {"RemoveAll", [](CStringList& l, POSITION) { l.RemoveAll(); }},
    };
    for (const bool bKept : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (bKept ? ", kept" : ""));
            CStringList list;
            std::vector<POSITION> handles;
            // Full node blocks, so that a new node needs a new block.
            for (int i = 0; i < 16; ++i)
                handles.push_back(list.AddTail("line " + std::to_string(i)));
            std::vector<std::string> model;
            for (POSITION pos = list.GetHeadPosition(); pos;)
                model.emplace_back(CStringList::GetNext(pos));
            if (bKept) list.BeginChanges();
            CStringList::InjectAllocationFailures(0, 1);
            // Removing needs memory only to keep what it removes.
            if (!bKept && std::string(change.name).rfind("Remove", 0) == 0) {
                CStringList::InjectAllocationFailures(0, 0);
                continue;
            }
            EXPECT_THROW(change.apply(list, handles[5]), std::bad_alloc);
            EXPECT_TRUE(SameAsModel(list, model, handles));
            change.apply(list, handles[5]);  // the one failure is spent
            EXPECT_FALSE(SameAsModel(list, model, handles));
            if (bKept) {
                list.RollBackChanges();
                EXPECT_TRUE(SameAsModel(list, model, handles));
            }
        }
    }
    CStringList::InjectAllocationFailures(3, 1);
    CStringList list;
    list.AddTail("one");  // its node block, its block of links and its bytes: the three that pass
    EXPECT_THROW(list.AddTail("two"), std::bad_alloc);
    EXPECT_NO_THROW(list.AddTail("three"));
    EXPECT_EQ(list.GetCount(), 2);
}

// Lines made slices of a shared text, as Undo puts a deleted block back: the list holds the text
// while a line is such a slice, lets go of it when the last one is set or removed, and a rollback
// brings back both the lines it took and the runs of lines it inserted.
// Only kept bytes outlive every change of their line: a view of a line may rest on them alone.
TEST(CStringList, OnlySlicesOfKeptBytesAreKeptSlices) {
    CStringList list;
    const std::string bytes = "kept line";
    const char* kept = list.KeepBytes(ByteBuffer(bytes.data(), bytes.size()));
    const POSITION keptSlice = list.AddTailSlice(kept, bytes.size());
    const POSITION owned = list.AddTail("owned");
    auto shared = std::make_shared<const CString>("shared text");
    list.KeepSharedText(shared);
    const POSITION sharedSlice = list.InsertSliceAfter(owned, shared->data(), 6);
    EXPECT_TRUE(list.IsKeptSlice(keptSlice));
    EXPECT_FALSE(list.IsKeptSlice(owned));
    EXPECT_FALSE(list.IsKeptSlice(sharedSlice));
    list.SetAt(keptSlice, "set");
    EXPECT_FALSE(list.IsKeptSlice(keptSlice));
}

TEST(CStringList, SlicesOfASharedTextHoldItExactlyAsLongAsTheyLive) {
    std::mt19937 rng(1251);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CStringList list;
        std::vector<std::string> model = {"head", "tail"};
        std::vector<POSITION> handles = {list.AddTail("head"), list.AddTail("tail")};
        auto text = std::make_shared<const CString>("alpha beta gamma delta epsilon");
        const std::weak_ptr<const CString> watch = text;
        const bool bKept = roll(0, 1) == 0;
        if (bKept) list.BeginChanges();
        list.KeepSharedText(text);
        // A run of slices after the head, each after the one before, as a pasted block's lines.
        const int nSlices = roll(0, 5);
        for (int k = 0; k < nSlices; ++k) {
            const size_t from = static_cast<size_t>(roll(0, 20));
            const size_t n = static_cast<size_t>(roll(0, 8));
            handles.insert(
                handles.begin() + 1 + k,
                list.InsertSliceAfter(handles[static_cast<size_t>(k)], text->data() + from, n));
            model.insert(model.begin() + 1 + k, text->substr(from, n));
        }
        text.reset();
        ASSERT_TRUE(SameAsModel(list, model, handles));
        if (bKept) {
            if (roll(0, 1) == 0) {
                list.RollBackChanges();
                model = {"head", "tail"};
                handles = {handles.front(), handles.back()};
                ASSERT_TRUE(SameAsModel(list, model, handles));
                EXPECT_TRUE(watch.expired());
                continue;
            }
            list.CommitChanges();
        }
        // Slices that are empty hold nothing; the others hold the text until the last goes.
        const auto slicesLeft = [&] {
            return std::any_of(model.begin() + 1, model.end() - 1, [](const std::string& line) {
                return !line.empty() && line != "set";
            });
        };
        // Unkept, a text no line counts for stays until a later sweep.
        const bool bWatched = bKept || slicesLeft();
        if (bWatched) {
            EXPECT_EQ(!watch.expired(), slicesLeft());
        }
        while (model.size() > 2) {
            const size_t i = static_cast<size_t>(roll(1, static_cast<int>(model.size()) - 2));
            if (roll(0, 1) == 0) {
                list.RemoveAt(handles[i]);
                handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(i));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                list.SetAt(handles[i], "set");
                model[i] = "set";
            }
            ASSERT_TRUE(SameAsModel(list, model, handles));
            if (bWatched) {
                ASSERT_EQ(!watch.expired(), slicesLeft());
            }
            if (std::all_of(model.begin() + 1, model.end() - 1,
                            [](const std::string& line) { return line == "set"; }))
                break;
        }
    }
}

// A long line set again and again, as each keystroke on it does while the action's changes are
// kept: every setting reads back, a rollback brings back the old bytes, and the block the old
// bytes leave at a commit takes the next setting (a fresh block of that size costs its pages'
// faults on every key).
TEST(CStringList, ALongLineSetAgainAndAgainReusesTheBlockItsOldBytesLeft) {
    constexpr size_t kLong = size_t{2} << 20;
    CStringList list;
    list.AddTail("before");
    const POSITION pos = list.AddTail(std::string(kLong, 'a'));
    list.AddTail("after");
    std::string now(kLong, 'a');
    const char* leftBehind = nullptr;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string text(kLong + static_cast<size_t>(round) * 100,
                               static_cast<char>('b' + round));
        const char* old = CStringList::GetAt(pos).data();
        list.BeginChanges();
        list.SetAt(pos, text);
        if (leftBehind) {
            EXPECT_EQ(CStringList::GetAt(pos).data(), leftBehind);
        }
        EXPECT_EQ(CStringList::GetAt(pos), text);
        if (round % 3 == 2) {
            list.RollBackChanges();
            EXPECT_EQ(CStringList::GetAt(pos), now);
            leftBehind = nullptr;  // the rolled-back block is free again, not necessarily kept
        } else {
            list.CommitChanges();
            now = text;
            leftBehind = round == 0 ? nullptr : old;  // the first old bytes were a line of its own
        }
        EXPECT_EQ(CStringList::GetAt(list.GetHeadPosition()), "before");
        EXPECT_EQ(CStringList::GetAt(list.GetTailPosition()), "after");
    }
    // Unkept, growing past the block and shrinking back.
    list.SetAt(pos, std::string(3 * kLong, 'x'));
    EXPECT_EQ(CStringList::GetAt(pos), std::string(3 * kLong, 'x'));
    list.SetAt(pos, "short");
    EXPECT_EQ(CStringList::GetAt(pos), "short");
}
