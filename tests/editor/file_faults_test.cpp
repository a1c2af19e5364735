// Saving and reading when the file system misbehaves, and reads of huge or binary files.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "support/view_harness.h"
#include "textfile/text_format.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kCannotOpen = "File could not be opened";

// A tmpfs of a few pages mounted at a folder for the life of the object (root only).
class SmallFilesystem {
  public:
    SmallFilesystem(const std::string& folder, const char* size) : m_folder(folder) {
        ::mkdir(folder.c_str(), 0755);
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            m_bMounted = true;
        } else {
            m_error = std::strerror(errno);
        }
    }
    ~SmallFilesystem() {
        if (m_bMounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool IsMounted() const { return m_bMounted; }
    const std::string& Error() const { return m_error; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    size_t FreeBytes() const {
        struct statvfs st {};
        if (::statvfs(m_folder.c_str(), &st) != 0) return 0;
        return static_cast<size_t>(st.f_bavail) * st.f_frsize;
    }

  private:
    std::string m_folder;
    bool m_bMounted = false;
    std::string m_error;
};

// Reading shows the wait cursor after the file is opened and before it is read: the host's
// cursor hook is the place to change the file under the reader.
class FileFaultTest : public FileViewTest {
  protected:
    FileFaultTest() : FileViewTest("vestrum-file-faults") {}

    // The File commands with the path the user picks in the dialog.
    void OpenFile(const std::string& path) {
        host.Desktop().QueueDialogResult(path);
        Command(ID_FILE_OPEN);
    }
    void SaveAs(const std::string& path) {
        host.Desktop().QueueDialogResult(path);
        Command(ID_FILE_SAVE_AS);
    }
    // What a user pastes, as another program put it on the clipboard.
    void Paste(const std::string& bytes) {
        ClipboardContents contents;
        contents.cp1251 = bytes;
        contents.unicode = Cp1251ToUtf16(bytes);
        host.Clipboard().SetContents(contents);
        view.SendMessage(WM_SETFOCUS);  // the view looks at the clipboard when it gets the focus
        Command(ID_EDIT_PASTE);
    }
};

// Lines of text, CR LF between them, about `bytes` long.
std::string TextOfSize(size_t bytes) {
    std::string text;
    for (int n = 1; text.size() < bytes; ++n)
        text += "line " + std::to_string(n) + " of the text\r\n";
    return text;
}

// ASCII text as a file of either form.
std::string InForm(const std::string& ascii, bool bUnicode) {
    if (!bUnicode) return ascii;
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

}  // namespace

TEST_F(FileFaultTest, ASaveThatFillsTheFilesystemKeepsTheOldFileAndTheText) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
    const std::string folder = PathOf("small");
    // Room for the old file, the filler and, once the filler is gone, the new file beside the
    // old one.
    SmallFilesystem fs(folder, "256k");
    if (!fs.IsMounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << fs.Error();
    const std::string path = folder + "/text.txt";
    const std::string filler = folder + "/filler";
    const std::string old = TextOfSize(3000);

    for (const bool bUnicode : {false, true}) {
        SCOPED_TRACE(bUnicode ? "Unicode" : "ASCII");
        view.SetModeMirrors(false, bUnicode);
        const std::string oldBytes = InForm(old, bUnicode);
        PutFile(path, oldBytes);
        OpenFile(path);
        ASSERT_EQ(ViewLines(), SplitLines(old));
        host.TakeMessageBoxes();

        // Leave 16 KiB free, then paste three times that much: the write fails part-way.
        ASSERT_GT(fs.FreeBytes(), 16384u);
        PutFile(filler, std::string(fs.FreeBytes() - 16384, 'f'));
        ASSERT_LE(fs.FreeBytes(), 16384u);
        view.SendMessage(WM_KEYDOWN, VK_CONTROL);
        view.SendMessage(WM_KEYDOWN, VK_NEXT);  // Ctrl+PgDn: to the last line
        view.SendMessage(WM_KEYUP, VK_CONTROL);
        Paste(TextOfSize(48 * 1024));
        ASSERT_TRUE(view.IsModified());
        const Lines edited = ViewLines();

        Command(ID_FILE_SAVE);
        EXPECT_EQ(FileBytes(path), oldBytes);  // byte for byte
        EXPECT_TRUE(view.IsModified());
        EXPECT_EQ(ViewLines(), edited);
        auto boxes = host.TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(path), std::string::npos) << boxes[0].text;
        // No half-written temporary file takes up the space.
        EXPECT_EQ(FolderEntries(folder), (Lines{"filler", "text.txt"}));

        // With room again the same Save goes through.
        ASSERT_EQ(::unlink(filler.c_str()), 0);
        Command(ID_FILE_SAVE);
        EXPECT_TRUE(host.TakeMessageBoxes().empty());
        EXPECT_FALSE(view.IsModified());
        CString text;
        ASSERT_EQ(view.ReadTextFile(path, text), ReadOk);
        EXPECT_EQ(SplitLines(text), edited);
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

TEST_F(FileFaultTest, ASaveOntoAFilesystemThatBecameReadOnlyKeepsTheOldFile) {
    // Root writes through any permission bits; a read-only mount stops even root.
    if (::geteuid() != 0) GTEST_SKIP() << "remounting a filesystem read-only needs root";
    const std::string folder = PathOf("small");
    SmallFilesystem fs(folder, "64k");
    if (!fs.IsMounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << fs.Error();
    const std::string path = folder + "/text.txt";
    Type("a");
    SaveAs(path);
    ASSERT_EQ(FileBytes(path), "a");
    ASSERT_TRUE(fs.MakeReadOnly());

    Type("b");
    Command(ID_FILE_SAVE);
    EXPECT_EQ(FileBytes(path), "a");
    EXPECT_TRUE(view.IsModified());
    const auto boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(kCannotOpen) + "\n" + path + "\nRead-only file system.");
}

TEST_F(FileFaultTest, ASaveIntoAFolderThatVanishedKeepsTheText) {
    const std::string folder = PathOf("docs");
    const std::string path = folder + "/note.txt";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    Type("draft");
    SaveAs(path);
    ASSERT_EQ(FileBytes(path), "draft");
    ASSERT_EQ(view.FileTitle(), "note.txt");

    // Another program takes the folder away while the text is open.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    Type("!");
    Command(ID_FILE_SAVE);
    auto boxes = host.TakeMessageBoxes();
    const std::string message =
        std::string(kCannotOpen) + "\n" + path + "\nNo such file or directory.";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, message);
    EXPECT_TRUE(view.IsModified());
    EXPECT_FALSE(std::filesystem::exists(folder));  // never made again behind the user's back
    EXPECT_EQ(view.FileTitle(), "note.txt");

    // Yes to the save question, a save that fails: New keeps the text.
    host.QueueAnswer(IDYES);
    Command(ID_FILE_NEW);
    boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, message);
    EXPECT_EQ(ViewLines(), Lines{"draft!"});
    EXPECT_TRUE(view.IsModified());
    EXPECT_FALSE(host.TakeUnansweredQuestion());
}

TEST_F(FileFaultTest, ASaveIntoAFolderThatBecameReadOnlyKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may create files in a folder without write permission, so chmod "
                        "0555 cannot make the save fail (the read-only mount test covers root)";
    }
    const std::string folder = PathOf("docs");
    const std::string path = folder + "/note.txt";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    Type("a");
    SaveAs(path);
    ASSERT_EQ(FileBytes(path), "a");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    Type("b");
    Command(ID_FILE_SAVE);
    EXPECT_EQ(FileBytes(path), "a");
    EXPECT_TRUE(view.IsModified());
    const auto boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kCannotOpen);
    EXPECT_EQ(FolderEntries(folder), Lines{"note.txt"});
}

