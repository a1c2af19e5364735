// X11ClipboardTargets: asks the X clipboard's owner which targets it offers, never for the content.
#pragma once

#include <xcb/xcb.h>

#include <vector>

// A connection of its own to the X server, apart from Qt's: its answer is waited for at most a
// given time, so a huge content or an owner that never answers cannot hold the program.
class X11ClipboardTargets {
  public:
    enum class Answer {
        Text,         // the owner offers a text target
        NoText,       // no owner, or one offering no text
        NoAnswer,     // the owner did not answer in time
        Unavailable,  // no connection to the X server
    };

    X11ClipboardTargets() = default;
    ~X11ClipboardTargets();
    X11ClipboardTargets(const X11ClipboardTargets&) = delete;
    X11ClipboardTargets& operator=(const X11ClipboardTargets&) = delete;

    Answer OffersText(int nTimeoutMs);

  private:
    bool Connect();
    void Disconnect();
    Answer ReadTargets();

    xcb_connection_t* m_pConnection = nullptr;
    bool m_bConnectFailed = false;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0;
    xcb_atom_t m_targets = 0;
    xcb_atom_t m_property = 0;
    std::vector<xcb_atom_t> m_textTargets;
};
