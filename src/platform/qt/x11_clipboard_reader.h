// X11ClipboardReader: another program's X clipboard read on a connection of its own, with
// deadlines.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A connection of its own to the X server, apart from Qt's: its answers are waited for at most a
// given time, so a huge content or an owner that never answers cannot hold the program, and a
// transfer is always taken to its end, so a text too big for the memory left does not leave its
// owner halfway through it.
class X11ClipboardReader {
  public:
    enum class Answer {
        Text,         // the owner offers a text target
        NoText,       // no owner, or one offering no text
        NoAnswer,     // the owner did not answer in time
        Unavailable,  // no connection to the X server
    };

    // The clipboard's text in the forms this program reads.
    struct Text {
        Answer answer = Answer::Unavailable;
        // Exactly as offered; none where the form was not offered.
        std::optional<std::string> cp1251;
        std::optional<std::string> utf8;  // UTF-8, or Latin-1 text widened to UTF-8
    };

    X11ClipboardReader() = default;
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // Asks only which targets the owner offers, never for the content.
    Answer OffersText(int nTimeoutMs);

    // Reads the text: the Windows-1251 bytes where offered, and the Unicode text. Each answer of
    // the owner is waited for at most nTimeoutMs. Throws std::bad_alloc, once the owner's
    // transfer has ended, when the text does not fit in memory.
    Text ReadText(int nTimeoutMs);

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Conversion { Converted, Refused, NoAnswer };
    enum class Transfer { Complete, OutOfMemory, Broken };

    bool Connect();
    void Disconnect();
    bool HasOwner();
    // Asks the owner to convert the clipboard to target into m_property and waits for its answer.
    Conversion Convert(xcb_atom_t target, Deadline deadline);
    std::vector<xcb_atom_t> ReadTargets();
    // Takes m_property's content (whole or piece by piece) into out, and deletes it.
    Transfer TakeProperty(std::string& out, int nTimeoutMs);
    Transfer TakeIncrementally(std::string& out, int nTimeoutMs);
    // Reads m_property whole, in pieces, appending to out until memory runs out (the rest is then
    // only taken away); nBytes is its size. False when the server gives no answer.
    bool ReadWholeProperty(std::string& out, size_t& nBytes, bool& bOutOfMemory);
    // The target's text, when the owner converts it and the transfer ends whole.
    std::optional<std::string> ReadTarget(xcb_atom_t target, int nTimeoutMs, bool& bOutOfMemory);

    xcb_connection_t* m_pConnection = nullptr;
    bool m_bConnectFailed = false;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0;
    xcb_atom_t m_targets = 0;
    xcb_atom_t m_property = 0;
    xcb_atom_t m_incr = 0;
    xcb_atom_t m_utf8String = 0;
    xcb_atom_t m_utf8Mime = 0;
    xcb_atom_t m_cp1251Mime = 0;
    std::vector<xcb_atom_t> m_textTargets;
};
