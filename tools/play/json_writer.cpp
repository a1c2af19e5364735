// The JSON writer of the player's output, and the UTF-8, UTF-16 and Windows-1251 conversions.
#include "json_writer.h"

#include <cstdio>

#include "base/codepage.h"

namespace {

// The character a UTF-8 sequence at text[i] encodes and its length; 0 for a length when the bytes
// there are no whole, shortest, valid sequence.
struct Decoded {
    char32_t ch = 0;
    size_t length = 0;
};

// The caller must pass an i inside the text. The lead byte fixes how many continuation bytes
// follow, which of its own bits count, and the least value that length may encode. For C3 A9 the
// lead leaves 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9, with length 2.
Decoded DecodeUtf8At(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    size_t extra = 0;
    char32_t ch = 0;
    char32_t least = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
        extra = 1;
        ch = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        ch = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        ch = lead & 0x07;
        least = 0x10000;
    } else {
        // A continuation byte with no lead (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a
        // sequence.
        return {};
    }
    // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is refused before its bytes are read.
    if (i + extra >= text.size()) return {};
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        ch = (ch << 6) | (next & 0x3F);
    }
    // The range check can only come once all bits are joined. C0 80 yields 0, which is below 0x80
    // and so is not the shortest form; UTF-16 surrogates and values past U+10FFFF are refused too.
    if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
    return {ch, extra + 1};
}

void AppendEscape(std::string& out, char32_t ch) {
    // Only units of the Basic Multilingual Plane are escaped; the mask tells the compiler so.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(ch) & 0xFFFFu);
    out += buf;
}

void AppendString(std::string& out, std::string_view utf8) {
    out += '"';
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeUtf8At(utf8, i);
        // Only one byte is skipped, so decoding resumes at the very next one. E2 82 followed by
        // 'A' gives two U+FFFD escapes and then the 'A' itself.
        if (d.length == 0) {
            AppendEscape(out, 0xFFFD);
            ++i;
            continue;
        }
        switch (d.ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // C0 and C1 controls and DEL are invisible: escapes show them.
                if (d.ch < 0x20 || (d.ch >= 0x7F && d.ch <= 0x9F)) {
                    AppendEscape(out, d.ch);
                } else {
                    out.append(utf8.substr(i, d.length));
                }
        }
        i += d.length;
    }
    out += '"';
}

}  // namespace

// Runs before every value, name and opening bracket. The back of m_nonEmpty belongs to the
// innermost open object or array: its first member only sets the flag, and later ones get ", "
// first.
void JsonWriter::BeforeValue() {
    if (m_bAfterKey) {
        // The name has already taken the separator for this member, so its value takes none and
        // uses up the flag.
        m_bAfterKey = false;
        return;
    }
    if (m_nonEmpty.empty()) return;
    if (m_nonEmpty.back()) m_text += ", ";
    m_nonEmpty.back() = true;
}

JsonWriter& JsonWriter::Open(char bracket) {
    BeforeValue();
    m_text += bracket;
    // Pushed after BeforeValue, so that the comma is decided by the enclosing level and the new
    // level starts empty.
    m_nonEmpty.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    if (!m_nonEmpty.empty()) m_nonEmpty.pop_back();
    m_text += bracket;
    return *this;
}

// A name counts as the member for the separator, and m_bAfterKey then holds until the next value
// or bracket is written.
JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendString(m_text, name);
    m_text += ": ";
    m_bAfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    AppendString(m_text, utf8);
    return *this;
}

JsonWriter& JsonWriter::Number(long long value) {
    BeforeValue();
    m_text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    m_text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    m_text += "null";
    return *this;
}

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // Both halves must be present to be joined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                (static_cast<char32_t>(units[i + 1]) - 0xDC00));
            // The low half is consumed here; otherwise the loop would meet it again and write it
            // as a lone surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::u16string Utf32ToUtf16(const std::u32string& chars) {
    std::u16string out;
    for (const char32_t ch : chars) {
        // Taking off 0x10000 leaves 20 bits, ten for each half: U+1F600 leaves 0xF600, which
        // splits into D83D and DE00.
        if (ch >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(ch);
        }
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Two bytes a character is a first guess only; the string still grows when characters such as
    // the euro sign need three.
    out.reserve(bytes.size() * 2);
    for (const char c : bytes)
        AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}
