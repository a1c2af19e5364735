// Writing the text to a file in its form, and reading a file's text and form.
#include <cstring>

#include "base/codepage.h"
#include "base/file.h"
#include "base/names.h"
#include "editor/quorvel_view.h"
#include "platform/out_of_memory.h"
#include "textfile/text_format.h"

namespace {

constexpr const char* kCannotOpen = "File could not be opened";

// The documented first line, then the file and why it failed on the lines after it.
std::string CannotOpenMessage(const std::string& path, int errorNumber) {
    std::string message = std::string(kCannotOpen) + "\n" + path;
    const std::string reason = FailureReason(errorNumber);
    if (!reason.empty()) message += "\n" + reason;
    return message;
}

// A write that failed after the file was opened: the file named, the reason, and where its old
// content is when a save in place could not finish.
std::string WriteFailedMessage(FileError error, const std::string& path, int errorNumber,
                               const std::string& backup) {
    std::string message = error == FileError::DiskFull
                              ? "Disk full while accessing " + path + "."
                              : "An error occurred while writing " + path + ".";
    if (error != FileError::DiskFull) {
        const std::string reason = FailureReason(errorNumber);
        if (!reason.empty()) message += "\n" + reason;
    }
    if (!backup.empty()) message += "\nIts old content is kept in " + backup + ".";
    return message;
}

// Which question a text read with "?" in it must ask before it is taken.
enum class ReadQuestion { None, NotUnicode, LacksCharacters };

// The bytes of a file that starts with FF FE (its mark), already read, and its rest converted
// piece by piece as it is read, so that its bytes (twice the text) never fill memory.
FileError ReadUnicodeText(FileReader& file, const char* start, size_t nStart, ByteBuffer& text,
                          bool* pDefaultUsed) {
    UnicodeFileDecoder decoder(file.SizeHint());
    std::memcpy(decoder.Space(), start, nStart);
    if (!decoder.Commit(nStart)) return FileError::NoMemory;
    for (;;) {
        size_t got = 0;
        const FileError error =
            file.ReadSome(decoder.Space(), decoder.Room(), &got, HoleReading::Shortened);
        if (error != FileError::None) return error;
        if (got == 0) break;
        if (!decoder.Commit(got)) return FileError::NoMemory;
    }
    return decoder.Finish(text, pDefaultUsed) ? FileError::None : FileError::NoMemory;
}

// The text of an open file and its form. UTF-16 with its mark and UTF-8 are read as such in
// either mode; every other file in the form the mode selects.
FileError ReadFileText(FileReader& file, bool bUnicode, FileText& text, ReadQuestion* pQuestion) {
    *pQuestion = ReadQuestion::None;
    char start[2];
    size_t nStart = 0;
    while (nStart < sizeof start) {
        size_t got = 0;
        const FileError error = file.ReadSome(start + nStart, sizeof start - nStart, &got);
        if (error != FileError::None) return error;
        if (got == 0) break;
        nStart += got;
    }
    bool bDefaultUsed = false;
    if (nStart == 2 && start[0] == '\xFF' && start[1] == '\xFE') {
        text.form = FormOfMode(true);
        const FileError error = ReadUnicodeText(file, start, nStart, text.bytes, &bDefaultUsed);
        if (bDefaultUsed) *pQuestion = ReadQuestion::NotUnicode;
        return error;
    }
    // Whether the file is UTF-8 is known only once all of it is seen. The splitting drops zeros,
    // so the holes of a sparse file need not come whole.
    ByteBuffer bytes;
    const FileError error = file.ReadAll(bytes, HoleReading::Shortened);
    if (error != FileError::None) return error;
    Utf8FileText utf8;
    switch (ReadUtf8File(std::string_view(bytes.data(), bytes.size()), utf8)) {
        case Utf8Reading::NoMemory:
            return FileError::NoMemory;
        case Utf8Reading::Read:
            text.bytes = std::move(utf8.text);
            text.form = Utf8Form(utf8.bMark, utf8.lineBreak);
            text.pairing = BreakPairing::CrLfOnly;
            if (utf8.bDefaultUsed) *pQuestion = ReadQuestion::LacksCharacters;
            return FileError::None;
        case Utf8Reading::NotUtf8:
            break;
    }
    text.form = FormOfMode(bUnicode);
    if (!bUnicode) {
        text.bytes = std::move(bytes);
        return FileError::None;
    }
    // UTF-16 without its mark: converted where it lies, each byte written after the units it
    // comes from were read. A file shorter than a unit is taken as it is.
    if (bytes.size() >= 2) {
        const Utf16Conversion done =
            Utf16LeToCp1251(bytes.data(), bytes.size() / 2, false, bytes.data(), &bDefaultUsed);
        bytes.SetSize(done.nBytesWritten);
        bytes.ShrinkToFit();
    }
    text.bytes = std::move(bytes);
    if (bDefaultUsed) *pQuestion = ReadQuestion::NotUnicode;
    return FileError::None;
}

const char* QuestionText(ReadQuestion question) {
    switch (question) {
        case ReadQuestion::NotUnicode:
            return "This file is probably not Unicode file type.\nContinue ?";
        case ReadQuestion::LacksCharacters:
            return "This file holds characters that Windows-1251 lacks; they will be read as "
                   "\"?\".\nContinue ?";
        case ReadQuestion::None:
            break;
    }
    return "";
}

}  // namespace

