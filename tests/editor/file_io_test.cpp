// Writing and reading text files through the view: both forms, decoding, refusals, failed writes.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/view_harness.h"
#include "textfile/text_format.h"

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kCannotOpen = "File could not be opened";
constexpr const char* kNotUnicode = "This file is probably not Unicode file type.\nContinue ?";
// AfxMessageBox with MB_OK: the application title, and the exclamation icon the type leaves out.
constexpr UINT kCannotOpenType = MB_OK | MB_ICONEXCLAMATION;

class FileIoTest : public FileViewTest {
  protected:
    FileIoTest() : FileViewTest("vestrum-file-io") {}

    // Every name in the test folder, hidden ones included, so a left-over temporary file shows.
    std::vector<std::string> FolderEntries() const { return ::FolderEntries(m_folder.Path()); }

    // What Open does with a text that was read: split it and make it the editor's text.
    Lines Open(const std::string& path, ReadResult expected = ReadOk) {
        CString text;
        EXPECT_EQ(view.ReadTextFile(path, text), expected) << path;
        if (expected != ReadOk) return {};
        SetText(SplitLines(text));
        return ViewLines();
    }
};

// Waits until the coarse clock, which stamps changes, has passed the file's last change: from
// then on the file counts as standing still.
void WaitUntilStill(const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    for (;;) {
        struct timespec now {};
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME_COARSE, &now), 0);
        if (now.tv_sec > st.st_ctim.tv_sec ||
            (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Reads a path, and if the read is still going after two seconds, unblocks it by opening the
// path for writing (which lets an opener of a FIFO go on), so that a hang fails instead of
// stopping the whole test run.
ReadResult ReadWithWatchdog(CQuorvelView& view, const std::string& path, CString& text,
                            bool* pbTimedOut) {
    std::mutex mutex;
    std::condition_variable done;
    bool bDone = false;
    *pbTimedOut = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(2), [&] { return bDone; })) {
            *pbTimedOut = true;
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    const ReadResult result = view.ReadTextFile(path, text);
    {
        std::lock_guard<std::mutex> lock(mutex);
        bDone = true;
    }
    done.notify_one();
    watchdog.join();
    return result;
}

// Lowers the largest file size this process may write, and puts it back when it goes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_bSet = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_bSet; }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_bSet = false;
};

}  // namespace

TEST_F(FileIoTest, OneEmptyLineIsAnEmptyFileOrJustTheMark) {
    struct Case {
        bool bUnicode;
        std::string bytes;
    };
    for (const Case& c : {Case{false, ""}, Case{true, "\xFF\xFE"}}) {
        SCOPED_TRACE(c.bUnicode ? "Unicode" : "ASCII");
        const std::string path = PathOf(c.bUnicode ? "empty-unicode.txt" : "empty-ascii.txt");
        view.SetModeMirrors(false, c.bUnicode);
        view.ResetText(nullptr);
        EXPECT_TRUE(view.WriteTextFile(path));
        EXPECT_EQ(FileBytes(path), c.bytes);
        SetText({"something else"});
        EXPECT_EQ(Open(path), Lines{""});
        EXPECT_TRUE(host.TakeMessageBoxes().empty());
    }
}

TEST_F(FileIoTest, WritesTheExactBytesOfEachForm) {
    // An empty line between, a Cyrillic letter, and the code page's hole 0x98.
    SetText({"A\x98", "", "\xE1"});
    EXPECT_TRUE(view.WriteTextFile(PathOf("ascii.txt")));
    EXPECT_EQ(FileBytes(PathOf("ascii.txt")), "A\x98\r\n\r\n\xE1");

    view.SetModeMirrors(false, true);
    EXPECT_TRUE(view.WriteTextFile(PathOf("unicode.txt")));
    EXPECT_EQ(FileBytes(PathOf("unicode.txt")),
              "\xFF\xFE"
              "A\0\x98\0\r\0\n\0\r\0\n\0\x31\x04"s);
}

