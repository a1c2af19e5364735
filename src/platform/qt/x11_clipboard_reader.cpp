// Another program's clipboard asked and read on a connection of its own, with deadlines.
#include "platform/qt/x11_clipboard_reader.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace {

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

// A property is read in pieces of this many 32-bit units: no reply needs a huge block at once.
constexpr uint32_t kPieceUnits = 4u << 20;

bool Contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
    return atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// Latin-1 (the STRING target) as UTF-8.
std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

}  // namespace

X11ClipboardReader::~X11ClipboardReader() {
    Disconnect();
}

void X11ClipboardReader::Disconnect() {
    if (m_pConnection) xcb_disconnect(m_pConnection);
    m_pConnection = nullptr;
}

bool X11ClipboardReader::Connect() {
    if (m_pConnection && !xcb_connection_has_error(m_pConnection)) return true;
    Disconnect();
    // A server that refused once is not asked at every focus-in.
    if (m_bConnectFailed) return false;
    int nScreen = 0;
    m_pConnection = xcb_connect(nullptr, &nScreen);
    const xcb_screen_t* screen = nullptr;
    if (!xcb_connection_has_error(m_pConnection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection));
        for (int i = 0; it.rem && i < nScreen; ++i)
            xcb_screen_next(&it);
        if (it.rem) screen = it.data;
    }
    if (!screen) {
        Disconnect();
        m_bConnectFailed = true;
        return false;
    }
    // An unmapped window to receive the answers in; a text sent piece by piece is announced by
    // the changes of its property.
    m_window = xcb_generate_id(m_pConnection);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_pConnection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventMask);
    // All the atoms asked for at once: one round trip.
    const auto intern = [&](const char* name) {
        return xcb_intern_atom(m_pConnection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t clipboard = intern("CLIPBOARD");
    const xcb_intern_atom_cookie_t targets = intern("TARGETS");
    const xcb_intern_atom_cookie_t property = intern("VESTRUM_CLIPBOARD");
    const xcb_intern_atom_cookie_t incr = intern("INCR");
    std::vector<xcb_intern_atom_cookie_t> text;
    for (const char* name : kTextTargetNames)
        text.push_back(intern(name));
    const auto atom = [&](xcb_intern_atom_cookie_t cookie) -> xcb_atom_t {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_pConnection, cookie, nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    };
    m_clipboard = atom(clipboard);
    m_targets = atom(targets);
    m_property = atom(property);
    m_incr = atom(incr);
    m_textTargets = {XCB_ATOM_STRING};
    for (const xcb_intern_atom_cookie_t cookie : text)
        m_textTargets.push_back(atom(cookie));
    const auto textTarget = [&](std::string_view name) {
        const auto* at = std::find(std::begin(kTextTargetNames), std::end(kTextTargetNames), name);
        // After STRING, in the order of the names.
        return m_textTargets[static_cast<size_t>(at - std::begin(kTextTargetNames)) + 1];
    };
    m_utf8String = textTarget("UTF8_STRING");
    m_utf8Mime = textTarget("text/plain;charset=utf-8");
    m_cp1251Mime = textTarget("text/plain;charset=windows-1251");
    if (m_clipboard == XCB_ATOM_NONE || m_targets == XCB_ATOM_NONE || m_property == XCB_ATOM_NONE ||
        m_incr == XCB_ATOM_NONE) {
        Disconnect();
        m_bConnectFailed = true;
        return false;
    }
    return true;
}

bool X11ClipboardReader::HasOwner() {
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_pConnection, xcb_get_selection_owner(m_pConnection, m_clipboard), nullptr));
    return owner && owner->owner != XCB_NONE;
}

