// CFileDialog: one run of a desktop file dialog and the parts of the chosen path.
#include "platform/file_dialog.h"

#include "platform/constants.h"

int CFileDialog::DoModal() {
    const FileDialogResult result = m_dialogs.Run(m_request);
    m_folder = result.folder;
    m_nChoice = result.nChoice.value_or(m_request.nChoice);
    if (!result.path || result.path->empty()) return IDCANCEL;
    m_path = *result.path;
    if (m_folder.empty()) {
        const size_t slash = m_path.rfind('/');
        if (slash != std::string::npos) m_folder = slash == 0 ? "/" : m_path.substr(0, slash);
    }
    return IDOK;
}

std::string CFileDialog::GetFileName() const {
    const size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}