TEST_F(FileIoTest, EveryByteFrom0x20ComesBackInTheFormItWasWrittenIn) {
    std::string all;
    for (int b = 0x20; b <= 0xFF; ++b)
        all += static_cast<char>(b);
    const Lines lines = {all, std::string(all.rbegin(), all.rend()), "", "\xCF\xF0\xE8\xE2", "x"};
    size_t lineBytes = 0;
    for (const auto& line : lines)
        lineBytes += line.size();
    const size_t breaks = lines.size() - 1;

    for (const bool bUnicode : {true, false}) {
        SCOPED_TRACE(bUnicode ? "Unicode" : "ASCII");
        const std::string path = PathOf(bUnicode ? "unicode.txt" : "ascii.txt");
        view.SetModeMirrors(false, bUnicode);
        SetText(lines);
        EXPECT_TRUE(view.WriteTextFile(path));
        // Unicode: the mark, two bytes a byte and four a break; ASCII: the bytes and CR LF.
        EXPECT_EQ(FileBytes(path).size(),
                  bUnicode ? 2 + 2 * lineBytes + 4 * breaks : lineBytes + 2 * breaks);
        SetText({"replaced"});
        EXPECT_EQ(Open(path), lines);
        EXPECT_TRUE(host.TakeMessageBoxes().empty());
    }
}

TEST_F(FileIoTest, ASparseFileReadsAsItsBytesDo) {
    // Holes of odd and even lengths, first, between data and last, beside zeros of the data and
    // inside UTF-16 units; each file is read as its bytes written out whole read.
    constexpr off_t kBlock = 1 << 16;
    struct Piece {
        off_t at;
        std::string bytes;
    };
    struct Case {
        const char* name;
        bool bUnicode;
        off_t size;
        std::vector<Piece> pieces;
    };
    const std::string unit = "A\0\x38\x04\x06\x03\r\0\n\0"s;
    const Case cases[] = {
        {"nothing but a hole", false, 3 * kBlock + 1, {}},
        {"nothing but a hole, as UTF-16", true, 3 * kBlock + 1, {}},
        {"a hole first and last", false, 4 * kBlock + 3, {{2 * kBlock, "ab\r\r\0\ncd"s}}},
        {"data, an odd hole, data, with breaks beside the hole",
         false,
         3 * kBlock,
         {{0, "ab\r"}, {2 * kBlock + 1, "\ncd\0"s}}},
        {"UTF-16 without its mark, a unit cut by a hole",
         true,
         3 * kBlock + 1,
         {{0, "A\0B"s}, {kBlock, unit}, {2 * kBlock + 1, "\0"s + unit}}},
        {"UTF-16 with its mark", true, 3 * kBlock, {{0, "\xFF\xFE" + unit}, {2 * kBlock, unit}}},
        {"UTF-8", false, 3 * kBlock, {{0, "\xD0\x96\r\n"}, {2 * kBlock, "\xD1\x91"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string whole(static_cast<size_t>(c.size), '\0');
        const std::string sparse = PathOf("sparse.txt");
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, c.size), 0);
        for (const Piece& piece : c.pieces) {
            whole.replace(static_cast<size_t>(piece.at), piece.bytes.size(), piece.bytes);
            ASSERT_EQ(::pwrite(fd, piece.bytes.data(), piece.bytes.size(), piece.at),
                      static_cast<ssize_t>(piece.bytes.size()));
        }
        ::close(fd);
        const std::string full = PathOf("full.txt");
        PutFile(full, whole);
        view.SetModeMirrors(false, c.bUnicode);
        const Lines expected = Open(full);
        WaitUntilStill(sparse);  // so that its holes are shortened, not read whole
        EXPECT_EQ(Open(sparse), expected);
        EXPECT_TRUE(host.TakeMessageBoxes().empty());
    }
}

TEST_F(FileIoTest, HolesAreShortenedOnlyInAFileThatStandsStill) {
    // A file changed in the clock's current tick may be being written: its moving end would look
    // like a hole, so it is read byte by byte; once still, a hole reads as a few zeros.
    constexpr off_t kHole = 1 << 20;
    const std::string path = PathOf("sparse.bin");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "ab", 2, kHole), 2);
    ::close(fd);
    const auto readLength = [&path] {
        FileReader reader;
        ByteBuffer bytes;
        EXPECT_EQ(reader.Open(path), FileError::None);
        EXPECT_EQ(reader.ReadAll(bytes, HoleReading::Shortened), FileError::None);
        return bytes.size();
    };
    WaitUntilStill(path);
    EXPECT_EQ(readLength(), 6u);  // 4 zeros for the even hole, then "ab"
    // A change now, of nothing: a read that ended before the clock passed the change's time must
    // read the file whole (one that a new tick overtook proves nothing, and is tried again).
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 1000) << "the clock always passed the change during the read";
        const int again = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(again, 0);
        ASSERT_EQ(::pwrite(again, "ab", 2, kHole), 2);
        struct stat st {};
        ASSERT_EQ(::fstat(again, &st), 0);
        ::close(again);
        const size_t length = readLength();
        struct timespec now {};
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME_COARSE, &now), 0);
        if (now.tv_sec < st.st_ctim.tv_sec ||
            (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec <= st.st_ctim.tv_nsec)) {
            EXPECT_EQ(length, static_cast<size_t>(kHole + 2));
            break;
        }
    }
}

