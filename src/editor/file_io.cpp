// Writing the text to a file and reading a file's text, in the form the Unicode mode selects.
#include "base/file.h"
#include "base/names.h"
#include "editor/quorvel_view.h"
#include "platform/out_of_memory.h"
#include "textfile/text_format.h"

namespace {

constexpr const char* kCannotOpen = "File could not be opened";

// The text of an open file: the ASCII form is its bytes as they are; the Unicode form is
// converted piece by piece as it is read, so its bytes (twice the text) never fill memory.
FileError ReadFileText(FileReader& file, bool bUnicode, ByteBuffer& text, bool* pDefaultUsed) {
    *pDefaultUsed = false;
    if (!bUnicode) return file.ReadAll(text);
    UnicodeFileDecoder decoder(file.SizeHint());
    for (;;) {
        size_t got = 0;
        const FileError error = file.ReadSome(decoder.Space(), decoder.Room(), &got);
        if (error != FileError::None) return error;
        if (got == 0) break;
        if (!decoder.Commit(got)) return FileError::NoMemory;
    }
    return decoder.Finish(text, pDefaultUsed) ? FileError::None : FileError::NoMemory;
}

}  // namespace

bool CQuorvelView::WriteTextFile(const std::string& path) {
    AtomicFileWriter file;
    if (file.Open(path) != FileError::None) {
        AfxMessageBox(kCannotOpen, MB_OK);
        return false;
    }
    ShowCursorNow(IDC_WAIT);
    // Written in large blocks as it is encoded; the old file is replaced only once the new one is
    // complete, so a failure leaves it whole.
    FileError error = FileError::None;
    const bool bEncoded =
        EncodeTextFile(m_lines, m_bUnicode, [&file, &error](const char* bytes, size_t n) {
            error = file.Write(bytes, n);
            return error == FileError::None;
        });
    // The encoding stops only at a failed write, whose error is kept.
    if (bEncoded) error = file.Commit();
    ShowCursorNow(IDC_IBEAM);
    if (error != FileError::None) {
        // The text stays modified: nothing of it was saved.
        AfxMessageBox(error == FileError::DiskFull
                          ? "Disk full while accessing " + path + "."
                          : "An error occurred while writing " + path + ".",
                      MB_OK | MB_ICONHAND);
        return false;
    }
    m_bModified = false;
    return true;
}

ReadResult CQuorvelView::ReadTextFile(const std::string& path, ByteBuffer& text) {
    FileReader file;
    if (file.Open(path) != FileError::None) {
        AfxMessageBox(kCannotOpen, MB_OK);
        return ReadFailed;
    }
    // The wait cursor stays until the caller has put the text in place.
    ShowCursorNow(IDC_WAIT);
    ByteBuffer bytes;
    bool bDefaultUsed = false;
    const FileError error = ReadFileText(file, m_bUnicode, bytes, &bDefaultUsed);
    if (error != FileError::None) {
        ShowCursorNow(IDC_IBEAM);
        if (error == FileError::NoMemory) {
            ReportOutOfMemory(Platform());
        } else {
            AfxMessageBox("An error occurred while reading " + path + ".", MB_OK | MB_ICONHAND);
        }
        return ReadFailed;
    }
    if (bDefaultUsed && MessageBox("This file is probably not Unicode file type.\nContinue ?",
                                   kProgramName, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return ReadDeclined;
    }
    text = std::move(bytes);
    return ReadOk;
}

ReadResult CQuorvelView::ReadTextFile(const std::string& path, CString& text) {
    ByteBuffer bytes;
    const ReadResult result = ReadTextFile(path, bytes);
    if (result == ReadOk) text.assign(bytes.data(), bytes.size());
    return result;
}