X11ClipboardReader::Conversion X11ClipboardReader::Convert(xcb_atom_t target, Deadline deadline) {
    // What an earlier, late owner sent after its deadline is no answer to this question.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(m_pConnection))
        std::free(stale);
    xcb_delete_property(m_pConnection, m_window, m_property);
    xcb_convert_selection(m_pConnection, m_window, m_clipboard, target, m_property,
                          XCB_CURRENT_TIME);
    xcb_flush(m_pConnection);
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_pConnection)) {
            const Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(raw);
            if (notify->requestor != m_window || notify->target != target) continue;
            // An owner that cannot convert says so with no property.
            return notify->property != XCB_ATOM_NONE ? Conversion::Converted : Conversion::Refused;
        }
        if (xcb_connection_has_error(m_pConnection)) {
            Disconnect();
            return Conversion::NoAnswer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Conversion::NoAnswer;
        pollfd fd{xcb_get_file_descriptor(m_pConnection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

X11ClipboardReader::Answer X11ClipboardReader::OffersText(int nTimeoutMs) {
    if (!Connect()) return Answer::Unavailable;
    if (!HasOwner()) return Answer::NoText;
    const Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    switch (Convert(m_targets, deadline)) {
        case Conversion::Converted: {
            const std::vector<xcb_atom_t> targets = ReadTargets();
            const bool bText = std::any_of(targets.begin(), targets.end(), [&](xcb_atom_t atom) {
                return Contains(m_textTargets, atom);
            });
            return bText ? Answer::Text : Answer::NoText;
        }
        case Conversion::Refused:
            // An owner that cannot say has nothing to paste.
            return Answer::NoText;
        case Conversion::NoAnswer:
            break;
    }
    return Answer::NoAnswer;
}

std::vector<xcb_atom_t> X11ClipboardReader::ReadTargets() {
    // A list of atoms; far more targets than any owner offers are not looked at.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_pConnection,
        xcb_get_property(m_pConnection, 1, m_window, m_property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int nAtoms = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<xcb_atom_t>(atoms, atoms + nAtoms);
}

bool X11ClipboardReader::ReadWholeProperty(std::string& out, size_t& nBytes, bool& bOutOfMemory) {
    nBytes = 0;
    uint32_t nOffsetUnits = 0;
    for (;;) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_pConnection,
            xcb_get_property(m_pConnection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY,
                             nOffsetUnits, kPieceUnits),
            nullptr));
        if (!reply) return false;
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const auto nLength = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
        nBytes += nLength;
        if (!bOutOfMemory) {
            try {
                // The whole size is known from the first piece: one block for all of it.
                if (nOffsetUnits == 0) out.reserve(out.size() + nLength + reply->bytes_after);
                out.append(data, nLength);
            } catch (const std::bad_alloc&) {
                // The rest is still taken, so that the owner ends its transfer.
                bOutOfMemory = true;
                std::string().swap(out);
            }
        }
        if (reply->bytes_after == 0 || nLength == 0) return true;
        nOffsetUnits += static_cast<uint32_t>(nLength / 4);
    }
}

X11ClipboardReader::Transfer X11ClipboardReader::TakeProperty(std::string& out, int nTimeoutMs) {
    // The type alone says whether the text comes whole or piece by piece.
    const Reply<xcb_get_property_reply_t> head(xcb_get_property_reply(
        m_pConnection,
        xcb_get_property(m_pConnection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    if (!head) return Transfer::Broken;
    if (head->type == m_incr) return TakeIncrementally(out, nTimeoutMs);
    bool bOutOfMemory = false;
    size_t nBytes = 0;
    const bool bRead = ReadWholeProperty(out, nBytes, bOutOfMemory);
    xcb_delete_property(m_pConnection, m_window, m_property);
    xcb_flush(m_pConnection);
    if (!bRead) return Transfer::Broken;
    return bOutOfMemory ? Transfer::OutOfMemory : Transfer::Complete;
}

X11ClipboardReader::Transfer X11ClipboardReader::TakeIncrementally(std::string& out,
                                                                   int nTimeoutMs) {
    bool bOutOfMemory = false;
    // Deleting the announcement asks for the first piece; each piece taken asks for the next, and
    // an empty piece ends the text.
    xcb_delete_property(m_pConnection, m_window, m_property);
    xcb_flush(m_pConnection);
    Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;) {
        bool bPiece = false;
        while (!bPiece) {
            xcb_generic_event_t* raw = xcb_poll_for_event(m_pConnection);
            if (!raw) break;
            const Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
            bPiece = notify->window == m_window && notify->atom == m_property &&
                     notify->state == XCB_PROPERTY_NEW_VALUE;
        }
        if (bPiece) {
            size_t nBytes = 0;
            const bool bRead = ReadWholeProperty(out, nBytes, bOutOfMemory);
            xcb_delete_property(m_pConnection, m_window, m_property);
            xcb_flush(m_pConnection);
            if (!bRead) return Transfer::Broken;
            if (nBytes == 0) return bOutOfMemory ? Transfer::OutOfMemory : Transfer::Complete;
            // A living owner gets the same time for every piece.
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
            continue;
        }
        if (xcb_connection_has_error(m_pConnection)) {
            Disconnect();
            return Transfer::Broken;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Transfer::Broken;
        pollfd fd{xcb_get_file_descriptor(m_pConnection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

std::optional<std::string> X11ClipboardReader::ReadTarget(xcb_atom_t target, int nTimeoutMs,
                                                          bool& bOutOfMemory) {
    const Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    if (Convert(target, deadline) != Conversion::Converted) return std::nullopt;
    std::string text;
    switch (TakeProperty(text, nTimeoutMs)) {
        case Transfer::Complete:
            return text;
        case Transfer::OutOfMemory:
            bOutOfMemory = true;
            break;
        case Transfer::Broken:
            // A transfer broken off is no text: a piece of it would paste as if it were all.
            break;
    }
    return std::nullopt;
}

X11ClipboardReader::Text X11ClipboardReader::ReadText(int nTimeoutMs) {
    Text text;
    if (!Connect()) return text;
    text.answer = Answer::NoText;
    if (!HasOwner()) return text;
    const Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    switch (Convert(m_targets, deadline)) {
        case Conversion::Converted:
            break;
        case Conversion::Refused:
            return text;
        case Conversion::NoAnswer:
            text.answer = Answer::NoAnswer;
            return text;
    }
    const std::vector<xcb_atom_t> targets = ReadTargets();
    bool bOutOfMemory = false;
    // The exact Windows-1251 bytes of another instance of this program, and the Unicode text.
    if (Contains(targets, m_cp1251Mime))
        text.cp1251 = ReadTarget(m_cp1251Mime, nTimeoutMs, bOutOfMemory);
    if (!bOutOfMemory) {
        if (Contains(targets, m_utf8String)) {
            text.utf8 = ReadTarget(m_utf8String, nTimeoutMs, bOutOfMemory);
        } else if (Contains(targets, m_utf8Mime)) {
            text.utf8 = ReadTarget(m_utf8Mime, nTimeoutMs, bOutOfMemory);
        } else if (Contains(targets, XCB_ATOM_STRING)) {
            const std::optional<std::string> latin1 =
                ReadTarget(XCB_ATOM_STRING, nTimeoutMs, bOutOfMemory);
            if (latin1) text.utf8 = Latin1ToUtf8(*latin1);
        }
    }
    // Every transfer has ended: the owner serves the next program as it should.
    if (bOutOfMemory) throw std::bad_alloc();
    if (text.cp1251 || text.utf8) text.answer = Answer::Text;
    return text;
}
