// The headless desktop: clipboard, settings in memory, scripted dialogs and message boxes.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

class HeadlessDialogWindow;

// A desktop clipboard in memory, with its selection.
class HeadlessClipboard : public ISystemClipboard {
  public:
    void SetContents(ClipboardContents contents) override { m_contents = std::move(contents); }
    ClipboardContents GetContents() const override { return m_contents; }
    bool OffersText() const override { return HoldsText(m_contents); }
    void OfferSelection(ISelectionSource* pSource) override {
        // Taking the selection ends another program's; withdrawing leaves it alone.
        if (pSource) m_selection = {};
        m_pSelectionSource = pSource;
    }
    ClipboardContents GetSelectionContents() const override {
        return m_pSelectionSource ? m_pSelectionSource->SelectionContents() : m_selection;
    }
    // Another program selects text: the program's own offer ends.
    void SetSelectionOfOtherProgram(const ClipboardContents& contents) {
        m_pSelectionSource = nullptr;
        m_selection = contents;
    }

  private:
    ClipboardContents m_contents;
    ISelectionSource* m_pSelectionSource = nullptr;
    ClipboardContents m_selection;
};

// Settings in memory: section → key → value as text, as an INI file keeps them.
class HeadlessProfile : public IProfile {
  public:
    int GetProfileInt(const std::string& section, const std::string& key,
                      int nDefault) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& strDefault) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int nValue) override;
    void WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

    const std::map<std::string, std::string>* Section(const std::string& section) const;

  private:
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};

// A message box as it was shown.
struct ShownMessageBox {
    std::string text;
    std::string caption;
    UINT nType = 0;
};

class HeadlessPlatform : public IPlatform, private IFileDialogs {
  public:
    explicit HeadlessPlatform(RECT desktop = RECT{0, 0, 1024, 768}) : m_desktop(desktop) {}

    ISystemClipboard& Clipboard() override { return m_clipboard; }
    IProfile& Profile() override { return m_profile; }
    IFileDialogs& FileDialogs() override { return *this; }
    // A box with only OK answers itself; a question takes the next queued answer.
    int MessageBox(const std::string& text, const std::string& caption, UINT nType) override;
    int DoModal(const DialogTemplate& dialog) override;
    std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                      IDialogEvents& events,
                                                      POINT topLeft) override;
    RECT DesktopRect() const override { return m_desktop; }
    // The clock stands still until the script moves it.
    unsigned long long GetTickCount64() const override { return m_nNow; }
    void SetClock(unsigned long long nNow) { m_nNow = nNow; }
    // The modeless dialog windows that exist, oldest first.
    const std::vector<HeadlessDialogWindow*>& DialogWindows() const { return m_dialogWindows; }
    void RegisterDialog(HeadlessDialogWindow* pWindow) { m_dialogWindows.push_back(pWindow); }
    void UnregisterDialog(HeadlessDialogWindow* pWindow);
    // Dialog windows cannot be made (as when the desktop runs out of resources).
    void FailDialogCreation(bool bFail) { m_bFailDialogs = bFail; }
    void SetDesktopRect(RECT desktop) { m_desktop = desktop; }
    // The captions of the modal dialogs shown since the last call.
    std::vector<std::string> TakeModalDialogs() { return std::exchange(m_modalDialogs, {}); }

    HeadlessClipboard& DesktopClipboard() { return m_clipboard; }
    HeadlessProfile& Settings() { return m_profile; }
    const HeadlessProfile& Settings() const { return m_profile; }

    // Answers for the questions to come (IDYES, IDNO, IDCANCEL), in order.
    void QueueAnswer(int nAnswer) { m_answers.push_back(nAnswer); }
    // Escape or the close box on the next question: Cancel where it has Cancel; a question with
    // only Yes and No stays open and takes the answer queued after it.
    void QueueEscape() { m_answers.push_back(kEscapeAnswer); }
    size_t QueuedAnswers() const { return m_answers.size(); }
    // The boxes shown since the last call.
    std::vector<ShownMessageBox> TakeMessageBoxes() { return std::exchange(m_messageBoxes, {}); }
    // Whether a question came that had no queued answer (it was answered Cancel, or No).
    bool TakeUnansweredQuestion() { return std::exchange(m_bUnanswered, false); }

    // Results for the file dialogs to come: a full path, or none for Cancel (with the folder the
    // user browsed to before cancelling, "" for the folder the dialog started in).
    // nChoice: the item of the dialog's choice picked before OK, none to keep the preselected one.
    void QueueDialogResult(std::optional<std::string> path, std::string cancelFolder = "",
                           std::optional<int> nChoice = std::nullopt) {
        m_dialogs.push_back({std::move(path), std::move(cancelFolder), nChoice});
    }
    size_t QueuedDialogResults() const { return m_dialogs.size(); }
    // Whether a file dialog came that had no queued result (it was cancelled).
    bool TakeUnansweredDialog() { return std::exchange(m_bDialogUnanswered, false); }
    // The requests of the dialogs shown so far.
    const std::vector<FileDialogRequest>& DialogRequests() const { return m_requests; }

  private:
    FileDialogResult Run(const FileDialogRequest& request) override;

    // Stands in the queue for Escape; no button has this id.
    static constexpr int kEscapeAnswer = -1;

    RECT m_desktop;
    unsigned long long m_nNow = 0;
    HeadlessClipboard m_clipboard;
    HeadlessProfile m_profile;
    std::deque<int> m_answers;
    std::vector<ShownMessageBox> m_messageBoxes;
    bool m_bUnanswered = false;
    std::deque<FileDialogResult> m_dialogs;
    std::vector<FileDialogRequest> m_requests;
    bool m_bDialogUnanswered = false;
    std::vector<std::string> m_modalDialogs;
    std::vector<HeadlessDialogWindow*> m_dialogWindows;
    bool m_bFailDialogs = false;
};