TEST_F(FileIoTest, DecodesEachFormFromItsBytes) {
    struct Case {
        const char* name;
        bool bUnicode;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"the mark alone read in ASCII mode is an empty UTF-16 text", false, "\xFF\xFE", {""}},
        {"UTF-16 with its mark is UTF-16 in ASCII mode too",
         false,
         "\xFF\xFE"
         "A\0B\0"s,
         {"AB"}},
        {"UTF-16 without its mark read in ASCII mode loses only its zeros",
         false,
         "A\0B\0"s,
         {"AB"}},
        {"a zero byte in an ASCII file keeps the rest", false, "ab\0cd\r\nef"s, {"abcd", "ef"}},
        {"a Windows-1251 file read as ASCII",
         false,
         "\xCF\xF0\xE8\xE2\xE5\xF2",
         {"\xCF\xF0\xE8\xE2\xE5\xF2"}},
        {"Cyrillic in UTF-16",
         true,
         "\xFF\xFE\x1F\x04"
         "@\x04"s,
         {"\xCF\xF0"}},
        {"a Unicode file of odd length loses its last byte",
         true,
         "\xFF\xFE"
         "A\0B"s,
         {"A"}},
        {"a Unicode file without the mark keeps its first character", true, "A\0B\0"s, {"AB"}},
        {"without the mark and of odd length", true, "A\0B\0C"s, {"AB"}},
        {"a 1-byte file in Unicode mode is one ASCII byte", true, "A", {"A"}},
        {"a 1-byte Cyrillic file in Unicode mode", true, "\xE0", {"\xE0"}},
        {"a zero unit in a Unicode file keeps the rest",
         true,
         "\xFF\xFE"
         "A\0\0\0B\0\r\0\n\0C\0"s,
         {"AB", "C"}},
        {"Tab and line breaks of UTF-16 follow the splitting",
         true,
         "\xFF\xFE\t\0x\0\r\0\n\0"s,
         {"    x", ""}},
        {"и + breve in the file is й", true, "\xFF\xFE\x38\x04\x06\x03"s, {"\xE9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("decode.txt");
        PutFile(path, c.bytes);
        view.SetModeMirrors(false, c.bUnicode);
        EXPECT_EQ(Open(path), c.lines);
        EXPECT_TRUE(host.TakeMessageBoxes().empty());
    }
}

TEST_F(FileIoTest, AUnicodeReadThatDoesNotConvertAsksAndNoKeepsTheText) {
    // "Привет" in Windows-1251, taken pairwise: three units of the private use area.
    const std::string path = PathOf("cp1251.txt");
    PutFile(path, "\xCF\xF0\xE8\xE2\xE5\xF2");
    view.SetModeMirrors(false, true);
    SetText({"keep", "this"});

    host.QueueAnswer(IDNO);
    CString text = "untouched";
    EXPECT_EQ(view.ReadTextFile(path, text), ReadDeclined);
    auto boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNotUnicode);
    EXPECT_EQ(boxes[0].caption, "Vestrum");
    EXPECT_EQ(boxes[0].nType, 0x24u);
    EXPECT_EQ(ViewLines(), (Lines{"keep", "this"}));

    host.QueueAnswer(IDYES);
    EXPECT_EQ(view.ReadTextFile(path, text), ReadOk);
    EXPECT_EQ(text, "???");
    boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNotUnicode);
    EXPECT_FALSE(host.TakeUnansweredQuestion());

    // Only the unconvertible units become "?"; what converts stays.
    PutFile(path,
            "\xFF\xFE"
            "A\0\xCF\xF0"s);
    host.QueueAnswer(IDYES);
    EXPECT_EQ(view.ReadTextFile(path, text), ReadOk);
    EXPECT_EQ(text, "A?");
    EXPECT_EQ(host.TakeMessageBoxes().size(), 1u);
}

