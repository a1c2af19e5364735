// The clipboard's targets asked on a connection of its own, with a deadline.
#include "platform/qt/x11_clipboard_targets.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Finds out whether the clipboard's owner offers text without fetching the text. OffersText
// connects when needed, checks that there is an owner, has it write its target list into a
// property of an unmapped window, and polls for the answer until a deadline. ReadTargets then
// looks in that list for one of the text atoms that Connect gathered. Connection, window and atoms
// are kept between calls, and a broken connection is replaced at the next one. Replies and events
// from xcb are malloc'ed, hence the deleter that calls std::free.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The targets that hold text, as other programs name them.
constexpr const char* kTextTargetNames[] = {
    "UTF8_STRING",
    "TEXT",
    "COMPOUND_TEXT",
    "text/plain",
    "text/plain;charset=utf-8",
    "text/plain;charset=UTF-8",
    "text/plain;charset=windows-1251",
};

}  // namespace

X11ClipboardTargets::~X11ClipboardTargets() {
    Disconnect();
}

// The server destroys the window along with the connection, so it needs no call of its own. The
// null pointer makes a second call harmless and sends Connect down its full path.
void X11ClipboardTargets::Disconnect() {
    if (m_pConnection) xcb_disconnect(m_pConnection);
    m_pConnection = nullptr;
}

bool X11ClipboardTargets::Connect() {
    if (m_pConnection && !xcb_connection_has_error(m_pConnection)) return true;
    Disconnect();
    // A server that refused once is not asked at every focus-in.
    if (m_bConnectFailed) return false;
    int nScreen = 0;
    m_pConnection = xcb_connect(nullptr, &nScreen);
    const xcb_screen_t* screen = nullptr;
    // xcb_connect returns an object even on failure; the error is read from it, and it still has
    // to go through xcb_disconnect.
    if (!xcb_connection_has_error(m_pConnection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection));
        // The display name picks the screen: ":0.1" gives nScreen 1, so the iterator advances
        // once. A number past the last screen leaves it.rem at 0 and screen null.
        for (int i = 0; it.rem && i < nScreen; ++i)
            xcb_screen_next(&it);
        if (it.rem) screen = it.data;
    }
    if (!screen) {
        Disconnect();
        m_bConnectFailed = true;
        return false;
    }
    // An unmapped window to receive the answer in.
    m_window = xcb_generate_id(m_pConnection);
    xcb_create_window(m_pConnection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // All the atoms asked for at once: one round trip.
    const auto intern = [&](const char* name) {
        return xcb_intern_atom(m_pConnection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t clipboard = intern("CLIPBOARD");
    const xcb_intern_atom_cookie_t targets = intern("TARGETS");
    const xcb_intern_atom_cookie_t property = intern("VESTRUM_CLIPBOARD_TARGETS");
    std::vector<xcb_intern_atom_cookie_t> text;
    for (const char* name : kTextTargetNames)
        text.push_back(intern(name));
    // Blocks until the server replies, so it is called only after all the requests are sent. A
    // failed request gives XCB_ATOM_NONE.
    const auto atom = [&](xcb_intern_atom_cookie_t cookie) -> xcb_atom_t {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_pConnection, cookie, nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    };
    m_clipboard = atom(clipboard);
    m_targets = atom(targets);
    m_property = atom(property);
    // STRING is predefined by the protocol and needs no request.
    m_textTargets = {XCB_ATOM_STRING};
    for (const xcb_intern_atom_cookie_t cookie : text)
        m_textTargets.push_back(atom(cookie));
    // These three are indispensable; a text name without an atom only stays in the list as
    // XCB_ATOM_NONE, which ReadTargets skips.
    if (m_clipboard == XCB_ATOM_NONE || m_targets == XCB_ATOM_NONE || m_property == XCB_ATOM_NONE) {
        Disconnect();
        m_bConnectFailed = true;
        return false;
    }
    return true;
}

X11ClipboardTargets::Answer X11ClipboardTargets::OffersText(int nTimeoutMs) {
    if (!Connect()) return Answer::Unavailable;
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_pConnection, xcb_get_selection_owner(m_pConnection, m_clipboard), nullptr));
    if (!owner) return Answer::Unavailable;
    if (owner->owner == XCB_NONE) return Answer::NoText;
    // What an earlier, late owner sent after its deadline is no answer to this question.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(m_pConnection))
        std::free(stale);
    // A list left from an earlier question must not be read as the answer to this one.
    xcb_delete_property(m_pConnection, m_window, m_property);
    xcb_convert_selection(m_pConnection, m_window, m_clipboard, m_targets, m_property,
                          XCB_CURRENT_TIME);
    // Requests wait in xcb's buffer; without the flush the owner might not be asked before the
    // wait begins.
    xcb_flush(m_pConnection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;) {
        // The queue is emptied before poll, because an event xcb has already read no longer makes
        // the socket readable.
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_pConnection)) {
            const Reply<xcb_generic_event_t> event(raw);
            // The top bit marks an event sent by another client, as this answer is: 0x9F & 0x7F =
            // 0x1F, XCB_SELECTION_NOTIFY.
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(raw);
            if (notify->requestor != m_window || notify->target != m_targets) continue;
            // An owner that cannot say has nothing to paste.
            if (notify->property == XCB_ATOM_NONE) return Answer::NoText;
            return ReadTargets();
        }
        if (xcb_connection_has_error(m_pConnection)) {
            Disconnect();
            return Answer::NoAnswer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Also keeps a negative timeout from poll, which would wait without end.
        if (left.count() <= 0) return Answer::NoAnswer;
        pollfd fd{xcb_get_file_descriptor(m_pConnection), POLLIN, 0};
        // The result is not needed: after data, a timeout or a signal, the loop checks events,
        // connection and time again.
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

X11ClipboardTargets::Answer X11ClipboardTargets::ReadTargets() {
    // A list of atoms; far more targets than any owner offers are not looked at.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_pConnection,
        xcb_get_property(m_pConnection, 1, m_window, m_property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return Answer::NoText;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 atoms.
    const int nAtoms = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < nAtoms; ++i) {
        if (atoms[i] != XCB_ATOM_NONE && std::find(m_textTargets.begin(), m_textTargets.end(),
                                                   atoms[i]) != m_textTargets.end()) {
            return Answer::Text;
        }
    }
    return Answer::NoText;
}
