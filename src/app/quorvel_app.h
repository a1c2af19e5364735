// CQuorvelApp: the one application object; it starts the document, the frame and the view.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/drafts.h"
#include "app/main_frame.h"
#include "app/quorvel_doc.h"
#include "editor/quorvel_view.h"
#include "platform/frame_host.h"
#include "platform/window_host.h"

class CQuorvelApp {
  public:
    CQuorvelApp() = default;
    CQuorvelApp(const CQuorvelApp&) = delete;
    CQuorvelApp& operator=(const CQuorvelApp&) = delete;
    // An application dropped before it ended (a test, the scenario player's end of script)
    // leaves no draft or lock record (see DropRecords).
    ~CQuorvelApp();

    // Start-up: the document, the frame with its bars, the view in it; activation loads the
    // settings. args are the command-line arguments after the program's name; a file named
    // there is opened as Open opens it. false: the program ends at once.
    bool InitInstance(IFrameHost& frameHost, IWindowHost& viewHost,
                      const std::vector<std::string>& args);
    // Before the start: the spelling check the view is given (null: none), and the file of the
    // user's own words ("" for none).
    void SetSpellChecker(ISpellChecker* pChecker, std::string strWordListPath) {
        m_pSpellChecker = pChecker;
        m_strWordListPath = std::move(strWordListPath);
    }

    // Commands that reach the application: About.
    bool OnCmdMsg(UINT nId);
    bool HasCommandHandler(UINT nId) const;
    void OnAppAbout();

    // SIGTERM or SIGHUP: the program ends without a question, and a modified text goes to its
    // draft at once, which the next start offers back.
    void OnTerminationSignal();
    // After every input: the draft and the lock record follow the text.
    void OnIdle();
    void OnTimer(UINT nIdEvent);
    // The program goes without a normal end (the scenario player's script is over): its draft
    // and lock record go with it, nothing asked.
    void DropRecords();
    // The drafts of this instance; null before the start.
    DraftKeeper* Drafts() { return m_pDrafts.get(); }

    // The frame closed: the program is deactivated on its way out, then ends.
    void OnFrameClosed();
    // The application gains or loses the activation (WM_ACTIVATEAPP).
    void Activate(bool bActive);

    bool HasEnded() const { return m_bEnded; }
    CMainFrame* Frame() { return m_pFrame.get(); }
    CQuorvelView* View() { return m_pView.get(); }

  private:
    // Offers the drafts of ended instances, newest first; true when the user took one back.
    bool OfferRecovery();
    // Open's question when another running instance has the file: false when the user said No.
    bool MayOpen(const std::string& path);

    IFrameHost* m_pFrameHost = nullptr;
    std::unique_ptr<CQuorvelDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CQuorvelView> m_pView;
    std::unique_ptr<DraftKeeper> m_pDrafts;
    bool m_bActive = false;
    bool m_bEnded = false;
    bool m_bKeepDraft = false;  // the end of a signal, whose draft stays for the next start
    ISpellChecker* m_pSpellChecker = nullptr;
    std::string m_strWordListPath;
};