bool CQuorvelView::WriteTextFile(const std::string& path) {
    FileSaver file;
    const FileError opened = file.Open(path);
    if (opened == FileError::CannotOpen) {
        AfxMessageBox(CannotOpenMessage(path, file.ErrorNumber()), MB_OK);
        return false;
    }
    if (opened != FileError::None) {
        // The old content could not be kept aside: nothing was written.
        AfxMessageBox(WriteFailedMessage(opened, path, file.ErrorNumber(), ""),
                      MB_OK | MB_ICONHAND);
        return false;
    }
    ShowCursorNow(IDC_WAIT);
    // Written in large blocks as it is encoded; the old content goes only once the new one is
    // complete, so a failure leaves it whole.
    FileError error = FileError::None;
    const bool bEncoded =
        EncodeTextFile(m_lines, CurrentForm(), [&file, &error](const char* bytes, size_t n) {
            error = file.Write(bytes, n);
            return error == FileError::None;
        });
    // The encoding stops only at a failed write, whose error is kept.
    if (bEncoded) error = file.Commit();
    ShowCursorNow(IDC_IBEAM);
    if (error != FileError::None) {
        // The text stays modified: nothing of it was saved.
        AfxMessageBox(WriteFailedMessage(error, path, file.ErrorNumber(), file.BackupPath()),
                      MB_OK | MB_ICONHAND);
        return false;
    }
    m_bModified = false;
    m_diskIdentity = file.Identity();
    m_askedIdentity.reset();
    return true;
}

ReadResult CQuorvelView::ReadTextFile(const std::string& path, FileText& text) {
    FileReader file;
    if (file.Open(path) != FileError::None) {
        AfxMessageBox(CannotOpenMessage(path, file.ErrorNumber()), MB_OK);
        return ReadFailed;
    }
    // The wait cursor stays until the caller has put the text in place.
    ShowCursorNow(IDC_WAIT);
    FileText read;
    ReadQuestion question = ReadQuestion::None;
    const FileError error = ReadFileText(file, m_bUnicode, read, &question);
    if (error != FileError::None) {
        ShowCursorNow(IDC_IBEAM);
        if (error == FileError::NoMemory) {
            ReportOutOfMemory(Platform());
        } else {
            std::string message = "An error occurred while reading " + path + ".";
            const std::string reason = FailureReason(file.ErrorNumber());
            if (!reason.empty()) message += "\n" + reason;
            AfxMessageBox(message, MB_OK | MB_ICONHAND);
        }
        return ReadFailed;
    }
    if (question != ReadQuestion::None &&
        MessageBox(QuestionText(question), kProgramName, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return ReadDeclined;
    }
    read.identity = file.Identity();
    text = std::move(read);
    return ReadOk;
}

ReadResult CQuorvelView::ReadTextFile(const std::string& path, CString& text) {
    FileText read;
    const ReadResult result = ReadTextFile(path, read);
    if (result == ReadOk) text.assign(read.bytes.data(), read.bytes.size());
    return result;
}
