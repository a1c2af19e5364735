// CStringList: stable node handles, and the index walk from the nearest known node against a model.
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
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
