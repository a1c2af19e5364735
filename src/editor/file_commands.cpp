// File commands: New, Open, Save, Save As, Exit, the save question and the closing of the view.
#include <iterator>

#include "base/names.h"
#include "editor/quorvel_view.h"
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
    UpdateTitle();
    UpdateStatusBar();
    RefreshView(RepaintScope::All, SelectionRule::Follow);
}

void CQuorvelView::TakeReadText(ReadResult result, FileText text, const std::string& path) {
    if (result == ReadFailed) return;
    if (result == ReadOk) {
        CStringList lines;
        SplitTextToLines(std::move(text.bytes), lines, text.pairing);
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
        UpdateTitle();
        UpdateStatusBar();
        ClearUndo();
    }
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
        const ReadResult result = ReadTextFile(path, text);
        TakeReadText(result, std::move(text), path);
        return result != ReadFailed;
    });
}

void CQuorvelView::OnFileSave() {
    SaveText();
}

void CQuorvelView::OnFileSaveAs() {
    SaveTextAs();
}

bool CQuorvelView::SaveText() {
    if (m_strFullPath.empty()) return SaveTextAs();
    // The file's own folder: the folder of the last dialog may have changed since it was opened.
    return WriteTextFile(m_strFullPath);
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
        // The new name is taken even when the file could not be written; the text stays modified.
        m_strPath = FileNameOf(path);
        m_strFullPath = path;
        UpdateTitle();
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
        UpdateStatusBar();
        // Nothing of it is saved anywhere yet.
        m_bModified = true;
        UpdateTitle();
        m_bExtentChanged = true;
        RefreshView(RepaintScope::All, SelectionRule::Keep);
    });
}
