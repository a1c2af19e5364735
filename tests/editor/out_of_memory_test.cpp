// Memory running out at any allocation of the line list during a keystroke, a paste, an Open, an
// Undo or a Redo: "Not enough memory." is shown, and the text, the journal, the caret and the
// selection are exactly as they were; the program goes on working.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "support/memory_faults.h"

namespace {

using namespace memory_faults;

// From the nPass-th on, every allocation of a line list fails, as when memory is gone: also the
// ones made while the failure is dealt with.
const Injection kLineListFails{
    [](int nPass) { CStringList::InjectAllocationFailures(nPass, INT_MAX); },
    [] { CStringList::InjectAllocationFailures(0, 0); },
    // Such a failure is never taken care of inside: it shows, or it did not come.
    nullptr,
};

void ExpectEachWholeOrNothing(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        ExpectWholeOrNothing(c, kLineListFails);
}

}  // namespace

TEST(OutOfMemory, AKeystrokeHappensWholeOrNotAtAll) {
    ExpectEachWholeOrNothing(KeystrokeCases());
}

TEST(OutOfMemory, APasteHappensWholeOrNotAtAll) {
    ExpectEachWholeOrNothing(PasteCases());
}

TEST(OutOfMemory, AnOpenReplacesTheTextWholeOrNotAtAll) {
    const TempFolder folder;
    ExpectEachWholeOrNothing(OpenCases(folder));
}

TEST(OutOfMemory, EditsOfALongLineReadFromAFileHappenWholeOrNotAtAll) {
    const TempFolder folder;
    ExpectEachWholeOrNothing(LongLineCases(folder));
}

TEST(OutOfMemory, UndoAndRedoHappenWholeOrNotAtAll) {
    ExpectEachWholeOrNothing(UndoRedoCases());
}

// A file big enough to be split into lines on several threads at once: a failure in any of
// them reaches the user, and the old text stays.
TEST(OutOfMemoryInThreads, ABigFileSplitOnSeveralThreadsOpensWholeOrNotAtAll) {
    // Long lines, so that comparing the texts stays quick.
    std::string big;
    const std::string filler(200, 'x');
    while (big.size() < (size_t{17} << 20))
        big += "line " + std::to_string(big.size()) + filler + "\r\n";
    const TempFolder folder;
    const std::string path = folder.File("big.txt", big);
    ExpectWholeOrNothing({"a 17 MB file", ThreeLines, [](Program& p) { p.Command(ID_FILE_OPEN); },
                          INT_MAX, 1, "", [path](Program& p) { p.PrepareOpen(path); }},
                         kLineListFails);
}
