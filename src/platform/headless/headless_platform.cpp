// The headless desktop's settings, message boxes and file dialogs.
#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/constants.h"
#include "platform/headless/headless_dialog.h"

// Serves settings, message boxes and dialogs from memory, with no user present. Questions and file
// dialogs take scripted replies from the front of their queues, and what was shown is recorded for
// the script to inspect. When a queue runs dry, the reply is a cancel or a No and a flag is
// raised, so the program carries on instead of waiting.
int HeadlessProfile::GetProfileInt(const std::string& section, const std::string& key,
                                   int nDefault) const {
    const auto* values = Section(section);
    if (!values) return nDefault;
    const auto it = values->find(key);
    return it == values->end() ? nDefault : ParseProfileInt(it->second, nDefault);
}

std::string HeadlessProfile::GetProfileString(const std::string& section, const std::string& key,
                                              const std::string& strDefault) const {
    const auto* values = Section(section);
    if (!values) return strDefault;
    const auto it = values->find(key);
    return it == values->end() ? strDefault : it->second;
}

void HeadlessProfile::WriteProfileInt(const std::string& section, const std::string& key,
                                      int nValue) {
    // Kept as decimal text, so GetProfileString reads 5 back as "5".
    m_sections[section][key] = std::to_string(nValue);
}

void HeadlessProfile::WriteProfileString(const std::string& section, const std::string& key,
                                         const std::string& value) {
    m_sections[section][key] = value;
}

// Looks up with find, so asking for an absent section does not create it.
const std::map<std::string, std::string>* HeadlessProfile::Section(
    const std::string& section) const {
    const auto it = m_sections.find(section);
    return it == m_sections.end() ? nullptr : &it->second;
}

int HeadlessPlatform::MessageBox(const std::string& text, const std::string& caption, UINT nType) {
    m_messageBoxes.push_back({text, caption, nType});
    // The low four bits select the buttons; icon and default-button flags lie above them.
    const UINT buttons = nType & 0x0F;
    if (buttons == MB_OK) return IDOK;
    while (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        // With Escape and IDYES queued, a Yes/No box discards the Escape and returns IDYES, while
        // a Yes/No/Cancel box returns IDCANCEL and leaves IDYES for the next question.
        if (answer != kEscapeAnswer) return answer;
        if (buttons == MB_YESNOCANCEL) return IDCANCEL;
    }
    m_bUnanswered = true;
    return buttons == MB_YESNOCANCEL ? IDCANCEL : IDNO;
}

FileDialogResult HeadlessPlatform::Run(const FileDialogRequest& request) {
    m_requests.push_back(request);
    if (m_dialogs.empty()) {
        m_bDialogUnanswered = true;
        return FileDialogResult{std::nullopt, request.initialFolder, std::nullopt};
    }
    FileDialogResult result = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    // Only a cancelled dialog gets the starting folder. A chosen path may keep an empty folder,
    // which CFileDialog::DoModal then derives from the path.
    if (!result.path && result.folder.empty()) result.folder = request.initialFolder;
    return result;
}

int HeadlessPlatform::DoModal(const DialogTemplate& dialog) {
    m_modalDialogs.push_back(dialog.caption);
    return IDOK;
}

std::unique_ptr<IDialogWindow> HeadlessPlatform::CreateDialogWindow(const DialogTemplate& dialog,
                                                                    IDialogEvents& events,
                                                                    POINT topLeft) {
    // Callers must be ready for null here.
    if (m_bFailDialogs) return nullptr;
    // The window registers itself in its constructor; the caller owns it.
    return std::make_unique<HeadlessDialogWindow>(dialog, events, topLeft, *this);
}

void HeadlessPlatform::UnregisterDialog(HeadlessDialogWindow* pWindow) {
    // Removal keeps the others in order, so the list stays oldest first.
    m_dialogWindows.erase(std::remove(m_dialogWindows.begin(), m_dialogWindows.end(), pWindow),
                          m_dialogWindows.end());
}
