// Memory running out at any allocation of the program (strings, containers, records, window
// objects) during a keystroke, a paste, an Open, an Undo, a Redo or a Save: what the user is told
// matches what happened, and no action is left half done.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "base/user_data.h"
#include "failing_new.h"
#include "support/memory_faults.h"

namespace {

using namespace memory_faults;

// One allocation fails; the next ones succeed, so that the failure can be dealt with and told.
const Injection kOneAllocationFails{
    [](int nPass) { FailAllocationAfter(nPass); },
    [] { StopFailingAllocations(); },
    [] { return AnAllocationFailed(); },
};

void ExpectEachWholeOrNothing(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        ExpectWholeOrNothing(c, kOneAllocationFails, Strictness::EntriesApart);
}

}  // namespace

TEST(EveryAllocationFailing, AKeystrokeHappensWholeOrNotAtAll) {
    ExpectEachWholeOrNothing(KeystrokeCases());
}

TEST(EveryAllocationFailing, APasteHappensWholeOrNotAtAll) {
    ExpectEachWholeOrNothing(PasteCases());
}

TEST(EveryAllocationFailing, AnOpenReplacesTheTextWholeOrNotAtAll) {
    const TempFolder folder;
    ExpectEachWholeOrNothing(OpenCases(folder));
}

TEST(EveryAllocationFailing, EditsOfALongLineReadFromAFileHappenWholeOrNotAtAll) {
    const TempFolder folder;
    ExpectEachWholeOrNothing(LongLineCases(folder));
}

TEST(EveryAllocationFailing, UndoAndRedoHappenWholeOrNotAtAll) {
    ExpectEachWholeOrNothing(UndoRedoCases());
}

// A save that runs out of memory leaves the old file or puts the whole new one in place, never a
// part of it, and leaves no temporary file behind; the text stays modified unless it was saved.
TEST(EveryAllocationFailing, ASaveLeavesTheOldFileOrTheWholeNewOne) {
    const TempFolder folder;
    const std::string path = folder.File("saved.txt", "old text");
    const Case cases[] = {
        {"Save over a file",
         [&folder, path](Program& p) {
             folder.File("saved.txt", "old text");
             p.Open(path);
             p.Press(VK_END);
             p.Type(" and more\nlines");
         },
         [](Program& p) { p.Command(ID_FILE_SAVE); }, INT_MAX, 1, path},
        // A second name: the file is written in place, after a backup of its old content.
        {"Save over a hard-linked file",
         [&folder, path](Program& p) {
             folder.File("saved.txt", "old text");
             const std::string other = path + ".other";
             ::unlink(other.c_str());
             ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
             p.Open(path);
             p.Press(VK_END);
             p.Type(" and more\nlines");
         },
         [](Program& p) { p.Command(ID_FILE_SAVE); }, INT_MAX, 1, path},
    };
    for (const Case& c : cases)
        ExpectWholeOrNothing(c, kOneAllocationFails, Strictness::EntriesApart);
    // Nobody was told of a backup: none stays.
    const std::string mine = "backup-" + std::to_string(::getpid()) + "-";
    for (const std::string& name : FolderEntries(DraftsFolder() + "/-"))
        EXPECT_NE(name.rfind(mine, 0), 0u);
}
