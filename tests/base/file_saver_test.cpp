// Saves that keep what the file was (links, owner, group, rights, attributes), links followed as
// protected symlinks allow, the save records and their cleanup after a crash.
#include "base/file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/process_identity.h"
#include "base/user_data.h"
#include "support/scratch_folder.h"

namespace {

// Ids no account of the machine uses: a user and groups the tests make up for the kernel.
constexpr uid_t kOtherUser = 43210;
constexpr gid_t kOtherGroup = 43211;
constexpr gid_t kSharedGroup = 43212;

struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

std::string XattrOf(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

// The whole save of bytes to path; the saver is kept for what it tells afterwards.
FileError Save(FileSaver& saver, const std::string& path, const std::string& bytes) {
    FileError error = saver.Open(path);
    if (error == FileError::None) error = saver.Write(bytes.data(), bytes.size());
    if (error == FileError::None) error = saver.Commit();
    return error;
}

class FileSaverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        // Another user must reach the files; the drafts folder is the test's own.
        ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(PathOf("data").c_str(), 0777), 0);
        ASSERT_EQ(::chmod(PathOf("data").c_str(), 0777), 0);
        ::setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
    }
    std::string PathOf(const std::string& name) const { return m_folder.PathOf(name); }
    std::string Drafts() const { return PathOf("data/Vestrum/drafts"); }

    // Runs the body as another user (the given groups, none by default) in a child process:
    // true when the body returned true there. Skipped unless the test runs as root.
    bool AsOtherUser(const std::function<bool()>& body, std::vector<gid_t> groups = {}) {
        const std::string data = PathOf("data-other");
        ::mkdir(data.c_str(), 0700);
        if (::chown(data.c_str(), kOtherUser, kOtherGroup) != 0) return false;
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            const bool bChanged = ::setgroups(groups.size(), groups.data()) == 0 &&
                                  ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
            ::_exit(bChanged && body() ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    ScratchFolder m_folder{"vestrum-saver"};
};

#define NEEDS_ROOT(what) \
    if (::geteuid() != 0) GTEST_SKIP() << what << " needs root (to act as another user)"

TEST_F(FileSaverTest, ARenameKeepsRightsOwnerGroupAndAttributesAndLeavesNothingBehind) {
    const std::string path = PathOf("plain.txt");
    PutFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool bRoot = ::geteuid() == 0;
    if (bRoot) {
        ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    }
    ASSERT_EQ(::setxattr(path.c_str(), "user.note", "kept", 4, 0), 0) << std::strerror(errno);
    const ino_t oldInode = StatOf(path).st_ino;

    FileSaver saver;
    ASSERT_EQ(saver.Open(path), FileError::None);
    // While it runs: a temporary file named for the program and the process, and its record.
    const std::string tail = ".vestrum-" + std::to_string(::getpid()) + "-";
    const std::vector<std::string> entries = FolderEntries(m_folder.Path());
    ASSERT_EQ(entries.size(), 3u);  // data, plain.txt and the temporary file
    EXPECT_EQ(entries[0].rfind(".plain.txt" + tail, 0), 0u) << entries[0];
    const std::vector<std::string> records = FolderEntries(Drafts());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rfind("save-" + std::to_string(::getpid()) + "-", 0), 0u);
    EXPECT_NE(FileBytes(Drafts() + "/" + records[0]).find(PathOf(entries[0])), std::string::npos);
    ASSERT_EQ(saver.Write("new", 3), FileError::None);
    ASSERT_EQ(saver.Commit(), FileError::None);

    EXPECT_EQ(saver.Method(), SaveMethod::Replace);
    EXPECT_EQ(FileBytes(path), "new");
    const struct stat st = StatOf(path);
    EXPECT_NE(st.st_ino, oldInode);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (bRoot) {
        EXPECT_EQ(st.st_uid, kOtherUser);
        EXPECT_EQ(st.st_gid, kOtherGroup);
    }
    EXPECT_EQ(XattrOf(path, "user.note"), "kept");
    EXPECT_EQ(saver.Identity(), IdentityOfFile(path));
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::vector<std::string>{"data", "plain.txt"}));
    EXPECT_TRUE(FolderEntries(Drafts()).empty());
}

