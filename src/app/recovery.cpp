// Recovery file format: a header, then each line as its length and its bytes.
#include "app/recovery.h"

#include <cstdio>
#include <cstdlib>

#include "base/user_data.h"

namespace {
// The first version knew no form; the second has a line for it after the path.
constexpr const char* kMagicWithoutForm = "Vestrum recovery 1\n";
constexpr const char* kMagic = "Vestrum recovery 2\n";

// The form's line: its encoding, then for UTF-8 the mark and the line break.
std::string FormLine(const TextForm& form) {
    switch (form.encoding) {
        case TextEncoding::Windows1251:
            return "windows-1251";
        case TextEncoding::Utf16Le:
            return "utf-16le";
        case TextEncoding::Utf8:
            break;
    }
    return std::string("utf-8 ") + (form.bMark ? "mark " : "nomark ") +
           (form.lineBreak == LineBreak::Lf ? "lf" : "crlf");
}

std::optional<TextForm> FormOfLine(const std::string& line) {
    for (const bool bUnicode : {false, true}) {
        if (line == FormLine(FormOfMode(bUnicode))) return FormOfMode(bUnicode);
    }
    for (const bool bMark : {false, true}) {
        for (const LineBreak lineBreak : {LineBreak::Lf, LineBreak::CrLf}) {
            if (line == FormLine(Utf8Form(bMark, lineBreak))) return Utf8Form(bMark, lineBreak);
        }
    }
    return std::nullopt;
}

// Reads a decimal number up to a line feed at pos; none when there is none.
std::optional<unsigned long long> ReadNumber(const std::string& bytes, size_t& pos) {
    const size_t end = bytes.find('\n', pos);
    if (end == std::string::npos || end == pos) return std::nullopt;
    // Written without leading zeros; anything else was not written by the program.
    if (bytes[pos] == '0' && end != pos + 1) return std::nullopt;
    // At most 18 digits: every such number fits a signed 64-bit value, a time included.
    if (end - pos > 18) return std::nullopt;
    unsigned long long value = 0;
    for (size_t i = pos; i < end; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(bytes[i] - '0');
    }
    pos = end + 1;
    return value;
}
}  // namespace

std::string EncodeRecovery(const CStringList& lines, const std::string& path, const TextForm& form,
                           std::time_t savedAt) {
    std::string out = kMagic;
    out += std::to_string(static_cast<long long>(savedAt)) + "\n";
    out += std::to_string(path.size()) + "\n" + path + "\n";
    out += FormLine(form) + "\n";
    out += std::to_string(lines.GetCount()) + "\n";
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const std::string_view line = CStringList::GetNext(pos);
        out += std::to_string(line.size()) + "\n";
        out += line;
        out += '\n';
    }
    return out;
}

std::optional<RecoveredText> DecodeRecovery(const std::string& bytes) {
    const std::string magic = kMagic;
    const bool bWithForm = bytes.compare(0, magic.size(), magic) == 0;
    if (!bWithForm && bytes.compare(0, magic.size(), kMagicWithoutForm) != 0) return std::nullopt;
    size_t pos = magic.size();
    RecoveredText text;
    const auto time = ReadNumber(bytes, pos);
    const auto pathSize = ReadNumber(bytes, pos);
    if (!time || !pathSize || pos + *pathSize + 1 > bytes.size() ||
        bytes[pos + *pathSize] != '\n') {
        return std::nullopt;
    }
    text.savedAt = static_cast<std::time_t>(*time);
    text.path = bytes.substr(pos, *pathSize);
    pos += *pathSize + 1;
    if (bWithForm) {
        const size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) return std::nullopt;
        text.form = FormOfLine(bytes.substr(pos, end - pos));
        if (!text.form) return std::nullopt;
        pos = end + 1;
    }
    const auto count = ReadNumber(bytes, pos);
    if (!count || *count == 0) return std::nullopt;
    for (unsigned long long n = 0; n < *count; ++n) {
        const auto size = ReadNumber(bytes, pos);
        if (!size || pos + *size + 1 > bytes.size() || bytes[pos + *size] != '\n') {
            return std::nullopt;
        }
        text.lines.AddTail(bytes.substr(pos, *size));
        pos += *size + 1;
    }
    if (pos != bytes.size()) return std::nullopt;
    return text;
}

std::string RecoveryFilePath() {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "/recovery";
}

std::string RecoveryQuestion(std::time_t savedAt) {
    char when[64] = "";
    std::tm local{};
    if (localtime_r(&savedAt, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    return std::string("Recover the unsaved text from ") + when + "?";
}