TEST_F(FileIoTest, ReadingRefusesWhatCannotBeOpenedWithoutHanging) {
    ASSERT_EQ(::mkdir(PathOf("folder").c_str(), 0755), 0);
    // A FIFO that nobody writes to: opening it for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    // The documented first line, then the file and the reason.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.txt", "No such file or directory."},
        {"folder", "Is a directory."},
        {"fifo", "Not a regular file."},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        for (const bool bUnicode : {false, true}) {
            view.SetModeMirrors(false, bUnicode);
            const size_t cursorChanges = host.GetCursorHistory().size();
            CString text = "untouched";
            bool bTimedOut = false;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(ReadWithWatchdog(view, PathOf(name), text, &bTimedOut), ReadFailed);
            EXPECT_FALSE(bTimedOut);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            EXPECT_EQ(text, "untouched");
            const auto boxes = host.TakeMessageBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text,
                      std::string(kCannotOpen) + "\n" + PathOf(name) + "\n" + reason);
            EXPECT_EQ(boxes[0].caption, "Quorvel");
            EXPECT_EQ(boxes[0].nType, kCannotOpenType);
            EXPECT_EQ(host.GetCursorHistory().size(), cursorChanges);
        }
    }
}

TEST_F(FileIoTest, WritingWhereNoFileCanBeMadeKeepsTheTextModified) {
    ASSERT_EQ(::mkdir(PathOf("folder").c_str(), 0755), 0);
    PutFile(PathOf("read-only.txt"), "old");
    ASSERT_EQ(::chmod(PathOf("read-only.txt").c_str(), 0444), 0);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing folder", PathOf("missing/new.txt"), "No such file or directory."},
        {"a folder", PathOf("folder"), "Is a directory."},
        {"a read-only file", PathOf("read-only.txt"), "Permission denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root writes into a read-only file anyway.
        if (c.path == PathOf("read-only.txt") && ::geteuid() == 0) continue;
        SetText({"abc"});
        view.SendMessage(WM_CHAR, 'x', 0);
        ASSERT_TRUE(view.IsModified());
        const size_t cursorChanges = host.GetCursorHistory().size();
        EXPECT_FALSE(view.WriteTextFile(c.path));
        const auto boxes = host.TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string(kCannotOpen) + "\n" + c.path + "\n" + c.reason);
        EXPECT_EQ(boxes[0].caption, "Quorvel");
        EXPECT_EQ(boxes[0].nType, kCannotOpenType);
        EXPECT_TRUE(view.IsModified());
        EXPECT_EQ(host.GetCursorHistory().size(), cursorChanges);
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
    EXPECT_EQ(FileBytes(PathOf("read-only.txt")), "old");
    EXPECT_EQ(FolderEntries().size(), 2u);  // the folder and the read-only file, nothing more
}