TEST_F(FileSaverTest, AHardLinkedFileIsWrittenInPlaceSoEveryNameSeesTheNewText) {
    const std::string path = PathOf("one.txt");
    const std::string other = PathOf("two.txt");
    PutFile(path, "the old, longer content");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(path).st_ino;

    FileSaver saver;
    ASSERT_EQ(saver.Open(path), FileError::None);
    EXPECT_EQ(saver.Method(), SaveMethod::InPlace);
    // The old content is in the drafts folder before the file changes.
    std::vector<std::string> drafts = FolderEntries(Drafts());
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0].rfind("backup-", 0), 0u);
    EXPECT_EQ(FileBytes(Drafts() + "/" + drafts[0]), "the old, longer content");
    EXPECT_EQ(StatOf(Drafts() + "/" + drafts[0]).st_mode & 0777, 0600u);
    ASSERT_EQ(saver.Write("new", 3), FileError::None);
    ASSERT_EQ(saver.Commit(), FileError::None);

    EXPECT_EQ(FileBytes(other), "new");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_TRUE(FolderEntries(Drafts()).empty());
    EXPECT_EQ(saver.BackupPath(), "");
}

TEST_F(FileSaverTest, AnotherUsersFilesKeepTheirOwnerAndGroupWhenARenameCannot) {
    NEEDS_ROOT("saving as another user");
    struct Case {
        const char* name;
        bool bFolderWritable;
        uid_t owner;
        gid_t group;
        std::vector<gid_t> userGroups;
        SaveMethod method;
    };
    const Case cases[] = {
        // The user may write the file but not its folder: no temporary file beside it.
        {"unwritable folder", false, 0, 0, {}, SaveMethod::InPlace},
        // The user's file in a group the user is not in: a new file could not get that group.
        {"foreign group", true, kOtherUser, kSharedGroup, {}, SaveMethod::InPlace},
        // A group the user is in can be given to the new file.
        {"the user's group", true, kOtherUser, kSharedGroup, {kSharedGroup}, SaveMethod::Replace},
        // Somebody else's file, world-writable in the user's folder.
        {"another owner", true, 0, 0, {}, SaveMethod::InPlace},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = PathOf("f" + std::to_string(n++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (c.bFolderWritable) {
            ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherGroup), 0);
        }
        const std::string path = folder + "/shared.txt";
        PutFile(path, "old content");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::setxattr(path.c_str(), "user.tag", "x", 1, 0), 0);
        const ino_t inode = StatOf(path).st_ino;
        EXPECT_TRUE(AsOtherUser(
            [&] {
                FileSaver saver;
                return Save(saver, path, "new") == FileError::None && saver.Method() == c.method;
            },
            c.userGroups));
        EXPECT_EQ(FileBytes(path), "new");
        const struct stat st = StatOf(path);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        EXPECT_EQ(XattrOf(path, "user.tag"), "x");
        EXPECT_EQ(st.st_ino == inode, c.method == SaveMethod::InPlace);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"shared.txt"});
        EXPECT_TRUE(FolderEntries(PathOf("data-other/Vestrum/drafts")).empty());
    }
}