TEST_F(FileFaultTest, AFileThatChangesBetweenOpeningAndReadingIsReadAsItIsThen) {
    const std::string path = PathOf("changing.txt");
    const std::string ascii = TextOfSize(20000);
    const std::string unicode = InForm(ascii, true);
    // Big enough to be read by several threads at once, each into its part of the text.
    const std::string big = TextOfSize(40 << 20);
    struct Case {
        const char* name;
        bool bUnicode;
        const std::string& bytes;
        std::function<void()> change;
    };
    const auto truncateTo = [&](off_t size) {
        return [&path, size] { ASSERT_EQ(::truncate(path.c_str(), size), 0); };
    };
    const Case cases[] = {
        {"shrinks in the middle of a line", false, ascii, truncateTo(1001)},
        {"shrinks to nothing", false, ascii, truncateTo(0)},
        {"grows past every read block", false, ascii,
         [&] {
             std::ofstream out(path, std::ios::binary | std::ios::app);
             out << TextOfSize(3 << 20);
         }},
        {"a file read in parts shrinks in its last part", false, big, truncateTo((35 << 20) + 7)},
        {"a file read in parts shrinks into its first part", false, big, truncateTo(5000)},
        {"a file read in parts grows", false, big,
         [&] {
             std::ofstream out(path, std::ios::binary | std::ios::app);
             out << TextOfSize(3 << 20);
         }},
        {"shrinks to an odd length", true, unicode, truncateTo(2 + 2 * 500 + 1)},
        {"shrinks into the mark", true, unicode, truncateTo(1)},
        {"is replaced by another file's bytes", true, unicode,
         [&] {
             const int fd = ::open(path.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "\xFF\xFEx\0\r\0\n\0y\0", 10, 0), 10);
             ASSERT_EQ(::ftruncate(fd, 10), 0);
             ::close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(path, c.bytes);
        view.SetModeMirrors(false, c.bUnicode);
        bool bChanged = false;
        host.onCursor = [&](int nCursorId) {
            if (nCursorId != IDC_WAIT || bChanged) return;
            bChanged = true;
            c.change();
        };
        CString text = "untouched";
        EXPECT_EQ(view.ReadTextFile(path, text), ReadOk);
        host.onCursor = nullptr;
        ASSERT_TRUE(bChanged) << "the wait cursor no longer comes between opening and reading";
        bool bDefaultUsed = false;
        EXPECT_EQ(std::optional<CString>(text),
                  DecodeTextFile(FileBytes(path), c.bUnicode, &bDefaultUsed));
        EXPECT_FALSE(bDefaultUsed);
        EXPECT_TRUE(host.TakeMessageBoxes().empty());
    }
}

TEST_F(FileFaultTest, AFileCutAndRewrittenWhileBeingReadGivesItsBytesWhereTheyBelong) {
    // Another program cuts the file back to a page boundary and writes the rest out again, over
    // and over, while the editor reads it. Every read must end, and every byte it gives must be
    // the file's byte at that place: a read may end early, and on some file systems (ext4) a
    // block the other program has not written back yet reads as zeros, but nothing may be lost,
    // repeated or moved.
    const std::string path = PathOf("churning.txt");
    const std::string full = TextOfSize(4 << 20);
    PutFile(path, full);

    class Churn {
      public:
        Churn(const std::string& path, const std::string& bytes)
            : m_thread([this, path, &bytes] { Run(path, bytes); }) {}
        ~Churn() {
            m_stop = true;
            m_thread.join();
        }
        Churn(const Churn&) = delete;
        Churn& operator=(const Churn&) = delete;

      private:
        void Run(const std::string& path, const std::string& bytes) {
            constexpr size_t kPage = 4096;
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd < 0) return;
            std::mt19937 random(7);
            while (!m_stop) {
                const size_t cut = random() % (bytes.size() / kPage) * kPage;
                if (::ftruncate(fd, static_cast<off_t>(cut)) != 0) break;
                for (size_t at = cut; at < bytes.size() && !m_stop; at += 256 * kPage) {
                    const size_t n = std::min(bytes.size() - at, 256 * kPage);
                    if (::pwrite(fd, bytes.data() + at, n, static_cast<off_t>(at)) < 0) break;
                }
            }
            ::close(fd);
        }
        std::atomic<bool> m_stop{false};
        std::thread m_thread;
    } churn(path, full);

    for (int i = 0; i < 40; ++i) {
        CString text;
        ASSERT_EQ(view.ReadTextFile(path, text), ReadOk);
        ASSERT_LE(text.size(), full.size());
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] != full[at] && text[at] != '\0') {
                FAIL() << "read " << i << " of " << text.size() << " bytes has a byte out of "
                       << "place at " << at;
            }
        }
    }
    EXPECT_TRUE(host.TakeMessageBoxes().empty());
}

