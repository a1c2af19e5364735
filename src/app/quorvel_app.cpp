// Application start-up and the application's own command.
#include "app/quorvel_app.h"

#include "app/about_dlg.h"

#include <cstdio>
#include <ctime>
#include <new>

#include "app/recovery.h"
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
    m_pDrafts = std::make_unique<DraftKeeper>();
    m_pView->SetOpenCheck([this](const std::string& path) { return MayOpen(path); });

    // Showing the frame activates the program, and the view gets the focus and paints.
    frameHost.ShowWindow(SW_SHOW);
    Activate(true);
    m_pView->SendMessage(WM_SETFOCUS);
    m_pView->SendMessage(WM_PAINT);
    m_pFrame->OnIdle();

    // Saves that a crash broke off left temporary files beside their files.
    RemoveStaleSaves();

    // The text of a run that ended without saving comes back first, if the user wants it; a
    // file named on the command line is then not opened over it. Memory running out in the
    // offer leaves the drafts for the next start.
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

CQuorvelApp::~CQuorvelApp() {
    DropRecords();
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
    // A normal end keeps no draft; a signal's end keeps the one it just wrote.
    if (m_pDrafts) {
        if (!m_bKeepDraft) m_pDrafts->Discard(m_pFrameHost);
        m_pDrafts->RemoveLock();
    }
    m_bEnded = true;
}

bool CQuorvelApp::OfferRecovery() {
    for (const std::string& damaged : m_pDrafts->SetAsideUnreadableDrafts()) {
        m_pView->MessageBox(
            "A draft of an unsaved text is damaged: nothing in it can be read.\n"
            "It is kept as " +
                damaged,
            kProgramName, MB_OK | MB_ICONEXCLAMATION);
    }
    for (DraftOfEndedInstance& draft : m_pDrafts->DraftsOfEndedInstances()) {
        RecoveredText& text = draft.text;
        std::string question = (text.path.empty() ? std::string("Untitled") : text.path) + "\n";
        if (!text.bWhole) {
            question += "The end of this draft was lost; the text before the damage is whole.\n";
        }
        question += RecoveryQuestion(text.savedAt);
        const UINT icon = text.bWhole ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
        // Each draft stays until its question is answered: an end meanwhile keeps it.
        if (m_pView->MessageBox(question, kProgramName, MB_YESNO | icon) == IDYES) {
            m_pView->RestoreRecoveredText(text.lines, text.path,
                                          text.form.value_or(m_pView->CurrentForm()));
            // The text is this instance's draft before the old one goes; the other drafts wait
            // for the next start, since the window holds one text.
            if (m_pDrafts->WriteNow(*m_pView) && draft.file != m_pDrafts->DraftFile()) {
                ::remove(draft.file.c_str());
            }
            return true;
        }
        ::remove(draft.file.c_str());
    }
    return false;
}

bool CQuorvelApp::MayOpen(const std::string& path) {
    if (!m_pDrafts || !m_pDrafts->IsOpenElsewhere(path)) return true;
    return m_pView->MessageBox(path + "\nis open in another Vestrum window.\nOpen it anyway ?",
                               kProgramName, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CQuorvelApp::OnIdle() {
    if (!m_bEnded && m_pView && m_pDrafts) m_pDrafts->AfterInput(*m_pView, *m_pFrameHost);
}

void CQuorvelApp::OnTimer(UINT nIdEvent) {
    if (m_bEnded || !m_pView || !m_pDrafts) return;
    if (nIdEvent == kDraftTimerId) m_pDrafts->OnTimer(*m_pView, *m_pFrameHost);
}

void CQuorvelApp::DropRecords() {
    if (m_bEnded || !m_pDrafts) return;
    m_pDrafts->Discard(m_pFrameHost);
    m_pDrafts->RemoveLock();
}

void CQuorvelApp::OnTerminationSignal() {
    if (m_bEnded || !m_pView) return;
    if (m_pView->IsModified()) {
        bool bKept = false;
        try {
            bKept = m_pDrafts && m_pDrafts->WriteNow(*m_pView);
        } catch (const std::bad_alloc&) {
            // A text too big for the memory left cannot be kept; the program ends all the same.
        }
        // The program ends asking nothing: where the text could not go is said on the way out.
        if (!bKept) std::fprintf(stderr, "vestrum: the unsaved text could not be kept\n");
    }
    m_bKeepDraft = true;
    m_pView->CloseDialogs();
    m_pFrameHost->DestroyWindow();
    OnFrameClosed();
}
