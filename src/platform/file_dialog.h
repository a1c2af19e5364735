// File dialogs: the Open and Save As dialogs of the desktop, and CFileDialog over them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/types.h"

constexpr UINT OFN_HIDEREADONLY = 0x04;
constexpr UINT OFN_OVERWRITEPROMPT = 0x02;

struct FileDialogRequest {
    bool bOpen = true;          // an Open dialog; otherwise Save As
    std::string initialFolder;  // "" for the process's current directory
    std::string initialName;
    std::string filter;  // "Description|pattern|…|"
    UINT nFlags = 0;
    // A choice below the file types (Save As: the encoding): its label, its items, and the one
    // preselected. No items: no choice.
    std::string choiceLabel;
    std::vector<std::string> choices;
    int nChoice = 0;
};

// What a file dialog ended with: the full path chosen (none when cancelled), and the folder the
// dialog was in when it closed, which is the chosen file's folder after OK.
struct FileDialogResult {
    std::optional<std::string> path;
    std::string folder;
    // The item of the request's choice in force when the dialog closed; none for the
    // preselected one.
    std::optional<int> nChoice;
};

class IFileDialogs {
  public:
    IFileDialogs() = default;
    IFileDialogs(const IFileDialogs&) = delete;
    IFileDialogs& operator=(const IFileDialogs&) = delete;
    virtual ~IFileDialogs() = default;

    // Runs the dialog modally. With OFN_OVERWRITEPROMPT the dialog itself asks before an
    // existing file is chosen.
    virtual FileDialogResult Run(const FileDialogRequest& request) = 0;
};

class CFileDialog {
  public:
    CFileDialog(IFileDialogs& dialogs, bool bOpen, const std::string& initialName, UINT nFlags,
                const std::string& filter)
        : m_dialogs(dialogs) {
        m_request.bOpen = bOpen;
        m_request.initialName = initialName;
        m_request.nFlags = nFlags;
        m_request.filter = filter;
    }
    void SetInitialFolder(const std::string& folder) { m_request.initialFolder = folder; }
    void SetChoice(const std::string& label, std::vector<std::string> items, int nSelected) {
        m_request.choiceLabel = label;
        m_request.choices = std::move(items);
        m_request.nChoice = nSelected;
    }

    // IDOK or IDCANCEL.
    int DoModal();
    std::string GetPathName() const { return m_path; }
    // The chosen file's name without its folder.
    std::string GetFileName() const;
    // The folder the dialog ended in: the chosen file's folder after OK.
    std::string GetFolderPath() const { return m_folder; }
    // The item of the choice in force after OK: the preselected one unless the user chose another.
    int GetChoice() const { return m_nChoice; }

  private:
    IFileDialogs& m_dialogs;
    FileDialogRequest m_request;
    std::string m_path;
    std::string m_folder;
    int m_nChoice = 0;
};
