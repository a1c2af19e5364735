// Writing the text to a file and reading a file's text, in the form the Unicode mode selects.
#include "editor/quorvel_view.h"
#include "platform/file.h"
#include "textfile/text_format.h"

namespace {
constexpr const char* kCannotOpen = "File could not be opened";
}

bool CQuorvelView::WriteTextFile(const std::string& path) {
    AtomicFileWriter file;
    if (file.Open(path) != FileError::None) {
        AfxMessageBox(kCannotOpen, MB_OK);
        return false;
    }
    ShowCursorNow(IDC_WAIT);
    // The whole file in one buffer, written in large blocks; the old file is replaced only once
    // the new one is complete, so a failure leaves it whole.
    const std::string bytes = EncodeTextFile(m_lines, m_bUnicode);
    FileError error = file.Write(bytes.data(), bytes.size());
    if (error == FileError::None) error = file.Commit();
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

ReadResult CQuorvelView::ReadTextFile(const std::string& path, CString& text) {
    FileReader file;
    if (file.Open(path) != FileError::None) {
        AfxMessageBox(kCannotOpen, MB_OK);
        return ReadFailed;
    }
    // The wait cursor stays until the caller has put the text in place.
    ShowCursorNow(IDC_WAIT);
    std::string bytes;
    if (file.ReadAll(bytes) != FileError::None) {
        ShowCursorNow(IDC_IBEAM);
        AfxMessageBox("An error occurred while reading " + path + ".", MB_OK | MB_ICONHAND);
        return ReadFailed;
    }
    bool bDefaultUsed = false;
    CString decoded = DecodeTextFile(bytes, m_bUnicode, &bDefaultUsed);
    bytes = std::string();
    if (bDefaultUsed && MessageBox("This file is probably not Unicode file type.\nContinue ?",
                                   "Vestrum", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return ReadDeclined;
    }
    text = std::move(decoded);
    return ReadOk;
}
