// JSON reading and subset matching for the scenario tests.
#include "json_value.h"

#include <cstdlib>

namespace {

// Reads JSON by recursive descent and compares two values, the expected one acting as a pattern.
// ParseJson builds a Parser over the text and calls ParseAll, which reads one value with Parse and
// insists that nothing but space follows. Parse calls itself for array items and object fields.
// All the methods move one shared position, m_at, forward and never back, and a failure at any
// depth returns nullopt up through every caller, so no partial value comes out. JsonMatches then
// walks two finished values together.
class Parser {
  public:
    explicit Parser(const std::string& text) : m_text(text) {}

    std::optional<JsonValue> ParseAll() {
        auto value = Parse();
        SkipSpace();
        // For "1 2" Parse succeeds and stops before the 2, so the position short of the end is
        // what rejects the text.
        if (!value || m_at != m_text.size()) return std::nullopt;
        return value;
    }

  private:
    void SkipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
            ++m_at;
        }
    }

    // Moves past the word only on a match, so Parse can try one word after another from the same
    // place. The character after the word is not looked at: in "nullx" the x is left for the
    // caller, which finds no comma, bracket or end there.
    bool Literal(const char* word) {
        const std::string w(word);
        // compare() cuts the range at the end of the text, so a shorter rest simply differs. It
        // throws if m_at is past the end; Parse checks that first.
        if (m_text.compare(m_at, w.size(), w) != 0) return false;
        m_at += w.size();
        return true;
    }

    // Takes one code from four hex digits, so at most FFFF and at most three bytes. For example
    // 0451 (ё) gives C0 | 11 = D1 and 80 | 11 = 91; 20AC gives E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned long ch) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }

    std::optional<std::string> ParseString() {
        // Also the check for an object's key, which has to be a string: anything else there fails
        // the whole object.
        if (m_at >= m_text.size() || m_text[m_at] != '"') return std::nullopt;
        ++m_at;
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character has nothing to escape.
            if (m_at >= m_text.size()) return std::nullopt;
            c = m_text[m_at++];
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case '/':
                    out += '/';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                case 'u': {
                    // Makes sure that four characters are left, since substr() would quietly
                    // return fewer.
                    if (m_at + 4 > m_text.size()) return std::nullopt;
                    char* end = nullptr;
                    const std::string hex = m_text.substr(m_at, 4);
                    const unsigned long ch = std::strtoul(hex.c_str(), &end, 16);
                    if (*end != '\0') return std::nullopt;
                    AppendUtf8(out, ch);
                    m_at += 4;
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        // The loop ends at a quote or at the end of the text; the latter means that the string was
        // never closed.
        if (m_at >= m_text.size()) return std::nullopt;
        ++m_at;
        return out;
    }

    std::optional<JsonValue> Parse() {
        SkipSpace();
        if (m_at >= m_text.size()) return std::nullopt;
        JsonValue v;
        const char c = m_text[m_at];
        // A new JsonValue is already Null, so there is nothing to set.
        if (Literal("null")) return v;
        if (Literal("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
            return v;
        }
        if (Literal("false")) {
            v.kind = JsonValue::Kind::Bool;
            // The boolean field is false by default.
            return v;
        }
        if (c == '"') {
            auto s = ParseString();
            if (!s) return std::nullopt;
            v.kind = JsonValue::Kind::String;
            v.text = *s;
            return v;
        }
        if (c == '[') {
            ++m_at;
            v.kind = JsonValue::Kind::Array;
            SkipSpace();
            // The empty array is handled before the loop, because the loop demands an item first.
            // For the same reason "[1,]" fails: after the comma Parse meets the bracket and finds
            // no value.
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                return v;
            }
            for (;;) {
                auto item = Parse();
                if (!item) return std::nullopt;
                v.items.push_back(*item);
                SkipSpace();
                if (m_at < m_text.size() && m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_at < m_text.size() && m_text[m_at] == ']') {
                    ++m_at;
                    return v;
                }
                return std::nullopt;
            }
        }
        if (c == '{') {
            ++m_at;
            v.kind = JsonValue::Kind::Object;
            SkipSpace();
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
                return v;
            }
            for (;;) {
                SkipSpace();
                // Parse skips leading space itself but ParseString does not, hence the SkipSpace
                // before it.
                auto key = ParseString();
                if (!key) return std::nullopt;
                SkipSpace();
                if (m_at >= m_text.size() || m_text[m_at] != ':') return std::nullopt;
                ++m_at;
                auto item = Parse();
                if (!item) return std::nullopt;
                // A repeated key overwrites the earlier value, so the last one counts.
                v.fields[*key] = *item;
                SkipSpace();
                if (m_at < m_text.size() && m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_at < m_text.size() && m_text[m_at] == '}') {
                    ++m_at;
                    return v;
                }
                return std::nullopt;
            }
        }
        // What is left can only be a number. c_str() ends in a null character, which stops strtod
        // at the end of the text.
        const char* start = m_text.c_str() + m_at;
        char* end = nullptr;
        const double number = std::strtod(start, &end);
        // strtod leaves end at start when it could read no number; this is where stray characters
        // are refused.
        if (end == start) return std::nullopt;
        m_at += static_cast<size_t>(end - start);
        v.kind = JsonValue::Kind::Number;
        v.number = number;
        return v;
    }

    // A reference, so the text must outlive the parser. In ParseJson the parser lives only for the
    // one expression.
    const std::string& m_text;
    size_t m_at = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(const std::string& text) {
    return Parser(text).ParseAll();
}

bool JsonMatches(const JsonValue& expected, const JsonValue& actual) {
    if (expected.kind != actual.kind) return false;
    switch (expected.kind) {
        case JsonValue::Kind::Null:
            return true;
        case JsonValue::Kind::Bool:
            return expected.boolean == actual.boolean;
        case JsonValue::Kind::Number:
            // Exact comparison with no tolerance: both numbers have to come out as the same
            // double.
            return expected.number == actual.number;
        case JsonValue::Kind::String:
            return expected.text == actual.text;
        case JsonValue::Kind::Array:
            // An array must have the same length and order, but its items are matched by the same
            // rules, so an object inside it may still hold extra fields.
            if (expected.items.size() != actual.items.size()) return false;
            for (size_t i = 0; i < expected.items.size(); ++i) {
                if (!JsonMatches(expected.items[i], actual.items[i])) return false;
            }
            return true;
        case JsonValue::Kind::Object:
            for (const auto& [key, value] : expected.fields) {
                const auto it = actual.fields.find(key);
                // A field expected to be null must be present and null; an absent one does not
                // match.
                if (it == actual.fields.end() || !JsonMatches(value, it->second)) return false;
            }
            return true;
    }
    // Reached only if kind holds none of the listed values.
    return false;
}