TEST_F(FileFaultTest, A100MegabyteLineIsReadAsOneLine) {
    const std::string path = PathOf("one-line.txt");
    constexpr size_t kSize = 100u << 20;
    const std::string piece = "abcdefghijklmnopqrstuvwxyz0123456789 ";  // no line break
    {
        std::ofstream out(path, std::ios::binary);
        for (size_t written = 0; written < kSize; written += piece.size())
            out.write(piece.data(),
                      static_cast<std::streamsize>(std::min(piece.size(), kSize - written)));
        ASSERT_TRUE(out.good());
    }
    CString text;
    ASSERT_EQ(view.ReadTextFile(path, text), ReadOk);
    ASSERT_EQ(text.size(), kSize);
    CStringList lines;
    SplitTextToLines(text, lines);
    ASSERT_EQ(lines.GetCount(), 1);
    const std::string_view line = CStringList::GetAt(lines.GetHeadPosition());
    ASSERT_EQ(line.size(), kSize);
    for (size_t at = 0; at < kSize; at += piece.size()) {
        ASSERT_EQ(line.compare(at, piece.size(), piece, 0, std::min(piece.size(), kSize - at)), 0)
            << "at " << at;
    }

    // Open takes it into the editor: the caret reaches its end and the width covers all of it.
    text = CString();
    lines.RemoveAll();
    OpenFile(path);
    ASSERT_EQ(view.LineCount(), 1);
    view.SendMessage(WM_KEYDOWN, VK_END);
    EXPECT_EQ(view.Caret().nCol, static_cast<int>(kSize));
    long long width = 0;
    for (const char c : view.WorkingCopy())
        width += host.GetCharWidths()[static_cast<unsigned char>(c)];
    EXPECT_EQ(view.MaxLineWidth(), width);
}

