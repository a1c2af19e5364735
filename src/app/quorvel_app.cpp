// Application start-up and the application's own command.
#include "app/quorvel_app.h"

#include "app/about_dlg.h"

#include <cstdio>
#include <ctime>
#include <new>

#include "app/recovery.h"
#include "base/file.h"
#include "base/names.h"
#include "platform/out_of_memory.h"

bool CQuorvelApp::InitInstance(IFrameHost& frameHost, IWindowHost& viewHost,
                               const std::vector<std::string>& args) {
    m_pFrameHost = &frameHost;
    // The single-document template: document, frame, view.
    m_pDoc = std::make_unique<CQuorvelDoc>();
    if (!m_pDoc->OnNewDocument()) return false;
    m_pFrame = std::make_unique<CMainFrame>(frameHost, *this);
    if (m_pFrame->OnCreate() != 0) return false;
    m_pView = std::make_unique<CQuorvelView>();
    m_pView->AttachHost(&viewHost);
    m_pView->SetFrame(m_pFrame.get());
    m_pView->SetSpellChecker(m_pSpellChecker, m_strWordListPath);
    m_pFrame->SetView(m_pView.get());

    // Showing the frame activates the program, and the view gets the focus and paints.
    frameHost.ShowWindow(SW_SHOW);
    Activate(true);
    m_pView->SendMessage(WM_SETFOCUS);
    m_pView->SendMessage(WM_PAINT);
    m_pFrame->OnIdle();

    // The text of a run that a signal ended comes back first, if the user wants it; a file
    // named on the command line is then not opened over it. Memory running out in the offer
    // leaves the recovery file for the next start.
    IPlatform& platform = frameHost.Platform();
    if (RunGuardedAgainstOutOfMemory(
            platform, [&] { return OfferRecovery(); }, [] { return false; })) {
        m_pFrame->OnIdle();
        return true;
    }

    // A file named on the command line is opened as Open opens it, in the stored mode; one that
    // cannot be read (memory running out included) is reported and the program ends.
    if (!args.empty() && !args.front().empty()) {
        if (!RunGuardedAgainstOutOfMemory(
                platform, [&] { return m_pView->OpenFileFromCommandLine(args.front()); },
                [] { return false; })) {
            return false;
        }
        m_pFrame->OnIdle();
    }
    return true;
}

bool CQuorvelApp::HasCommandHandler(UINT nId) const {
    return nId == ID_APP_ABOUT;
}

bool CQuorvelApp::OnCmdMsg(UINT nId) {
    if (nId != ID_APP_ABOUT) return false;
    OnAppAbout();
    return true;
}

void CQuorvelApp::OnAppAbout() {
    CAboutDlg dialog(m_pFrameHost->Platform());
    dialog.DoModal();
}

void CQuorvelApp::Activate(bool bActive) {
    if (m_bEnded || bActive == m_bActive) return;
    m_bActive = bActive;
    m_pFrame->OnActivateApp(bActive);
}

void CQuorvelApp::OnFrameClosed() {
    // Losing the activation on the way out stores the modes and the window rectangle.
    Activate(false);
    m_bEnded = true;
}

bool CQuorvelApp::OfferRecovery() {
    const std::string path = RecoveryFilePath();
    if (path.empty()) return false;
    FileReader file;
    if (file.Open(path) != FileError::None) return false;
    ByteBuffer bytes;
    const bool read = file.ReadAll(bytes) == FileError::None;
    auto text = read ? DecodeRecovery(std::string(bytes.data(), bytes.size())) : std::nullopt;
    bool restored = false;
    if (text && m_pView->MessageBox(RecoveryQuestion(text->savedAt), kProgramName,
                                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_pView->RestoreRecoveredText(text->lines, text->path,
                                      text->form.value_or(m_pView->CurrentForm()));
        restored = true;
    }
    // Offered once: Yes took it back into the editor, No discards it. A damaged file is of no
    // use to anybody.
    ::remove(path.c_str());
    return restored;
}

void CQuorvelApp::OnTerminationSignal() {
    if (m_bEnded || !m_pView) return;
    if (m_pView->IsModified()) {
        const std::string path = RecoveryFilePath();
        AtomicFileWriter file;
        // The text is the user's alone: nobody else may read the recovery file.
        bool bKept = false;
        try {
            if (!path.empty() && file.Open(path, 0600) == FileError::None) {
                const std::string bytes =
                    EncodeRecovery(m_pView->Lines(), m_pView->FullPath(), m_pView->CurrentForm(),
                                   std::time(nullptr));
                bKept = file.Write(bytes.data(), bytes.size()) == FileError::None &&
                        file.Commit() == FileError::None;
            }
        } catch (const std::bad_alloc&) {
            // A text too big for the memory left cannot be kept; the program ends all the same.
        }
        // The program ends asking nothing: where the text could not go is said on the way out.
        if (!bKept) std::fprintf(stderr, "vestrum: the unsaved text could not be kept\n");
    }
    m_pView->CloseDialogs();
    m_pFrameHost->DestroyWindow();
    OnFrameClosed();
}
