// Fuzz target: SplitTextToLines on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "textfile/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(reinterpret_cast<const char*>(data), size);
    CStringList lines;
    lines.AddTail("left over from before");  // the splitting must empty the list first
    SplitTextToLines(text, lines);
    FuzzCheck(lines.GetCount() >= 1, "at least one line");

    // What the lines must hold, worked out independently: every byte from 0x20 in order, Tab as
    // four spaces, other control bytes dropped; a break is CR or LF, and a second CR or LF right
    // after it belongs to the same break.
    std::string expected;
    int breaks = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        if (c >= 0x20) {
            expected += static_cast<char>(c);
        } else if (c == '\t') {
            expected += "    ";
        } else if (c == '\r' || c == '\n') {
            ++breaks;
            if (i + 1 < size && (data[i + 1] == '\r' || data[i + 1] == '\n')) ++i;
        }
    }
    FuzzCheck(lines.GetCount() == breaks + 1, "one line more than line breaks", [&] {
        return std::to_string(lines.GetCount()) + " lines, " + std::to_string(breaks) + " breaks";
    });

    std::string joined;
    for (const std::string& line : LinesOf(lines)) {
        for (const char c : line) {
            if (static_cast<unsigned char>(c) < 0x20)
                FuzzFail("no line holds a byte below 0x20", Printable(line));
        }
        joined += line;
    }
    FuzzCheck(joined == expected, "the lines hold the input's bytes from 0x20 in order", [&] {
        return "got \"" + Printable(joined) + "\" expected \"" + Printable(expected) + "\"";
    });
    return 0;
}
