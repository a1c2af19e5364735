// File commands: New, Open, Save, Save As, Exit, the save question and the closing of the view.
#include <algorithm>
#include <iterator>
#include <string>

#include "base/names.h"
#include "editor/quorvel_view.h"
#include "editor/recent_files.h"
#include "platform/file_dialog.h"
#include "textfile/text_format.h"

namespace {
constexpr const char* kSection = "Main Section";
constexpr const char* kSaveDirKey = "SaveDir";
constexpr const char* kFilter = "Text Documents (*.txt)|*.txt|All Files (*.*)|*.*|";
constexpr UINT kDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// The Save As dialog's choice of the form, in the order of TextEncoding.
constexpr const char* kEncodingLabel = "Encoding:";
constexpr const char* kEncodingNames[] = {"Windows-1251", "UTF-16LE", "UTF-8"};

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string CQuorvelView::ReadSaveDir() const {
    return Platform().Profile().GetProfileString(kSection, kSaveDirKey, "");
}

void CQuorvelView::WriteSaveDir(const std::string& dir) {
    Platform().Profile().WriteProfileString(kSection, kSaveDirKey, dir);
}

bool CQuorvelView::AskSaveChanges(bool bCanCancel) {
    if (!m_bModified) return true;
    const int answer =
        MessageBox("Do you want to save changes in the current text ?\n", kProgramName,
                   (bCanCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) return true;
    // Yes: the text may go only once it is saved; a cancelled or failed save keeps it.
    return SaveText();
}

void CQuorvelView::OnFileNew() {
    if (!AskSaveChanges(true)) return;
    ResetText(nullptr);
    ClearUndo();
    WidthCacheReset();
    m_hClipData = 0;
    m_strPath.clear();
    m_strFullPath.clear();
    m_textForm.reset();
    m_diskIdentity.reset();
    m_askedIdentity.reset();
    UpdateTitle();
    UpdateStatusBar();
    RefreshView(RepaintScope::All, SelectionRule::Follow);
}

ReadResult CQuorvelView::TakeReadText(ReadResult result, FileText text, const std::string& path) {
    if (result == ReadFailed) return result;
    if (result == ReadOk) {
        // Only a text longer than the longest line allowed can hold a line longer still.
        const bool bMayBeTooLong = text.bytes.size() > kMostLineBytes;
        CStringList lines;
        SplitTextToLines(std::move(text.bytes), lines, text.pairing);
        if (bMayBeTooLong && HasTooLongLine(lines)) {
            ShowCursorNow(IDC_IBEAM);
            AfxMessageBox(path + "\nhas a line longer than " +
                              std::to_string(kMostLineBytes >> 20) +
                              " MB, more than this program can show.\nThe file was not opened.",
                          MB_OK | MB_ICONHAND);
            return ReadFailed;
        }
        ResetText(&lines);
        m_hClipData = 0;
        m_strPath.clear();
        UpdateTitle();
    }
    // Read, or declined: the wait cursor that the reading began ends either way.
    ShowCursorNow(IDC_IBEAM);
    WidthCacheReset();
    m_bExtentChanged = true;
    RefreshView(RepaintScope::All, SelectionRule::Keep);
    if (result == ReadOk) {
        m_strPath = FileNameOf(path);
        m_strFullPath = path;
        m_textForm = text.form;
        m_diskIdentity = text.identity;
        m_askedIdentity.reset();
        UpdateTitle();
        UpdateStatusBar();
        ClearUndo();
        NoteRecentFile(Platform().Profile(), path);
    }
    return result;
}

void CQuorvelView::OnFileOpen() {
    if (!AskSaveChanges(true)) return;
    // The dialog starts in the folder of the last file dialog.
    CFileDialog dialog(Platform().FileDialogs(), true, "", kDialogFlags, kFilter);
    dialog.SetInitialFolder(ReadSaveDir());
    m_bCtrl = false;
    if (dialog.DoModal() == IDOK && (!m_openCheck || m_openCheck(dialog.GetPathName()))) {
        const std::string path = dialog.GetPathName();
        FileText text;
        const ReadResult result = ReadTextFile(path, text);
        TakeReadText(result, std::move(text), path);
    }
    if (!dialog.GetFolderPath().empty()) WriteSaveDir(dialog.GetFolderPath());
}

bool CQuorvelView::OpenFileFromCommandLine(const std::string& path) {
    return AsWholeAction([&] {
        // Declined: the program goes on with a new text.
        if (m_openCheck && !m_openCheck(path)) return true;
        FileText text;
        const ReadResult read = ReadTextFile(path, text);
        return TakeReadText(read, std::move(text), path) != ReadFailed;
    });
}

ReadResult CQuorvelView::OpenChosenFile(const std::string& path) {
    // Not asked, or declined: nothing is read, and nothing failed.
    if (!AskSaveChanges(true) || (m_openCheck && !m_openCheck(path))) return ReadDeclined;
    FileText text;
    const ReadResult read = ReadTextFile(path, text);
    return TakeReadText(read, std::move(text), path);
}

void CQuorvelView::OpenDroppedFile(const std::string& path) {
    if (path.empty()) return;
    AsWholeAction([&] { OpenChosenFile(path); });
}

void CQuorvelView::OnOpenRecentFile(int nSlot) {
    const std::vector<std::string> files = ReadRecentFiles(Platform().Profile());
    if (nSlot < 0 || nSlot >= static_cast<int>(files.size())) return;
    const std::string path = files[static_cast<size_t>(nSlot)];
    // The message was shown; the file is no longer offered.
    if (OpenChosenFile(path) == ReadFailed) ForgetRecentFile(Platform().Profile(), path);
}

void CQuorvelView::OnUpdateRecentFile(int nSlot, CCmdUI* pCmdUI) {
    pCmdUI->Enable(nSlot >= 0 &&
                   nSlot < static_cast<int>(ReadRecentFiles(Platform().Profile()).size()));
}

void CQuorvelView::OnFileSave() {
    SaveText();
}

void CQuorvelView::OnFileSaveAs() {
    SaveTextAs();
}

bool CQuorvelView::SaveText() {
    if (m_strFullPath.empty()) return SaveTextAs();
    if (!ConfirmOverwriteOfChangedFile()) return false;
    // The file's own folder: the folder of the last dialog may have changed since it was opened.
    if (!WriteTextFile(m_strFullPath)) return false;
    NoteRecentFile(Platform().Profile(), m_strFullPath);
    return true;
}

bool CQuorvelView::ConfirmOverwriteOfChangedFile() {
    if (!m_diskIdentity) return true;
    // A file that vanished is simply written again.
    const std::optional<FileIdentity> now = IdentityOfFile(m_strFullPath);
    if (!now || *now == *m_diskIdentity || now == m_askedIdentity) return true;
    m_askedIdentity = now;
    return MessageBox(m_strFullPath +
                          "\nwas changed by another program since it was opened.\n"
                          "Overwrite it ?",
                      kProgramName, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CQuorvelView::OnAppActivated() {
    // A modified text is asked about only when it is saved.
    if (m_bModified || m_strFullPath.empty() || !m_diskIdentity) return;
    const std::optional<FileIdentity> now = IdentityOfFile(m_strFullPath);
    if (!now || *now == *m_diskIdentity || now == m_askedIdentity) return;
    m_askedIdentity = now;
    if (MessageBox(m_strFullPath + "\nwas changed by another program.\nReload it ?", kProgramName,
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ReloadFile();
    }
}

void CQuorvelView::ReloadFile() {
    AsWholeAction([&] {
        const TextPos caret{m_nCol, m_nLine};
        const std::string path = m_strFullPath;
        FileText text;
        const ReadResult result = ReadTextFile(path, text);
        TakeReadText(result, std::move(text), path);
        if (result != ReadOk || caret.nLine > m_lines.GetCount()) return;
        m_nLine = caret.nLine;
        LoadLine(m_nLine);
        m_nCol = std::min(caret.nCol, static_cast<int>(m_curLine.size()));
        RefreshView(RepaintScope::Changed, SelectionRule::Collapse);
    });
}

bool CQuorvelView::SaveTextAs() {
    CFileDialog dialog(Platform().FileDialogs(), false, m_strPath, kDialogFlags, kFilter);
    dialog.SetInitialFolder(ReadSaveDir());
    const TextForm form = CurrentForm();
    dialog.SetChoice(kEncodingLabel, {std::begin(kEncodingNames), std::end(kEncodingNames)},
                     static_cast<int>(form.encoding));
    m_bCtrl = false;
    bool bWritten = false;
    if (dialog.DoModal() == IDOK) {
        const std::string path = dialog.GetPathName();
        // The chosen encoding becomes the text's form, the mode stays. A text that becomes UTF-8
        // here gets LF and no mark; one already UTF-8 keeps both.
        const int nChoice = dialog.GetChoice();
        const auto chosen = nChoice >= 0 && nChoice < static_cast<int>(std::size(kEncodingNames))
                                ? static_cast<TextEncoding>(nChoice)
                                : form.encoding;
        if (chosen != form.encoding) {
            m_textForm = chosen == TextEncoding::Utf8 ? Utf8Form(false, LineBreak::Lf)
                                                      : FormOfMode(chosen == TextEncoding::Utf16Le);
        } else {
            m_textForm = form;
        }
        UpdateStatusBar();
        bWritten = WriteTextFile(path);
        // What is on disk under the new name is not known when it could not be written.
        if (!bWritten) m_diskIdentity.reset();
        // The new name is taken even when the file could not be written; the text stays modified.
        m_strPath = FileNameOf(path);
        m_strFullPath = path;
        UpdateTitle();
        if (bWritten) NoteRecentFile(Platform().Profile(), path);
    }
    if (!dialog.GetFolderPath().empty()) WriteSaveDir(dialog.GetFolderPath());
    return bWritten;
}

void CQuorvelView::OnAppExit() {
    if (m_pFrame) m_pFrame->Close();
}

bool CQuorvelView::OnClose() {
    CloseDialogs();
    // The close cannot be cancelled any more: Yes or No only. A Yes whose save did not happen
    // keeps the text and the window.
    if (!AskSaveChanges(false)) return false;
    ClearUndo();
    WidthCacheReset();
    if (m_curLine.IsViewed()) m_curLine.Drop();
    m_lines.RemoveAll();
    m_posCur = nullptr;
    Default();
    return true;
}

void CQuorvelView::RestoreRecoveredText(CStringList& lines, const std::string& path,
                                        const TextForm& form) {
    AsWholeAction([&] {
        ResetText(&lines);
        ClearUndo();
        WidthCacheReset();
        m_hClipData = 0;
        m_strFullPath = path;
        m_strPath = FileNameOf(path);
        m_textForm = form;
        // What the file held when the text was kept is not known.
        m_diskIdentity.reset();
        m_askedIdentity.reset();
        UpdateStatusBar();
        // Nothing of it is saved anywhere yet.
        m_bModified = true;
        UpdateTitle();
        m_bExtentChanged = true;
        RefreshView(RepaintScope::All, SelectionRule::Keep);
    });
}
