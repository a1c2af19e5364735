// Draft format: a header, then each line as its length and its bytes.
#include "app/recovery.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/user_data.h"

namespace {
// The first version knew no form; the second has a line for it after the path; the third, the
// drafts, names the program that wrote it after the time.
constexpr const char* kMagicWithoutForm = "Vestrum recovery 1\n";
constexpr const char* kMagicWithForm = "Vestrum recovery 2\n";
constexpr const char* kMagic = "Vestrum recovery 3\n";
constexpr size_t kMagicSize = 19;

// The form's line: its encoding, then for UTF-8 the mark and the line break.
const char* FormLine(const TextForm& form) {
    switch (form.encoding) {
        case TextEncoding::Windows1251:
            return "windows-1251";
        case TextEncoding::Utf16Le:
            return "utf-16le";
        case TextEncoding::Utf8:
            break;
    }
    if (form.bMark) return form.lineBreak == LineBreak::Lf ? "utf-8 mark lf" : "utf-8 mark crlf";
    return form.lineBreak == LineBreak::Lf ? "utf-8 nomark lf" : "utf-8 nomark crlf";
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

// Where the encoder's bytes go: a string, or a file descriptor through a fixed buffer.
class StringSink {
  public:
    explicit StringSink(std::string& out) : m_out(out) {}
    void Put(const char* data, size_t n) { m_out.append(data, n); }

  private:
    std::string& m_out;
};

class FdSink {
  public:
    explicit FdSink(int fd) : m_fd(fd) {}
    void Put(const char* data, size_t n) {
        // An empty line may have no bytes at all to copy from.
        if (n == 0) return;
        if (n >= sizeof m_buffer) {
            Flush();
            WriteAll(data, n);
            return;
        }
        if (m_nUsed + n > sizeof m_buffer) Flush();
        std::memcpy(m_buffer + m_nUsed, data, n);
        m_nUsed += n;
    }
    bool Finish() {
        Flush();
        return m_bOk;
    }

  private:
    void Flush() {
        WriteAll(m_buffer, m_nUsed);
        m_nUsed = 0;
    }
    void WriteAll(const char* data, size_t n) {
        while (m_bOk && n > 0) {
            const ssize_t written = ::write(m_fd, data, n);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                m_bOk = false;
                return;
            }
            data += written;
            n -= static_cast<size_t>(written);
        }
    }

    int m_fd;
    bool m_bOk = true;
    size_t m_nUsed = 0;
    char m_buffer[1 << 16];
};

template <class Sink>
void PutText(Sink& sink, const char* text) {
    sink.Put(text, std::strlen(text));
}

// A number and the byte after it, with no memory taken.
template <class Sink>
void PutNumber(Sink& sink, unsigned long long value, char after) {
    char digits[24];
    size_t at = sizeof digits;
    digits[--at] = after;
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    sink.Put(digits + at, sizeof digits - at);
}

template <class Sink>
void PutNumberLine(Sink& sink, unsigned long long value) {
    PutNumber(sink, value, '\n');
}

template <class Sink>
void Emit(Sink& sink, const CStringList& lines, const DraftHeader& header) {
    PutText(sink, kMagic);
    PutNumberLine(sink, static_cast<unsigned long long>(header.savedAt < 0 ? 0 : header.savedAt));
    // The writer: "pid ticks boot".
    PutNumber(sink, static_cast<unsigned long long>(header.writer.pid < 0 ? 0 : header.writer.pid),
              ' ');
    PutNumber(sink, header.writer.startTicks, ' ');
    sink.Put(header.writer.bootId.data(), header.writer.bootId.size());
    sink.Put("\n", 1);
    PutNumberLine(sink, header.path.size());
    sink.Put(header.path.data(), header.path.size());
    sink.Put("\n", 1);
    PutText(sink, FormLine(header.form));
    sink.Put("\n", 1);
    PutNumberLine(sink, static_cast<unsigned long long>(lines.GetCount()));
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const std::string_view line = CStringList::GetNext(pos);
        PutNumberLine(sink, line.size());
        sink.Put(line.data(), line.size());
        sink.Put("\n", 1);
    }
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

std::optional<std::string> ReadLine(const std::string& bytes, size_t& pos) {
    const size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) return std::nullopt;
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    return line;
}
}  // namespace

std::string EncodeRecovery(const CStringList& lines, const DraftHeader& header) {
    std::string out;
    StringSink sink(out);
    Emit(sink, lines, header);
    return out;
}

bool WriteRecovery(int fd, const CStringList& lines, const DraftHeader& header) {
    FdSink sink(fd);
    Emit(sink, lines, header);
    return sink.Finish();
}

std::optional<RecoveredText> DecodeRecovery(const std::string& bytes) {
    int nVersion = 0;
    if (bytes.compare(0, kMagicSize, kMagicWithoutForm) == 0) nVersion = 1;
    if (bytes.compare(0, kMagicSize, kMagicWithForm) == 0) nVersion = 2;
    if (bytes.compare(0, kMagicSize, kMagic) == 0) nVersion = 3;
    if (nVersion == 0) return std::nullopt;
    size_t pos = kMagicSize;
    RecoveredText text;
    const auto time = ReadNumber(bytes, pos);
    if (!time) return std::nullopt;
    text.savedAt = static_cast<std::time_t>(*time);
    if (nVersion >= 3) {
        const auto writer = ReadLine(bytes, pos);
        text.writer = writer ? ParseProcessIdentity(*writer) : std::nullopt;
        if (!text.writer) return std::nullopt;
    }
    const auto pathSize = ReadNumber(bytes, pos);
    if (!pathSize || pos + *pathSize + 1 > bytes.size() || bytes[pos + *pathSize] != '\n') {
        return std::nullopt;
    }
    text.path = bytes.substr(pos, *pathSize);
    pos += *pathSize + 1;
    if (nVersion >= 2) {
        const auto line = ReadLine(bytes, pos);
        text.form = line ? FormOfLine(*line) : std::nullopt;
        if (!text.form) return std::nullopt;
    }
    const auto count = ReadNumber(bytes, pos);
    if (!count || *count == 0) return std::nullopt;
    // From here on a damage loses only what follows it.
    unsigned long long n = 0;
    for (; n < *count; ++n) {
        const size_t start = pos;
        const auto size = ReadNumber(bytes, pos);
        if (!size || *size > bytes.size() || pos + *size + 1 > bytes.size() ||
            bytes[pos + *size] != '\n') {
            pos = start;
            break;
        }
        text.lines.AddTail(std::string_view(bytes).substr(pos, *size));
        pos += *size + 1;
    }
    text.bWhole = n == *count && pos == bytes.size();
    if (text.lines.IsEmpty()) text.lines.AddTail("");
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