TEST_F(FileSaverTest, LinksAreFollowedAsProtectedSymlinksAllow) {
    NEEDS_ROOT("a link owned by another user");
    // A sticky, world-writable folder like /tmp, owned by root.
    const std::string sticky = PathOf("tmp");
    ASSERT_EQ(::mkdir(sticky.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const std::string target = PathOf("target.txt");
    struct Case {
        const char* name;
        uid_t linkOwner;
        uid_t folderOwner;
        bool bFollowed;
    };
    const Case cases[] = {
        {"the user's own link", 0, 0, true},
        {"another user's link", kOtherUser, 0, false},
        {"a link of the folder's owner", kOtherUser, kOtherUser, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(target, "old");
        ASSERT_EQ(::chown(sticky.c_str(), c.folderOwner, 0), 0);
        const std::string link = sticky + "/link";
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        FileSaver saver;
        const FileError error = Save(saver, link, "new");
        EXPECT_EQ(error, c.bFollowed ? FileError::None : FileError::CannotOpen);
        EXPECT_EQ(FileBytes(target), c.bFollowed ? "new" : "old");
        if (!c.bFollowed) {
            EXPECT_EQ(FailureReason(saver.ErrorNumber()), "Permission denied.");
        }
        // Reading follows the same rule.
        FileReader reader;
        EXPECT_EQ(reader.Open(link), c.bFollowed ? FileError::None : FileError::CannotOpen);
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));  // never replaced by a file
        EXPECT_EQ(FolderEntries(sticky), std::vector<std::string>{"link"});
    }
}

TEST_F(FileSaverTest, ADanglingLinkGetsItsTargetCreated) {
    const std::string target = PathOf("made.txt");
    const std::string link = PathOf("link");
    // Relative: it names the file beside the link.
    ASSERT_EQ(::symlink("made.txt", link.c_str()), 0);
    FileSaver saver;
    ASSERT_EQ(Save(saver, link, "text"), FileError::None);
    EXPECT_EQ(FileBytes(target), "text");
    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
    EXPECT_TRUE(S_ISREG(StatOf(target).st_mode));
}

TEST_F(FileSaverTest, AFailedSaveInPlacePutsTheOldContentBackAndKeepsTheBackup) {
    NEEDS_ROOT("mounting a small filesystem");
    const std::string small = PathOf("small");
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    const std::string path = small + "/linked.txt";
    const std::string old(20000, 'o');
    PutFile(path, old);
    ASSERT_EQ(::link(path.c_str(), (small + "/other.txt").c_str()), 0);
    const std::string big(200000, 'n');  // more than the filesystem holds
    FileSaver saver;
    const FileError error = Save(saver, path, big);
    EXPECT_EQ(error, FileError::DiskFull);
    EXPECT_EQ(saver.Method(), SaveMethod::InPlace);
    EXPECT_EQ(FileBytes(path), old);
    ASSERT_FALSE(saver.BackupPath().empty());
    EXPECT_EQ(saver.BackupPath().rfind(Drafts() + "/backup-", 0), 0u);
    EXPECT_EQ(FileBytes(saver.BackupPath()), old);
    // The save is over: its record went, its backup stays for the user.
    EXPECT_EQ(FolderEntries(Drafts()).size(), 1u);
    ::umount2(small.c_str(), MNT_DETACH);
}

TEST_F(FileSaverTest, AStartRemovesOnlyWhatSavesOfEndedProcessesLeft) {
    ASSERT_FALSE(DraftsFolder().empty());
    // A record as a save writes it: zero-separated magic, the process, kind, file, target.
    auto record = [&](const std::string& name, const std::string& owner, const std::string& kind,
                      const std::string& file) {
        std::string bytes;
        for (const std::string& field :
             {std::string("vestrum-save"), owner, kind, file, PathOf("a.txt")}) {
            bytes += field + '\0';
        }
        PutFile(Drafts() + "/" + name, bytes);
    };
    const ProcessIdentity& me = CurrentProcess();
    const auto identity = [](long pid, unsigned long long ticks, const std::string& boot) {
        return ProcessIdentityText(ProcessIdentity{pid, ticks, boot});
    };
    const std::string self = std::to_string(me.pid);
    // pid_max is at most 4194304: this process cannot exist.
    const std::string gone = "4194305";
    const std::string ended = identity(4194305, 1, me.bootId);
    struct Case {
        const char* name;
        std::string pid;
        std::string owner;
        std::string kind;
        std::string file;
        bool bFileStays;
        bool bRecordStays;
    };
    const Case cases[] = {
        {"an ended process", gone, ended, "temp", ".a.txt.vestrum-" + gone + "-0", false, false},
        {"a running one", self, ProcessIdentityText(me), "temp", ".a.txt.vestrum-" + self + "-1",
         true, true},
        {"its pid reused", self, identity(me.pid, me.startTicks + 7, me.bootId), "temp",
         ".a.txt.vestrum-" + self + "-2", false, false},
        {"its pid in an earlier boot", self, identity(me.pid, me.startTicks, me.bootId + "0"),
         "temp", ".a.txt.vestrum-" + self + "-3", false, false},
        {"a name no save gives", gone, ended, "temp", "a.txt", true, false},
        {"a backup", gone, ended, "backup", "backup-" + gone + "-4", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "save-" + c.pid + "-" + std::to_string(n++);
        PutFile(PathOf(c.file), "x");
        record(name, c.owner, c.kind, PathOf(c.file));
    }
    RemoveStaleSaves();
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "save-" + c.pid + "-" + std::to_string(n++);
        EXPECT_EQ(FileBytes(PathOf(c.file)) == "x", c.bFileStays);
        EXPECT_EQ(FileBytes(Drafts() + "/" + name).empty(), !c.bRecordStays);
    }
}

}  // namespace