TEST_F(FileIoTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    const std::string path = PathOf("text.txt");
    const std::string old = "the old text\r\nof two lines";
    PutFile(path, old);
    // About 10 KB of text, far more than the writes the limit lets through.
    SetText(Lines(100, std::string(100, 'z')));
    view.SendMessage(WM_CHAR, 'x', 0);
    ASSERT_TRUE(view.IsModified());
    for (const bool bUnicode : {false, true}) {
        SCOPED_TRACE(bUnicode ? "Unicode" : "ASCII");
        view.SetModeMirrors(false, bUnicode);
        {
            FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_FALSE(view.WriteTextFile(path));
        }
        EXPECT_EQ(FileBytes(path), old);
        EXPECT_TRUE(view.IsModified());
        const auto boxes = host.TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(path), std::string::npos) << boxes[0].text;
        EXPECT_EQ(FolderEntries(), Lines{"text.txt"});
    }
}

TEST_F(FileIoTest, SavingKeepsTheFileAndItsPermissions) {
    for (const mode_t mode : {mode_t{0640}, mode_t{0604}}) {
        SCOPED_TRACE(mode);
        const std::string path = PathOf("kept.txt");
        PutFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        SetText({"new"});
        EXPECT_TRUE(view.WriteTextFile(path));
        EXPECT_EQ(FileBytes(path), "new");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }

    // Saving through a symbolic link replaces the file it names and leaves the link a link.
    ASSERT_EQ(::symlink("kept.txt", PathOf("link.txt").c_str()), 0);
    SetText({"through the link"});
    EXPECT_TRUE(view.WriteTextFile(PathOf("link.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(FileBytes(PathOf("kept.txt")), "through the link");
    EXPECT_TRUE(host.TakeMessageBoxes().empty());
}

TEST_F(FileIoTest, TheWaitCursorShowsWhileWritingAndWhileReading) {
    const std::string path = PathOf("cursor.txt");
    PutFile(path, "old");
    SetText({"new"});
    // The file as it is at each cursor change.
    std::vector<std::pair<int, std::string>> seen;
    host.onCursor = [&](int nCursorId) { seen.emplace_back(nCursorId, FileBytes(path)); };
    EXPECT_TRUE(view.WriteTextFile(path));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, IDC_WAIT);
    EXPECT_NE(seen[0].second, "new");  // the wait cursor came before the new text was in place
    EXPECT_EQ(seen[1], (std::pair<int, std::string>{IDC_IBEAM, "new"}));
    EXPECT_EQ(view.CursorId(), IDC_IBEAM);

    // Reading leaves the wait cursor on: the caller puts the I-beam back once the text is in.
    seen.clear();
    CString text;
    EXPECT_EQ(view.ReadTextFile(path, text), ReadOk);
    EXPECT_EQ(text, "new");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, IDC_WAIT);
    EXPECT_EQ(view.CursorId(), IDC_WAIT);
}

TEST_F(FileIoTest, ASuccessfulWriteClearsTheModifiedFlagAndUndoSetsItAgain) {
    const std::string path = PathOf("modified.txt");
    SetText({"abc"});
    ASSERT_FALSE(view.IsModified());
    view.SendMessage(WM_CHAR, 'x', 0);
    EXPECT_TRUE(view.IsModified());
    EXPECT_TRUE(view.WriteTextFile(path));
    EXPECT_FALSE(view.IsModified());
    // The typed letter reached the file, not only the line being edited.
    EXPECT_EQ(FileBytes(path), "xabc");
    view.SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(ViewLines(), Lines{"abc"});
    EXPECT_TRUE(view.IsModified());
}
