// CQuorvelApp: the one application object; it starts the document, the frame and the view.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // SIGTERM or SIGHUP: the program ends without a question, and a modified text goes to the
    // recovery file, which the next start offers back.
    void OnTerminationSignal();

    // The frame closed: the program is deactivated on its way out, then ends.
    void OnFrameClosed();
    // The application gains or loses the activation (WM_ACTIVATEAPP).
    void Activate(bool bActive);

    bool HasEnded() const { return m_bEnded; }
    CMainFrame* Frame() { return m_pFrame.get(); }
    CQuorvelView* View() { return m_pView.get(); }

  private:
    // Offers the text a signal left behind; true when the user took it back.
    bool OfferRecovery();

    IFrameHost* m_pFrameHost = nullptr;
    std::unique_ptr<CQuorvelDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CQuorvelView> m_pView;
    bool m_bActive = false;
    bool m_bEnded = false;
    ISpellChecker* m_pSpellChecker = nullptr;
    std::string m_strWordListPath;
};