TEST_F(FileFaultTest, RandomBytesReadSavedAndReadAgainGiveTheSameText) {
    for (const bool bUnicode : {false, true}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(bUnicode ? "Unicode" : "ASCII") + " seed " +
                         std::to_string(seed));
            std::mt19937 random(seed);
            std::string bytes(65536 + seed, '\0');  // odd sizes too
            for (char& b : bytes)
                b = static_cast<char>(random() & 0xFF);
            const std::string first = PathOf("random.bin");
            const std::string second = PathOf("saved.txt");
            PutFile(first, bytes);
            view.SetModeMirrors(false, bUnicode);

            // Random units hardly all convert: the question comes, and the user goes on.
            bool bDefaultUsed = false;
            ASSERT_TRUE(DecodeTextFile(bytes, bUnicode, &bDefaultUsed));
            if (bDefaultUsed) host.QueueAnswer(IDYES);
            CString text;
            ASSERT_EQ(view.ReadTextFile(first, text), ReadOk);
            EXPECT_EQ(host.QueuedAnswers(), 0u);
            host.TakeMessageBoxes();
            CStringList lines;
            SplitTextToLines(text, lines);
            view.ResetText(&lines);
            const Lines read = ViewLines();

            ASSERT_TRUE(view.WriteTextFile(second));
            CString again;
            ASSERT_EQ(view.ReadTextFile(second, again), ReadOk);
            EXPECT_TRUE(host.TakeMessageBoxes().empty());  // what was written converts cleanly
            EXPECT_EQ(SplitLines(again), read);
        }
    }
}

TEST_F(FileFaultTest, AFailedSaveInPlaceNamesTheBackupThatKeepsTheOldContent) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
    const std::string folder = PathOf("small");
    SmallFilesystem fs(folder, "64k");
    if (!fs.IsMounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << fs.Error();
    const std::string path = folder + "/linked.txt";
    const std::string old = TextOfSize(20000);
    PutFile(path, old);
    // A second name: the save goes in place.
    ASSERT_EQ(::link(path.c_str(), (folder + "/other.txt").c_str()), 0);
    OpenFile(path);
    Paste(TextOfSize(100 * 1024));
    Command(ID_FILE_SAVE);

    EXPECT_EQ(FileBytes(path), old);
    EXPECT_TRUE(view.IsModified());
    const auto boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string lead = "Disk full while accessing " + path + ".\nIts old content is kept in ";
    ASSERT_EQ(boxes[0].text.rfind(lead, 0), 0u) << boxes[0].text;
    const std::string backup =
        boxes[0].text.substr(lead.size(), boxes[0].text.size() - lead.size() - 1);
    EXPECT_EQ(FileBytes(backup), old);
    ::unlink(backup.c_str());
}

TEST_F(FileFaultTest, AChangedFileIsAskedAboutWithAnExclamationAndAVanishedOneIsWrittenAgain) {
    const std::string path = PathOf("note.txt");
    PutFile(path, "old");
    OpenFile(path);
    Type("!");
    PutFile(path, "another program's");
    host.QueueAnswer(IDNO);
    Command(ID_FILE_SAVE);
    auto boxes = host.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Vestrum");
    EXPECT_EQ(boxes[0].nType, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(FileBytes(path), "another program's");

    ASSERT_EQ(::unlink(path.c_str()), 0);
    Type("?");
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(host.TakeMessageBoxes().empty());
    EXPECT_EQ(FileBytes(path), "!?old");
    EXPECT_FALSE(view.IsModified());
}
